#pragma once
// The free-energy pickup: used, it asks for a rewarded ad of kind Energy from the 3D pickup; the
// dispatcher pays 10 energy when the ad has been watched.
#include "player_stock/interaction/RewardedOfferInteractable.h"

namespace garmora {

class RewardedEnergyInteractable : public RewardedOfferInteractable {
public:
    RewardedEnergyInteractable() { hintString = "Interact to earn FREE ENERGY."; }

    void OnInteracted() override;
};

}  // namespace garmora
