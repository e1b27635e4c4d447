#pragma once
// The line at the checkout: the slots (0 at the till) handed out in order through a cursor, the
// waiting spots used while every slot is taken, every customer that joined and has not left the
// till, and the advance that moves everybody up one slot when the till customer leaves.
//
//   Start      rebuilds the slot list from the default slots and the unlocked update slots; with
//              the customers' debug flag on, shows every slot's name label.
//   OnDisable  an advance cut short still clears GameConstants::isQueueAdvancing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace garmora {

class CheckoutCustomer;
class NameDisplay;
class QueuePosition;
class WaitForQueuePosition;

class CheckOutQueueController : public eng::Component {
public:
    bool isDebug = false;
    float QueueAdvPerCusDelay = 0.2f;  // game seconds between two customers moving up

    // Scene: the slots of every store, the slots queue upgrades add, the waiting spots.
    std::vector<QueuePosition*> QueuePositions_Default;
    std::vector<QueuePosition*> QueuePositions_Updates;
    std::vector<WaitForQueuePosition*> waitForQueuePositions;
    std::vector<NameDisplay*> AllQueuePosNameDisplays;  // the slots' debug labels

    std::vector<QueuePosition*> AllQueuePositions;  // the slots in use
    std::vector<CheckoutCustomer*> AllQueuedCustomers;  // joining order, waiting ones included
    std::vector<CheckoutCustomer*> waitingAtRackCustomers;
    int currentEmptyQueueIndex = 0;  // the cursor: the next slot to hand out
    QueuePosition* currentQueuePos = nullptr;

    // Slot list: the default slots, then the update slots unlocked by "coQueue" (their sign and
    // counter piece shown, the others' hidden). With advanceWaitingCustomers and no advance
    // running, the first waiting customer takes the new last slot.
    void UpdateAvailableQueuePositions(bool advanceWaitingCustomers);
    // Every slot free, cursor 0, nobody queued (the waiting list and spots are left).
    void ResetAllQueuePositions();
    // The slot at the cursor, moving the cursor on; none while the queue is full.
    QueuePosition* GetUnOccupiedQueuePosition();
    // A free waiting spot drawn at random among the free ones; none when every spot is taken.
    WaitForQueuePosition* GetUnOccupied_WaitForQueuePosition();
    QueuePosition* GetLastQueuePosition() const;
    // The slot one place nearer the till; none for the till slot.
    QueuePosition* GetNextQueuePos(int currentQueueIndex) const;
    QueuePosition* GetFirstUnOccupiedQueuePosition() const;
    int SlotCount() const { return static_cast<int>(AllQueuePositions.size()); }

    // The till customer has left (it is out of AllQueuedCustomers): everybody moves up one slot,
    // QueueAdvPerCusDelay apart; the first waiting customer takes the last slot. An advance asked
    // while one runs follows it.
    void AdvanceQueue(CheckoutCustomer* leaving);
    // The first waiting customer takes the last slot (after an upgrade).
    void MobilizeWaitingAtRackCustomers();
    bool IsAdvancing() const;

    // A customer done shopping joins: the slot at the cursor, else a free waiting spot (none when
    // every spot is taken: it waits where it stands, still listed). It walks there.
    void Join(CheckoutCustomer* customer);
    // The till customer leaves the line: out of the list, the checkout count down (the till slot
    // free once nobody is counted), its slot given up, and the queue advances.
    void LeaveTill(CheckoutCustomer* customer);
    // Removes the customer from both lists (a customer deactivated while queued).
    void Forget(CheckoutCustomer* customer);

protected:
    void Start() override;
    void OnDisable() override;

private:
    void AssignAdvancePositions();
    eng::Routine AdvanceRoutine();
    int pendingAdvances_ = 0;
    bool routineRunning_ = false;
};

}  // namespace garmora
