// The second half of a customer: from joining the checkout queue with its items until it walks
// out of the store. It walks to its slot (slot 0 at the till) or to a waiting spot, lays its items
// on the counter at the till, holds out its payment, collects its change and receipt, leaves the
// queue and lets it advance.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "progression/level/ShopLevelController.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/Payment.h"
#include "store_operation/checkout/PosDisplay.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "store_operation/checkout/QueuePosition.h"
#include "store_operation/checkout/WaitForQueuePosition.h"
#include "store_operation/customers/CustomerAnimatorController.h"
#include "store_operation/customers/CustomerExpressions.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingBag.h"
#include "store_operation/day/DayEndManager.h"
#include "store_operation/lookat/LookAtIk.h"
#include "store_operation/movers/MoveToTarget.h"

namespace garmora {

namespace {

// These lookups run at each use and give null when the manager or the service is absent, so every
// caller checks the result.
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
CheckOutQueueController* Queue() { return Refs() ? Refs()->CheckOutQueueController : nullptr; }
CheckOutSystem* Till() { return Refs() ? Refs()->CheckOutSystem : nullptr; }
ProductsSpawner* Counter() { return Refs() ? Refs()->ProductsSpawner : nullptr; }
SoundManager* Sounds() { return Refs() ? Refs()->SoundManager : nullptr; }

// Where the payment is held out over the counter, in the customer's frame (forward is +z).
const eng::Vec3 kPaymentHeldOut{0.f, 1.12f, 0.5f};

eng::GameObject* MoneyPart(eng::Engine& e, eng::Transform* parent, const char* name, const eng::Vec3& size, const eng::Vec4& color) {
    eng::GameObject* go = e.CreateObject(name, parent);
    go->transform()->setLocalScale(size);
    go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
    return go;
}

}  // namespace

// ---- joining

void CustomerController::GoToCheckout() {
    // Joining the queue takes the customer out of the in-shop count (its index kept).
    if (CustomersPoolManager && !CustomersPoolManager->TutPool)
        CustomersPoolManager->UpdateCustomersInShop(true, false, customerIndex, true);
    CheckOutQueueController* queue = Queue();
    if (!queue) {  // no checkout in this scene: out of the checkout count and away
        // Clamped at 0, so leaving without a counted checkout cannot make the count negative.
        GameConstants::noOfCustomersAtCheckout = std::max(0, GameConstants::noOfCustomersAtCheckout - 1);
        LeaveQueue();
        return;
    }
    // Both flags belong to one visit. Left raised from an earlier one, checkoutCleared_ would make
    // Collect_WalkOut skip the till reset, and sayThankYou would play the voice without extra
    // change.
    checkoutCleared_ = false;
    sayThankYou = false;
    if (CustomersManager* manager = Refs() ? Refs()->CustomersManager : nullptr; manager && !GameConstants::isTutorial) {
        COCData entry;
        entry.customerIndex = customerIndex;
        entry.boughtProductsIndices = boughtProductsIndices;     // copies, never the customer's lists
        entry.boughtProductsLicenseNos = boughtProductsLicenseNos;
        manager->cocDataListForSaving.push_back(std::move(entry));
        // Marks that an entry is to be removed on leaving. DropCheckoutEntry finds it by comparing
        // the bought lists, so they must not change in between.
        cocEntry_ = true;
    }
    // Joining comes last, so the flags and the saved entry are in place whatever the queue does
    // with the customer straight away.
    queue->Join(this);
}

void CustomerController::TurnTo(eng::GameObject* target) {
    if (!target) return;
    eng::tween::Rotate(transform(), target->transform()->eulerAngles(), rotateDuration);
}

// Everything that belongs to standing in line is ended before the walk: the delayed start of the
// waiting poses, the routine with its blend, and the phone. Any of them left over would play while
// the customer moves.
void CustomerController::WalkToQueueSlot() {
    QueuePosition* slot = currentQueuePosition;
    if (!slot || !moveToTarget) return;
    step_ = CustomerStep::ToQueue;
    CancelInvoke("TriggerCheckOutWaitAnim");
    if (AnimatorController) {
        AnimatorController->StopRoutines();
        AnimatorController->SetAnimatorTo_Walk();
    }
    if (eng::GameObject* phone = MobilePhone.Get()) phone->SetActive(false);
    if (customerExpressions) customerExpressions->Show_ExpressionSeq_Happy();
    // The queue walk and the waiting-spot walk use the same key, so a new walk replaces the
    // arrival handler of an unfinished one. The handler also removes itself, which makes it run
    // for a single arrival.
    moveToTarget->OnReachEnd.Unsubscribe(&queueKey_);
    moveToTarget->OnReachEnd.Subscribe(&queueKey_, [this] {
        moveToTarget->OnReachEnd.Unsubscribe(&queueKey_);
        OnSlotArrival();
    });
    moveToTarget->MoveToThisTarget(slot->Target(), true, this);
}

void CustomerController::OnSlotArrival() {
    // The slot is read again on arrival because it can have been cleared during the walk.
    QueuePosition* slot = currentQueuePosition;
    if (!slot) return;
    BagPose(Shoppingbag_Idle_Rot);
    TakeSlot(*slot, 0.f);
}

// Shared by a customer that walked to its slot, with delay 0, and one restored from a save, with a
// random delay. At the till the delay is ignored and the items are laid out at once. In line, a
// delay of 0 starts the waiting poses directly, while a delay of 3 s means 3 s of plain idling
// first.
void CustomerController::TakeSlot(QueuePosition& slot, float waitDelay) {
    TurnTo(slot.Target());
    step_ = slot.isCheckOutPos ? CustomerStep::AtTill : CustomerStep::Queued;
    if (slot.isCheckOutPos) {
        if (AnimatorController) AnimatorController->SetAnimatorTo_Idle();
        SpawnBoughtProducts();
        return;
    }
    if (eng::GameObject* phone = MobilePhone.Get()) phone->SetActive(false);
    if (waitDelay <= 0.f) {
        if (AnimatorController) AnimatorController->Trigger_Blend_COWaits();
        return;
    }
    if (AnimatorController) AnimatorController->SetAnimatorTo_Idle();
    // Invoked by name so that WalkToQueueSlot and StopQueueWaiting can cancel it; otherwise the
    // waiting poses could start after the customer has moved on.
    Invoke("TriggerCheckOutWaitAnim", waitDelay, [this] {
        if (AnimatorController) AnimatorController->Trigger_Blend_COWaits();
    });
}

void CustomerController::WalkToWaitingSpot() {
    WaitForQueuePosition* spot = currentWaitForQueuePosition;
    step_ = CustomerStep::Waiting;
    if (!spot || !moveToTarget) {  // every spot taken: it waits where it stands
        if (AnimatorController) AnimatorController->SetAnimatorTo_Idle();
        return;
    }
    if (AnimatorController) AnimatorController->SetAnimatorTo_Walk();
    moveToTarget->OnReachEnd.Unsubscribe(&queueKey_);
    moveToTarget->OnReachEnd.Subscribe(&queueKey_, [this] {
        moveToTarget->OnReachEnd.Unsubscribe(&queueKey_);
        OnSpotArrival();
    });
    moveToTarget->MoveToThisTarget(spot->Target(), true, this);
}

void CustomerController::OnSpotArrival() {
    BagPose(Shoppingbag_Idle_Rot);
    if (WaitForQueuePosition* spot = currentWaitForQueuePosition) TurnTo(spot->Target());
    if (AnimatorController) AnimatorController->SetAnimatorTo_Idle();
    // Angry at once and every 10 s until a slot is free.
    auto angry = [this] {
        if (customerExpressions) customerExpressions->Show_ExpressionSeq_Angry();
    };
    angry();
    // Together with the direct call the expression shows at 0, 10, 20 s and so on. It repeats
    // until it is cancelled by this name.
    InvokeRepeating("ShowInvokeRepeatAngrySeq", 10.f, 10.f, angry);
}

// Both cases are covered: waiting poses that are still to start, by the cancel, and poses already
// running, by StopRoutines.
void CustomerController::StopQueueWaiting() {
    CancelInvoke("TriggerCheckOutWaitAnim");
    if (AnimatorController) AnimatorController->StopRoutines();
    if (eng::GameObject* phone = MobilePhone.Get()) phone->SetActive(false);
}

// WalkToQueueSlot does not cancel the angry repeat, so this call is needed when a customer leaves
// its spot for a slot.
void CustomerController::OnSlotTakenFromSpot() { CancelInvoke("ShowInvokeRepeatAngrySeq"); }

// ---- restored at the checkout

void CustomerController::RestoreAtCheckout() {
    ReferenceManager* refs = Refs();
    // The products are rebuilt from the two parallel lists, up to the shorter one: 3 indices with
    // 2 licence numbers give 2 products. Lookup results are stored unchecked, and LayOut skips
    // null ones.
    boughtProducts.clear();
    if (ProductsManager* products = refs ? refs->ProductsManager : nullptr)
        for (std::size_t i = 0; i < boughtProductsIndices.size() && i < boughtProductsLicenseNos.size(); ++i)
            boughtProducts.push_back(products->GetProduct(boughtProductsLicenseNos[i], boughtProductsIndices[i]));
    if (CustomersPoolManager) CustomersPoolManager->UpdateActivatedCustomersIndexes(customerIndex, true);
    // No entry is added here, only the mark is set. DropCheckoutEntry later searches the saving
    // list and erases nothing if there is no match.
    cocEntry_ = true;
    checkoutCleared_ = false;
    sayThankYou = false;
    for (eng::Ref<eng::GameObject>* prop : {&MobilePhone, &Glasses, &Cap})
        if (eng::GameObject* go = prop->Get()) go->SetActive(false);
    ShowBag(true);
    BagPose(Shoppingbag_Idle_Rot);
    QueuePosition* slot = currentQueuePosition;
    // Without a slot the customer idles where it was placed, in the same step as one waiting for
    // the queue.
    if (!slot) {
        step_ = CustomerStep::Waiting;
        if (AnimatorController) AnimatorController->SetAnimatorTo_Idle();
        return;
    }
    // The random 2 to 6 s spread the start of the waiting poses, so customers restored together do
    // not move in step.
    TakeSlot(*slot, engine().random().Range(2.f, 6.f));
}

// ---- at the till

void CustomerController::SpawnBoughtProducts() {
    if (auto* look = GetComponent<LookAtIk>()) look->IncreaseLookAtWeight();
    ProductsSpawner* counter = Counter();
    if (!counter) return;
    // The counter receives the customer along with the products, which makes it the till's current
    // customer; ClearCheckoutData later checks for that.
    counter->SpawnProducts(boughtProducts, this);
    if (!GameConstants::playerAtCounter)
        if (SoundManager* s = Sounds()) s->PlayCustomerEnteringCheckout();
}

// Finds the payment component or builds it on first use; later calls return the existing one, so
// the parts are made once per payment object. The cash and the card are children of that object,
// and hiding it hides both. Null means that the customer has no payment object.
Payment* CustomerController::PaymentOf() {
    eng::GameObject* obj = PaymentObj.Get();
    if (!obj) return nullptr;
    if (auto* pay = obj->GetComponent<Payment>()) return pay;
    // The notes and the card, held out over the counter, with a collider for the tap.
    if (auto* own = obj->GetComponent<eng::MeshRenderer>()) own->setEnabled(false);
    auto* pay = obj->AddComponent<Payment>();
    pay->CashMesh = MoneyPart(engine(), obj->transform(), "CashMesh", {0.15f, 0.012f, 0.075f}, {0.45f, 0.68f, 0.42f, 1.f});
    pay->CardMesh = MoneyPart(engine(), obj->transform(), "CardMesh", {0.086f, 0.006f, 0.054f}, {0.16f, 0.42f, 0.82f, 1.f});
    obj->AddComponent<eng::BoxCollider>()->setSize(eng::Vec3{0.24f, 0.08f, 0.2f});
    return pay;
}

void CustomerController::PayBill() {
    eng::GameObject* obj = PaymentObj.Get();
    // Fetched before the object is activated, because activation chooses between the cash and card
    // meshes, which must exist by then.
    Payment* pay = PaymentOf();
    if (!obj || !pay) return;
    // Parenting without keeping the world pose, then setting the local one, puts the payment 1.12
    // up and 0.5 ahead of the customer whichever way it faces. The quaternion is the identity,
    // with w first.
    obj->transform()->SetParent(transform(), false);
    obj->transform()->setLocalPosition(kPaymentHeldOut);
    obj->transform()->setLocalRotation(eng::Quat{1.f, 0.f, 0.f, 0.f});
    obj->SetActive(true);  // chooses cash or card
    pay->canInteract = true;
    if (AnimatorController) AnimatorController->Trigger_Pay_Start();
}

void CustomerController::OnPayAcceptByPlayer() {
    if (AnimatorController) AnimatorController->Trigger_Pay_End();
}

void CustomerController::HidePayment() {
    if (eng::GameObject* obj = PaymentObj.Get()) obj->SetActive(false);
}

void CustomerController::Blend_Collect_No() {
    if (AnimatorController) AnimatorController->Blend_Collect_No();
}
void CustomerController::Blend_Collect_Yes() {
    if (AnimatorController) AnimatorController->Blend_Collect_Yes();
}
// The animator controller normally raises sayThankYou on its customer; without a controller it is
// raised here, so the thanks are still heard.
void CustomerController::Blend_Collect_Happy() {
    if (AnimatorController)
        AnimatorController->Blend_Collect_Happy();
    else
        sayThankYou = true;
}

void CustomerController::CollectReceipt() { StartCoroutine(Collect_WalkOut()); }

// Timed from the call: the collect animation is triggered at 0.5 s, the cash sound and any thanks
// follow at 1 s, and the customer leaves the till at 2 s. The collect clip has that last second to
// raise its own clearing event.
eng::Routine CustomerController::Collect_WalkOut() {
    if (auto* look = GetComponent<LookAtIk>()) look->DecreaseLookAtWeight();
    co_await eng::WaitSeconds{0.5f};
    if (AnimatorController) AnimatorController->Trigger_Collect_Change();
    co_await eng::WaitSeconds{0.5f};
    if (SoundManager* s = Sounds()) s->PlayCustomerCashCollect();
    if (sayThankYou) PlayThankYouSound();
    co_await eng::WaitSeconds{1.f};
    // The collect clip resets the till on its way; a customer whose clip did not play (its
    // animation cut short) resets it here, so its subtotal is not left to the next customer.
    if (!checkoutCleared_) ClearCheckoutData();
    OnAcceptChangeDone();
}

void CustomerController::ClearCheckoutData() {
    // Raised first, so Collect_WalkOut does not clear a second time after the clip event has done
    // it.
    checkoutCleared_ = true;
    if (Payment* pay = PaymentOf(); pay && pay->gameObject()) pay->GetRemainings();
    // Resets the till only while it still serves this customer; a clip event that arrives late
    // must not wipe the next customer's subtotal.
    if (CheckOutSystem* till = Till(); till && till->currentCustomer == this) till->ResetCheckOut();
}

void CustomerController::PlayThankYouSound() {
    if (SoundManager* s = Sounds()) gender == Gender::Male ? s->PlayMaleThankYou() : s->PlayFemaleThankYou();
}

// Reached at the normal end of a checkout and also when the scene has no queue. The in-shop update
// is skipped for the tutorial pool, but the checkout count is updated for both.
void CustomerController::LeaveQueue() {
    if (ReferenceManager* refs = Refs(); refs && refs->CustomersPoolManager) refs->CustomersPoolManager->UpdateCheckCount();
    if (CustomersPoolManager && !CustomersPoolManager->TutPool)
        CustomersPoolManager->UpdateCustomersInShop(false, true, customerIndex, true);
    LeaveShop();
}

// Common end of the player's and the cashier's checkout. The counter is emptied before LeaveTill
// lets the line advance, so the reset cannot remove items of the next customer. Clearing the slot
// means that a repeated call does not leave the queue twice.
void CustomerController::OnAcceptChangeDone() {
    HidePayment();
    if (ProductsSpawner* counter = Counter()) counter->ResetProductSpawner();
    QueuePosition* slot = currentQueuePosition;
    if (slot && slot->isCheckOutPos) {
        // Out of the line and the checkout count (the till slot freed when nobody is left); the
        // others move up while it walks out.
        if (CheckOutQueueController* queue = Queue()) queue->LeaveTill(this);
        currentQueuePosition = nullptr;
        // Removed before the customer walks out, while its bought lists still match the saved
        // entry.
        DropCheckoutEntry();
        LeaveQueue();
        if (customerExpressions) customerExpressions->Show_ExpressionSeq_Happy();
    }
    // One more checkout towards the checkout ad, while a cashier is hired or the player works the till.
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->checkOutsAdCaller) {
        const bool isCashierActive = PrefsManager::isCashierHired() == 1;
        if (isCashierActive || GameConstants::playerAtCounter) ads->checkOutsAdCaller->UpdateCheckOuts();
    }
}

