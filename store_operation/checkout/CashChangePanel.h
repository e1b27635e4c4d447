#pragma once
// The change panel of a cash payment: each denomination button gives one value of change, Undo
// takes the last back, Reset starts over and OK confirms. Values and money objects stay in step.
//
//   OnEnable  (the panel shown) empties the values given and plays the cash-collect sound.
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace eng::ui {
class Button;
}

namespace garmora {

class CheckOutSystem;
class CurrencyHolder;

class CashChangePanel : public eng::Component {
public:
    CheckOutSystem* checkOutSystem = nullptr;  // given by the checkout at its start
    CurrencyHolder* currencyHolder = nullptr;
    std::vector<float> remainChangecontainer;  // the values given, in order
    // The denomination buttons and their values, largest first (set by the scene's builder).
    std::vector<std::pair<float, eng::ui::Button*>> denominationButtons;

    void GiveRemaining(float Remaining);
    void OnClickUndo();
    void OnClickReset();
    void OnClickOk();
    void ResetCashPanel() { remainChangecontainer.clear(); }

protected:
    void OnEnable() override;
};

}  // namespace garmora
