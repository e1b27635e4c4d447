/*
 * Runs a repeating cycle of interstitial breaks measured from lastAdTime. Update checks loading
 * and then calls ShowAd, which halts Update through stopUpdate and either resets, shows at once,
 * or starts the countdown routine. Both showing paths meet in ShowAdFinally, which ends in
 * ResetAllAds. ResetTimer is what lets Update run again, so each way out of ShowAd has to lead to
 * it. The interval itself is the static AdsManager::adShowTimerThreshold, which this class also
 * writes.
 */
#include "services/ads/AdBreaksController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/ads/AdsDebugger.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

namespace {

void FailEvents() {
    if (AnalyticsManager* hub = AnalyticsManager::Instance()) hub->Send_InterstitialFailEvent();
}

bool AnyInterstitialLoaded() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->isAnyInterstitialLoaded();
}

void ResetCheckOutCount() {
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->checkOutsAdCaller) ads->checkOutsAdCaller->ResetCheckOuts();
}

}  // namespace

void AdBreaksController::Design(const std::string& name) {
    if (AnalyticsManager* hub = AnalyticsManager::Instance()) hub->Send_DesignEvent(name);
}

// ---- 1. the load-check time, 7. a new cycle

void AdBreaksController::ComputeLoadCheck() {
    // With an interval of 120 and a factor of 20 this gives 120 - 20 * 120 / 100 = 96 seconds.
    const float t = static_cast<float>(AdsManager::adShowTimerThreshold);
    adLoadCheckTimer = t - adLoadCheckPercentageFactor * t / 100.f;
}

void AdBreaksController::TriggerAdBreaks(bool resetToLowTime) {
    ++triggers;
    if (resetToLowTime) ++lowTimeTriggers;
    lastResetToLowTime = resetToLowTime;
    originalThreshold = AdsManager::adShowTimerThreshold;
    ComputeLoadCheck();
    ResetTimer(resetToLowTime);
}

// Takes over a changed interval without restarting the cycle: lastAdTime and the once-per-cycle
// flags stay as they are.
void AdBreaksController::UpdateAdBreakTimers() {
    ++timerUpdates;
    originalThreshold = AdsManager::adShowTimerThreshold;
    ComputeLoadCheck();
}

void AdBreaksController::ResetTimer(bool resetToLowTime) {
    stopUpdate = false;
    onlyOnce = false;
    once = false;
    lastAdTime = eng::Time::time();
    // Moves the start into the past so that only the rewarded delay remains. With an interval of
    // 120 and a delay of 30, lastAdTime becomes now - 90 and the break is due in 30 seconds.
    if (resetToLowTime)
        lastAdTime -= static_cast<float>(AdsManager::adShowTimerThreshold - PrefsManager::interAdTimerOnRewarded());
    timeSinceLastAd = eng::Time::time() - lastAdTime;
    if (isDebug) GM_ERROR("ADS-DEBUG: AdBreaksController : cycle restarted (low time ", resetToLowTime, ")");
}

void AdBreaksController::ResetCountdown() {
    if (showingAdPanel) showingAdPanel->SetActive(false);
    counterTime = InstShowSeconds;
    if (countdownText) countdownText->setText(CountdownText(counterTime));
}

// Also stops a countdown in progress, so it cannot go on to show its ad in the new cycle.
void AdBreaksController::ResetAdBreak(bool resetToLowTime) {
    ++resets;
    if (resetToLowTime) ++lowTimeResets;
    ResetTimer(resetToLowTime);
    ResetCountdown();
    StopAllCoroutines();
}

void AdBreaksController::ResetAllAds() {
    ResetCheckOutCount();
    ResetAdBreak(false);
}

// ---- 2. the timing

