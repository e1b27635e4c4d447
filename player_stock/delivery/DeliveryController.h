#pragma once
// The delivery queue: counts the first order down on the HUD's delivery panel (game time, one
// tick a second), sends the truck so that it arrives as the count reaches zero, drops the order's
// boxes 0.2 s apart at the drop points in turn, lets the truck go after its stay (real time) and
// starts the next order. The player can end a countdown at once for energy or a rewarded ad.
//
// An order whose boxes are being dropped stays in the saved record, with the boxes not yet made
// and a wait of 0, until its last box exists; a pause or a crash in the drop loses no box.
//
// After an absence (DeliveryManager restores the saved record) every order whose wait passed is
// delivered at once, the first order still pending counts down from the time it has left, and a
// queue that is due as a whole arrives in one instant truck run.
//
//   Start  hides the panel and clears the run state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Statics.h"
#include "foundation/saves/DeliveryData.h"
#include "player_stock/delivery/OrderedBoughtable.h"

namespace eng {
class GameObject;
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace garmora {

class DeliveryManager;
class DecorManager;
class FurnitureManager;
class ProductsManager;
class PurchaseManager;
class StorageManager;
class TruckController;
class Box;

class DeliveryController : public eng::Component {
public:
    bool isDebug = false;
    DeliveryManager* deliveryManager = nullptr;
    ::garmora::TruckController* TruckController = nullptr;
    PurchaseManager* purchaseManager = nullptr;  // empty: the registry's
    float truckReachTime = 5;
    float truckLeaveTime = 5;
    float truckStopTime = 2;
    float truckReachTimeInstant = 1;
    float truckLeaveTimeInstant = 5;
    eng::Transform* deliveryPos = nullptr;
    std::vector<eng::Transform*> deliveryPositions;
    // The panel of the HUD and its parts (any may be absent).
    eng::GameObject* DeliveryPanel = nullptr;
    eng::GameObject* BottomBtns = nullptr;
    eng::ui::CanvasGroup* BottomBtnsCanvasGroup = nullptr;
    eng::GameObject* InstantDeliveryInd = nullptr;
    eng::ui::Text* timerText = nullptr;
    eng::ui::Image* timerFillImage = nullptr;
    eng::ui::Text* titleText = nullptr;
    eng::ui::Image* productIcon = nullptr;
    eng::GameObject* deliveryQueueCounterPanel = nullptr;
    eng::ui::Text* deliveryQueueCountTxt = nullptr;
    float deliveryTime = 0;
    int deliveryCount = 0;
    // The wait of a queue's first order and the extra wait per earlier order of the same queue.
    float initialDeliveryTime = 55;
    float timeIncreaseFactor = 20;
    int initialEnergyCost = 2;
    int energyIncrement = 2;
    eng::ui::Text* currentEnergyCostTxt = nullptr;
    eng::GameObject* useEnergyHand = nullptr;
    // Save lists, filled from the queue when saving.
    std::vector<int> boughtableIndices, boughtableLicenseNos, boughtableBoxesQuantity;
    std::vector<float> boughtableDeliveryTimes;  // parallel to the queue
    std::vector<int> boughtableDeliveryCounts;   // parallel to the queue
    std::vector<bool> isFurniture, isStorageFurniture, isDecor;
    // Raised per dropped box while the tutorial runs.
    static inline eng::StaticEvent<> OnUseEnergyTutorialDone;
    bool isDeliveryInstant = false;
    float currentEnergyCost = 0;
    float truckMoveTime = 5;
    bool startFirstDelivery = false;
    bool deliveryInProgress = false;
    OrderedBoughtables queuedOrderedBoughtables;
    int deliveryQueueCount = 0;
    int minutes = 0;
    float remainingTime = 0;
    bool truckMoveInvoked = false;
    float currentTruckStopTime = 0;
    Boughtable* currentBoughtable = nullptr;
    int currentBoughtableQuantity = 0;
    float waitForSecond = 1.f;    // the countdown tick, game time
    float midDeliveryWait = 0.2f;  // between two boxes of one order, real time

    // The catch-up after an absence.
    float totalDeliverySeconds = 0;   // the sum of the restored waits
    float elapsedSeconds = 0;         // since the save, less the waits of the orders delivered
    float remainingDeliveryTime = 0;  // of the first order still pending
    eng::WallClock::time_point savedTime{}, currentTime{};
    eng::WallClock::duration timeDifference{};
    float totalOfflineDeliveriesTime = 0;
    ProductsManager* productsManager = nullptr;
    FurnitureManager* furnitureManager = nullptr;
    StorageManager* storageManager = nullptr;
    DecorManager* decorManager = nullptr;
    OrderedBoughtable orderedBoughtable{};
    Boughtable* boughtable = nullptr;

    // An order whose boxes are being made: what is left of it and the position it was queued at.
    struct DroppingOrder {
        std::uint64_t id = 0;
        Boughtable* boughtable = nullptr;
        int boxesLeft = 0;      // handed over or not, not yet made
        int toHandOver = 0;     // not yet handed to the box maker
        int deliveryCountAt = 0;
        float interval = 0;     // real seconds between two hand-overs (0: all at once)
        eng::RoutineHandle routine;
    };
    const std::vector<DroppingOrder>& droppingOrders() const { return dropping_; }

    // ---- the queue
    void StartDelivery(const OrderedBoughtable& orderedBoughtable);
    void QueueDelivery(const OrderedBoughtable& orderedBoughtable);
    void StartDelivery();
    void UpdateDeliveryQueueCounter();
    void SetEnergyCost(float deliverTime);
    void ResetDeliveries(bool processingSavedDeliveries);
    // "mm:ss" of whole minutes and seconds.
    static std::string FormatTime(float timeInSeconds);
    // The wait of the order at queue position k.
    float WaitFor(int k) const { return initialDeliveryTime + timeIncreaseFactor * static_cast<float>(k); }
    // A countdown is running and has time left (the instant paths act on it only).
    bool IsCountingDown() const { return deliveryInProgress && counting_ && remainingTime > 0; }

    // ---- boxes
    // Drops `quantity` boxes of the line, midDeliveryWait apart.
    void DeliverBoughtable(Boughtable* boughtable, int quantity);
    // Drops one box at the next drop point.
    void Deliver(Boughtable* boughtable);

    // ---- instant delivery
    // Ends the running countdown at once; false (nothing done) when none runs.
    bool DeliverInstantly();
    // Pays the energy price for an instant delivery, or "Not enough energy!".
    void DeliverInstantly_OnEnergy();
    // The rewarded-ad button: asks the ad service for an instant-delivery ad for this countdown.
    void ShowInstantDeliveryAd();
    // The reward of an instant-delivery ad: acts only on the countdown the ad was asked for, while
    // it still runs.
    void OnDeliverInstantlyRewardClaimed();
    void ShowHideInstantDeliveryInd();

    // ---- saving
    void SetDeliverySaveData(DeliveryData& deliveryData);
    // Appends one order to a record, with its wait and its queue position.
    void AppendToRecord(DeliveryData& deliveryData, const OrderedBoughtable& order, float wait, int position) const;
    void PopulateSavingDataLists();

    // ---- the catch-up of a restored record
    // With at least one order: takes the count and the lists, rebuilds the queue and catches up.
    void StartSavedDeliveries(int savedDeliveryCount, const std::vector<int>& indices,
                              const std::vector<int>& licenseNos, const std::vector<int>& boxesQuantity,
                              const std::vector<float>& deliveryTimes, const std::vector<int>& deliveryCounts,
                              const std::vector<bool>& furniture, const std::vector<bool>& storageFurniture,
                              const std::vector<bool>& decor);
    // The queue from the save lists; an order whose template is gone is left out, with its entries
    // in every list.
    void PopulateSavedBoughtables();
    // Delivers what came during the absence and continues the first pending order's countdown.
    void DeliverElapsedTimeBoughtables();
    // elapsedSeconds: the local clock's seconds since the save (0 when the clock was set back).
    void GetElapsedTimeInSeconds();
    void CalculateTotalDeliveryTimeInSeconds();
    float GetSavedDeliveriesTimeInSeconds();
    // The whole queue in one instant truck run ("DeliverAllRoutine"). Orders bought during the run
    // are not part of it: they count down as a new queue once it is over.
    void DeliverAll();
    void DeliverRemainingQueuedDeliveries(float deliveryRemainingTime);
    // Stops the countdown, the box drops and the deliver-all run.
    void StopDeliveryRoutines();
    bool IsDeliveringAll() const { return static_cast<bool>(deliverAll_); }

    // ---- the truck and the preset times (bound to debug buttons)
    void MoveTruck_In(bool isInstant);
    void MoveTruck_Out(bool isInstant);
    void ResetToDefaultTimes() { SetTimes(55, 20); }
    void SetToDebugTimes() { SetTimes(15, 5); }
    void SetToNILTimes() { SetTimes(0, 0); }

protected:
    void Start() override;

private:
    eng::Routine WaitAndDeliver(Boughtable* boughtable);
    eng::Routine DropBoxes(std::uint64_t dropId);
    void StartDrop(Boughtable* boughtable, int quantity, int position, float interval);
    eng::Routine DeliverAllRoutine(std::size_t orders);
    Boughtable* SavedBoughtable(std::size_t i);
    DroppingOrder* FindDrop(std::uint64_t id);
    // Counts a box of a drop as made; false when the drop was withdrawn (no box then).
    bool ClaimBox(std::uint64_t dropId);
    void DeliverOne(Boughtable* boughtable, std::function<bool()> claim);
    void SaveNow();
    void SetTimes(float initial, float increase) {
        initialDeliveryTime = initial;
        timeIncreaseFactor = increase;
    }
    PurchaseManager* Maker() const;
    ::garmora::TruckController* Truck() const;
    DeliveryManager* Saver() const;

    std::vector<DroppingOrder> dropping_;
    eng::RoutineHandle countdown_;
    eng::RoutineHandle deliverAll_;
    std::uint64_t nextDropId_ = 1;
    std::uint64_t countdownSerial_ = 0;  // counts the countdowns started
    std::uint64_t adCountdown_ = 0;      // the countdown an instant-delivery ad was asked for
    bool counting_ = false;              // the countdown loop runs
};

}  // namespace garmora
