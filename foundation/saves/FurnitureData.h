#pragma once
// The saved record of one placed furniture item (store or storage room) with its racks' contents.
#include <vector>

#include "engine/persist/JsonRecord.h"
#include "foundation/saves/QuaternionData.h"
#include "foundation/saves/RackComponentsForSaving.h"
#include "foundation/saves/Vector3Data.h"

namespace garmora {

struct FurnitureData {
    int furniturePrefabIndexInFurnitureManager = 0;
    int furniturePrefabIndexInStorageManager = 0;
    std::vector<RackComponentsForSaving> rackComponentsForSaving;
    int myKey = 0;
    Vector3Data furniturePosition;
    QuaternionData furnitureRotation;

    GM_JSON_RECORD(FurnitureData, furniturePrefabIndexInFurnitureManager, furniturePrefabIndexInStorageManager,
                   rackComponentsForSaving, myKey, furniturePosition, furnitureRotation)
};

}  // namespace garmora
