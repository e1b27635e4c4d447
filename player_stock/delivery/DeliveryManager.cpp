/*
 * Saves the delivery queue when the application pauses and restores it at start and on resume.
 * Both restores run through StartSavedDeliveries, which stops and resets the controller, loads the
 * record and, after a short real-time wait, hands its lists to the controller. During that wait
 * restorePending_ is set and deliveryDataForSaving stands for the queue, so saves and newly bought
 * orders work on the record instead of the controller. GameConstants::processingSavedDeliveries
 * keeps pause and resume handling out while a restore is under way.
 */
#include "player_stock/delivery/DeliveryManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/delivery/DeliveryController.h"
#include "services/notifications/NotificationsManager.h"

namespace garmora {

namespace {
const char* const kFirstDeliveryOrderedKey = "FirstDeliveryOrdered";

bool SavedDeliveriesAllowed() {
    return PrefsManager::HasKey(kFirstDeliveryOrderedKey) && PrefsManager::tutorialCompleted() == 1;
}

void CancelNotifications() {
    if (NotificationsManager* n = NotificationsManager::Instance()) n->CancelAllNotifications();
}
}  // namespace

// An assigned controller wins over the registry's. The result can be null, so callers check it.
DeliveryController* DeliveryManager::Controller() const {
    if (deliveryController) return deliveryController;
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->DeliveryController : nullptr;
}

void DeliveryManager::Start() {
    PrefsManager::setDeliveryPosIndex(0);
    if (!SavedDeliveriesAllowed()) return;
    GameConstants::processingSavedDeliveries = true;
    CancelNotifications();
    StartSavedDeliveries(1000);
}

// The three guards cover both directions: a pause they stop writes no record and sends no
// notification, and a resume they stop begins no restore.
void DeliveryManager::OnApplicationPause(bool paused) {
    if (PrefsManager::tutorialCompleted() != 1) {
        GM_DEBUG("DeliveryManager : Save : RETURN : Tutorial");
        return;
    }
    if (GameConstants::deliveryRewardedInProgress) {
        GM_DEBUG("DeliveryManager : Save : RETURN : deliveryRewardedInProgress : True");
        return;
    }
    if (GameConstants::processingSavedDeliveries) {
        GM_DEBUG("DeliveryManager : Save : RETURN : processingSavedDeliveries : True");
        return;
    }
    if (paused) {
        SaveDeliveryData(false);
        SetupSendDeliveryNotification();
    } else {
        StartSavedDeliveriesOnResume();
    }
}

void DeliveryManager::SaveDeliveryData(bool fromPurchaseManager) {
    // Writes the loaded record back, including orders QueueBehindRestore has added. With no record
    // loaded nothing is written, so the stored data is not replaced by an empty queue.
    if (restorePending_) {
        // The queue in memory is empty until the catch-up: the record to restore stands for it.
        if (!recordLoaded_) return;
        if (SaveData* store = SaveData::Instance()) store->SaveIntoJsonDeliveryData(deliveryDataForSaving);
        return;
    }
    DeliveryController* controller = Controller();
    // Starts from an empty record because orders are appended to it; entries of the previous save
    // would otherwise stay in the lists.
    deliveryDataForSaving = DeliveryData{};
    deliveryDataForSaving.savedClockTimeString = eng::FormatLocalTime(engine().localClock().Now());
    if (controller) controller->SetDeliverySaveData(deliveryDataForSaving);
    SaveData* store = SaveData::Instance();
    if (!store) {
        GM_WARN("DeliveryManager : Save : no save store; the queue is not written");
        return;
    }
    store->SaveIntoJsonDeliveryData(deliveryDataForSaving);
    if (isDebug)
        GM_DEBUG("DeliveryManager : Save : ", deliveryDataForSaving.boughtableIndices.size(), " orders",
                 fromPurchaseManager ? " (purchase)" : "");
}

// A missing store and a missing record end alike: recordLoaded_ is false and the record in memory
// is empty.
void DeliveryManager::LoadDeliveryData() {
    SaveData* store = SaveData::Instance();
    std::optional<DeliveryData> loaded = store ? store->GetDeliveryDataFromJson() : std::nullopt;
    if (!store) GM_WARN("DeliveryManager : Load : no save store; nothing to restore");
    recordLoaded_ = loaded.has_value();
    deliveryDataForSaving = loaded ? std::move(*loaded) : DeliveryData{};
}

// Adds an order to the loaded record in memory only; it reaches the store with the next
// SaveDeliveryData.
void DeliveryManager::QueueBehindRestore(const OrderedBoughtable& order) {
    DeliveryController* controller = Controller();
    if (!controller) {
        GM_WARN("DeliveryManager : no delivery controller; an order bought during a restore is not queued");
        return;
    }
    DeliveryData& d = deliveryDataForSaving;
    // Without recordLoaded_ set, both SaveDeliveryData and RestoreAfter would pass over the new
    // order.
    if (!recordLoaded_) {
        d = DeliveryData{};
        recordLoaded_ = true;
    }
    const eng::LocalTime now = engine().localClock().Now();
    // The time away so far comes off the saved waits in queue order, as the catch-up would take
    // it; an unreadable save time makes every saved order due.
    const DeliveryClock::time_point saved = ParseDeliveryClockTime(d.savedClockTimeString);
    // A clock set back gives a negative difference, which counts as no time away.
    double away = saved == DeliveryClock::time_point::min()
                      ? std::numeric_limits<double>::infinity()
                      : std::max(0.0, std::chrono::duration<double>(now.utc - saved).count());
    bool pending = false;
    // Waits run one after another, so each order uses up time before the next gets any. With 70 s
    // away and waits of 55 and 75, the first drops to 0 and the second to 60. If the last saved
    // position is 1, the new order takes position 2 and, at the default times, waits 55 + 20 * 2 =
    // 95 s.
    for (float& wait : d.boughtableDeliveryTimes) {
        const double used = std::clamp(away, 0.0, std::max(0.0, static_cast<double>(wait)));
        wait = static_cast<float>(wait - used);
        away -= used;
        pending = pending || wait > 0;
    }
    // The waits are already reduced up to now; keeping the old save time would take the same
    // absence off again at the catch-up.
    d.savedClockTimeString = eng::FormatLocalTime(now);
    // Behind orders still on their way it takes the next position; otherwise it starts a queue.
    const int position = pending && !d.boughtableDeliveryCounts.empty() ? d.boughtableDeliveryCounts.back() + 1 : 0;
    controller->AppendToRecord(d, order, controller->WaitFor(position), position);
}

void DeliveryManager::StartSavedDeliveriesOnResume() {
    if (!SavedDeliveriesAllowed()) return;
    GameConstants::processingSavedDeliveries = true;
    CancelNotifications();
    StartSavedDeliveries(10);
}

void DeliveryManager::StartSavedDeliveries(int delayMs) {
    // A restore still waiting is replaced: its catch-up would run a second time on the same lists.
    if (restore_) StopCoroutine(restore_);
    restore_ = {};
    DeliveryController* controller = Controller();
    if (controller) controller->StopDeliveryRoutines();
    CancelNotifications();
    if (controller)
        controller->ResetDeliveries(true);
    else
        GameConstants::processingSavedDeliveries = true;
    // Replaces deliveryDataForSaving as a whole, so whatever must survive has to be in the store
    // by now.
    LoadDeliveryData();
    restorePending_ = true;
    restore_ = StartCoroutine(RestoreAfter(delayMs));
}

eng::Routine DeliveryManager::RestoreAfter(int delayMs) {
    co_await eng::WaitRealSeconds{static_cast<float>(std::max(0, delayMs)) / 1000.f};
    // Cleared before the hand-over, so that a save from here on reads the controller's queue
    // again.
    restorePending_ = false;
    restore_ = {};
    if (!recordLoaded_) {
        GameConstants::processingSavedDeliveries = false;
        co_return;
    }
    const DeliveryData& d = deliveryDataForSaving;
    if (isDebug) GM_DEBUG("StartSavedDeliveries: Loaded Deliveries: ", d.boughtableIndices.size());
    DeliveryController* controller = Controller();
    // On the hand-over path the processing flag stays set when the controller takes over; the
    // other paths clear it here, since no catch-up follows.
    if (!d.boughtableIndices.empty() && controller) {
        controller->StartSavedDeliveries(d.deliveryCount, d.boughtableIndices, d.boughtableLicenseNos,
                                         d.boughtableBoxesQuantity, d.boughtableDeliveryTimes,
                                         d.boughtableDeliveryCounts, d.isFurniture, d.isStorageFurniture, d.isDecor);
    } else {
        if (isDebug) GM_DEBUG("No Bought-ables in Saved Data");
        GameConstants::processingSavedDeliveries = false;
    }
}

void DeliveryManager::SetupSendDeliveryNotification() {
    DeliveryController* controller = Controller();
    totalOfflineDeliveriesTime = controller ? controller->GetSavedDeliveriesTimeInSeconds() : 0.f;
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(totalOfflineDeliveriesTime > 0)) return;
    timeSpan = ConvertSecondsToTimeSpan(totalOfflineDeliveriesTime);
    if (NotificationsManager* n = NotificationsManager::Instance()) n->SendNotification_Delivery(timeSpan);
}

eng::TimeSpan DeliveryManager::ConvertSecondsToTimeSpan(float totalSeconds) {
    // Whole seconds, the fraction cut off; nothing below 0 and nothing past what an int holds.
    long long s = 0;
    // 3725.9 becomes 3725, giving 1 h, 2 min, 5 s. NaN and infinity give zero, while large finite
    // values are capped at INT_MAX.
    if (std::isfinite(totalSeconds) && totalSeconds > 0)
        s = totalSeconds >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<long long>(totalSeconds);
    hours = static_cast<int>(s / 3600);
    minutes = static_cast<int>((s % 3600) / 60);
    seconds = static_cast<int>(s % 60);
    return {hours, minutes, seconds};
}

void DeliveryManager::StopDeliveries() {
    if (DeliveryController* controller = Controller()) {
        controller->StopDeliveryRoutines();
        controller->ResetDeliveries(true);
    }
}

// Unreadable text yields the minimum time point as a marker. Callers must test for it before
// subtracting, because a difference from it would overflow.
DeliveryClock::time_point ParseDeliveryClockTime(const std::string& text) {
    const std::optional<eng::LocalTime> t = eng::ParseLocalTime(text);
    return t ? t->utc : DeliveryClock::time_point::min();
}

}  // namespace garmora
