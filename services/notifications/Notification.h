#pragma once
// One local notification's record, and the two records of assets/services/notifications.json
// (the new-day reminder and the delivery notification) with the manager's debug delay.
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

struct Notification {
    int id = 0;  // scheduling again with the same id replaces the earlier one
    std::string iconSmall = "common", iconLarge = "common";
    int hours = 0, minutes = 0, seconds = 0;  // delay from the moment of scheduling
    std::vector<std::string> allTitles;       // the title is drawn from it for each scheduling
    std::string title = "Garmora";            // the title last drawn
    std::string desc = "It's time to open & expand your store!";
    std::string intentDataString = "common";  // returned when the notification opens the app
    std::string eventString = "OpenFromNotification_NewDay";  // design event of such an opening
};

struct NotificationsSettings {
    Notification notifyNewDay, notifyDelivery;
    bool isDebug = false;
    int hoursDebug = 0, minutesDebug = 0, secondsDebug = 0;
};

struct NotificationsSettingsLoad {
    NotificationsSettings settings;
    std::vector<std::string> errors;  // "services/notifications.json: /json/pointer: reason"
    bool ok() const { return errors.empty(); }
};

NotificationsSettingsLoad ParseNotificationsSettings(const std::string& text, const std::string& fileName);
NotificationsSettingsLoad LoadNotificationsSettings(const std::filesystem::path& assetsDir);
NotificationsSettingsLoad LoadNotificationsSettings();

}  // namespace garmora
