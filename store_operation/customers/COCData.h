#pragma once
// One customer standing at the checkout when the day was saved: its pool index and the items it
// carries (index in licence and licence number, parallel lists).
#include <vector>

#include "engine/persist/JsonRecord.h"

namespace garmora {

struct COCData {
    int customerIndex = 0;
    std::vector<int> boughtProductsIndices;
    std::vector<int> boughtProductsLicenseNos;

    GM_JSON_RECORD(COCData, customerIndex, boughtProductsIndices, boughtProductsLicenseNos)
};

}  // namespace garmora
