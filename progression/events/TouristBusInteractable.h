#pragma once
// The waiting bus as a thing to use: looked at, it offers the action button and the hint
// "Interact to attract tourists."; the button or a tap on it opens the sale pop-up again.
// Nothing is offered, and a tap does nothing, while the player carries a box.
#include <string>

#include "player_stock/interaction/Interactable.h"

namespace garmora {

class BlackFridayManager;

class TouristBusInteractable : public Interactable {
public:
    BlackFridayManager* blackFridayManager = nullptr;
    std::string hintString = "Interact to attract tourists.";

    void OnTouristBusInteracted();
    bool OnTouchUp() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;
};

}  // namespace garmora
