/*
 * Decides when the game's notifications are scheduled, cancelled and reported, and when the
 * permission is asked. Start and each focus gain run InitializeNotifications, which clears what is
 * waiting and reads the intent of an opening; a focus loss schedules the new-day reminder. The
 * permission routine runs beside this as a coroutine and initialises again once the player allows.
 * Settings must be applied before Start, which may replace the new-day delay with the debug one.
 */
#include "services/notifications/NotificationsManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/persist/Preferences.h"
#include "engine/services/LocalNotificationService.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/notifications/LocalNotifications.h"

namespace garmora {

namespace {

void DesignEvent(const std::string& name) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(name);
}

// The key must exist and hold 1; the start-up paths test only that it exists.
bool PermissionAnswered() {
    return eng::Prefs().HasKey(NotificationsManager::kReqNotifyStatusKey) &&
           eng::Prefs().GetInt(NotificationsManager::kReqNotifyStatusKey) == 1;
}

}  // namespace

void NotificationsManager::Awake() {
    // Before the preference manager's wake-up writes a first run's cash.
    reachedGameplayBefore_ = eng::Prefs().HasKey(GameConstants::playerCashPref);
    // The first instance to wake keeps the place. A later one is still made persistent and runs
    // its own callbacks, but Instance does not return it.
    if (!instance_) instance_ = this;
    engine().DontDestroyOnLoad(gameObject());
}

int NotificationsManager::ExecutionOrder() const { return order::kAnalyticsServices + 10; }

void NotificationsManager::OnDestroy() { eng::ReleaseInstance(instance_, this); }

void NotificationsManager::ApplySettings(const NotificationsSettings& s) {
    notifyNewDay = s.notifyNewDay;
    notifyDelivery = s.notifyDelivery;
    isDebug = s.isDebug;
    hoursDebug = s.hoursDebug;
    minutesDebug = s.minutesDebug;
    secondsDebug = s.secondsDebug;
}

void NotificationsManager::Start() {
    // Three cases while the question is unanswered. A new player gets a stored mark and a deferred
    // request; a player who has that mark from an earlier run is deferred again; a player with
    // saved cash and no mark is asked now. Without the stored mark, the second run of a new player
    // would look like the third case, since the cash exists by then.
    if (!eng::Prefs().HasKey(kReqNotifyStatusKey)) {
        if (!reachedGameplayBefore_) {
            PrefsManager::setNotifyPerReqNewUser(1);
            GameConstants::permissionScheduled = true;
        } else if (PrefsManager::notifyPerReqNewUser() != 0) {
            GameConstants::permissionScheduled = true;
        } else {
            ShowNotificationPerReq();
        }
    }
    if (isDebug) {
        // Adding up and splitting again brings oversized parts into range: 0 hours, 90 minutes and
        // 75 seconds make 5475 seconds, which become 1 hour, 31 minutes and 15 seconds. Only the
        // new-day record is changed; the delivery delay comes from its caller.
        const long long total = hoursDebug * 3600LL + minutesDebug * 60LL + secondsDebug;
        notifyNewDay.hours = static_cast<int>(total / 3600);
        notifyNewDay.minutes = static_cast<int>(total % 3600 / 60);
        notifyNewDay.seconds = static_cast<int>(total % 60);
    }
    // Does not wait for a permission routine started above. If the player has yet to allow, this
    // call stops after cancelling, and the routine calls it again after a positive answer.
    InitializeNotifications();
}

void NotificationsManager::ShowSchNotificationPerReq() {
    if (!GameConstants::permissionScheduled) return;
    ShowNotificationPerReq();
    // Cleared after the request, so further level-up panels in this run do not ask again.
    GameConstants::permissionScheduled = false;
}

void NotificationsManager::ShowNotificationPerReq() {
    // The running flag covers the time while the dialog is open, when the key is not yet written;
    // without it a second call would start a second request.
    if (eng::Prefs().HasKey(kReqNotifyStatusKey) || permissionRunning_) return;
    StartCoroutine(PermissionRoutine());
}

eng::Routine NotificationsManager::PermissionRoutine() {
    if (PermissionAnswered()) co_return;
    permissionRunning_ = true;
    LocalNotifications::RequestPermission();
    while (LocalNotifications::PermissionPending()) co_await eng::NextFrame{};
    permissionRunning_ = false;
    // Written for a refusal as well as for a consent, so neither is asked again. It comes after
    // the wait, so a game closed with the dialog open has no stored answer and can ask at a later
    // start.
    eng::Prefs().SetInt(kReqNotifyStatusKey, 1);
    DesignEvent("Notifications_Permission_Shown");
    if (AreNotificationsAllowed()) {
        DesignEvent("Notifications_Permission_Allowed");
        InitializeNotifications();
    } else {
        DesignEvent("Notifications_Permission_Denied");
    }
}

void NotificationsManager::InitializeNotifications() {
    // Cancels before the permission test, so notifications scheduled earlier are withdrawn even if
    // the permission has since been taken away.
    CancelAllNotifications();
    if (!AreNotificationsAllowed()) return;
    DesignEvent("Notifications_Initialized");
    // Read anew at each initialisation; an opening without a notification resets the field to an
    // empty text, so an old intent does not linger.
    currentIntentData = LocalNotifications::AppWasOpenFromNotification().value_or("");
    if (!currentIntentData.empty()) {
        SendDebug("opened from the notification of " + currentIntentData);
        // The intent is the only link back to a record, which is why the parser insists that the
        // two differ; equal intents would send both events for one opening.
        if (currentIntentData == notifyNewDay.intentDataString) DesignEvent(notifyNewDay.eventString);
        if (currentIntentData == notifyDelivery.intentDataString) DesignEvent(notifyDelivery.eventString);
    }
    LocalNotifications::Initialize();
    CancelAllNotifications();
}

