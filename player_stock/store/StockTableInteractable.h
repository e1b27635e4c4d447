#pragma once
// The store computer on its desk: targeted, it binds the action button to opening the store
// canvas and shows its hint; tapped, it opens the canvas too. While the player carries a box it
// can be neither used nor tapped.
//
//   Start  once the tutorial is completed the computer is usable and its indicator shows; during
//          the tutorial the tutorial switches it.
#include <string>

#include "player_stock/interaction/Interactable.h"

namespace eng {
class GameObject;
}

namespace garmora {

class StockTableInteractable : public Interactable {
public:
    std::string hintString = "Interact to use your computer.";
    eng::GameObject* indicator = nullptr;  // shows that the computer can be used

    void SetInteractable(bool state) override;
    bool OnTouchUp() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;
    // A haptic pulse without sound, then the HUD opens the store canvas.
    void OpenStoreUI();

protected:
    void Start() override;

private:
    bool CarryingBox() const;
};

}  // namespace garmora
