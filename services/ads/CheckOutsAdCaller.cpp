/*
 * Runs a counter that asks for an ad break when it meets a threshold chosen afresh at each step,
 * so hiring a cashier takes effect at the next checkout.
 */
#include "services/ads/CheckOutsAdCaller.h"

#include "foundation/state/PrefsManager.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdsDebugger.h"
#include "services/ads/AdsManager.h"

namespace garmora {

void CheckOutsAdCaller::Start() {
    SetRemoteCoCounts();
    checkOutsDone = 0;
    ChooseThreshold();
}

void CheckOutsAdCaller::ChooseThreshold() {
    UpdateCOsThresholdCount(PrefsManager::isCashierHired() == 1 ? checkOutCount_Cashier : checkOutCount_Player);
}

void CheckOutsAdCaller::UpdateCOsThresholdCount(int count) {
    checkOutAdShowCount = count;
    if (adsDebugger) adsDebugger->UpdateCOAdsDebug(checkOutsDone, checkOutAdShowCount);
}

void CheckOutsAdCaller::SetRemoteCoCounts() {
    checkOutCount_Player = PrefsManager::playerCOCount();
    checkOutCount_Cashier = PrefsManager::cashierCOCount();
    ChooseThreshold();
}

void CheckOutsAdCaller::UpdateCheckOuts() {
    ++checkOutsDone;
    ChooseThreshold();
    // With a threshold of 5 and a count starting at 0, the fifth call gets past this line; the
    // count then starts over even if no ad manager is there to show anything.
    if (checkOutAdShowCount != checkOutsDone) return;
    checkOutsDone = 0;
    ChooseThreshold();
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->adBreaksController)
        ads->adBreaksController->ShowAd("Checkouts");
}

void CheckOutsAdCaller::ResetCheckOuts() {
    ++resets;
    checkOutsDone = 0;
    ChooseThreshold();
}

}  // namespace garmora
