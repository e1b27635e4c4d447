/*
 * Runs the popups as a chain of deferred steps. ShowDayStartPopUps either returns with the rate-us
 * panel open, leaving ContinueDayStartPopUps to resume the chain, or starts the routine itself.
 * Both ways meet in ShowNextPopUpRoutine, which waits and then schedules the closing step. The
 * code here writes step_ as it goes but bases no choice on it.
 */
#include "progression/daystart/DayStartPopUpsCanvas.h"

#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "engine/persist/Preferences.h"
#include "progression/storename/StoreNamePopupCanvas.h"
#include "services/review/RateUsCaller.h"
#include "store_operation/cashier/CashierManager.h"

namespace garmora {

void DayStartPopUpsCanvas::ShowDayStartPopUps() {
    if (PrefsManager::showRateUs() == 1 && !PrefsManager::HasKey(RateUsCaller::kRateUsShownPref)) {
        step_ = "rateUs";
        // A panel that cannot open does not hold the chain.
        if (rateUsCaller && rateUsCaller->ShowRateUsPanel()) return;
    }
    StartCoroutine(ShowNextPopUpRoutine(0.f));
}

void DayStartPopUpsCanvas::ContinueDayStartPopUps(float) { StartCoroutine(ShowNextPopUpRoutine(0.f)); }

eng::Routine DayStartPopUpsCanvas::ShowNextPopUpRoutine(float delay) {
    step_ = "next";
    // Even a zero delay gives up one frame, so the closing step's one-second timer starts after
    // the caller has finished.
    if (delay > 0.f) co_await eng::WaitSeconds{delay};
    else co_await eng::NextFrame{};
    Invoke("Show_StoreNameRewPopUp_OR_CashierReHirePopUp", 1.f, [this] { Show_StoreNameRewPopUp_OR_CashierReHirePopUp(); });
}

void DayStartPopUpsCanvas::Show_StoreNameRewPopUp_OR_CashierReHirePopUp() {
    if (!PrefsManager::HasKey(GameConstants::isStoreNameChangePopUpShownPref)) {
        step_ = "storeName";
        // Only the key's presence is tested above, so writing any value would use up the offer.
        // The return below keeps the cashier offer off this day.
        eng::Prefs().SetInt(GameConstants::isStoreNameChangePopUpShownPref, 1);
        if (storeNamePopupCanvas) storeNamePopupCanvas->ShowNameChangePopupOnDayStart();
        return;
    }
    step_ = "cashierReHire";
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->CashierManager) refs->CashierManager->ShowCashierHirePopUpPromo();
}

}  // namespace garmora
