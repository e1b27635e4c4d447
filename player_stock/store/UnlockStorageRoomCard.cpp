/*
 * Sells the room once: showing the card picks one of three looks (bought, locked, for sale) from
 * the saved storage flag and the shop level, and a tap on buy trades energy for that flag. The
 * flag is the card's record of the sale, so both the look and the tap test it first.
 */
#include "player_stock/store/UnlockStorageRoomCard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CardLook.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

void UnlockStorageRoomCard::Start() { OnClick(buyServiceBttn, this, &UnlockStorageRoomCard::OnStorageLicenseBuyClicked); }

void UnlockStorageRoomCard::OnEnable() { UpdateUI(); }

void UnlockStorageRoomCard::BoughtLook() {
    SetShown(purchasedBttn, true);
    SetShown(lockedBttn, false);
    SetShown(buyServiceBttn, false);
}

// An owned room shows as bought whatever the shop level. Otherwise the level decides: with
// requiredShopLevel 5, level 4 shows the lock and level 5 the buy button.
void UnlockStorageRoomCard::UpdateUI() {
    if (PrefsManager::storage() == 1) return BoughtLook();
    if (requiredLvlText) requiredLvlText->setText("LEVEL " + std::to_string(requiredShopLevel));
    if (PrefsManager::shopLevel() < requiredShopLevel) {
        SetShown(buyServiceBttn, false);
        SetShown(lockedBttn, true);
        return;
    }
    if (requiredEnergyText) requiredEnergyText->setText(std::to_string(requiredEnergy));
    SetShown(lockedBttn, false);
    SetShown(buyServiceBttn, true);
}

void UnlockStorageRoomCard::OnStorageLicenseBuyClicked() {
    if (PrefsManager::storage() == 1) return;  // bought already (a second tap on the same frame)
    // Exactly the price is enough: 5 energy at a price of 5 buys the room and leaves 0.
    if (PrefsManager::energy() < requiredEnergy) {
        if (UICanvases* c = UICanvases::Instance()) c->ShowRedHint(kNotEnoughEnergy);
        return;
    }
    PrefsManager::setEnergy(PrefsManager::energy() - requiredEnergy);
    PrefsManager::setStorage(1);
    SetShown(highlighterGO, false);
    BoughtLook();
    // Raised after the energy and the flag are set, so a listener that reads either sees the
    // finished purchase.
    if (onStorageLicensePurchased.Count() > 0) onStorageLicensePurchased.Invoke();
    if (onStorageLicensePurchasedWithNumber.Count() > 0)
        onStorageLicensePurchasedWithNumber.Invoke(-1, ProgressionObjectiveType::storageAvailable);
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("Storage_License_Purchased");
    GameEventsAnalytics::Report_CurrencySink("StorageLicenseCost");
    GameEventsAnalytics::Report_Unlock("StorageLicense", "StorageLicenseUnlock", "1", std::to_string(requiredEnergy),
                                       "Energy", "Unlocked");
}

}  // namespace garmora
