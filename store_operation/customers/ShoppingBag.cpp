/*
 * Moves the counter bag through one checkout: SpawnBag shows it, CatchItem plays its clip, and a
 * return jump hides it again. Both ways of ending a checkout meet in JumpBack and differ only in
 * how the customer is found.
 */
#include "store_operation/customers/ShoppingBag.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "foundation/startup/ReferenceManager.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/customers/CustomerController.h"

namespace garmora {

void ShoppingBag::OnEnable() {
    CheckOutSystem::OnEndCheckout.Subscribe(this, [this] { GoToDefaultPos(); });
}

void ShoppingBag::OnDisable() { CheckOutSystem::OnEndCheckout.Unsubscribe(this); }

void ShoppingBag::SpawnBag() {
    eng::GameObject* bag = bagMesh.Get();
    if (!bag || !bagSpawnPos) return;
    // Ends a return jump still under way, whose completion would hide the bag being shown.
    eng::tween::Kill(bag->transform());
    bag->SetActive(true);
    eng::tween::Jump(bag->transform(), bagSpawnPos->position(), kSpawnJumpPower, 1, kJumpSeconds)
        .SetEase(eng::tween::Ease::Flash);
}

void ShoppingBag::CatchItem() {
    if (!BagMeshAnim) return;
    BagMeshAnim->Stop();
    BagMeshAnim->Play(catchClip);
}

void ShoppingBag::GoToDefaultPos() {
    // Taken now: by the time the bag lands, a reset of the checkout may have cleared it.
    ReferenceManager* refs = ReferenceManager::Instance();
    CheckOutSystem* checkout = refs ? refs->CheckOutSystem : nullptr;
    CheckoutCustomer* current = checkout ? checkout->currentCustomer.Get() : nullptr;
    // If the current customer is absent or of another type, the cast gives null and the bag still
    // jumps back and disappears.
    JumpBack(dynamic_cast<CustomerController*>(current));
}

void ShoppingBag::GoToDefaultPosCashier(CustomerController* customer) { JumpBack(customer); }

void ShoppingBag::JumpBack(eng::Ref<CustomerController> customer) {
    eng::GameObject* bag = bagMesh.Get();
    if (!bag || !bagDefaultPos) return;
    eng::tween::Kill(bag->transform());
    eng::Ref<eng::GameObject> mesh = bag;
    eng::tween::Jump(bag->transform(), bagDefaultPos->position(), kReturnJumpPower, 1, kJumpSeconds)
        .OnComplete([mesh, customer] {
            // The customer may have been destroyed or deactivated during the jump, so it is
            // checked on landing, while the counter bag is hidden either way.
            if (CustomerController* c = customer.Get(); c && c->gameObject()->activeInHierarchy()) c->EnableShoppingBag();
            if (eng::GameObject* m = mesh.Get()) m->SetActive(false);
        });
}

}  // namespace garmora
