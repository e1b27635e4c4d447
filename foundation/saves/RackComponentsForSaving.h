#pragma once
// The saved contents of one rack, inside its furniture's record: the product rack fields
// (product address and count) or the storage rack fields (per-slot box data). Field order and
// names are the save format of FurnitureSaveData.json and StorageFurnitureSaveData.json.
#include <vector>

#include "engine/persist/JsonRecord.h"
#include "foundation/saves/AssetRef.h"

namespace garmora {

struct RackComponentsForSaving {
    int storageRackCapacity = 0;
    AssetRef rack;  // run-time link to the product rack; not used from the file
    int storedProductPrefabLicenseNum = 0;
    int storedProductPrefabIndexInLicense = 0;
    int numOfStoredProducts = 0;
    AssetRef storageRack;  // run-time link to the storage rack; not used from the file
    std::vector<int> occupiedIndices;
    std::vector<int> unOccupiedIndices;
    std::vector<int> storedBoxesIndicesInBoxManager;
    std::vector<int> boxProductPrefabLicenseNum;
    std::vector<int> boxProductPrefabIndexInLicense;
    std::vector<int> numOfBoxProducts;
    std::vector<bool> isRacked;
    std::vector<bool> isSavedBox;
    std::vector<int> boxKeys;
    int numOfStoredBoxes = 0;

    GM_JSON_RECORD(RackComponentsForSaving, storageRackCapacity, rack, storedProductPrefabLicenseNum,
                   storedProductPrefabIndexInLicense, numOfStoredProducts, storageRack, occupiedIndices,
                   unOccupiedIndices, storedBoxesIndicesInBoxManager, boxProductPrefabLicenseNum,
                   boxProductPrefabIndexInLicense, numOfBoxProducts, isRacked, isSavedBox, boxKeys, numOfStoredBoxes)
};

}  // namespace garmora
