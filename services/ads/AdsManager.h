#pragma once
// The ad orchestrator: a long-lived service object of the splash scene, reached through
// Instance() (absent in scenes started without it; callers test it).
//
//   Awake  claims Instance (a later duplicate is discarded) and sets game time to normal speed.
//   Start  holds ads back (GameConstants::tutAdLimit) while the tutorial is not completed.
#include <functional>

#include "engine/core/Component.h"

namespace garmora {

// Purposes of rewarded ads.
enum class RewardedAdType { Delivery = 2, Box = 3, floorTexture = 5, wallTexture = 6, BoxesStack = 12 };

// How the next rewarded ad of the local stand-in ends (tests force failures).
enum class RewardedAdOutcome {
    Watched,       // shown to its end: the reward is granted in a later frame
    NoFill,        // no ad to show: refused at once
    FailedToShow,  // an ad was there but could not show: refused at once
    Dismissed,     // closed before its end: no reward
};

class AdsManager : public eng::Component {
public:
    static AdsManager* Instance() { return instance_; }

    bool isBannerPresent = false;     // the banner is meant to be on screen
    bool isAppOpenAdShowing = false;  // an app-open ad covers the screen
    int bannerShows = 0;              // banner show requests made to the ad network

    // Seconds between timed ad breaks (remote configuration and the shop level write it).
    static inline long long adShowTimerThreshold = 120;
    int adBreakTimerUpdates = 0;  // UpdateAdBreakTimers calls
    // The ad-break interval changed: the timed breaks take it from now on.
    void UpdateAdBreakTimers() { ++adBreakTimerUpdates; }

    // Unless an app-open ad is showing: marks the banner present and shows it.
    void ShowBanner();

    // ---- rewarded ads (the local stand-in of the ad network)
    static inline const char* const kNoAdText = "No ad available right now.";
    RewardedAdOutcome nextRewardedOutcome = RewardedAdOutcome::Watched;
    float rewardedAdSeconds = 0.5f;  // real seconds the stand-in ad covers the screen
    bool isRewardedAdShowing = false;
    int rewardedShows = 0;  // rewarded ads shown so far
    RewardedAdType lastRewardedType = RewardedAdType::Delivery;

    // Shows a rewarded ad for a purpose; onRewarded runs on the main thread in a frame after the
    // ad was watched. Refused (false) while one shows, within 250 ms of the last ask, and when no
    // ad can show (the player is told so). The delivery-reward flags are set while an ad shows and
    // cleared when it fails or closes.
    bool ShowRewardedAd(RewardedAdType type, std::function<void()> onRewarded);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine PlayRewarded(RewardedAdOutcome outcome, std::function<void()> onRewarded);
    static inline AdsManager* instance_ = nullptr;
    double lastRewardedAsk_ = -1.0;
};

}  // namespace garmora
