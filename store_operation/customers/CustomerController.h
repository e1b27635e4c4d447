#pragma once
// One shopper, on a pooled character next to its movers and animation driver. Activated by its
// pool it plans its visits, walks in along its spawn point's path, walks to each rack it was
// given, takes items from the top down, and then heads for the checkout with what it took or
// walks out with nothing. Each obstacle on the way (no free buy position, store closed, rack
// sold or emptied) has its own leave; a walk out always ends back in the pool.
//   awake: takes the movers and the animation driver of its object.
//   enable: the plan and the walk in, or straight back to the pool (it may deactivate itself here).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "store_operation/checkout/CheckoutCustomer.h"
#include "store_operation/customers/Gender.h"

namespace eng {
class GameObject;
}

namespace garmora {

class CustomersPoolManager;
class SpawnPosition;
class MoveOnPath;
class MoveToTarget;
class BuyPosition;
class Product;
class Rack;
class CustomerAnimatorController;
class CustomerExpressions;
class ShoppingController;
class TouristPropsManager;

// Where a customer is on its road, as the snapshot names it.
enum class CustomerStep { Pooled, WalkIn, ToRack, Picking, ToQueue, Queued, Waiting, AtTill, Leaving };
const char* CustomerStepName(CustomerStep step);

class CustomerController : public eng::Component, public CheckoutCustomer {
public:
    // Template values.
    int customerIndex = 0;  // identity of the template, equal for all its copies
    Gender gender = Gender::Female;

    // Template: props (hidden until shown), the carried bag and its idle, walk and pick poses,
    // and the payment object's scene object. A taken item flies into ShoppingBag.
    eng::Ref<eng::GameObject> Glasses, Cap, MobilePhone, ShoppingBag;
    eng::Ref<eng::GameObject> Shoppingbag_Idle_Rot, Shoppingbag_Walk_Rot, Shoppingbag_Pick_Rot;
    eng::Ref<eng::GameObject> PaymentObj;

    // The two movers on the same object (taken at wake-up when not set).
    MoveOnPath* moveOnPath = nullptr;
    MoveToTarget* moveToTarget = nullptr;
    // Given by the pool: the owner, the spawn point and the walk-in and walk-out paths.
    garmora::CustomersPoolManager* CustomersPoolManager = nullptr;
    bool isSavedCustomer = false;       // made by the checkout restore, not by the pool
    bool isBlackFridayCustomer = false;  // activated while the sale event runs
    TouristPropsManager* touristPropsManager = nullptr;  // the sale's tourist props (one shown on a sale shopper)
    bool isDebug = false;
    CustomerAnimatorController* AnimatorController = nullptr;  // taken at wake-up when not set
    CustomerExpressions* customerExpressions = nullptr;        // taken at wake-up when not set
    bool GetInShop_OnEnable = true;      // walk in as soon as the walk to the shop starts
    float rotateDuration = 0.5f;         // seconds to turn towards a rack
    float shoppingBagEnableDelay = 0.6f;  // template: pause after each pick before the bag pops
    ShoppingController* shoppingController = nullptr;  // from the registry at every enable
    int occupiedTillIndexOfTargetRack = -1;  // the next item to take on the current rack
    bool sayThankYou = false;
    eng::Ref<SpawnPosition> spawnPosition;
    eng::Ref<eng::GameObject> path_GetInShop;
    eng::Ref<eng::GameObject> path_LeaveShop;

    // The plan: rack visits planned and done, items to take at the current rack.
    int totalProductsToBuy = 0;
    int productsPicked = 0;
    int maxClonesLimit = 0;
    int totalClonesToBuy = 0;
    bool isShoppingDone = false;

    // What the customer takes from racks: the catalogue templates of the items, and their
    // addresses (index in licence, licence number), parallel.
    std::vector<Product*> boughtProducts;
    std::vector<int> boughtProductsIndices;
    std::vector<int> boughtProductsLicenseNos;
    // Where the shopping service sent the customer.
    eng::Ref<BuyPosition> buyPosition;
    eng::Ref<Rack> targetRack;

    // The road.
    void WalkToShop();
    void GetInShop();
    void MoveToRackToBuy();
    void OnPickProductDone();
    void OnShoppingDone();
    // The hand-off to the checkout of a customer with items, once the queue stands still: it
    // joins the queue (a slot, else a waiting spot) and walks there.
    void GoToCheckout();
    // Shows the carried bag in the hand (the counter bag's return, the end of a checkout).
    void EnableShoppingBag() override;