// The mark is lowered first, so an entry is dropped at most once per visit. The match needs the
// customer index and both lists to be equal, and one entry is erased; if two are identical, it
// makes no difference which one goes.
void CustomerController::DropCheckoutEntry() {
    if (!cocEntry_) return;
    cocEntry_ = false;
    CustomersManager* manager = Refs() ? Refs()->CustomersManager : nullptr;
    if (!manager) return;
    auto& list = manager->cocDataListForSaving;
    const auto it = std::find_if(list.begin(), list.end(), [this](const COCData& e) {
        return e.customerIndex == customerIndex && e.boughtProductsIndices == boughtProductsIndices &&
               e.boughtProductsLicenseNos == boughtProductsLicenseNos;
    });
    if (it != list.end()) list.erase(it);
}

// ---- served by a hired cashier

void CustomerController::CompleteCheckOut_Cashier(float subtotal, ::garmora::ShoppingBag* bag) {
    StartCoroutine(CashierCheckout(subtotal, bag));
}

// With both waits at 1.5 s the cash is added at 0 s, the bag goes home at 1.5 s, the customer
// leaves at 3 s and the sale is reported at 4.5 s. The bag is held as a ref because it can
// disappear during the first wait.
eng::Routine CustomerController::CashierCheckout(float subtotal, eng::Ref<::garmora::ShoppingBag> bag) {
    // The subtotal arrived by value, so resetting the till on the next line does not change what
    // is paid.
    PrefsManager::AddPlayerCash(subtotal);
    if (CheckOutSystem* till = Till()) till->ResetCheckOut();
    ReferenceManager* refs = Refs();
    if (refs) {
        if (refs->shopLevelController) refs->shopLevelController->ServeCustomer();
        if (refs->dayEndManager) refs->dayEndManager->daysServedCustomers += 1;
    }
    const CashierManager* cashiers = refs ? refs->CashierManager : nullptr;  // its waits
    // The 1.5 s values apply only when there is no cashier manager. Both waits are copied at the
    // start, so later changes to the manager do not affect this checkout.
    const float initDelay = cashiers ? cashiers->initDelay : 1.5f;
    const float midDelay = cashiers ? cashiers->midDelay : 1.5f;
    co_await eng::WaitSeconds{initDelay};
    if (auto* b = bag.Get()) b->GoToDefaultPosCashier(this);
    co_await eng::WaitSeconds{midDelay};
    if (CheckOutSystem* till = Till(); till && till->posDisplay) till->posDisplay->ResetDisPlay();
    // The till was already reset at the start of this routine, so the checkout is only marked as
    // cleared.
    checkoutCleared_ = true;
    // The cashier's work ends midDelay after the customer leaves the till, also when the leaving
    // customer is put away before then.
    if (CashierManager* m = refs ? refs->CashierManager : nullptr) m->FinishWorkingAfter(midDelay);
    OnAcceptChangeDone();
    co_await eng::WaitSeconds{midDelay};
    GameEventsAnalytics::Report_CurrencySource("InGameSales", "InGameCustomer", "InGameProductBuy", "InGameShopSale");
}

}  // namespace garmora
