/*
 * Drives one shopper from the moment its object is enabled until it goes back to the pool or is
 * destroyed: along a path into the shop, from rack to rack, then to the checkout or out again.
 * Control passes by callback: a mover fires OnReachEnd when a walk ends, and the handler
 * subscribed for that walk starts the next stage, while picking at a rack runs as a coroutine.
 * step_ records the stage, and buyPosition with targetRack holds the place being visited. A
 * claimed buy position has to be released before the customer is reset, and a handler subscribed
 * before its walk begins.
 */
#include "store_operation/customers/CustomerController.h"

#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/QueuePosition.h"
#include "store_operation/checkout/WaitForQueuePosition.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/racks/Rack.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomerAnimatorController.h"
#include "store_operation/customers/CustomerExpressions.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/customers/SpawnPosition.h"
#include "store_operation/day/DayController.h"
#include "store_operation/lookat/LookAtIk.h"
#include "store_operation/tourists/TouristPropsManager.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/movers/MoveToTarget.h"

namespace garmora {

// The switch has no default, so a compiler can warn when a new step is left out; a value outside
// the enum ends up as "pooled".
const char* CustomerStepName(CustomerStep step) {
    switch (step) {
        case CustomerStep::Pooled: return "pooled";
        case CustomerStep::WalkIn: return "walkIn";
        case CustomerStep::ToRack: return "toRack";
        case CustomerStep::Picking: return "picking";
        case CustomerStep::ToQueue: return "toQueue";
        case CustomerStep::Queued: return "queued";
        case CustomerStep::Waiting: return "waiting";
        case CustomerStep::AtTill: return "atTill";
        case CustomerStep::Leaving: return "leaving";
    }
    return "pooled";
}

void CustomerController::Awake() {
    if (!moveOnPath) moveOnPath = GetComponent<MoveOnPath>();
    if (!moveToTarget) moveToTarget = GetComponent<MoveToTarget>();
    if (!AnimatorController) AnimatorController = GetComponent<CustomerAnimatorController>();
    if (!customerExpressions) customerExpressions = GetComponent<CustomerExpressions>();
    // The driver woke before this component was added to the object: it is told its customer here.
    if (AnimatorController && !AnimatorController->CustomerController) AnimatorController->CustomerController = this;
    // BagPose computes each pose from these values, so they are read once here, before any pose
    // has moved the bag. With no bag, bagRestKnown_ is not set and BagPose does nothing.
    if (eng::GameObject* bag = ShoppingBag.Get()) {
        bagRestPosition_ = bag->transform()->localPosition();
        bagRestRotation_ = bag->transform()->localRotation();
        bagRestKnown_ = true;
    }
}

void CustomerController::Start() {
    if (AnimatorController) AnimatorController->SetAnimatorGender();
    sayThankYou = false;
}

// ---------------------------------------------------------------- enable

void CustomerController::OnEnable() {
    ReferenceManager* refs = ReferenceManager::Instance();
    shoppingController = refs ? refs->ShoppingController : nullptr;
    if (AnimatorController) AnimatorController->SetAnimatorGender();
    if (touristPropsManager) touristPropsManager->DeActivateAllProps();
    // The head turns to the player's camera (at the till).
    if (auto* look = GetComponent<LookAtIk>(); look && !look->HEAD_IK && refs && refs->PlayerController &&
                                               refs->PlayerController->playerCam)
        look->HEAD_IK = refs->PlayerController->playerCam->gameObject();
    // Tested before the pool check, so a restored customer needs no pool and skips the spawn
    // placement and the search for a buy position below.
    if (isSavedCustomer) {  // restored at the checkout
        RestoreAtCheckout();
        return;
    }
    // Only a pool lets a customer in: one being built, or a harness figure, stands as it is.
    if (!CustomersPoolManager) return;

    step_ = CustomerStep::WalkIn;
    // Claims from an earlier visit are dropped before a new one is requested. The null also serves
    // as the result: if buyPosition is still null after the request, no place was found.
    buyPosition = nullptr;
    targetRack = nullptr;
    isShoppingDone = false;
    if (SpawnPosition* spawn = spawnPosition.Get()) SetSpawnPosition(spawn);
    // With one product to buy, the customer goes on to OnShoppingDone after its first rack.
    if (GameConstants::isTutorial) totalProductsToBuy = 1;
    if (shoppingController) {
        maxClonesLimit = shoppingController->maxClones;
        shoppingController->Get_UnOccupied_BuyPosition(this);
    }
    // A Black Friday customer walks in even without a place and gets a second try in OnEnterShop;
    // others return to the pool at once.
    if (!buyPosition) {
        if (isBlackFridayCustomer)
            WalkToShop();
        else
            LeaveShop_OnEnable_NoBuyPosition();
        return;
    }
    // The limit itself is still allowed: with a maximum of 10, a count of 10 passes and 11 sends
    // the customer back. By now a buy position is held, so this exit has to free it.
    if (CustomersPoolManager && CustomersPoolManager->GetActivatedCustomersCount() > CustomersPoolManager->maxActiveCustomers) {
        LeaveShop_MaxCustomersLimitReached();
        return;
    }
    WalkToShop();
}

// ---------------------------------------------------------------- the walk in

void CustomerController::WalkToShop() {
    // Clears what the last visit left visible. Glasses and cap are then rolled separately, so a
    // customer may wear both, one or neither; the bag stays hidden until the shop is entered.
    for (eng::Ref<eng::GameObject>* prop : {&ShoppingBag, &MobilePhone, &Glasses, &Cap})
        if (eng::GameObject* go = prop->Get()) go->SetActive(false);
    if (customerExpressions) {
        customerExpressions->ResetExpressions();
        if (isBlackFridayCustomer) customerExpressions->Show_ExpressionSeq_Happy();
    }
    if (isBlackFridayCustomer && touristPropsManager) touristPropsManager->ActivateARandomProp();
    eng::Random& random = engine().random();
    if (eng::GameObject* glasses = Glasses.Get()) glasses->SetActive(random.RangeInclusive(0, 1) == 1);
    if (eng::GameObject* cap = Cap.Get()) cap->SetActive(random.RangeInclusive(0, 1) == 1);
    if (AnimatorController) AnimatorController->SetAnimator_WalkStyle_Normal();
    // When the flag is off, the customer stays where it was placed, already dressed, until
    // GetInShop is called from elsewhere.
    if (GetInShop_OnEnable) GetInShop();
}

void CustomerController::GetInShop() {
    step_ = CustomerStep::WalkIn;
    if (!moveOnPath) return;
    // Removing the key first keeps a single entry handler even if GetInShop runs twice. The
    // handler also removes itself on arrival, because the way out uses the same mover and its end
    // must not count as another entry.
    moveOnPath->OnReachEnd.Unsubscribe(&enterKey_);
    moveOnPath->OnReachEnd.Subscribe(&enterKey_, [this] {
        moveOnPath->OnReachEnd.Unsubscribe(&enterKey_);
        OnEnterShop();
    });
    if (AnimatorController) {
        AnimatorController->ShuffleWalkStyleAnimations();
        AnimatorController->SetAnimatorTo_Walk();
    }
    moveOnPath->MoveOnThisPath(path_GetInShop.Get(), false);
}

void CustomerController::OnEnterShop() {
    ReferenceManager* refs = ReferenceManager::Instance();
    // Checked on arrival, since the store may have closed while the customer was walking in.
    if (PrefsManager::isStoreOpen() != 1) {
        LeaveShop_StoreClosed();
        return;
    }
    // Second try for a customer that set out without a place.
    if (!buyPosition && shoppingController) shoppingController->Get_UnOccupied_BuyPosition(this);
    if (refs && refs->SoundManager) refs->SoundManager->PlayCustomerEnteringShop();
    if (!buyPosition) {
        LeaveShop_OnReachStore_NoBuyPosition();
        return;
    }
    MoveToRackToBuy();
}

// ---------------------------------------------------------------- the racks

void CustomerController::MoveToRackToBuy() {
    if (AnimatorController) {
        AnimatorController->StopRoutines();
        AnimatorController->SetAnimator_WalkState_HoldingBag();
    }
    BagPose(Shoppingbag_Walk_Rot);
    ShowBag(true);
    // Also covers a plan of zero products: 0 >= 0 goes straight to OnShoppingDone, which sends a
    // customer with nothing bought out of the shop.
    if (productsPicked >= totalProductsToBuy) {
        OnShoppingDone();
        return;
    }
    SubscribeRackArrival();
    if (!buyPosition) {
        LeaveShop_FurnitureSold();
        return;
    }
    WalkToBuyPosition();
}

void CustomerController::SubscribeRackArrival() {
    // The handler works for one arrival only, so this has to be called again before each walk to
    // another rack.
    if (!moveToTarget) return;
    moveToTarget->OnReachEnd.Unsubscribe(&rackKey_);
    moveToTarget->OnReachEnd.Subscribe(&rackKey_, [this] {
        moveToTarget->OnReachEnd.Unsubscribe(&rackKey_);
        OnReachRack();
    });
}

void CustomerController::WalkToBuyPosition() {
    step_ = CustomerStep::ToRack;
    if (AnimatorController) AnimatorController->SetAnimatorTo_Walk();
    BuyPosition* spot = buyPosition.Get();
    if (moveToTarget && spot) moveToTarget->MoveToThisTarget(spot->gameObject(), true, this);
}

void CustomerController::OnReachRack() {
    if (AnimatorController) AnimatorController->SetAnimatorTo_Idle();
    step_ = CustomerStep::Picking;
    StartCoroutine(PickProduct());
}

eng::Routine CustomerController::PickProduct() {
    BagPose(Shoppingbag_Pick_Rot);
    if (BuyPosition* spot = buyPosition.Get())
        eng::tween::RotateQuaternion(transform(), spot->buyPos()->rotation(), rotateDuration);
    // Waits for half the turn only, so picking begins while the customer is still rotating: a
    // rotateDuration of 0.4 gives a wait of 0.2 seconds.
    co_await eng::WaitSeconds{rotateDuration * 0.5f};

    // Read after the wait, because the rack can disappear while the coroutine is suspended.
    Rack* rack = targetRack.Get();
    if (!rack) {
        LeaveShop_FurnitureSold();
        co_return;
    }
    const int items = static_cast<int>(rack->storedProducts.size());
    if (items == 0) {
        LeaveShop_RackEmpty();
        co_return;
    }
    const int maxClones = shoppingController ? shoppingController->maxClones : maxClonesLimit;
    maxClonesLimit = maxClones;
    // A plan that allows no item still takes one: the customer came for it.
    const int top = std::max(1, std::min(maxClones, items));
    // With maxClones 3 and 5 items the roll is 1 to 3; with 3 and 2 items it is 1 to 2; with
    // maxClones 0 it is 1.
    totalClonesToBuy = engine().random().RangeInclusive(1, top);
    // Copied once and counted down locally, so the items come off from the highest index
    // downwards: 4, then 3, then 2.
    occupiedTillIndexOfTargetRack = rack->occupiedTillIndex;

    for (int i = 0; i < totalClonesToBuy; ++i) {
        // Fetched again on each round, since the waits below give the rack time to be sold or
        // emptied.
        rack = targetRack.Get();
        if (!rack) {
            LeaveShop_FurnitureSold();
            co_return;
        }
        const int held = static_cast<int>(rack->storedProducts.size());
        // The index must still point at a stored item. Holding 3 with index 2 passes; holding 2
        // with index 2 stops, as does index -1. The total is then cut to the i items really taken.
        if (held < 1 || held - 1 < occupiedTillIndexOfTargetRack || occupiedTillIndexOfTargetRack < 0) {
            totalClonesToBuy = i;
            break;
        }
        if (AnimatorController)
            AnimatorController->Trigger_Blend_Pick(buyPosition ? buyPosition->productPlacementPos : ProductPlacement::Mid);
        rack->OnItemRemoved_Bought(this, occupiedTillIndexOfTargetRack);
        --occupiedTillIndexOfTargetRack;
        co_await eng::WaitSeconds{shoppingBagEnableDelay};
        if (AnimatorController) AnimatorController->PlayShoppingBagAnim();
        const float pick = AnimatorController ? AnimatorController->pickAnimDuration : shoppingBagEnableDelay;
        // The two waits together last one pick animation: with pick 1.2 and delay 0.5 they are 0.5
        // and 0.7. The clamp avoids a negative wait when the animation is shorter than the delay.
        co_await eng::WaitSeconds{std::max(0.f, pick - shoppingBagEnableDelay)};
    }
    OnPickProductDone();
}

void CustomerController::OnPickProductDone() {
    // Counts rack visits, not items: taking three items from one rack adds one, and so does a
    // visit cut short with none taken.
    ++productsPicked;
    // Released before the search, so the old place is no longer marked as occupied while the next
    // one is chosen.
    FreeBuyPosition();
    // The search comes last in the condition, so a customer with enough products never claims a
    // place it will not use.
    if (productsPicked < totalProductsToBuy && shoppingController &&
        shoppingController->Get_Next_UnOccupied_BuyPosition(this)) {
        // The previous arrival removed its own handler; without this call the customer would reach
        // the next rack and stay there.
        SubscribeRackArrival();
        WalkToBuyPosition();
        BagPose(Shoppingbag_Walk_Rot);
        return;
    }
    OnShoppingDone();
    BagPose(Shoppingbag_Walk_Rot);
}

void CustomerController::OnShoppingDone() {
    if (CustomersPoolManager && CustomersPoolManager->TutPool &&
        (PrefsManager::tutorialStep() == 11 || PrefsManager::tutorialStep() == 12)) {
        // The limit is raised before the next customer is activated, because OnEnable compares the
        // active count with it.
        CustomersPoolManager->maxActiveCustomers = 50;
        CustomersPoolManager->ActivateNextCustomer(false);
    }
    isShoppingDone = true;
    // Marks the plan as complete even when no further place was found: a customer with 1 of 3
    // becomes 3 of 3, and MoveToRackToBuy would not send it to a rack again.
    productsPicked = totalProductsToBuy;
    // Decided by the goods actually held, not by productsPicked, which was just set to the total
    // and proves nothing about purchases.
    if (!boughtProducts.empty()) {
        ++GameConstants::noOfCustomersAtCheckout;
        ReferenceManager* refs = ReferenceManager::Instance();
        if (refs && refs->CustomersPoolManager) refs->CustomersPoolManager->UpdateCheckCount();
        if (moveToTarget) moveToTarget->OnReachEnd.Unsubscribe(&rackKey_);
        step_ = CustomerStep::ToQueue;
        // Joining is put off while the line is moving up, so the customer does not take a place in
        // the middle of that shift.
        if (GameConstants::isQueueAdvancing)
            StartCoroutine(WaitForQueueThenCheckout());
        else
            GoToCheckout();
        return;
    }
    if (CustomersPoolManager) CustomersPoolManager->UpdateCustomersInShop(true, true, customerIndex, true);
    LeaveShop();
}

// Looks again every frame. Since it is a coroutine of this customer, StopAllCoroutines in
// LeaveShop or StopEverything ends the wait, and the customer then does not join the queue.
eng::Routine CustomerController::WaitForQueueThenCheckout() {
    while (GameConstants::isQueueAdvancing) co_await eng::NextFrame{};
    GoToCheckout();
}

// ---------------------------------------------------------------- leaving

void CustomerController::LeaveCounts(bool activateMore) {
    // Exits from the racks pass true for activateMore; those that turn the customer away before it
    // starts shopping pass false.
    if (CustomersPoolManager) CustomersPoolManager->UpdateCustomersInShop(true, true, customerIndex, activateMore);
}

// ResetCustomer only drops the reference, so an exit that may hold a place must come here first,
// or the place stays marked as occupied. With no place held, nothing happens.
void CustomerController::FreeBuyPosition() {
    if (BuyPosition* spot = buyPosition.Get()) spot->isOccupied = false;
    buyPosition = nullptr;
}

void CustomerController::BackToPool() {
    if (CustomersPoolManager)
        CustomersPoolManager->ResetCustomer(this);
    else
        ResetCustomer();
}

void CustomerController::LeaveShop_OnEnable_NoBuyPosition() {
    // At tutorial step 12 the first argument becomes false where LeaveCounts passes true; the
    // other arguments are the same.
    const bool tutorialStep12 =
        CustomersPoolManager && CustomersPoolManager->TutPool && PrefsManager::tutorialStep() == 12;
    if (tutorialStep12)
        CustomersPoolManager->UpdateCustomersInShop(false, true, customerIndex, false);
    else
        LeaveCounts(false);
    BackToPool();
}

void CustomerController::LeaveShop_MaxCustomersLimitReached() {
    LeaveCounts(false);
    FreeBuyPosition();
    BackToPool();
}

void CustomerController::LeaveShop_StoreClosed() {
    LeaveCounts(false);
    FreeBuyPosition();
    LeaveShop();
    if (customerExpressions) customerExpressions->Show_ExpressionSeq_Angry();
}

// Both searches failed by this point, so there is no place to free.
void CustomerController::LeaveShop_OnReachStore_NoBuyPosition() {
    LeaveCounts(false);
    LeaveShop();
    if (customerExpressions) customerExpressions->Show_ExpressionSeq_Angry();
}

// Reached with no place to walk to, or when the rack vanishes before or between picks. Items
// already taken do not lead to the checkout here; the customer walks straight out.
void CustomerController::LeaveShop_FurnitureSold() {
    SendDebug("furniture sold, leaving");
    LeaveCounts(true);
    FreeBuyPosition();
    LeaveShop();
}

void CustomerController::LeaveShop_RackEmpty() {
    LeaveCounts(true);
    FreeBuyPosition();
    LeaveShop();
}

void CustomerController::LeaveShop() {
    step_ = CustomerStep::Leaving;
    // When the call comes from PickProduct, this also stops the coroutine that is making it, which
    // is why the callers there do nothing afterwards except co_return.
    StopAllCoroutines();
    if (AnimatorController) AnimatorController->StopRoutines();
    if (moveToTarget) moveToTarget->ResetIt();
    if (GameConstants::isDayEnded) {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (refs && refs->DayController) refs->DayController->Check_ShowEndDay_Objective();
    }
    eng::GameObject* path = path_LeaveShop.Get();
    // Without points to walk along, the end of the path would not be reported and the customer
    // would never be returned, so it goes back immediately.
    if (!moveOnPath || !path || MoveOnPath::PointsOf(path).empty()) {
        BackToPool();
        return;
    }
    // Drops a leftover entry handler as well as an old exit handler, so the end of the way out is
    // not taken for an arrival in the shop.
    moveOnPath->OnReachEnd.Unsubscribe(&enterKey_);
    moveOnPath->OnReachEnd.Unsubscribe(&exitKey_);
    moveOnPath->OnReachEnd.Subscribe(&exitKey_, [this] {
        moveOnPath->OnReachEnd.Unsubscribe(&exitKey_);
        if (AnimatorController) AnimatorController->StopRoutines();
        // Customers of the tutorial pool are destroyed after their walk out instead of being
        // reused.
        if (CustomersPoolManager && CustomersPoolManager->TutPool)
            engine().Destroy(gameObject());
        else
            BackToPool();
    });
    if (AnimatorController) {
        AnimatorController->ShuffleWalkStyleAnimations();
        AnimatorController->SetAnimatorTo_Walk();
    }
    moveOnPath->MoveOnThisPath(path, false);
}

// ---------------------------------------------------------------- placing and resetting

void CustomerController::SetSpawnPosition(SpawnPosition* spawn) {
    // Stored even when null, in which case the customer keeps its present position. OnEnable
    // passes the stored spawn back in to return a reused customer to its start.
    spawnPosition = spawn;
    if (!spawn) return;
    transform()->setPosition(spawn->InitialPosition());
    transform()->setRotation(spawn->InitialRotation());
}

void CustomerController::EnableShoppingBag() {
    BagPose(Shoppingbag_Walk_Rot);
    ShowBag(true);
}

void CustomerController::ShowBag(bool shown) {
    if (eng::GameObject* bag = ShoppingBag.Get()) bag->SetActive(shown);
}

// The bag's pose points hang below the bag itself, so each pose is taken from the bag's rest pose.
void CustomerController::BagPose(const eng::Ref<eng::GameObject>& pose) {
    eng::GameObject* bag = ShoppingBag.Get();
    const eng::GameObject* point = pose.Get();
    if (!bag || !point || !bagRestKnown_) return;
    // The point's offset is turned by the rest rotation and added to the rest position: with an
    // unrotated rest at (0, 1, 0) and a point at (0, 0.2, 0), the bag goes to (0, 1.2, 0).
    // Starting from the rest pose keeps repeated calls from adding up.
    bag->transform()->setLocalPosition(bagRestPosition_ + bagRestRotation_ * point->transform()->localPosition());
    bag->transform()->setLocalRotation(bagRestRotation_ * point->transform()->localRotation());
}

void CustomerController::SendDebug(const std::string& text) {
    if (!isDebug) return;
    GM_ERROR(text, isSavedCustomer ? ": SAVED : | " : ": POOLED : | ", gameObject()->name());
}

void CustomerController::StopEverything() {
    StopAllCoroutines();
    // The turn towards the rack is a tween on this transform, not part of the coroutine, so it has
    // to be killed separately.
    eng::tween::Kill(transform());
    if (AnimatorController) AnimatorController->StopRoutines();
}

void CustomerController::ResetCustomer() {
    // Done first, so that no coroutine or tween carries on with the state being cleared below.
    StopEverything();
    // A customer taken back while queued gives up its place in the line.
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->CheckOutQueueController)
        refs->CheckOutQueueController->Forget(this);
    // The flags belong to the places, so they are cleared while the references still lead there;
    // otherwise the places would stay occupied after the customer has gone.
    if (currentQueuePosition) currentQueuePosition->isOccupied = false;
    if (currentWaitForQueuePosition) currentWaitForQueuePosition->isOccupied = false;
    currentQueuePosition = nullptr;
    currentWaitForQueuePosition = nullptr;
    DropCheckoutEntry();
    boughtProducts.clear();
    boughtProductsIndices.clear();
    boughtProductsLicenseNos.clear();
    productsPicked = 0;
    sayThankYou = false;
    buyPosition = nullptr;
    targetRack = nullptr;
    for (eng::Ref<eng::GameObject>* prop : {&ShoppingBag, &MobilePhone, &Glasses, &Cap})
        if (eng::GameObject* go = prop->Get()) go->SetActive(false);
    CancelInvoke("ShowInvokeRepeatAngrySeq");
    if (customerExpressions) customerExpressions->ResetExpressions();
    if (moveOnPath) moveOnPath->ResetIt();
    if (moveToTarget) moveToTarget->ResetIt();
    step_ = CustomerStep::Pooled;
    // Comes last, so the state is already cleared when the object is next enabled and OnEnable
    // begins a new visit.
    gameObject()->SetActive(false);
}

}  // namespace garmora
