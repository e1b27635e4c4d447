/*
 * Starts the cash offer; the 3D mark is set before AskFor so that it already stands when the
 * request is made.
 */
#include "progression/pickups/RewardedCashInteractable.h"

#include "services/ads/AdRewardDispatcher.h"

namespace garmora {

void RewardedCashInteractable::OnInteracted() {
    HideHint();
    AdRewardDispatcher::cash3D = true;
    AdRewardDispatcher::AskFor(RewardedAdType::Cash);
}

}  // namespace garmora