void NotificationsManager::CancelAllNotifications() {
    LocalNotifications::CancelNotification(notifyNewDay.id);
    LocalNotifications::CancelNotification(notifyDelivery.id);
    LocalNotifications::CancelAllNotifications();
}

bool NotificationsManager::AreNotificationsAllowed() { return LocalNotifications::AreNotificationsAllowed(); }

void NotificationsManager::SendNotification_NewDay() {
    if (AreNotificationsAllowed()) SendNotification(notifyNewDay);
}

void NotificationsManager::SendNotification_Delivery(const eng::TimeSpan& remaining) {
    if (!AreNotificationsAllowed()) return;
    // The total is split with hours left unlimited, so a span of 1 day, 2 hours, 3 minutes and 4
    // seconds gives 93784 seconds and then 26 hours, 3 minutes and 4 seconds. A span that is
    // already over gives a total of zero or less, which SendNotification drops.
    const long long total = remaining.TotalSeconds();
    notifyDelivery.hours = static_cast<int>(total / 3600);
    notifyDelivery.minutes = static_cast<int>(total % 3600 / 60);
    notifyDelivery.seconds = static_cast<int>(total % 60);
    SendNotification(notifyDelivery);
}

void NotificationsManager::SendNotification(Notification& n) {
    // With no titles the record keeps its last title, at first the default one. The drawn title is
    // stored in the record, which is why the parameter is not const.
    if (!n.allTitles.empty())
        n.title = n.allTitles[static_cast<std::size_t>(random_.Range(0, static_cast<int>(n.allTitles.size())))];
    title = n.title;
    desc = n.desc;
    smallIcon = n.iconSmall;
    largeIcon = n.iconLarge;
    intentData = n.intentDataString;
    const long long delay = n.hours * 3600LL + n.minutes * 60LL + n.seconds;
    // The public copies above are updated even when this returns, so they describe the last
    // attempt and do not prove that something was scheduled.
    if (delay <= 0) return;
    SendDebug("scheduled " + title + " in " + std::to_string(delay) + " s");
    LocalNotifications::SendNotificationOnId(n.id, title, desc, n.hours, n.minutes, n.seconds, smallIcon, largeIcon,
                                             intentData);
}

void NotificationsManager::OnApplicationFocus(bool focused) {
    // A gain withdraws the reminder that the last loss scheduled, so its delay starts over at each
    // loss.
    if (focused) InitializeNotifications();
    else SendNotification_NewDay();
}

void NotificationsManager::SendDebug(const std::string& line) const {
    if (isDebug) GM_ERROR("Notifications: ", line);
}

// ---- the snapshot and the object

nlohmann::json NotificationsSnapshot(eng::Engine& e) {
    nlohmann::json out;
    auto* p = e.GetModule<eng::svc::LocalNotificationService>();
    out["allowed"] = p && p->allowed();
    out["permission"] = p ? eng::svc::LocalNotificationService::PermissionName(p->permission()) : "none";
    out["dialog"] = p && p->dialogShowing();
    out["asked"] = eng::Prefs().HasKey(NotificationsManager::kReqNotifyStatusKey);
    out["permissionScheduled"] = GameConstants::permissionScheduled;
    const eng::LocalTime now = e.localClock().Now();
    const double realNow = e.time().unscaledTimeAsDouble;
    const auto item = [&](const eng::svc::PostedNotification& n) {
        // Seconds until firing, negative once the moment has passed. With 12.34 real seconds
        // elapsed and 60 to go, "at" is 72.3 after rounding to a tenth and "inSeconds" is 60.
        const double in = std::chrono::duration<double>(n.at.utc - now.utc).count();
        // "at": the real second of this run it fires at (a run's clock starts where it is told).
        return nlohmann::json{{"id", n.id},
                              {"title", n.title},
                              {"text", n.text},
                              {"at", std::round((realNow + in) * 10.0) / 10.0},
                              {"inSeconds", std::llround(in)},
                              {"intent", n.intent}};
    };
    nlohmann::json scheduled = nlohmann::json::array();
    nlohmann::json shown = nlohmann::json::array();
    // Without the platform service both lists stay empty arrays, so a reader of the snapshot finds
    // the same keys either way.
    if (p) {
        for (const auto& n : p->scheduled()) scheduled.push_back(item(n));
        for (const auto& s : p->shown())
            shown.push_back({{"id", s.notification.id}, {"title", s.notification.title}, {"intent", s.notification.intent},
                             {"via", s.via}});
    }
    out["scheduled"] = scheduled;
    out["shown"] = shown;
    nlohmann::json channels = nlohmann::json::array();
    if (p)
        for (const auto& c : p->channels()) channels.push_back(c.id);
    out["channels"] = channels;
    const NotificationsManager* m = NotificationsManager::Instance();
    out["intent"] = m && !m->currentIntentData.empty() ? nlohmann::json(m->currentIntentData) : nlohmann::json(nullptr);
    return out;
}

void EnsureNotificationsManager(eng::Engine& e) {
    if (NotificationsManager::Instance()) return;
    // Load errors are logged but do not stop the creation; the manager then runs with the values
    // that could be read and defaults for the rest.
    const NotificationsSettingsLoad load = LoadNotificationsSettings();
    for (const std::string& error : load.errors) GM_ERROR(error);
    auto* m = e.CreateObject("NotificationsManager")->AddComponent<NotificationsManager>();
    // Applied after AddComponent, which is early enough because Awake uses none of these values;
    // Start does, so this must not be put off to a later frame.
    m->ApplySettings(load.settings);
}

}  // namespace garmora
