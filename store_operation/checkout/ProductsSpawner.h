#pragma once
// Lays the till customer's items on the counter one by one: items that cannot be stacked go to
// the row of spots (back and forth: 0, 1, 2, 3, 2, 1, 0, ...), stackable ones pile at one spot.
// With a hired cashier at the counter it scans them itself and hands the customer to the
// cashier's checkout.
//
//   Every layout starts from an empty counter and a zero subtotal, and the counter's list of
//   unscanned items is the checkout's from the first item laid.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "store_operation/checkout/CheckoutCustomer.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class CartItemInteractable;
class CheckOutSystem;
class Product;

class ProductsSpawner : public eng::Component {
public:
    bool isDebug = false;
    CheckOutSystem* checkOutSystem = nullptr;
    eng::GameObject* stackSpawnPos = nullptr;
    std::vector<eng::GameObject*> spawnPositions;  // at least two
    float initDelay = 0.2f;
    float midDelay = 0.1f;
    float stackYFactor = 0.1f;
    float productRotY = 360.f;
    float productRotateTime = 0.4f;
    float productJumpTime = 0.6f;
    float productJumpPower = 0.5f;
    int PlaceIndex = 0;
    int direction = 1;
    float initDelayScanProducts = 0.2f;  // the cashier's wait before the first item
    float midDelayScanProducts = 0.2f;   // and between items
    // Builds the counter item of a product under the spawner (its look and its tap collider).
    std::function<eng::GameObject*(Product&, eng::Transform*)> makeItem;

    std::vector<Product*> productPrefabs;
    std::vector<eng::Ref<eng::GameObject>> productsOnTable;  // laid and not yet scanned
    std::vector<eng::Ref<CartItemInteractable>> cartInteractablesOnTable;  // laid, scanned or not
    std::vector<eng::Ref<eng::GameObject>> stackedItems;
    CheckoutCustomerRef currentCustomer;  // the customer the cashier scans for

    void SpawnProducts(const std::vector<Product*>& products, CheckoutCustomer* customer);
    void ScanProducts();
    // The hired cashier's two scan waits: the fast pair for a cashier hired by a rewarded ad.
    void SetScanningSpeed();
    void ReSpawnProducts();
    void StopCashierScanRoutines();
    void SetAllCartItemsInteractable();
    void ResetProductSpawner();
    bool IsCustomerAtCheckOut();
    // The next unscanned, tappable item on the counter, or none.
    CartItemInteractable* NextTappableItem() const;
    bool LayoutDone() const;

private:
    eng::Routine LayOut(std::vector<Product*> products);
    eng::Routine CashierScan(CheckoutCustomerRef customer);
    eng::GameObject* NextSpot();
    eng::GameObject* MakeItem(Product& product);
    CheckoutCustomerRef scanRequestedFor_;  // one cashier scan per customer
    bool layoutDone_ = false;
};

}  // namespace garmora
