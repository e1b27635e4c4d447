#pragma once
// An offer standing in the store that pays out after a rewarded ad (the box-stacking offer, the
// free cash and energy pickups): looked at with empty hands it lights up, shows its hint and
// binds the action button to OnInteracted; a tap on it does the same. Carrying a box, the player
// gets neither hint nor button.
#include <string>

#include "player_stock/interaction/Interactable.h"

namespace garmora {

class RewardedOfferInteractable : public Interactable {
public:
    std::string hintString;

    void OnRaycastHit() override;
    void OnRaycastExit() override;
    bool OnTouchUp() override;
    // Asks for the offer's rewarded ad; the reward comes through the dispatcher.
    virtual void OnInteracted() = 0;

protected:
    bool CarryingBox() const;
    // Hides the hint, as every offer does before asking.
    void HideHint() const;
};

}  // namespace garmora
