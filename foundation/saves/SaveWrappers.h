/*
 * Pairs each saved value with its integer key and gathers the pairs in a wrapper whose single
 * field is the list. The fields named in each GM_JSON_RECORD line are what the record carries, so
 * a new member must be added there too. The lists are plain vectors: order is kept, and nothing
 * here rejects a repeated key.
 */
#pragma once
// The file shapes of the keyed save lists: a wrapper record holding one list of key-and-value
// pair records; and the wrapper of the plain checkout-customers list. Names are the save format.
#include <utility>
#include <vector>

#include "engine/persist/JsonRecord.h"
#include "foundation/saves/BoxData.h"
#include "foundation/saves/DecorData.h"
#include "foundation/saves/FurnitureData.h"
#include "progression/objectives/ProgressionObjectivePair.h"
#include "store_operation/customers/COCData.h"

namespace garmora {

struct FurnitureDataPair {
    int key = 0;
    FurnitureData furnitureDataValue;
    // Declared because the constructor below suppresses the implicit one; without it a pair could
    // not be made empty and filled afterwards.
    FurnitureDataPair() = default;
    // Takes the value by copy and moves it in, so the caller's record stays its own unless it is
    // passed with std::move.
    FurnitureDataPair(int k, FurnitureData v) : key(k), furnitureDataValue(std::move(v)) {}
    GM_JSON_RECORD(FurnitureDataPair, key, furnitureDataValue)
};
struct FurnitureDataWrapper {
    std::vector<FurnitureDataPair> furnitureDataList;
    GM_JSON_RECORD(FurnitureDataWrapper, furnitureDataList)
};

struct StorageFurnitureDataPair {
    int key = 0;
    FurnitureData furnitureDataValue;
    StorageFurnitureDataPair() = default;
    StorageFurnitureDataPair(int k, FurnitureData v) : key(k), furnitureDataValue(std::move(v)) {}
    GM_JSON_RECORD(StorageFurnitureDataPair, key, furnitureDataValue)
};
struct StorageFurnitureDataWrapper {
    // The field name matches the one in FurnitureDataWrapper, so the content alone does not tell
    // which of the two lists it holds.
    std::vector<StorageFurnitureDataPair> furnitureDataList;
    GM_JSON_RECORD(StorageFurnitureDataWrapper, furnitureDataList)
};

struct DecorDataPair {
    int key = 0;
    DecorData decorDataValue;
    DecorDataPair() = default;
    DecorDataPair(int k, DecorData v) : key(k), decorDataValue(std::move(v)) {}
    GM_JSON_RECORD(DecorDataPair, key, decorDataValue)
};
struct DecorDataWrapper {
    std::vector<DecorDataPair> decorDataList;
    GM_JSON_RECORD(DecorDataWrapper, decorDataList)
};

struct BoxDataPair {
    int key = 0;
    BoxData boxDataValue;
    BoxDataPair() = default;
    BoxDataPair(int k, BoxData v) : key(k), boxDataValue(std::move(v)) {}
    GM_JSON_RECORD(BoxDataPair, key, boxDataValue)
};
struct BoxDataWrapper {
    // Plural "boxes", unlike the other lists; renaming it to match would change the saved field.
    std::vector<BoxDataPair> boxesDataList;
    GM_JSON_RECORD(BoxDataWrapper, boxesDataList)
};

struct ProgressionObjectiveWrapper {
    std::vector<ProgressionObjectivePair> progressionObjectivesDataList;
    GM_JSON_RECORD(ProgressionObjectiveWrapper, progressionObjectivesDataList)
};

struct COCDataListWrapper {
    // The entries are the customer records themselves, without a key beside them.
    std::vector<COCData> cocList;
    GM_JSON_RECORD(COCDataListWrapper, cocList)
};

}  // namespace garmora
