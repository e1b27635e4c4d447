/*
 * Forwards notification calls to the engine's notification module, looked up afresh on each call,
 * so no pointer is kept across engines. Calls that find no module do nothing or return false or an
 * empty optional.
 */
#include "services/notifications/LocalNotifications.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/services/LocalNotificationService.h"

namespace garmora {

using Service = eng::svc::LocalNotificationService;

Service* LocalNotifications::Platform() {
    // HasCurrent is tested first because Current needs an engine. A non-null result therefore also
    // tells the caller that Current may be used.
    return eng::Engine::HasCurrent() ? eng::Engine::Current().GetModule<Service>() : nullptr;
}

void LocalNotifications::Initialize() {
    Service* p = Platform();
    if (!p) return;
    p->RegisterChannel({kChannelId, "Default Channel", "Generic notifications", kHighImportance});
    p->CancelAll();
}

bool LocalNotifications::AreNotificationsAllowed() {
    const Service* p = Platform();
    return p && p->allowed();
}

void LocalNotifications::RequestPermission() {
    if (Service* p = Platform()) p->RequestPermission();
}

bool LocalNotifications::PermissionPending() {
    const Service* p = Platform();
    // False without the module, so a coroutine waiting on this ends at once instead of waiting
    // forever.
    return p && p->permission() == Service::Permission::Pending;
}

void LocalNotifications::SendNotificationOnId(int id, const std::string& title, const std::string& text, int hours,
                                              int minutes, int seconds, const std::string& smallIcon,
                                              const std::string& largeIcon, const std::string& customData) {
    Service* p = Platform();
    if (!p) return;
    eng::svc::PostedNotification n;
    n.id = id;
    n.channel = kChannelId;
    n.title = title;
    n.text = text;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.intent = customData;
    n.at = eng::Engine::Current().localClock().Now();
    // The three parts are added together onto the present moment: 1 hour, 30 minutes and 15
    // seconds fire 5415 seconds from now. Nothing here checks for a zero or negative delay;
    // SendNotification does that before calling.
    n.at.utc += std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
    p->Schedule(n);
}

void LocalNotifications::CancelNotification(int id) {
    if (Service* p = Platform()) p->Cancel(id);
}

void LocalNotifications::CancelAllNotifications() {
    if (Service* p = Platform()) p->CancelAll();
}

std::optional<std::string> LocalNotifications::AppWasOpenFromNotification() {
    Service* p = Platform();
    return p ? p->AppWasOpenFromNotification() : std::nullopt;
}

}  // namespace garmora
