/*
 * Holds the use handlers of both pickups, which take the same steps: hide the hint, set the
 * pickup's own 3D mark, then ask for the ad of its kind.
 */
#include "progression/pickups/RewardedCashInteractable.h"
#include "progression/pickups/RewardedEnergyInteractable.h"
#include "services/ads/AdRewardDispatcher.h"

namespace garmora {

void RewardedCashInteractable::OnInteracted() {
    HideHint();
    AdRewardDispatcher::cash3D = true;
    AdRewardDispatcher::AskFor(RewardedAdType::Cash);
}

void RewardedEnergyInteractable::OnInteracted() {
    HideHint();
    AdRewardDispatcher::energy3D = true;
    AdRewardDispatcher::AskFor(RewardedAdType::Energy);
}

}  // namespace garmora
