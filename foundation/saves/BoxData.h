/*
 * Plain data for one box: SaveData stores it as the value of a keyed pair in the boxes list and
 * rebuilds it from there on load, with the defaults below describing a new record.
 */
#pragma once
// The saved record of one box in the world (product, furniture or decor box).
#include "engine/persist/JsonRecord.h"
#include "foundation/saves/QuaternionData.h"
#include "foundation/saves/Vector3Data.h"
#include "player_stock/products/ProductTypes.h"

namespace garmora {

struct BoxData {
    int boxPrefabIndexInBoxesManager = 0;
    int myKey = 0;
    Vector3Data boxPosition;
    QuaternionData boxRotation;
    int numOfItems = 0;
    int productLicenseNum = 0;
    int productIndexInLicense = 0;
    int furniturePrefabIndexInFurnitureCatalogue = 0;
    int boxOccupiedTillIndex = 0;
    ProductType storableProductType = ProductType::clothes;
    bool isBoxEmpty = false;
    bool isBoxCanReceiveItemBack = false;
    bool isBoxOpen = false;
    bool isRackedBox = false;
    bool isStorageFurnitureBox = false;
    bool isDecorBox = false;

    // This list decides what is written and read, so a new field has to be added here as well as
    // above. The names become the JSON member names, and renaming one cuts the link to files
    // already saved.
    GM_JSON_RECORD(BoxData, boxPrefabIndexInBoxesManager, myKey, boxPosition, boxRotation, numOfItems,
                   productLicenseNum, productIndexInLicense, furniturePrefabIndexInFurnitureCatalogue,
                   boxOccupiedTillIndex, storableProductType, isBoxEmpty, isBoxCanReceiveItemBack, isBoxOpen,
                   isRackedBox, isStorageFurnitureBox, isDecorBox)
};

}  // namespace garmora
