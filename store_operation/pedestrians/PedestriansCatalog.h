#pragma once
// The pedestrian templates the street's pool copies its walkers from, and the character table
// whose rigs build them.
#include <vector>

#include "store_operation/characters/CharacterTable.h"

namespace garmora {

struct PedestriansCatalog {
    const CharacterTable* table = nullptr;
    std::vector<const CharacterTemplate*> pedestrianPrefabs;
};

}  // namespace garmora
