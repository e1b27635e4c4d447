#include "progression/licenses/LicenseManager.h"

#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "player_stock/products/ProductCatalogue.h"
#include "progression/licenses/LicenseFile.h"

namespace garmora {

std::vector<int> UnlockedLicenseIndexes(int licenseCount) {
    std::vector<int> out{0};
    if (!eng::Engine::HasCurrent()) return out;
    const eng::Preferences& prefs = eng::Prefs();
    for (int i = 1; i < licenseCount; ++i)
        if (prefs.GetInt(kProductLicensesPref + std::to_string(i)) == 1) out.push_back(i);
    return out;
}

std::vector<LicenseData*> LicenseManager::MakeLicenseAssets(const LicenseSet& set) {
    std::vector<LicenseData*> made;
    for (const LicenseRecord& record : set.licenses) {
        auto license = std::make_unique<LicenseData>();
        license->myLicenseNum = record.licenseNum;
        license->myNumOfProducts = static_cast<int>(record.products.size());
        license->licensePrice = record.licensePrice;
        license->reqShopLevel = record.reqShopLevel;
        for (const ProductRecord& p : record.products) {
            ProductLicense entry;
            entry.productIdentity.Icon = p.id;
            entry.productsID = p.productID;
            entry.perBoxPrice = p.perBoxPrice;
            entry.marketPrice = p.marketPrice;
            entry.unitPrice = p.unitPrice;
            license->products.push_back(entry);
        }
        made.push_back(license.get());
        assets_.push_back(std::move(license));
    }
    if (allLicenses.empty()) allLicenses = made;
    return made;
}

LicenseData* LicenseManager::GetLicenseAt(int index) const {
    if (index < 0 || index >= static_cast<int>(allLicenses.size())) {
        GM_WARN("no licence ", index, " (", allLicenses.size(), " licences)");
        return nullptr;
    }
    return allLicenses[static_cast<std::size_t>(index)];
}

void LicenseManager::ResetLicenses() {
    for (std::size_t i = 0; i < allLicenses.size(); ++i) {
        LicenseData& license = *allLicenses[i];
        license.isUnLocked = false;
        for (ProductLicense& p : license.products) {
            p.userPrice = 0;
            p.hasUserSetPrice = false;
            p.spentEnergyForSetPrice = 0;
        }
        DeleteLicenseFile(engine().data(), static_cast<int>(i));
    }
}

}  // namespace garmora
