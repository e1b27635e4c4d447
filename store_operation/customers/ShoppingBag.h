#pragma once
// The bag on the checkout counter that the scanned items go into: it jumps onto the counter when
// a customer's items are laid out, pops as each item is caught, and at the end of the checkout
// jumps back to its resting point and disappears, while the customer's own bag shows in its hand.
//   enable: listens to the end of the player's checkouts.   disable: stops listening.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
namespace anim {
class ClipPlayer;
}
}  // namespace eng

namespace garmora {

class CustomerController;

class ShoppingBag : public eng::Component {
public:
    eng::Ref<eng::GameObject> bagMesh;
    eng::anim::ClipPlayer* BagMeshAnim = nullptr;  // on bagMesh
    std::string catchClip = "ShoppingBagPop";
    eng::Transform* bagDefaultPos = nullptr;
    eng::Transform* bagSpawnPos = nullptr;

    static constexpr float kSpawnJumpPower = 0.7f;
    static constexpr float kReturnJumpPower = 0.8f;
    static constexpr float kJumpSeconds = 0.7f;

    // Shows the bag and jumps it onto the counter.
    void SpawnBag();
    // Restarts the catch clip.
    void CatchItem();
    // The end of the player's checkout: the bag goes back for the customer being checked out
    // when the jump starts.
    void GoToDefaultPos();
    // The same for a cashier's checkout, for the customer it names.
    void GoToDefaultPosCashier(CustomerController* customer);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void JumpBack(eng::Ref<CustomerController> customer);
};

}  // namespace garmora
