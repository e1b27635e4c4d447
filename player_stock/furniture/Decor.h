#pragma once
// A decor template as the catalogue and the deliveries see it: its name, pictures and its place
// in the decor registry's template list. Its placement and saving live with the decor registry.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class Boughtable;

class Decor : public eng::Component {
public:
    std::string decorName;
    std::string decorRender;  // the picture on cards and panels
    std::string boxMaterial;  // the picture on box labels
    int myIndexInDecorManager = 0;
    Boughtable* boughtable = nullptr;
};

}  // namespace garmora
