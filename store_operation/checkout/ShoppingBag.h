#pragma once
// The bag on the checkout counter: it jumps onto the counter when a customer's items are laid
// out, catches each scanned item and jumps back when the checkout ends, when the customer's own
// bag shows again.
//
//   OnEnable  follows the end of the checkout (GoToDefaultPos); OnDisable stops.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class CheckoutCustomer;

class ShoppingBag : public eng::Component {
public:
    eng::GameObject* bagMesh = nullptr;
    eng::GameObject* bagDefaultPos = nullptr;
    eng::GameObject* bagSpawnPos = nullptr;
    int catches = 0;  // items caught since the bag came onto the counter

    void SpawnBag();
    void CatchItem();
    void GoToDefaultPos();
    void GoToDefaultPosCashier(CheckoutCustomer* customer);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void JumpHome(CheckoutCustomer* customer);
};

}  // namespace garmora
