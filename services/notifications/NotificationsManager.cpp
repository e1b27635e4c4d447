#include "services/notifications/NotificationsManager.h"

#include "engine/core/Singleton.h"

namespace garmora {

void NotificationsManager::Awake() { eng::ClaimInstance(instance_, this); }

void NotificationsManager::OnDestroy() { eng::ReleaseInstance(instance_, this); }

void NotificationsManager::CancelAllNotifications() {
    ++cancelCount;
    scheduledDelivery.reset();
}

void NotificationsManager::SendNotification_Delivery(const eng::TimeSpan& delay) {
    if (!notificationsAllowed || delay.TotalSeconds() <= 0) return;
    scheduledDelivery = delay;
}

}  // namespace garmora
