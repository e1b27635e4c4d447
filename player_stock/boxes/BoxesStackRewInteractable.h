#pragma once
// The box-stacking offer standing in the store: looked at with empty hands it lights up, shows
// "Interact to carry more box at once." and binds the action button to asking for the rewarded
// ad; a watched ad unlocks stacking. With no ad to show the ad layer says so and nothing changes.
#include "player_stock/interaction/RewardedOfferInteractable.h"

namespace garmora {

class BoxesStackRewInteractable : public RewardedOfferInteractable {
public:
    BoxesStackRewInteractable() { hintString = "Interact to carry more box at once."; }

    void OnInteracted() override;
};

}  // namespace garmora
