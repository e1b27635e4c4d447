/*
 * Starts the energy offer; the 3D mark is set before AskFor so that it already stands when the
 * request is made.
 */
#include "progression/pickups/RewardedEnergyInteractable.h"

#include "services/ads/AdRewardDispatcher.h"

namespace garmora {

void RewardedEnergyInteractable::OnInteracted() {
    HideHint();
    AdRewardDispatcher::energy3D = true;
    AdRewardDispatcher::AskFor(RewardedAdType::Energy);
}

}  // namespace garmora