    // ---- at the checkout (CustomerCheckout.cpp)
    eng::Component& CheckoutComponent() override { return *this; }
    bool IsShoppingDone() const override { return isShoppingDone; }
    Payment* PaymentOf() override;
    void WalkToQueueSlot() override;
    void WalkToWaitingSpot() override;
    void StopQueueWaiting() override;
    void OnSlotTakenFromSpot() override;
    // At the till: the items go onto the counter.
    void SpawnBoughtProducts();
    void PayBill() override;
    void OnPayAcceptByPlayer() override;
    void CollectReceipt() override;
    void CompleteCheckOut_Cashier(float subtotal, ::garmora::ShoppingBag* bag) override;
    void Blend_Collect_No() override;
    void Blend_Collect_Yes() override;
    void Blend_Collect_Happy() override;
    void HideCarriedBag() override { ShowBag(false); }
    void HidePayment() override;
    // Leaving the checkout: the payment and the counter cleared; the till customer leaves the
    // queue, lets it advance and walks out.
    void OnAcceptChangeDone();
    // The till is reset for the next customer (the collect clip's event, or the walk-out's own
    // timing when the event did not come).
    void ClearCheckoutData();
    void PlayThankYouSound();
    void SendDebug(const std::string& text);

    // The ways of leaving. Each first takes the customer out of its pool's counts (out of the
    // shop, its customerIndex released, and for the last three more customers let in), frees a
    // held buy position, then sends it straight back to the pool (it never walked in) or walks
    // it out.
    void LeaveShop_OnEnable_NoBuyPosition();       // no free buy position when let in: back at once
    void LeaveShop_MaxCustomersLimitReached();     // more let in than allowed: back at once
    void LeaveShop_StoreClosed();                  // the store closed before it reached the door
    void LeaveShop_OnReachStore_NoBuyPosition();  // still no free buy position at the door
    void LeaveShop_FurnitureSold();                // its rack, buy position or target is gone
    void LeaveShop_RackEmpty();                    // the rack was empty when it came to pick
    // The walk out along path_LeaveShop; once out the customer is back in its pool. With no
    // walk-out path it is back at once.
    void LeaveShop();

    // Stores the spawn point and places the customer there.
    void SetSpawnPosition(SpawnPosition* spawn);
    void SetPathToShop(eng::GameObject* path) { path_GetInShop = path; }
    void SetPathLeaveShop(eng::GameObject* path) { path_LeaveShop = path; }
    // Back to the pooled state: nothing carried, props hidden, both movers idle without
    // handlers, inactive.
    void ResetCustomer();

    bool isLeaving() const { return step_ == CustomerStep::Leaving; }
    CustomerStep step() const { return step_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void LeaveCounts(bool activateMore);
    void FreeBuyPosition();
    void BackToPool();
    void OnEnterShop();
    void OnReachRack();
    void WalkToBuyPosition();
    void SubscribeRackArrival();
    void ShowBag(bool shown);
    void BagPose(const eng::Ref<eng::GameObject>& pose);
    void StopEverything();
    eng::Routine PickProduct();
    eng::Routine WaitForQueueThenCheckout();
    eng::Routine Collect_WalkOut();
    eng::Routine CashierCheckout(float subtotal, eng::Ref<::garmora::ShoppingBag> bag);
    void TurnTo(eng::GameObject* target);
    void OnSlotArrival();
    void OnSpotArrival();
    void LeaveQueue();
    void DropCheckoutEntry();
    // The enable step of a customer restored at the checkout: its items from their addresses, its
    // index in the shop, and at a slot its turn and its items laid out or its waiting begun.
    void RestoreAtCheckout();
    // In its slot: turned to it, then at the till its items laid out, elsewhere its waiting poses
    // begun after waitDelay seconds (at once for 0).
    void TakeSlot(QueuePosition& slot, float waitDelay);
    bool checkoutCleared_ = false;  // the till was reset for this checkout
    bool cocEntry_ = false;         // its record is in the checkout customers' list
    char queueKey_ = 0;             // key of the queue walks' arrival handler

    CustomerStep step_ = CustomerStep::Pooled;
    // Keys of the movers' arrival handlers, one per handler.
    char enterKey_ = 0, rackKey_ = 0, exitKey_ = 0;
    eng::Vec3 bagRestPosition_{0.f};
    eng::Quat bagRestRotation_{1.f, 0.f, 0.f, 0.f};
    bool bagRestKnown_ = false;
};

}  // namespace garmora
