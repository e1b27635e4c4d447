#pragma once
// Fired notifications on the desktop: the freedesktop notification service on the session bus
// (org.freedesktop.Notifications). Each is posted with a default action; a click on it is read
// back from the service's ActionInvoked signal. With no session bus, or no service on it, Post
// returns false (the notification is then only listed) and nothing else changes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/LocalNotificationService.h"

namespace eng {

class DesktopNotifications : public svc::DesktopNotifier {
public:
    explicit DesktopNotifications(std::string appName);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    bool Post(const svc::PostedNotification& n) override;
    std::vector<std::string> PollClicked() override;
    bool connected() const { return bus_ != nullptr; }

private:
    struct Bus;
    std::string appName_;
    Bus* bus_ = nullptr;
    bool warned_ = false;
    std::map<unsigned, std::string> intents_;  // the service's id -> intent data
    bool Connect();
};

}  // namespace eng
