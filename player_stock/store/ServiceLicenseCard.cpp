/*
 * Carries the whole purchase flow of both licence cards in the base class, while the subclasses
 * supply the preference key, panel, report names and buy handler. UpdateAvailableStatus picks the
 * look from the key and the shop level, and binds the button through BindBuy once the level is
 * reached. A tap comes back through the subclass's handler into Buy, which stores the purchase
 * before it changes the look, opens the panel, calls Purchased and sends the reports.
 */
#include "player_stock/store/ServiceLicenseCard.h"

#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CardLook.h"
#include "player_stock/store/UnlockStorageRoomCard.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/cashier/CashierManager.h"

namespace garmora {

bool ServiceLicenseCard::Owned() const { return Key() == 1; }

void ServiceLicenseCard::Start() {
    // Clears what the button already holds, so one tap on "Next" closes this card's panel once.
    if (infoNextBttn) infoNextBttn->onClick.RemoveAllListeners();
    OnClick(infoNextBttn, static_cast<ServiceLicenseCard*>(this), &ServiceLicenseCard::OnTapToNextPressed);
    UpdateAvailableStatus();
}

void ServiceLicenseCard::OnEnable() { UpdateAvailableStatus(); }

// Hides the buy button on both cards, whatever HidesBuyWhenLocked says; that choice matters only
// before the purchase.
void ServiceLicenseCard::BoughtLook() {
    SetShown(unLockedInstGO, true);
    SetShown(lockedInstGO, false);
    SetShown(buyServiceBttn, false);
}

void ServiceLicenseCard::UpdateAvailableStatus() {
    // Ownership is tested before the level, so a bought card keeps its look whatever the shop
    // level is.
    if (Owned()) return BoughtLook();
    SetShown(unLockedInstGO, false);
    if (requiredLvlText) requiredLvlText->setText("LEVEL " + std::to_string(requiredShopLevel));
    // Reaching the level exactly is enough: a card that requires 5 opens at shop level 5.
    if (PrefsManager::shopLevel() >= requiredShopLevel) {
        if (requiredEnergyText) requiredEnergyText->setText(std::to_string(requiredEnergy));
        // However often the card is shown, its button holds the purchase once.
        if (buyServiceBttn) {
            buyServiceBttn->onClick.RemoveAllListeners();
            BindBuy();
        }
        SetShown(lockedInstGO, false);
        // Undoes the hiding done below while the level was too low. A card that never hides its
        // button there has nothing to restore.
        if (HidesBuyWhenLocked()) SetShown(buyServiceBttn, true);
        return;
    }
    SetShown(lockedInstGO, true);
    if (HidesBuyWhenLocked()) SetShown(buyServiceBttn, false);
}

void ServiceLicenseCard::Buy() {
    if (Owned()) return;  // bought already (a second tap before the look changed)
    // Energy equal to the price is accepted and leaves 0.
    if (PrefsManager::energy() < requiredEnergy) {
        if (UICanvases* c = UICanvases::Instance()) c->ShowRedHint(UnlockStorageRoomCard::kNotEnoughEnergy);
        return;
    }
    {
        // The energy and what it bought land in one commit.
        eng::Preferences::Transaction change(eng::Prefs());
        PrefsManager::setEnergy(PrefsManager::energy() - requiredEnergy);
        SetKey();
    }
    // The transaction's scope has ended here, so the panel, the event listeners and the reports
    // run outside it and already find the key set.
    SetShown(highlighterGO, false);
    BoughtLook();
    if (UICanvases* c = UICanvases::Instance(); c && InfoPanel()) c->NewCanvasState(InfoPanel(), true, false, false);
    Purchased();
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->Send_DesignEvent(DesignEvent() + std::to_string(PrefsManager::shopLevel()));
    GameEventsAnalytics::Report_CurrencySink(CurrencySink());
    // Key() is read after SetKey, so the report carries the new value 1.
    GameEventsAnalytics::Report_Unlock(UnlockItem(), UnlockType(), std::to_string(Key()), std::to_string(requiredEnergy),
                                       "Energy", "Unlocked");
}

void ServiceLicenseCard::OnTapToNextPressed() {
    if (UICanvases* c = UICanvases::Instance(); c && InfoPanel()) c->NewCanvasState(InfoPanel(), false, false, false);
}

// ---- the checkout-queue licence

int COQueueLicenseCard::Key() const { return PrefsManager::coQueueUpdateLicense(); }
void COQueueLicenseCard::SetKey() const { PrefsManager::setCoQueueUpdateLicense(1); }

// Each subclass binds its own named handler, since the base cannot name it; both handlers only
// forward to Buy.
void COQueueLicenseCard::BindBuy() { OnClick(buyServiceBttn, this, &COQueueLicenseCard::OnCOQueueLicenseBuy); }

// The event goes out only when someone listens, with -1 as its number and the objective type that
// tells listeners which licence was bought.
void COQueueLicenseCard::Purchased() {
    if (onCOCLicensePurchased.Count() > 0) onCOCLicensePurchased.Invoke(-1, ProgressionObjectiveType::counterAvailable);
}

// ---- the cashier licence

int HireCashierLicenseCard::Key() const { return PrefsManager::cashierLicense(); }
void HireCashierLicenseCard::SetKey() const { PrefsManager::setCashierLicense(1); }

void HireCashierLicenseCard::BindBuy() { OnClick(buyServiceBttn, this, &HireCashierLicenseCard::OnCashierLicenseBuy); }

void HireCashierLicenseCard::Purchased() {
    // Cashiers can be hired at once, not from the next day.
    ReferenceManager* refs = ReferenceManager::Instance();
    // Runs before the event, so listeners are called after the cashiers have been initialised.
    // Without a cashier manager this step is skipped and the event still goes out.
    if (refs && refs->CashierManager) refs->CashierManager->InitializeCashiers();
    if (onCashierLicensePurchased.Count() > 0)
        onCashierLicensePurchased.Invoke(-1, ProgressionObjectiveType::cashierAvailable);
}

}  // namespace garmora
