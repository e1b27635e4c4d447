#pragma once
// A store-name sign in the world. In rewarded mode it can be targeted: the action button opens
// the rename popup with the hint "Interact to change store's name.", and a tap on it does too.
// In direct mode it cannot be targeted; a tap on it opens its own sign field instead.
//   enable/disable: follows the remote values' arrival.   start: usable by mode.
#include <string>

#include "player_stock/interaction/Interactable.h"

namespace eng {
class GameObject;
}

namespace garmora {

class StoreName;

class StoreNameInteractable : public Interactable {
public:
    static constexpr const char* kHint = "Interact to change store's name.";

    std::string interactableName = "1";
    ::garmora::StoreName* StoreName = nullptr;
    eng::GameObject* vidIcon1 = nullptr;  // this sign's video icon

    void InteractableState();
    void OnRaycastHit() override;
    void DoOnRaycastHit();
    void OnRaycastExit() override;
    bool OnTouchUp() override;
    void OpenInputField();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { InteractableState(); }
};

}  // namespace garmora
