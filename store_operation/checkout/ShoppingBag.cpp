/*
 * Moves the counter's bag mesh between its resting place and the counter by jump tweens. SpawnBag
 * brings it out; both ways home, the end-of-checkout event and the cashier's direct call, meet in
 * JumpHome, which differs only in whose own bag is shown afterwards.
 */
#include "store_operation/checkout/ShoppingBag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "store_operation/checkout/CheckoutCustomer.h"

namespace garmora {

void ShoppingBag::OnEnable() {
    // Removing first keeps a single subscription if enabling runs twice.
    CheckOutSystem::OnEndCheckout.Unsubscribe(this);
    CheckOutSystem::OnEndCheckout.Subscribe(this, [this] { GoToDefaultPos(); });
}

void ShoppingBag::OnDisable() { CheckOutSystem::OnEndCheckout.Unsubscribe(this); }

void ShoppingBag::SpawnBag() {
    catches = 0;
    if (!bagMesh) return;
    bagMesh->SetActive(true);
    if (bagSpawnPos)
        eng::tween::Jump(bagMesh->transform(), bagSpawnPos->transform()->position(), 0.7f, 1, 0.7f)
            .SetEase(eng::tween::Ease::Flash);
}

void ShoppingBag::CatchItem() { ++catches; }

void ShoppingBag::GoToDefaultPos() {
    ReferenceManager* refs = ReferenceManager::Instance();
    CheckoutCustomer* c = refs && refs->CheckOutSystem ? refs->CheckOutSystem->currentCustomer.Get() : nullptr;
    JumpHome(c);
}

void ShoppingBag::GoToDefaultPosCashier(CheckoutCustomer* customer) { JumpHome(customer); }

void ShoppingBag::JumpHome(CheckoutCustomer* customer) {
    // The jump may outlast the customer or the mesh, so the callback holds refs and checks them
    // when it runs.
    CheckoutCustomerRef who(customer);
    eng::Ref<eng::GameObject> mesh(bagMesh);
    auto done = [who, mesh] {
        if (CheckoutCustomer* c = who.Get()) c->EnableShoppingBag();
        if (mesh) mesh->SetActive(false);
    };
    // With nothing to animate, the customer still gets its bag back at once.
    if (!bagMesh || !bagDefaultPos) {
        done();
        return;
    }
    eng::tween::Jump(bagMesh->transform(), bagDefaultPos->transform()->position(), 0.8f, 1, 0.7f).OnComplete(done);
}

}  // namespace garmora