void AdBreaksController::Update() {
    if (stopUpdate) return;
    timeSinceLastAd = eng::Time::time() - lastAdTime;
    // Runs once per cycle and only reports; the break is still attempted at the full interval.
    if (timeSinceLastAd >= adLoadCheckTimer && !once) {
        once = true;
        if (!AnyInterstitialLoaded()) {
            FailEvents();
            Design("CheckLoadAd");
        }
    }
    // While an ad is flagged as present onlyOnce stays false, so the test repeats each frame and
    // the break starts once the flag drops.
    if (timeSinceLastAd >= static_cast<float>(AdsManager::adShowTimerThreshold) && !AdsManager::isInterstitialAdPresent &&
        !onlyOnce) {
        // Must be set before ShowAd, which may reset the cycle and clear it; set afterwards, it
        // would block the next cycle's break.
        onlyOnce = true;
        ShowAd("AdBreak");
    }
}

// ---- 3. the show, 4. its end

std::string AdBreaksController::CountdownText(int seconds) const {
    const eng::loc::Localization* loc = eng::loc::Loc();
    // Without localization the raw term is shown, as in "Ads/AdBreakIn 3".
    const std::string title = loc ? loc->Get(adBreakInTitle) : adBreakInTitle;
    const std::string number = std::to_string(seconds);
    if (loc && loc->currentLanguage() == "Arabic") return number + "   " + title;
    return title + " " + number;
}

bool AdBreaksController::CountingDown() const { return showingAdPanel && showingAdPanel->activeSelf(); }

void AdBreaksController::ShowAd(const std::string& placement) {
    AdsManager::adPlacement = placement;
    stopUpdate = true;
    // Drops a countdown already running, so two routines never share counterTime.
    StopAllCoroutines();
    if (GameConstants::tutAdLimit || GameConstants::isBlackFridayActive) {
        ResetAdBreak(false);
        return;
    }
    if (!AnyInterstitialLoaded()) {
        FailEvents();
        ResetAdBreak(false);
        return;
    }
    // Only the timed break gets a countdown; other placements go straight to the show.
    if (placement != "AdBreak") {
        ResetAdBreak(true);
        ShowAdFinally(placement);
        return;
    }
    ResetCheckOutCount();
    if (showingAdPanel) showingAdPanel->SetActive(true);
    StartCoroutine(ShowRoutine(placement));
}

// The placement is taken by value because the routine outlives the call that started it. From 3 it
// displays 3, 2 and 1 for a second each.
eng::Routine AdBreaksController::ShowRoutine(std::string placement) {
    while (counterTime > 0) {
        if (countdownText) countdownText->setText(CountdownText(counterTime));
        co_await eng::WaitSeconds{1.f};
        --counterTime;
    }
    // The panel is hidden and the counter rewound before the ad is asked for.
    ResetCountdown();
    ShowAdFinally(placement);
}

void AdBreaksController::ShowAdFinally(const std::string& placement) {
    AdsManager* ads = AdsManager::Instance();
    // Checked again because the countdown has taken time since ShowAd looked.
    if (ads && ads->isAnyInterstitialLoaded()) {
        ads->ShowInterstitial();
        // Ends the shortened interval that an earlier failed show may have set.
        AdsManager::adShowTimerThreshold = originalThreshold;
        designEventStr = placement + "_Interstitial_Show";
        lastShow = designEventStr;
        Design(designEventStr);
    } else {
        FailEvents();
        AdsManager::adShowTimerThreshold = onFailThreshold;
    }
    ResetAllAds();
}

// ---- 5. after the tutorial

void AdBreaksController::ShowDirectAd_ResetTimer() {
    AdsManager* ads = AdsManager::Instance();
    // When not allowed, this returns before any reset, so the running cycle is left alone.
    if (!AdsManager::showTutAd || !ads) return;
    if (ads->isAnyInterstitialLoaded()) {
        ads->ShowInterstitial();
        designEventStr = "DirectAfterTut_Interstitial_Show";
        lastShow = designEventStr;
        Design(designEventStr);
    } else {
        FailEvents();
    }
    ResetAllAds();
}

void AdBreaksController::OnEnable() {
    // Restarting on close measures the next interval from the end of the ad. The subscription is
    // keyed by this, and OnDisable removes it by the same key.
    AdsManager::OnMediationInterClosed.Subscribe(this, [this] {
        ++closedResets;
        ResetAllAds();
    });
}

void AdBreaksController::OnDisable() { AdsManager::OnMediationInterClosed.Unsubscribe(this); }

}  // namespace garmora
