#pragma once
// The timed ad-break controller, held by the ad orchestrator. Its timing (the countdown panel,
// the break every adShowTimerThreshold seconds) is not in the game yet: for now it records what
// the orchestrator asks of it, so the calls can be seen.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class AdBreaksController : public eng::Component {
public:
    int triggers = 0, lowTimeTriggers = 0, timerUpdates = 0, resets = 0, lowTimeResets = 0, closedResets = 0;
    bool lastResetToLowTime = false;

    void TriggerAdBreaks(bool resetToLowTime);
    void UpdateAdBreakTimers() { ++timerUpdates; }
    void ResetAdBreak(bool resetToLowTime);
    // The interstitial that follows the tutorial's end: only when remotely allowed ("ShowTutAd");
    // then a new full cycle with the checkout count reset.
    void ShowDirectAd_ResetTimer();
    // The checkout count back to 0 and a new full cycle.
    void ResetAllAds();
    std::string designEventStr;  // the last show event of this component

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace garmora
