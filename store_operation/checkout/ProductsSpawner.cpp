/*
 * Lays out and scans one till customer's items with two coroutines. SpawnProducts stops whatever
 * runs, empties the counter and starts LayOut, which creates the items and at its end calls
 * ScanProducts. With a hired cashier at the counter that starts CashierScan, which scans what is
 * left and passes the subtotal to the customer. The two routines share the item lists and
 * GameConstants::allProductsSpawned, which CashierScan waits for; scanRequestedFor_ remembers for
 * whom a scan was started.
 */
#include "store_operation/checkout/ProductsSpawner.h"

#include "foundation/startup/ReferenceManager.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/products/Product.h"
#include "store_operation/checkout/CartItemInteractable.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutSounds.h"
#include "store_operation/customers/ShoppingBag.h"
#include "store_operation/tipjar/TipController.h"

namespace garmora {

// The old routines stop before the reset, or a LayOut still running would add its remaining items
// to the emptied counter. The checkout system gets a pointer to productsOnTable itself and sees
// items as they are added. LayOut works on its own copy of the list, but the Product objects must
// outlive it.
void ProductsSpawner::SpawnProducts(const std::vector<Product*>& products, CheckoutCustomer* customer) {
    StopAllCoroutines();
    ResetProductSpawner();
    if (checkOutSystem) {
        checkOutSystem->currentCustomer = customer;
        checkOutSystem->subTotal = 0;  // a customer who left without the till's reset leaves nothing behind
        checkOutSystem->RemainingPayment = 0;
        checkOutSystem->productsOnTable = &productsOnTable;
    }
    currentCustomer = customer;
    StartCoroutine(LayOut(products));
    TipController::productsBought = static_cast<int>(products.size());
}

// The index moves after the spot is taken and turns at both ends, so with 4 spots the fifth item
// goes to spot 2, where the third went. With a single spot the index stays 0; with none the stack
// position is used. The result is null when spot 0 itself is unset, which LayOut handles.
eng::GameObject* ProductsSpawner::NextSpot() {
    if (spawnPositions.empty()) return stackSpawnPos;
    if (PlaceIndex < 0 || PlaceIndex >= static_cast<int>(spawnPositions.size()) ||
        !spawnPositions[static_cast<std::size_t>(PlaceIndex)]) {
        GM_ERROR("PlaceIndex out of bounds, PlaceIndex = ", PlaceIndex);
        PlaceIndex = 0;
    }
    eng::GameObject* spot = spawnPositions[static_cast<std::size_t>(PlaceIndex)];
    const int last = static_cast<int>(spawnPositions.size()) - 1;
    if (last > 0) {
        if (PlaceIndex == last) direction = -1;
        else if (PlaceIndex == 0) direction = 1;
        PlaceIndex += direction;
    }
    return spot;
}

// Completes whatever makeItem returns, so a builder need not add the interactable or link it.
// Clothes become Stackable even if the builder chose otherwise.
eng::GameObject* ProductsSpawner::MakeItem(Product& product) {
    eng::GameObject* go = makeItem ? makeItem(product, transform()) : nullptr;
    if (!go) {
        go = engine().CreateObject("CounterItem_" + product.contentId, transform());
        go->AddComponent<eng::BoxCollider>()->setSize(eng::Vec3{0.25f, 0.1f, 0.25f});
    }
    auto* item = go->GetComponent<CartItemInteractable>();
    if (!item) item = go->AddComponent<CartItemInteractable>();
    item->product = &product;
    item->productsSpawner = this;
    if (!item->collider) item->collider = go->GetComponent<eng::Collider>();
    if (product.productType == ProductType::clothes) item->stackability = Stackability::Stackable;
    return go;
}

eng::Routine ProductsSpawner::LayOut(std::vector<Product*> products) {
    productPrefabs = products;
    GameConstants::allProductsSpawned = false;
    layoutDone_ = false;
    co_await eng::WaitSeconds{initDelay};
    // With the default delays three items start at about 0.2, 0.3 and 0.4 s and the loop ends at
    // 0.5 s, while the last 0.6 s jump lasts until 1.0 s. The flags below therefore mean that
    // every item is created, not that it has landed.
    for (Product* product : products) {
        if (!product) continue;
        eng::GameObject* go = MakeItem(*product);
        auto* item = go->GetComponent<CartItemInteractable>();
        productsOnTable.emplace_back(go);
        cartInteractablesOnTable.emplace_back(item);
        eng::Transform* t = go->transform();
        const eng::Vec3 start = transform()->position();
        t->setPosition(start);
        if (item->stackability == Stackability::NonStackable) {
            eng::GameObject* spot = NextSpot();
            const eng::Vec3 to = spot ? spot->transform()->position() : start;
            eng::tween::Jump(t, to, productJumpPower, 1, productJumpTime);
            if (spot) eng::tween::Rotate(t, spot->transform()->eulerAngles(), productRotateTime);
        } else {
            eng::Vec3 to = stackSpawnPos ? stackSpawnPos->transform()->position() : start;
            // The pile is measured before this item joins it: with a factor of 0.1 the first three
            // lie at +0, +0.1 and +0.2.
            to.y += stackYFactor * static_cast<float>(stackedItems.size());
            eng::tween::Jump(t, to, productJumpPower, 1, productJumpTime);
            eng::tween::Rotate(t, eng::Vec3{0.f, productRotY, 0.f}, productRotateTime,
                               stackedItems.empty() ? eng::tween::RotateMode::Fast : eng::tween::RotateMode::FullTurn);
            stackedItems.emplace_back(go);
        }
        if (SoundManager* s = CheckoutSounds()) s->PlayProductSpawn();
        co_await eng::WaitSeconds{midDelay};
    }
    if (checkOutSystem && checkOutSystem->shoppingBag) checkOutSystem->shoppingBag->SpawnBag();
    if (CheckoutCustomer* c = currentCustomer.Get()) c->HideCarriedBag();
    GameConstants::allProductsSpawned = true;
    layoutDone_ = true;
    if (checkOutSystem) checkOutSystem->AskToPayWhenDone();  // in case every item was scanned already
    ScanProducts();
}

bool ProductsSpawner::LayoutDone() const { return layoutDone_; }

// Also replaces currentCustomer with the till's, so callers read that field only after this call.
bool ProductsSpawner::IsCustomerAtCheckOut() {
    if (checkOutSystem) currentCustomer = checkOutSystem->currentCustomer.Get();
    return static_cast<bool>(currentCustomer);
}

void ProductsSpawner::SetScanningSpeed() {
    ReferenceManager* refs = ReferenceManager::Instance();
    const CashierManager* m = refs ? refs->CashierManager : nullptr;
    if (!m) return;
    const bool fast = PrefsManager::isCashierHiredOnRewarded() == 1;
    initDelayScanProducts = fast ? m->initDelayFastCashierScanning : m->initDelayCashierScanning;
    midDelayScanProducts = fast ? m->midDelayFastCashierScanning : m->midDelayCashierScanning;
}

void ProductsSpawner::ScanProducts() {
    if (PrefsManager::isCashierHired() != 1) return;
    if (!IsCustomerAtCheckOut()) {
        if (CashierController* c = CashierManager::currentHiredCashier.Get()) c->OnFinishWorking();
        return;
    }
    if (!GameConstants::isCashierAtCounter) return;  // the cashier's arrival asks again
    // A second scan would complete the same customer's checkout twice.
    if (scanRequestedFor_ == currentCustomer.Get()) return;  // one scan per customer
    scanRequestedFor_ = currentCustomer.Get();
    StartCoroutine(CashierScan(currentCustomer));
}

eng::Routine ProductsSpawner::CashierScan(CheckoutCustomerRef customer) {
    co_await eng::WaitUntil{[] { return GameConstants::isCashierAtCounter; }};
    if (PrefsManager::isCashierHired() != 1) co_return;
    CashierController* cashier = CashierManager::currentHiredCashier.Get();
    if (!cashier) co_return;
    cashier->OnStartWorking();
    co_await eng::WaitUntil{[] { return GameConstants::allProductsSpawned; }};
    co_await eng::WaitSeconds{initDelayScanProducts};
    // Copied because the member list can change during the waits, which would invalidate the
    // loop's iterators.
    const std::vector<eng::Ref<CartItemInteractable>> items = cartInteractablesOnTable;
    for (const auto& ref : items) {
        CartItemInteractable* item = ref.Get();
        if (!item || item->scanned) continue;
        item->Scan();
        co_await eng::WaitSeconds{midDelayScanProducts};
    }
    CheckoutCustomer* c = customer.Get();
    if (c && checkOutSystem) {
        c->CompleteCheckOut_Cashier(checkOutSystem->subTotal, checkOutSystem->shoppingBag);
    } else if (CashierController* k = CashierManager::currentHiredCashier.Get()) {
        k->OnFinishWorking();  // nobody left to serve: the cashier is not kept working
    }
}

void ProductsSpawner::ReSpawnProducts() {
    if (PrefsManager::isCashierHired() != 1 || !IsCustomerAtCheckOut()) return;
    CheckoutCustomer* c = currentCustomer.Get();
    c->HidePayment();
    c->OnPayAcceptByPlayer();
    const std::vector<Product*> products = productPrefabs;
    // Without this, ScanProducts at the end of the new layout would return early for the same
    // customer and nothing would be scanned.
    scanRequestedFor_ = CheckoutCustomerRef{};
    SpawnProducts(products, c);  // clears the counter and the subtotal first
}

// Stops a running layout as well as the scan, so allProductsSpawned is raised here because LayOut
// no longer reaches the line that does it. Forgetting the customer lets a later ScanProducts start
// again.
void ProductsSpawner::StopCashierScanRoutines() {
    StopAllCoroutines();
    scanRequestedFor_ = CheckoutCustomerRef{};
    GameConstants::allProductsSpawned = true;
}

void ProductsSpawner::SetAllCartItemsInteractable() {
    for (const auto& ref : cartInteractablesOnTable)
        if (CartItemInteractable* item = ref.Get()) item->AllowInteraction();
}

// Clears the lists but keeps the vector objects, so the checkout system's pointer to
// productsOnTable stays valid. Objects are destroyed through cartInteractablesOnTable because it
// also holds the scanned items. Running routines are not stopped here.
void ProductsSpawner::ResetProductSpawner() {
    PlaceIndex = 0;
    direction = 1;
    stackedItems.clear();
    productsOnTable.clear();
    for (const auto& ref : cartInteractablesOnTable)
        if (CartItemInteractable* item = ref.Get()) engine().Destroy(item->gameObject());
    cartInteractablesOnTable.clear();
    GameConstants::allProductsSpawned = false;
    layoutDone_ = false;
}

CartItemInteractable* ProductsSpawner::NextTappableItem() const {
    for (const auto& ref : cartInteractablesOnTable)
        if (CartItemInteractable* item = ref.Get(); item && !item->scanned) return item;
    return nullptr;
}

}  // namespace garmora
