/*
 * Builds the licence records from content and lays the player's saved state over them. Ownership
 * comes from preference keys, while prices and gift claims come from one file per licence.
 * InitLicenses joins the two and can be run again at any time after the records exist, as a
 * purchase does; it changes the records in place, so pointers to them stay valid. Position in
 * allLicenses doubles as the licence number for both keys and files, so the registry must be in
 * number order.
 */
#include "progression/licenses/LicenseManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ExecutionOrders.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductCatalogue.h"
#include "progression/economy/SmallStoreTestManager.h"
#include "progression/licenses/LicenseFile.h"

namespace garmora {

// Licence 0 needs no key and is listed even without a running engine. With four licences and the
// keys of 1 and 3 set, the result is 0, 1, 3.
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
        // The name and the raw pointer are taken before the move below, after which license is
        // null. The records live on the heap, so growing assets_ does not move them.
        names_[license.get()] = record.name;
        made.push_back(license.get());
        assets_.push_back(std::move(license));
    }
    // Only the first non-empty set becomes the registry; a later call returns its records without
    // replacing it.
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

std::string LicenseManager::LicenseName(const LicenseData* license) const {
    auto it = names_.find(license);
    return it == names_.end() ? std::string() : it->second;
}

int LicenseManager::ExecutionOrder() const { return order::kLicenseManager; }

void LicenseManager::Start() {
    // InitLicenses sets this flag on owned licences but does not clear it on the others, so flags
    // left in the shared records are cleared here first.
    for (LicenseData* license : allLicenses) license->isUnLocked = false;
    InitLicenses();
}

namespace {

void ClearPrice(ProductLicense& p) {
    p.userPrice = 0;
    p.hasUserSetPrice = false;
    p.spentEnergyForSetPrice = 0;
}

// The player's state of each product the file holds, by position; a licence product beyond the
// file's list keeps what it has.
void TakeProductStates(LicenseData& license, const LicenseData& saved) {
    // A file may list more products than the licence has: with 5 saved and 3 in the licence, only
    // the first 3 are taken.
    const std::size_t count = std::min(license.products.size(), saved.products.size());
    for (std::size_t i = 0; i < count; ++i) {
        ProductLicense& p = license.products[i];
        const ProductLicense& s = saved.products[i];
        p.isClaimedAsGift = s.isClaimedAsGift;
        p.userPrice = s.userPrice;
        p.hasUserSetPrice = s.hasUserSetPrice;
        p.spentEnergyForSetPrice = s.spentEnergyForSetPrice;
    }
}

}  // namespace

void LicenseManager::InitLicenses() {
    eng::DataFolder& folder = engine().data();
    std::vector<std::optional<LicenseData>> saved(allLicenses.size());
    for (std::size_t i = 0; i < allLicenses.size(); ++i) {
        LicenseData& license = *allLicenses[i];
        // Each file is read once and kept for the second pass. The product count makes a shorter
        // file count as no file, since states are matched by position.
        saved[i] = LoadLicenseFile(folder, static_cast<int>(i), license.products.size());
        if (!saved[i]) {
            for (ProductLicense& p : license.products) ClearPrice(p);
            continue;
        }
        TakeProductStates(license, *saved[i]);
        for (ProductLicense& p : license.products)
            if (!p.isClaimedAsGift) ClearPrice(p);
    }
    unlockedLicenses.clear();
    unlockedLicensesIndices = UnlockedLicenseIndexes(static_cast<int>(allLicenses.size()));
    for (int n : unlockedLicensesIndices) {
        LicenseData* license = GetLicenseAt(n);
        if (!license) continue;
        unlockedLicenses.push_back(license);
        license->isUnLocked = true;
        // GetLicenseAt has already refused an n outside the registry, and saved has the same size,
        // so this index is in range.
        if (const std::optional<LicenseData>& file = saved[static_cast<std::size_t>(n)]) {
            TakeProductStates(*license, *file);
            // The file has the last word on this flag, while the owned lists follow the key alone.
            license->isUnLocked = file->isUnLocked;
        }
    }
    // Runs last, so that products are initialised against the final prices and flags.
    for (LicenseData* license : allLicenses)
        for (ProductLicense& p : license->products)
            if (p.product) p.product->Init();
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
        // Without the deletion, the next InitLicenses would read the old prices back from the
        // file. The owned lists and the preference keys are not touched here.
        DeleteLicenseFile(engine().data(), static_cast<int>(i));
    }
    if (smallStoreTestManager) smallStoreTestManager->ResetLicenses();
}

}  // namespace garmora
