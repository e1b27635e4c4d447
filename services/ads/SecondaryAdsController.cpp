#include "services/ads/SecondaryAdsController.h"

#include "engine/core/Singleton.h"
#include "foundation/state/GameConstants.h"

namespace garmora {

void SecondaryAdsController::Awake() { eng::ClaimInstance(instance_, this, /*keepAcrossScenes=*/false); }
void SecondaryAdsController::OnDestroy() { eng::ReleaseInstance(instance_, this); }

// A rewarded load request clears the delivery-reward flags first.
bool SecondaryAdsController::isRewardedAdLoaded() {
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    ++rewardedLoads;
    return false;
}

bool SecondaryAdsController::isRewardedIntLoaded() {
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    ++rewardedIntLoads;
    return false;
}

}  // namespace garmora
