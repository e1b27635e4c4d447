#pragma once
// The unlocked floor and wall textures, in the order they were unlocked.
#include <vector>

#include "engine/persist/JsonRecord.h"

namespace garmora {

struct StoreInteriorData {
    std::vector<int> unlockedFloorTextures;
    std::vector<int> unlockedWallTextures;

    GM_JSON_RECORD(StoreInteriorData, unlockedFloorTextures, unlockedWallTextures)
};

}  // namespace garmora
