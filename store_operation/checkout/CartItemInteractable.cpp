/*
 * Holds an item back until its landing delay has passed, then turns one tap into one scan at the
 * checkout. OnEnable copies the delay from the spawner and Start schedules AllowInteraction with
 * it, so the copy has to come first. onMouseDown applies the tap conditions, while Scan checks
 * just the scanned flag and can therefore run without a tap.
 */
#include "store_operation/checkout/CartItemInteractable.h"

#include "engine/physics/Collider.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/ProductsSpawner.h"

namespace garmora {

void CartItemInteractable::OnEnable() {
    canInteract = false;
    // A spawner already set is kept. With none found, allowInteractionAfter keeps the value it
    // had, 0.6 by default.
    if (!productsSpawner)
        if (ReferenceManager* refs = ReferenceManager::Instance()) productsSpawner = refs->ProductsSpawner;
    if (productsSpawner) allowInteractionAfter = productsSpawner->productJumpTime;
}

void CartItemInteractable::Start() {
    if (PrefsManager::isCashierHired() != 1) Invoke("AllowInteraction", allowInteractionAfter, [this] { AllowInteraction(); });
}

void CartItemInteractable::AllowInteraction() {
    // Tested again because a cashier may have been hired during the delay; the item then stays
    // untappable.
    if (PrefsManager::isCashierHired() == 1) return;
    canInteract = true;
    CheckOutSystem* system = productsSpawner ? productsSpawner->checkOutSystem : nullptr;
    if (system && system->isGiveChangeTutActive()) system->PointAtNextCounterItem();
}

bool CartItemInteractable::Tappable() const { return canInteract && !scanned && GameConstants::playerAtCounter; }

void CartItemInteractable::onMouseDown() {
    if (!Tappable()) return;
    if (UICanvases* ui = UICanvases::Instance(); ui && ui->isMouseOverUI()) return;
    Scan();
}

bool CartItemInteractable::Scan() {
    if (scanned) return false;
    ReferenceManager* refs = ReferenceManager::Instance();
    CheckOutSystem* system = productsSpawner ? productsSpawner->checkOutSystem : nullptr;
    if (!system && refs) system = refs->CheckOutSystem;
    if (!system) return false;
    // Set after the checkout is found, so a failed call leaves the item scannable, and before
    // AddProduct, so a nested call cannot add it twice.
    scanned = true;
    if (collider) collider->setEnabled(false);
    system->AddProduct(product, transform());
    return true;
}

}  // namespace garmora
