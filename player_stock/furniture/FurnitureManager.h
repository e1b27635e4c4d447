#pragma once
// The shop floor's furniture: the piece templates, and those offered on the catalogue's
// furniture page.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/saves/FurnitureData.h"

namespace garmora {

class Furniture;
class Product;

class FurnitureManager : public eng::Component {
public:
    std::vector<Furniture*> allFurniturePrefabs;        // by template index
    std::vector<Furniture*> allFurniturePrefabsInShop;  // the furniture page, in page order
    // The furniture placed in the store (the racks customers visit).
    std::vector<eng::Ref<Furniture>> sessionFurnitureList;
    // Every product that has been put on a rack, once each (templates).
    std::vector<Product*> uniqueProductsRacked;
    // The starter clothes rack that stands in the store from the first start.
    Furniture* firstFurniture = nullptr;
    // The records of the placed furniture, by key (kept in memory; the furniture save file is
    // not written yet).
    std::vector<std::pair<int, FurnitureData>> furnitureData;

    // Replaces the piece's record with a snapshot of its racks now.
    void AssignFurnitureDataKVPValue(Furniture* furniture);
    void AddUniqueProduct(Product* product);
};

}  // namespace garmora
