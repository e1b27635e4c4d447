#include "player_stock/boxes/BoxesStackRewInteractable.h"

#include "services/ads/AdRewardDispatcher.h"

namespace garmora {

void BoxesStackRewInteractable::OnInteracted() {
    HideHint();
    // The reward comes through the dispatcher: BoxesStackManager::AwardBoxesStackingReward(true).
    AdRewardDispatcher::AskFor(RewardedAdType::BoxesStack);
}

}  // namespace garmora
