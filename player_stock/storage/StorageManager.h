#pragma once
// The storage room: its storage rack templates, and those offered on the catalogue's furniture
// page once the storage room is owned.
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class Furniture;

class StorageManager : public eng::Component {
public:
    std::vector<Furniture*> allStorageFurniturePrefabs;        // by template index
    std::vector<Furniture*> allStorageFurniturePrefabsInShop;  // after the shop furniture on the page
};

}  // namespace garmora
