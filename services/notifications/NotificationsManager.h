#pragma once
// Local notifications: a long-lived service object, reached through Instance() (absent in
// scenes started without it; callers test it). The new-day reminder is scheduled at every focus
// loss and the delivery notification when the delivery manager pauses with orders pending; every
// focus gain cancels all of them, so one only fires while the player is away. The permission is
// asked once: at start for a player who has played before, else at the first keep-playing of a
// level-up panel; "ReqNotifyStatus" = 1 once it was answered.
//
//   Awake               claims Instance (a later instance is left out of it); notes whether the
//                       player reached the gameplay scene before (before the preference manager).
//   Start               plans the permission request, then initialises (cancels, reports an
//                       opening from a notification, registers the channel).
//   OnApplicationFocus  gained: initialise; lost: schedule the new-day reminder.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Routine.h"
#include "services/notifications/Notification.h"

namespace garmora {

class NotificationsManager : public eng::Component {
public:
    static inline const std::string kReqNotifyStatusKey = "ReqNotifyStatus";

    static NotificationsManager* Instance() { return instance_; }

    bool isDebug = false;
    int hoursDebug = 0, minutesDebug = 0, secondsDebug = 0;
    Notification notifyNewDay, notifyDelivery;
    std::string currentIntentData;  // of the notification that opened the app; "" for none
    std::string title, desc, smallIcon, largeIcon, intentData;  // of the last scheduling

    void ApplySettings(const NotificationsSettings& s);

    // The level-up panel's keep playing: the deferred permission request, when one is due.
    void ShowSchNotificationPerReq();
    // Starts the permission routine unless the dialog was answered before.
    void ShowNotificationPerReq();
    void InitializeNotifications();
    void CancelAllNotifications();
    static bool AreNotificationsAllowed();
    void SendNotification_NewDay();
    // The delivery notification fires when the whole span has passed (days included).
    void SendNotification_Delivery(const eng::TimeSpan& remaining);
    void SendNotification(Notification& n);

    bool permissionRoutineRunning() const { return permissionRunning_; }
    // Wakes with the analytics services, before the preference manager.
    int ExecutionOrder() const override;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    // The titles' draw has a source of its own, so a notification never shifts the game's draws.
    eng::Random random_;
    static inline NotificationsManager* instance_ = nullptr;
    bool permissionRunning_ = false;
    bool reachedGameplayBefore_ = false;  // "playerCash" existed when this woke
    eng::Routine PermissionRoutine();
    void SendDebug(const std::string& line) const;
};

// The snapshot's "notifications": allowed, permission, scheduled, shown, intent.
nlohmann::json NotificationsSnapshot(eng::Engine& e);
// The long-lived manager, made with the records of notifications.json when none exists.
void EnsureNotificationsManager(eng::Engine& e);

}  // namespace garmora
