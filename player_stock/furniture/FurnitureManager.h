#pragma once
// The shop floor's furniture: the piece templates, and those offered on the catalogue's
// furniture page.
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class Furniture;

class FurnitureManager : public eng::Component {
public:
    std::vector<Furniture*> allFurniturePrefabs;        // by template index
    std::vector<Furniture*> allFurniturePrefabsInShop;  // the furniture page, in page order
};

}  // namespace garmora
