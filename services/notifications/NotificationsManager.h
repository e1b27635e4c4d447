#pragma once
// Local notifications: a long-lived service object of the splash scene, reached through
// Instance() (absent in scenes started without it; callers test it). This local stand-in keeps
// what it was asked to schedule, for tests to read.
//
//   Awake      claims Instance (a later duplicate is discarded).
//   OnDestroy  releases it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/LocalClock.h"

namespace garmora {

class NotificationsManager : public eng::Component {
public:
    static NotificationsManager* Instance() { return instance_; }

    bool notificationsAllowed = true;  // the user lets the game notify
    // The delivery notification's delay while one is scheduled.
    std::optional<eng::TimeSpan> scheduledDelivery;
    int cancelCount = 0;  // CancelAllNotifications calls so far

    // Cancels every scheduled and displayed notification.
    void CancelAllNotifications();
    // Schedules the delivery notification to fire after the span, when the user allows
    // notifications; nothing for a span of zero.
    void SendNotification_Delivery(const eng::TimeSpan& delay);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline NotificationsManager* instance_ = nullptr;
};

}  // namespace garmora
