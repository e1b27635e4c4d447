#pragma once
// Small components that ask the ad orchestrator for an ad: the banner or an interstitial when
// they are enabled, a rewarded ad of their kind when their button is pressed. Each does nothing
// without the orchestrator.
#include "engine/core/Component.h"
#include "services/ads/RewardedAdType.h"

namespace garmora {

class BannerCaller : public eng::Component {
public:
    bool isReverse = false;

protected:
    void OnEnable() override;
};

class InterstitialCaller : public eng::Component {
protected:
    void OnEnable() override;
};

class RewardedCaller : public eng::Component {
public:
    RewardedAdType rewardedAdType = RewardedAdType::Cash;
    // The rewarded ad of rewardedAdType, as any asker asks (the 3D flags cleared).
    void ShowRewardedAd();
};

}  // namespace garmora
