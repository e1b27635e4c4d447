#pragma once
// The second ad network's adapter, the orchestrator's fallback. Its service is not in the game
// yet: it holds nothing loaded, so every show answers false and the orchestrator goes on to the
// next source. What it was asked is counted.
#include "engine/core/Component.h"

namespace garmora {

class SecondaryAdsController : public eng::Component {
public:
    static SecondaryAdsController* Instance() { return instance_; }

    int bannerShows = 0, bannerHides = 0, interstitialLoads = 0, rewardedLoads = 0, rewardedIntLoads = 0,
        inspectorOpens = 0;

    void ShowBanner() { ++bannerShows; }
    void HideBannerAd() { ++bannerHides; }
    bool ShowInterstitialAd() {
        RequestAndLoadInterstitialAd();
        return false;
    }
    void RequestAndLoadInterstitialAd() { ++interstitialLoads; }
    bool IsInterstitialAvailable() const { return false; }
    // Asked whether an ad is loaded when none is: a load is requested and the answer is false.
    bool isRewardedAdLoaded();
    bool isRewardedIntLoaded();
    bool ShowRewardAd() { return isRewardedAdLoaded(); }
    bool ShowRewardedInterstitialAd() { return isRewardedIntLoaded(); }
    void OpenAdInspector() { ++inspectorOpens; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline SecondaryAdsController* instance_ = nullptr;
};

}  // namespace garmora
