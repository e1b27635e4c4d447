#pragma once
// The checkout's side of a customer: the slot or waiting spot it holds and the steps the queue,
// the counter and the payment ask of it. The customer implements the steps that move, animate or
// voice it; the queue's two moves of an advance are here, on the queue's own state.
#include "engine/core/Ref.h"

namespace eng {
class Component;
}

namespace garmora {

class CheckOutQueueController;
class QueuePosition;
class WaitForQueuePosition;
class ShoppingBag;
class Payment;

class CheckoutCustomer {
public:
    virtual ~CheckoutCustomer() = default;

    QueuePosition* currentQueuePosition = nullptr;
    WaitForQueuePosition* currentWaitForQueuePosition = nullptr;

    // The component the customer lives on (its name, whether it still exists).
    virtual eng::Component& CheckoutComponent() = 0;
    virtual bool IsShoppingDone() const = 0;
    // The customer's payment object; none when it has no such object.
    virtual Payment* PaymentOf() = 0;

    // The queue: walk to the held slot (arriving runs the slot step), stop the waiting shows
    // (animation routines, phone, angry repeats) and show a happy face when a slot is taken.
    virtual void WalkToQueueSlot() = 0;
    // Walk to the held waiting spot (none: wait where it stands).
    virtual void WalkToWaitingSpot() = 0;
    virtual void StopQueueWaiting() = 0;
    virtual void OnSlotTakenFromSpot() {}
    // The till: the last item was scanned; the payment was taken; the receipt is out; a hired
    // cashier has scanned everything.
    virtual void PayBill() = 0;
    virtual void OnPayAcceptByPlayer() = 0;
    virtual void CollectReceipt() = 0;
    virtual void CompleteCheckOut_Cashier(float subtotal, ShoppingBag* bag) = 0;
    // The counter bag is back: the carried bag shows again.
    virtual void EnableShoppingBag() {}
    // The items are on the counter: the carried bag hides. A cashier takes over: the payment hides.
    virtual void HideCarriedBag() {}
    virtual void HidePayment() {}
    virtual bool IsMale() const { return false; }
    // The payment reactions: refused, right, more than due.
    virtual void Blend_Collect_No() {}
    virtual void Blend_Collect_Yes() {}
    virtual void Blend_Collect_Happy() {}

    // First step of an advance: a customer without a slot asks for the slot at the cursor, one in
    // slot k takes slot k - 1 (the till customer none). A slot taken is marked occupied.
    void GetSetQueueAdvPosition(CheckOutQueueController& queue);
    // Second step: a waiting customer takes the last slot while the queue is full (only the first
    // such one per advance); then a customer with a slot walks to it.
    void AdvanceInCheckOutQueue(CheckOutQueueController& queue);
};

// A customer held across frames: empty once its component is destroyed.
struct CheckoutCustomerRef {
    CheckoutCustomerRef() = default;
    CheckoutCustomerRef(CheckoutCustomer* c);  // NOLINT: like assigning an object reference
    CheckoutCustomer* Get() const { return alive_ ? customer_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const CheckoutCustomer* c) const { return Get() == c; }

private:
    CheckoutCustomer* customer_ = nullptr;
    eng::Ref<eng::Component> alive_;
};

}  // namespace garmora
