/*
 * Hands out checkout slots through a cursor and moves the line up when the till customer leaves.
 * Join gives a slot or a waiting spot; LeaveTill removes the customer and calls AdvanceQueue,
 * which reassigns slots at once and then lets a coroutine start the walks one by one. A cursor
 * equal to SlotCount() means the queue is full, and the waiting customers' move relies on that
 * exact value. GameConstants::rackWaitingIndexNegated tells the controller that a waiting customer
 * lowered the cursor to take the last slot, so that it can be set back. The two CheckoutCustomer
 * methods near the end are the customer's half of an advance.
 */
#include "store_operation/checkout/CheckOutQueueController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "foundation/state/GameConstants.h"
#include "foundation/misc/NameDisplay.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/customers/CustomersManager.h"
#include "store_operation/checkout/CheckoutCustomer.h"
#include "store_operation/checkout/QueuePosition.h"
#include "store_operation/checkout/WaitForQueuePosition.h"

namespace garmora {

namespace {
void ShowObject(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

void CheckOutQueueController::Start() {
    UpdateAvailableQueuePositions(false);
    isDebug = CustomersManager::isDebugActive;
    if (isDebug)
        for (NameDisplay* label : AllQueuePosNameDisplays)
            if (label) label->SetDebugActive();
}

void CheckOutQueueController::OnDisable() {
    if (routineRunning_) {
        routineRunning_ = false;
        // Advances still pending are dropped too; left in the count, they would make the next
        // routine move the line up again with nobody having left.
        pendingAdvances_ = 0;
        GameConstants::isQueueAdvancing = false;
    }
}

void CheckOutQueueController::UpdateAvailableQueuePositions(bool advanceWaitingCustomers) {
    // The list is rebuilt from scratch, but occupancy is stored in the slots themselves and so
    // survives. The cursor is not touched here.
    AllQueuePositions = QueuePositions_Default;
    const int count = PrefsManager::coQueueCount();
    for (QueuePosition* slot : QueuePositions_Updates) {
        if (!slot) continue;
        // Indexes start at 0: a count of 5 unlocks the update slots with index 4 or lower.
        const bool unlocked = slot->queueIndex <= count - 1;
        if (unlocked) AllQueuePositions.push_back(slot);
        ShowObject(slot->queueSign, unlocked);
        ShowObject(slot->counterUpdateMesh, unlocked);
    }
    if (advanceWaitingCustomers && !IsAdvancing()) MobilizeWaitingAtRackCustomers();
}

void CheckOutQueueController::ResetAllQueuePositions() {
    // The list is refreshed first, so that newly unlocked slots are freed as well.
    UpdateAvailableQueuePositions(false);
    for (QueuePosition* slot : AllQueuePositions)
        if (slot) slot->isOccupied = false;
    currentEmptyQueueIndex = 0;
    AllQueuedCustomers.clear();
}

QueuePosition* CheckOutQueueController::GetUnOccupiedQueuePosition() {
    // With 4 slots, four calls return slots 0 to 3 and leave the cursor at 4; the fifth returns
    // null. The slot is not marked here: the caller sets isOccupied.
    if (currentEmptyQueueIndex < 0 || currentEmptyQueueIndex >= SlotCount()) return nullptr;
    currentQueuePos = AllQueuePositions[static_cast<std::size_t>(currentEmptyQueueIndex)];
    ++currentEmptyQueueIndex;
    return currentQueuePos;
}

WaitForQueuePosition* CheckOutQueueController::GetUnOccupied_WaitForQueuePosition() {
    std::vector<WaitForQueuePosition*> free;
    for (WaitForQueuePosition* spot : waitForQueuePositions)
        if (spot && !spot->isOccupied) free.push_back(spot);
    if (free.empty()) return nullptr;  // the customer waits where it stands
    return free[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(free.size())))];
}

QueuePosition* CheckOutQueueController::GetLastQueuePosition() const {
    return AllQueuePositions.empty() ? nullptr : AllQueuePositions.back();
}

QueuePosition* CheckOutQueueController::GetNextQueuePos(int currentQueueIndex) const {
    // Index 3 gives slot 2, and index 0 gives null. An index equal to SlotCount() is accepted
    // because the element before it is read: with 4 slots, 4 gives slot 3.
    if (currentQueueIndex <= 0 || currentQueueIndex > SlotCount()) return nullptr;
    return AllQueuePositions[static_cast<std::size_t>(currentQueueIndex - 1)];
}

QueuePosition* CheckOutQueueController::GetFirstUnOccupiedQueuePosition() const {
    for (QueuePosition* slot : AllQueuePositions)
        if (slot && !slot->isOccupied) return slot;
    return nullptr;
}

bool CheckOutQueueController::IsAdvancing() const { return routineRunning_ || GameConstants::isQueueAdvancing; }

void CheckOutQueueController::AssignAdvancePositions() {
    // A copy, because each call hands control to a customer, which may change the lists.
    const std::vector<CheckoutCustomer*> queued = AllQueuedCustomers;
    for (CheckoutCustomer* c : queued)
        if (c) c->GetSetQueueAdvPosition(*this);
    const std::size_t n = AllQueuedCustomers.size();
    for (int k = 0; k < SlotCount(); ++k) {
        // The slots before n now belong to those who moved up, so the ones from n on are freed.
        // With 4 slots and 3 customers left, slot 3 is freed and the cursor becomes 3. With 4 or
        // more left, waiting ones included, nothing is freed and the cursor stays: the last slot
        // is kept for the first waiting customer, who takes it in the routine.
        if (static_cast<std::size_t>(k) >= n && AllQueuePositions[static_cast<std::size_t>(k)])
            AllQueuePositions[static_cast<std::size_t>(k)]->isOccupied = false;
        if (static_cast<std::size_t>(k) == n) currentEmptyQueueIndex = k;
    }
}

void CheckOutQueueController::AdvanceQueue(CheckoutCustomer* /*leaving*/) {
    if (routineRunning_) {  // the routine runs this one when it has moved everybody
        ++pendingAdvances_;
        return;
    }
    // Slots change hands before anybody walks, so a customer who joins during the staggered walks
    // already gets a cursor that fits the new order.
    AssignAdvancePositions();
    routineRunning_ = true;
    GameConstants::isQueueAdvancing = true;
    StartCoroutine(AdvanceRoutine());
}

eng::Routine CheckOutQueueController::AdvanceRoutine() {
    for (;;) {
        // A copy: the till customer may leave the list while the routine waits.
        const std::vector<CheckoutCustomer*> queued = AllQueuedCustomers;
        for (CheckoutCustomer* c : queued) {
            // The customer may have been removed during an earlier wait, so membership is checked
            // before the pointer is used. The delay is spent even on those who are skipped.
            const bool stillQueued = std::find(AllQueuedCustomers.begin(), AllQueuedCustomers.end(), c) !=
                                     AllQueuedCustomers.end();
            if (c && stillQueued && c->IsShoppingDone()) c->AdvanceInCheckOutQueue(*this);
            co_await eng::WaitSeconds{QueueAdvPerCusDelay};
        }
        // A waiting customer took the last slot in this round and left the cursor one short. It is
        // restored after the round, not during it, so that a second waiting customer cannot take
        // the same slot.
        if (GameConstants::rackWaitingIndexNegated) {
            GameConstants::rackWaitingIndexNegated = false;
            currentEmptyQueueIndex = SlotCount();
        }
        if (pendingAdvances_ == 0) break;
        // Each pending advance gets its own assignment and its own round, since each stands for
        // one customer who left.
        --pendingAdvances_;
        AssignAdvancePositions();
    }
    routineRunning_ = false;
    GameConstants::isQueueAdvancing = false;
}

void CheckOutQueueController::MobilizeWaitingAtRackCustomers() {
    if (waitingAtRackCustomers.empty()) return;
    // AdvanceInCheckOutQueue gives away the last slot when the cursor says full, so the cursor is
    // put there first. After an upgrade from 4 to 5 slots it goes from 4 to 5, drops to 4 as the
    // customer takes slot 4, and is set back to 5 below.
    currentEmptyQueueIndex = SlotCount();
    waitingAtRackCustomers.front()->AdvanceInCheckOutQueue(*this);
    if (GameConstants::rackWaitingIndexNegated) {
        GameConstants::rackWaitingIndexNegated = false;
        currentEmptyQueueIndex = SlotCount();
    }
}

void CheckOutQueueController::Join(CheckoutCustomer* customer) {
    if (!customer) return;
    // Waiting customers are listed too, because AssignAdvancePositions compares the length of this
    // list with the number of slots. The search keeps a repeated call from listing a customer
    // twice.
    if (std::find(AllQueuedCustomers.begin(), AllQueuedCustomers.end(), customer) == AllQueuedCustomers.end())
        AllQueuedCustomers.push_back(customer);
    if (QueuePosition* slot = GetUnOccupiedQueuePosition()) {
        slot->isOccupied = true;
        customer->currentQueuePosition = slot;
        customer->WalkToQueueSlot();
        return;
    }
    if (std::find(waitingAtRackCustomers.begin(), waitingAtRackCustomers.end(), customer) == waitingAtRackCustomers.end())
        waitingAtRackCustomers.push_back(customer);
    WaitForQueuePosition* spot = GetUnOccupied_WaitForQueuePosition();
    if (spot) spot->isOccupied = true;
    customer->currentWaitForQueuePosition = spot;
    customer->WalkToWaitingSpot();
}

void CheckOutQueueController::LeaveTill(CheckoutCustomer* customer) {
    // A customer who holds no slot, or one that is not the checkout slot, is ignored, and no
    // advance starts.
    if (!customer || !customer->currentQueuePosition || !customer->currentQueuePosition->isCheckOutPos) return;
    // Has to come before AdvanceQueue, which would otherwise count the leaving customer and try to
    // give it a slot again.
    std::erase(AllQueuedCustomers, customer);
    GameConstants::noOfCustomersAtCheckout = std::max(0, GameConstants::noOfCustomersAtCheckout - 1);
    // Done while the slot pointer is still set, as the next line drops it.
    if (GameConstants::noOfCustomersAtCheckout <= 0) customer->currentQueuePosition->isOccupied = false;
    customer->currentQueuePosition = nullptr;
    AdvanceQueue(customer);
}

void CheckOutQueueController::Forget(CheckoutCustomer* customer) {
    // Just the lists change: the slot and spot flags and the cursor stay as they are, and no
    // advance starts.
    std::erase(AllQueuedCustomers, customer);
    std::erase(waitingAtRackCustomers, customer);
}

// ---- the customer's two moves of an advance

void CheckoutCustomer::GetSetQueueAdvPosition(CheckOutQueueController& queue) {
    // A customer with a slot moves one index nearer the till; one without asks at the cursor.
    // While the queue is full that gives null, and the customer keeps its waiting spot.
    QueuePosition* slot = currentQueuePosition ? queue.GetNextQueuePos(currentQueuePosition->queueIndex)
                                               : queue.GetUnOccupiedQueuePosition();
    currentQueuePosition = slot;
    if (slot) {
        slot->isOccupied = true;
        if (currentWaitForQueuePosition) {  // took a slot freed at the cursor
            currentWaitForQueuePosition->isOccupied = false;
            currentWaitForQueuePosition = nullptr;
            std::erase(queue.waitingAtRackCustomers, this);
            OnSlotTakenFromSpot();
        }
    }
}

void CheckoutCustomer::AdvanceInCheckOutQueue(CheckOutQueueController& queue) {
    StopQueueWaiting();
    const bool waiting = !currentQueuePosition;
    // The exact match lets one waiting customer through per round: with 4 slots the first finds
    // the cursor at 4, lowers it to 3 and takes slot 3; the next finds 3 and stays where it is.
    if (waiting && queue.currentEmptyQueueIndex == queue.SlotCount() && queue.SlotCount() > 0) {
        --queue.currentEmptyQueueIndex;
        GameConstants::rackWaitingIndexNegated = true;
        if (currentWaitForQueuePosition) currentWaitForQueuePosition->isOccupied = false;
        currentWaitForQueuePosition = nullptr;
        currentQueuePosition = queue.GetLastQueuePosition();
        if (currentQueuePosition) currentQueuePosition->isOccupied = true;
        std::erase(queue.waitingAtRackCustomers, this);
        OnSlotTakenFromSpot();
    }
    // Reached by those given a slot beforehand and by the one that just took the last; a customer
    // still without a slot does not walk.
    if (currentQueuePosition) WalkToQueueSlot();
}

CheckoutCustomerRef::CheckoutCustomerRef(CheckoutCustomer* c) {
    // A null customer leaves both members at their defaults. Otherwise the raw pointer is kept
    // together with alive_, which is set from the customer's component.
    if (!c) return;
    customer_ = c;
    alive_ = &c->CheckoutComponent();
}

}  // namespace garmora
