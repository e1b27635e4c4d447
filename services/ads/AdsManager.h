#pragma once
// The ad orchestrator: the game's one entry point to advertising, a long-lived service object
// reached through Instance() (absent in scenes built without it; callers test it). It decides
// once per run whether the mediated network may be used (the low-RAM rule), starts it, shows
// interstitial and rewarded ads (the mediated network first, the second network after it),
// shows the banner, reloads failed loads with back-off and fans every paid impression out to the
// analytics reporters. Rewarded ads are asked for through AdRewardDispatcher (the kind first),
// which grants the reward once a network reports it.
//
//   Awake  game time to normal speed; Instance claimed (a later duplicate is discarded) and kept
//          across scenes; the display's frame rate, no sleep, no vertical sync; tutAdLimit while
//          the tutorial is not completed.
//   Start  the networks' start-up (mediated only when UseMediationAds).
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace garmora {

class AdBreaksController;
class AdsDebugger;
class BannerDebugger;
class CheckOutsAdCaller;

class AdsManager : public eng::Component {
public:
    static AdsManager* Instance() { return instance_; }

    // ---- settings (assets/services/ads.json gives them; never written to a log)
    std::string MediationSdkKey;
    std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId = "banner-unit-id";
    std::string apiKey, appID, userID;
    bool bannerDebug = false, adsDebug = false;
    BannerDebugger* bannerDebugger = nullptr;
    AdsDebugger* adsDebugger = nullptr;
    float bannerAspectRatio = 6.4f;
    static inline float logicalWidthInInches = 1.85f;
    AdBreaksController* adBreaksController = nullptr;
    CheckOutsAdCaller* checkOutsAdCaller = nullptr;

    // ---- run-time state
    int interstitialRetryAttempt = 0, rewardedRetryAttempt = 0;
    double retryDelay = 0, retryDelayRewarded = 0;
    bool IsRewardedLoaded = false;
    bool RewardedGiven = false;  // a mediated interstitial stands in for a rewarded ad
    bool isShowAd = true;        // the rewarded-show gate
    bool IsAppOpenShowing = false;
    float bannerSize = 0, bannerHeight = 0, screenDPI = 0, bannerWidthInPixels = 0, bannerHeightInPixels = 0;
    std::string userGroup;  // as the monetisation layer's start-up reported it

    // ---- static state
    static inline bool isInterstitialAdPresent = false;
    static inline long long adShowTimerThreshold = 120;
    static inline long long adShowTimerThresholdSL = 120, ShopLvlForAdTimer = 0;
    static inline bool showTutAd = false;
    static inline std::string adPlacement;
    static inline std::string eventStr;
    static inline eng::StaticEvent<> OnMediationInterClosed;
    static inline bool isMediationInitialized = false;
    static inline bool isBannerAdPresent = false;
    static inline bool isBannerInitialized = false;
    static inline const char* const bannerPosition = "TopLeft";

    // ---- operations
    void ShowInterstitial();
    // Starts the rewarded show for AdRewardDispatcher::RewardAdType and returns at once.
    void ShowRewardedAd();
    void ShowBanner();
    void HideBanner();
    void TriggerAdBreakAds(bool resetToLowTime);
    void UpdateAdBreakTimers();
    void ResetAllInterAds();
    bool isAnyInterstitialLoaded();
    void LoadInterstitial();
    void LoadRewardedAd();
    bool IsMediationInterstitialReady() const;
    bool IsMediationRewardedReady() const;
    void ShowDebugger();

    // The low-RAM rule: 0 < memory < 2560 MB, decided once per run (per engine).
    static bool IsLowRamDevice();
    static bool UseMediationAds() { return !IsLowRamDevice(); }
    static inline int lowRamCache = -1;  // the rule's answer once decided (1 low, 0 not), -1 before
    // The toast of a rewarded request that found nothing.
    static inline const char* const kNoAdText = "No Ad Available, Try Later.";

    // The banner geometry of a tablet at this dpi (0: 160): width = inches x dpi, height = width / ratio.
    void ComputeTabletBanner(float dpi);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine StartNetworks();
    eng::Routine ReopenRewardedGate();
    void OnMediationInitialized();
    void ShowDebugOverlays();  // the two overlays shown or hidden by the debug flags
    void SetUpBanner();
    void SetUpInterstitial();
    void SetUpRewarded();
    void ReportPaid(eng::ads::Format format, const eng::ads::PaidImpression& impression);
    eng::ads::FullScreenCallbacks CallbacksFor(eng::ads::Format format, int AdsManager::*retryAttempt);
    void RetryLoad(int& retryAttempt, double& delay, const char* method, void (AdsManager::*load)());
    void Design(const std::string& name);
    void AfterFullScreenShow();

    static inline AdsManager* instance_ = nullptr;
};

}  // namespace garmora
