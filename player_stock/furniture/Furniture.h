#pragma once
// A furniture template as the catalogue and the deliveries see it: its name, pictures, where it
// stands in its registry's template list and whether it belongs in the storage room. Its
// placement and saving live with the furniture registries.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class Boughtable;

class Furniture : public eng::Component {
public:
    std::string furnitureName;
    std::string furnitureRender;  // the picture on cards and panels
    std::string boxMaterial;      // the picture on box labels
    bool isStorageFurniture = false;
    int myIndexInFurnitureManager = 0;         // place in the furniture templates
    int myIndexInStorageFurnitureManager = 0;  // place in the storage furniture templates
    Boughtable* boughtable = nullptr;
};

}  // namespace garmora
