#pragma once
// The part of a cashier the player targets and uses: "Interact to speak with " + name + "!" for
// the rewarded cashier, "Interact to hire a cashier." for a job seeker; using it opens the
// cashier's hire panel (nothing while a box is carried).
#include "player_stock/interaction/Interactable.h"

namespace garmora {

class CashierController;

class CashierInteractable : public Interactable {
public:
    static constexpr const char* kHireHint = "Interact to hire a cashier.";

    CashierController* cashierController = nullptr;

    void OnRaycastHit() override;
    void OnRaycastExit() override;
    bool OnTouchUp() override;
    void OnHireCashierClicked();

protected:
    void OnDisable() override;
};

}  // namespace garmora
