/*
 * Carries the player's price between a product and its licence entry, and switches the product's
 * look. Init reads the entry; UpdateLicenseUserPrice writes it and saves the file, but leaves this
 * product's own userPrice and flag alone until Init runs again or a caller sets them.
 */
#include "player_stock/products/Product.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "progression/licenses/LicenseData.h"
#include "progression/licenses/LicenseFile.h"

namespace garmora {

ProductLicense* Product::LicenseEntry() const {
    if (!myLicense) {
        GM_WARN("product '", productName, "' has no licence");
        return nullptr;
    }
    ProductLicense* entry = myLicense->EntryAt(indexInLicense);
    if (!entry)
        GM_WARN("product '", productName, "': licence ", myLicense->myLicenseNum, " has no entry ", indexInLicense);
    return entry;
}

void Product::Init() {
    const ProductLicense* entry = LicenseEntry();
    if (entry && entry->hasUserSetPrice) {
        hasSetUserPrice = true;
        userPrice = entry->userPrice;
    } else {
        hasSetUserPrice = false;
    }
}

void Product::ProductState(bool isRailed) {
    if (!foldedGO || !railedGO) return;
    foldedGO->SetActive(!isRailed);
    railedGO->SetActive(isRailed);
    // railedNoAnim is only switched off here; going back to the railed look does not switch it on.
    if (!isRailed && railedNoAnim) railedNoAnim->SetActive(false);
}

void Product::UpdateLicenseUserPrice(float value, int eneryRequired) {
    ProductLicense* entry = LicenseEntry();
    if (!entry) return;
    entry->userPrice = value;
    entry->hasUserSetPrice = true;
    if (eneryRequired != 0) entry->spentEnergyForSetPrice = eneryRequired;
    // The entry has already changed in memory, so without an engine only the save is skipped.
    if (!eng::Engine::HasCurrent()) {
        GM_WARN("licence ", myLicense->myLicenseNum, " not saved: no engine");
        return;
    }
    // A price change is made during play: the file is written off the frame.
    eng::Engine& engine = eng::Engine::Current();
    SaveLicenseFile(engine.data(), *myLicense, !engine.applicationPaused());
}

}  // namespace garmora
