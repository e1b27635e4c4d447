/*
 * Forwards enable events and button presses to AdsManager or AdRewardDispatcher.
 */
#include "services/ads/AdCallers.h"

#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"

namespace garmora {

void BannerCaller::OnEnable() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

void InterstitialCaller::OnEnable() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void RewardedCaller::ShowRewardedAd() {
    // The flags are static and keep an earlier asker's values, so they are cleared before AskFor.
    AdRewardDispatcher::cash3D = false;
    AdRewardDispatcher::energy3D = false;
    AdRewardDispatcher::AskFor(rewardedAdType);
}

}  // namespace garmora
