#pragma once
// A product licence: number, size, price, required shop level, owned flag and its products in
// index-in-licence order. Saved whole as "LicensesData_" + number + ".json".
#include <vector>

#include "engine/persist/JsonRecord.h"
#include "progression/licenses/ProductLicense.h"

namespace garmora {

struct LicenseData {
    int myLicenseNum = 0;
    int myNumOfProducts = 0;
    int licensePrice = 0;
    int reqShopLevel = 0;
    bool isUnLocked = false;
    std::vector<ProductLicense> products;

    GM_JSON_RECORD(LicenseData, myLicenseNum, myNumOfProducts, licensePrice, reqShopLevel, isUnLocked, products)
};

}  // namespace garmora
