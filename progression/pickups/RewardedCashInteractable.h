#pragma once
// The free-cash pickup: used, it asks for a rewarded ad of kind Cash from the 3D pickup; the
// dispatcher pays 50 cash when the ad has been watched.
#include "player_stock/interaction/RewardedOfferInteractable.h"

namespace garmora {

class RewardedCashInteractable : public RewardedOfferInteractable {
public:
    RewardedCashInteractable() { hintString = "Interact to earn FREE CASH."; }

    void OnInteracted() override;
};

}  // namespace garmora
