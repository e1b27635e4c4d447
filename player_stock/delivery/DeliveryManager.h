#pragma once
// The delivery saver: writes the delivery queue, with the local clock time of the save, to
// "DeliveryData.json" through the save store at every purchase and whenever the app is paused,
// and schedules the notification of the moment the whole queue would have arrived. At the
// scene's start and whenever the app comes back it reloads the file and lets the delivery
// controller catch up on what arrived meanwhile. Saved and restored only once the tutorial is
// completed and a first order was ever made.
//
//   Start               drop points from the first; the restore 1000 ms later when allowed.
//   OnApplicationPause  paused: save and notify; resumed: the restore 10 ms later (guarded).
//
// While a restore waits, the record it read is the queue: a purchase meanwhile is added to it and
// the file is written from it, so neither the saved orders nor the new one is lost.
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Routine.h"
#include "foundation/saves/DeliveryData.h"
#include "player_stock/delivery/OrderedBoughtable.h"

namespace eng {
class GameObject;
}

namespace garmora {

class DeliveryController;

class DeliveryManager : public eng::Component {
public:
    bool isDebug = false;
    eng::GameObject* pauseStateDebugHandler = nullptr;
    DeliveryController* deliveryController = nullptr;  // empty: the registry's
    DeliveryData deliveryDataForSaving;                // the record last saved or loaded
    float totalOfflineDeliveriesTime = 0;              // the saved waits' sum at the last pause
    eng::TimeSpan timeSpan;
    int hours = 0, minutes = 0, seconds = 0;

    // A new record stamped now, filled from the queue and written, replacing the previous file.
    void SaveDeliveryData(bool fromPurchaseManager);
    // The saved record, or none when the file is missing, blank or unreadable.
    void LoadDeliveryData();
    // Stops the running deliveries, reloads the file and, delayMs of real time later, lets the
    // controller catch up. One restore at a time: a newer one replaces one still waiting.
    void StartSavedDeliveries(int delayMs);
    void StartSavedDeliveriesOnResume();
    void SetupSendDeliveryNotification();
    // Whole hours, minutes and seconds of a number of seconds (the fraction cut off).
    eng::TimeSpan ConvertSecondsToTimeSpan(float totalSeconds);
    void StopDeliveries();
    // A restore waits for its delay.
    bool restorePending() const { return restorePending_; }
    // An order bought while a restore waits joins the record it will restore, behind its orders;
    // the record is stamped now, its waits less the time already away, so that the catch-up
    // counts the new order from now. The purchase's save then writes that record.
    void QueueBehindRestore(const OrderedBoughtable& order);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    eng::Routine RestoreAfter(int delayMs);
    DeliveryController* Controller() const;
    eng::RoutineHandle restore_;
    bool restorePending_ = false;
    bool recordLoaded_ = false;  // LoadDeliveryData found a record
};

using DeliveryClock = eng::WallClock;

// The moment of a saved clock text (eng::FormatLocalTime's form, any offset); the earliest
// representable moment when it does not parse.
DeliveryClock::time_point ParseDeliveryClockTime(const std::string& text);

}  // namespace garmora
