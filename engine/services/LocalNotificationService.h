#pragma once
// The platform's local notifications, as a local stand-in: the permission to post (asked once
// through the system dialog of assets/ui/notification_permission.json, or answered by the run),
// notification channels, notifications scheduled with an id and a fire time on the local clock,
// cancelling, and the intent data of the notification that opened the app.
//
// A scheduled notification whose time has come fires: it goes to the desktop's notification
// service when one is attached and takes it, else it is listed as shown. Time is caught up before
// every call, so one due while the app was away fires before the returning app can cancel it.
// A click on a desktop notification (reported by the desktop service) brings the app back as
// opened from it. What the player answered is kept in notification_permission.json in the data
// folder (written crash-safely; a file that cannot be read is moved aside and counts as not asked).
//
//   update: fires what is due, polls the desktop service for clicks, answers the dialog.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LocalClock.h"
#include "engine/core/Module.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace eng::svc {

inline constexpr const char* kPermissionCanvasFile = "notification_permission";
inline constexpr const char* kPermissionFile = "notification_permission.json";

std::vector<std::string> PermissionCanvasErrors(const ui::CanvasSpec& spec);

// A notification as the platform shows it.
struct PostedNotification {
    int id = 0;
    std::string channel, title, text, smallIcon, largeIcon, intent;
    LocalTime at;
};

// Where fired notifications go when the app is away: the desktop's own notification service.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // True when the desktop took it.
    virtual bool Post(const PostedNotification& n) = 0;
    // Intent data of the notifications clicked since the last poll.
    virtual std::vector<std::string> PollClicked() = 0;
};

class LocalNotificationService : public Module {
public:
    explicit LocalNotificationService(Engine& engine) : engine_(engine) {}

    // How the run answers the permission: the dialog asks the player, or it is allowed or denied.
    enum class Answer { Ask, Allow, Deny };
    enum class Permission { NotAsked, Pending, Allowed, Denied };
    Answer answer = Answer::Allow;
    static bool ParseAnswer(const std::string& word, Answer& out);  // "ask", "allow", "deny"
    static const char* PermissionName(Permission p);

    Permission permission() const;
    bool allowed() const { return permission() == Permission::Allowed; }
    // Starts the request: the dialog (Ask) or the run's answer; permission() is Pending until it
    // is answered. A request while one is pending or after an answer changes nothing.
    void RequestPermission();
    bool dialogShowing() const { return dialog_.Get() != nullptr; }
    // A click on one of the dialog's buttons.
    void AnswerDialog(bool allow);

    struct Channel {
        std::string id, name, description;
        int importance = 0;
    };
    // Registers a channel (again: replaces it).
    void RegisterChannel(const Channel& channel);
    const std::vector<Channel>& channels() const { return channels_; }
    int channelRegistrations() const { return channelRegistrations_; }

    // Schedules n to fire at n.at (an earlier one with its id is replaced); nothing without
    // permission or on an unknown channel.
    bool Schedule(const PostedNotification& n);
    void Cancel(int id);
    // Cancels every pending notification and removes the displayed ones.
    void CancelAll();
    std::vector<PostedNotification> scheduled();
    // Fired notifications, in order, with where they went ("desktop" or "listed").
    struct Shown {
        PostedNotification notification;
        std::string via;
    };
    const std::vector<Shown>& shown() const { return shown_; }
    int displayed() const { return displayed_; }
    int cancelAllCount() const { return cancelAlls_; }  // CancelAll calls so far

    // The intent data of the notification that opened the app, or none; it holds until the app
    // next goes to the background.
    std::optional<std::string> AppWasOpenFromNotification();
    void OpenFromNotification(const std::string& intent) { openedFrom_ = intent; }

    void AttachDesktop(DesktopNotifier* desktop) { desktop_ = desktop; }
    // Runs when a desktop notification is clicked (the window brings itself forward).
    std::function<void()> onClicked;

    // Fires what is due by the local clock.
    void CatchUp();

private:
    Engine& engine_;
    mutable std::optional<Permission> permission_;
    bool pending_ = false;
    Ref<GameObject> dialog_;
    std::vector<Channel> channels_;
    int channelRegistrations_ = 0;
    std::vector<PostedNotification> scheduled_;
    std::vector<Shown> shown_;
    int displayed_ = 0;  // fired and not yet removed
    int cancelAlls_ = 0;
    std::optional<std::string> openedFrom_;
    DesktopNotifier* desktop_ = nullptr;

    void Store(Permission p);
    void Update() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace eng::svc
