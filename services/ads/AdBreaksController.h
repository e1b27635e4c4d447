#pragma once
// The timed ad breaks and the checkout ads' show, held by the ad orchestrator. Every cycle starts
// at a re-arm or reset: at 80 % of the interval the interstitial load is checked, at 100 % (game
// time) the break starts unless a full-screen ad is still flagged, a countdown panel counts
// InstShowSeconds down ("Ad break in 3"), then the interstitial shows. A break found blocked
// (tutorial, sale event, nothing loaded) starts a new full cycle; a countdown that ends with
// nothing loaded switches the interval to onFailThreshold until the next shown break.
//
//   Enable   listens to the mediated interstitial's close (a new full cycle, checkout count 0).
//   Update   the timing of algorithm 2, on game time; suspended from ShowAd to the next reset.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace garmora {

class AdsDebugger;

class AdBreaksController : public eng::Component {
public:
    bool isDebug = false;
    AdsDebugger* adsDebugger = nullptr;
    float timeSinceLastAd = 0;
    float lastAdTime = 0;
    float adLoadCheckTimer = 96;
    float adLoadCheckPercentageFactor = 20;
    long long originalThreshold = 120;
    long long onFailThreshold = 60;
    eng::GameObject* showingAdPanel = nullptr;  // the countdown panel (its canvas root)
    std::string adBreakInTitle = "Ads/AdBreakIn";  // the countdown title's term
    eng::ui::Text* countdownText = nullptr;
    int InstShowSeconds = 3;
    int counterTime = 5;
    bool onlyOnce = false;
    bool once = false;
    bool stopUpdate = false;
    std::string designEventStr;  // the last show event of this component

    // Counts of what the orchestrator asked (the snapshot and tests read them).
    int triggers = 0, lowTimeTriggers = 0, timerUpdates = 0, resets = 0, lowTimeResets = 0, closedResets = 0;
    bool lastResetToLowTime = false;
    // The last show event sent by this component ("" before any), for the snapshot.
    std::string lastShow;

    void TriggerAdBreaks(bool resetToLowTime);
    void UpdateAdBreakTimers();
    void ShowAd(const std::string& placement);
    // The interstitial that follows the tutorial's end: only when remotely allowed ("ShowTutAd");
    // then a new full cycle with the checkout count reset.
    void ShowDirectAd_ResetTimer();
    void ResetAdBreak(bool resetToLowTime);
    // The checkout count back to 0 and a new full cycle.
    void ResetAllAds();

    // The countdown line for this many seconds in the current language: the title, a blank and
    // the number; in Arabic the number, three blanks and the title.
    std::string CountdownText(int seconds) const;
    // The countdown runs (the panel is up).
    bool CountingDown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ComputeLoadCheck();
    void ResetTimer(bool resetToLowTime);
    void ResetCountdown();
    void ShowAdFinally(const std::string& placement);
    void Design(const std::string& name);
    eng::Routine ShowRoutine(std::string placement);
};

}  // namespace garmora
