#pragma once
// The saved delivery queue: one entry per order in each parallel list, with the clock time of the
// save and the running countdown. A new record has empty lists.
#include <string>
#include <vector>

#include "engine/persist/JsonRecord.h"

namespace garmora {

struct DeliveryData {
    std::string savedClockTimeString;  // local clock time of the save, ISO 8601 with offset
    int deliveryCount = 0;
    float deliveryTime = 0;
    std::vector<int> boughtableIndices;
    std::vector<int> boughtableLicenseNos;
    std::vector<int> boughtableBoxesQuantity;
    std::vector<float> boughtableDeliveryTimes;
    std::vector<int> boughtableDeliveryCounts;
    std::vector<bool> isFurniture;
    std::vector<bool> isStorageFurniture;
    std::vector<bool> isDecor;

    GM_JSON_RECORD(DeliveryData, savedClockTimeString, deliveryCount, deliveryTime, boughtableIndices,
                   boughtableLicenseNos, boughtableBoxesQuantity, boughtableDeliveryTimes, boughtableDeliveryCounts,
                   isFurniture, isStorageFurniture, isDecor)
};

}  // namespace garmora
