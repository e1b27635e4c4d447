#pragma once
// The game's small static facade over the platform's local notifications: the permission, the
// one channel ("channel_id", "Default Channel", "Generic notifications", high importance),
// scheduling with an explicit id and a delay, cancelling, and the intent data of the
// notification that opened the app. Without the platform (a test engine without it) every call
// does nothing and the permission reads as not allowed.
#include <optional>
#include <string>

namespace eng::svc {
class LocalNotificationService;
}

namespace garmora {

class LocalNotifications {
public:
    static inline const std::string kChannelId = "channel_id";
    static constexpr int kHighImportance = 4;

    static eng::svc::LocalNotificationService* Platform();

    // Registers the channel (at every call: a channel the system lost is there again) and cancels
    // every pending, displayed and scheduled notification.
    static void Initialize();
    static bool AreNotificationsAllowed();
    // Asks the permission; PermissionPending() holds until the player has answered.
    static void RequestPermission();
    static bool PermissionPending();

    static void SendNotificationOnId(int id, const std::string& title, const std::string& text, int hours,
                                     int minutes, int seconds, const std::string& smallIcon,
                                     const std::string& largeIcon, const std::string& customData);
    static void CancelNotification(int id);
    static void CancelAllNotifications();
    static std::optional<std::string> AppWasOpenFromNotification();
};

}  // namespace garmora
