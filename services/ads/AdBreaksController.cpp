#include "services/ads/AdBreaksController.h"

#include "services/ads/AdsManager.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

void AdBreaksController::TriggerAdBreaks(bool resetToLowTime) {
    ++triggers;
    if (resetToLowTime) ++lowTimeTriggers;
    lastResetToLowTime = resetToLowTime;
}

void AdBreaksController::ResetAdBreak(bool resetToLowTime) {
    ++resets;
    if (resetToLowTime) ++lowTimeResets;
}

void AdBreaksController::ShowDirectAd_ResetTimer() {
    AdsManager* ads = AdsManager::Instance();
    if (!AdsManager::showTutAd || !ads) return;
    AnalyticsManager* hub = AnalyticsManager::Instance();
    if (ads->isAnyInterstitialLoaded()) {
        ads->ShowInterstitial();
        designEventStr = "DirectAfterTut_Interstitial_Show";
        if (hub) hub->Send_DesignEvent(designEventStr);
    } else if (hub) {
        hub->Send_InterstitialFailEvent();
    }
    ResetAllAds();
}

void AdBreaksController::ResetAllAds() {
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->checkOutsAdCaller) ads->checkOutsAdCaller->ResetCheckOuts();
    ResetAdBreak(false);
}

void AdBreaksController::OnEnable() {
    AdsManager::OnMediationInterClosed.Subscribe(this, [this] { ++closedResets; });
}

void AdBreaksController::OnDisable() { AdsManager::OnMediationInterClosed.Unsubscribe(this); }

}  // namespace garmora
