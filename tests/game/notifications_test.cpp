// Local notifications as a player meets them: the permission asked once (at start for a player
// who has played before, at the first keep-playing of a level-up otherwise), the new-day reminder
// at every focus loss, the delivery notification at a pause, everything cancelled at focus gain,
// a notification that fires while the app is away, and an opening from one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/script/PlayDriver.h"
#include "engine/services/LocalNotificationService.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "scene/GameScenes.h"
#include "services/ads/AdsManager.h"
#include "services/notifications/Notification.h"
#include "services/notifications/NotificationsManager.h"
#include "support/GameplayGame.h"

using namespace garmora;
using testsupport::GameplayGame;
using Service = eng::svc::LocalNotificationService;

namespace {

// One frame at sixty a second. Two driver frames move the engine on by about 33 ms, far too little
// for a delivery or a reminder to fall due by itself.
constexpr float kDt = 1.f / 60.f;

// Keeps the recording order, so a test can compare the whole sequence and notice an extra or
// missing event as well as a wrong one. The search text leaves out its first letter, so it matches
// whichever case that letter has: Notifications_Initialized and OpenFromNotification_NewDay both
// pass.
std::vector<std::string> Designs() {
    std::vector<std::string> out;
    for (const auto& r : GameplayGame::Analytics())
        if (r.service == "gameAnalytics" && r.kind == "design" && r.name.find("otification") != std::string::npos)
            out.push_back(r.name);
    return out;
}

// Each test calls Boot first, as platform() and manager() dereference what they find without a
// check. The driver is declared after the game so that it is destroyed first, while the engine it
// was built on still exists.
class Notifications : public ::testing::Test {
protected:
    // A player who has played before unless `newPlayer`.
    eng::Engine& Boot(Service::Answer answer, bool newPlayer = false, const std::string& openedFrom = {},
                      bool answered = false) {
        eng::Engine& e = game.Open();
        // The answer, the opening and the saved values are all in place before LoadScene, because
        // the permission is planned and an opening reported while the scene starts. Set any later,
        // they would miss that start.
        platform().answer = answer;
        if (!openedFrom.empty()) platform().OpenFromNotification(openedFrom);
        // A stored cash value is what tells a returning player from a new one. Without it the
        // permission is deferred rather than asked at the start.
        if (!newPlayer) eng::Prefs().SetFloat(GameConstants::playerCashPref, 500.f);
        // The key records that the question was answered, not that the answer was yes: a denial
        // stores 1 as well.
        if (answered) eng::Prefs().SetInt(NotificationsManager::kReqNotifyStatusKey, 1);
        eng::Prefs().SetInt(GameConstants::isTutorialCompletedPref, 1);
        eng::Prefs().Save();
        e.LoadScene(kGameplayScene);
        driver = std::make_unique<eng::PlayDriver>(e, kDt);
        // Two frames let the scene's start run, so a dialog it asks for is already visible when
        // Boot returns.
        driver->Frames(2);
        return e;
    }
    // Looked up again on every call, because a test may leave the game and boot it a second time,
    // after which a kept pointer would be stale.
    Service& platform() { return *game.engine().GetModule<Service>(); }
    NotificationsManager& manager() { return *NotificationsManager::Instance(); }
    // Seconds from now of each scheduled notification, by id.
    std::vector<std::pair<int, long long>> Scheduled() {
        std::vector<std::pair<int, long long>> out;
        // The time comes from the engine's own clock, which a test can shift, not from the system.
        // The cast drops fractions toward zero, so a 12 hour reminder reads 43200 only while that
        // clock has not moved since scheduling; a millisecond later it would read 43199.
        const auto now = game.engine().localClock().Now().utc;
        for (const auto& n : platform().scheduled())
            out.push_back({n.id, std::chrono::duration_cast<std::chrono::seconds>(n.at.utc - now).count()});
        return out;
    }
    GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
};

TEST_F(Notifications, TheNewDayReminderIsScheduledTwelveHoursAheadAtEveryFocusLoss) {
    Boot(Service::Answer::Allow);
    // The title is one of several in the settings, so the test checks that it belongs to the list
    // instead of expecting a fixed text.
    const NotificationsSettings shipped = LoadNotificationsSettings().settings;
    // The second round shows that the cancel at focus gain does not stop later reminders, and that
    // one entry is scheduled each time rather than one more per round.
    for (int i = 0; i < 2; ++i) {
        game.engine().SetApplicationFocus(false);
        EXPECT_EQ(Scheduled(), (std::vector<std::pair<int, long long>>{{1, 12 * 3600}}));
        const eng::svc::PostedNotification n = platform().scheduled().at(0);
        EXPECT_EQ(n.text, "It's time to open & expand your store!");
        EXPECT_EQ(n.intent, "new_day");
        EXPECT_EQ(n.channel, "channel_id");
        EXPECT_NE(std::find(shipped.notifyNewDay.allTitles.begin(), shipped.notifyNewDay.allTitles.end(), n.title),
                  shipped.notifyNewDay.allTitles.end());
        game.engine().SetApplicationFocus(true);
        EXPECT_TRUE(Scheduled().empty()) << "a focus gain cancels everything";
    }
    // Still a single channel after two focus losses and two gains, so repeated initialising adds
    // no duplicate.
    ASSERT_EQ(platform().channels().size(), 1u);
    EXPECT_EQ(platform().channels()[0].name, "Default Channel");
    EXPECT_EQ(platform().channels()[0].description, "Generic notifications");
}

TEST_F(Notifications, TheDeliveryNotificationWaitsTheWholeSpan) {
    Boot(Service::Answer::Allow);
    struct Case {
        // Hours, minutes and seconds, in that order: {1, 2, 5} is 3600 + 120 + 5 = 3725 seconds.
        eng::TimeSpan remaining;
        std::vector<std::pair<int, long long>> expected;
    };
    const std::vector<Case> cases = {
        {{0, 3, 0}, {{2, 180}}},
        {{0, 0, 0}, {}},             // nothing to wait for: nothing scheduled
        {{26, 0, 0}, {{2, 26 * 3600}}},  // 1 day 2 h: the day is not dropped
        {{1, 2, 5}, {{2, 3725}}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's entry. Otherwise the zero span, which schedules nothing,
        // could be judged by the 180 seconds left from the case before it.
        platform().CancelAll();
        manager().SendNotification_Delivery(c.remaining);
        EXPECT_EQ(Scheduled(), c.expected) << c.remaining.TotalSeconds();
    }
    // Reads what the last case left, so the last case in the table has to be one that schedules
    // something; at(0) throws on an empty list.
    EXPECT_EQ(platform().scheduled().at(0).title, "Your delivery has arrived!");
}

TEST_F(Notifications, ThePermissionIsPlannedByWhetherThePlayerHasPlayed) {
    struct Case {
        const char* name;
        bool newPlayer;
        int perReqNewUser;  // -1: absent
        bool answered;
        // At most one of the two is true: the question is put at once, kept for a level-up, or,
        // once answered, neither.
        bool askedNow, deferred;
    };
    // The cases also fix which value wins. Stored cash alone asks at once, a stored wait of 1
    // overrides the cash and defers, and a stored answer overrides both.
    const std::vector<Case> cases = {
        {"new player", true, -1, false, false, true},
        {"played before", false, -1, false, true, false},
        {"played before, waiting for a level-up", false, 1, false, false, true},
        {"answered", false, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case opens a game of its own, leaving the fixture's unopened, so that values saved
        // by one case cannot decide the next.
        GameplayGame fresh;
        eng::Engine& e = fresh.Open();
        e.GetModule<Service>()->answer = Service::Answer::Ask;
        if (!c.newPlayer) eng::Prefs().SetFloat(GameConstants::playerCashPref, 500.f);
        if (c.perReqNewUser >= 0) eng::Prefs().SetInt(GameConstants::notifyPerReqNewUserPrefs, c.perReqNewUser);
        if (c.answered) eng::Prefs().SetInt(NotificationsManager::kReqNotifyStatusKey, 1);
        eng::Prefs().SetInt(GameConstants::isTutorialCompletedPref, 1);
        eng::Prefs().Save();
        // A static flag outlives the game it was set in. The first case leaves it true, and the
        // second expects false.
        GameConstants::permissionScheduled = false;
        e.LoadScene(kGameplayScene);
        eng::PlayDriver d(e, kDt);
        d.Frames(2);
        EXPECT_EQ(d.HasVisibleText("Allow Garmora to send you notifications?"), c.askedNow);
        EXPECT_EQ(GameConstants::permissionScheduled, c.deferred);
        // A new player's first run saves the wait as 1, which is the state the third case starts
        // from: cash earned later does not bring the question forward to a start.
        if (c.newPlayer) EXPECT_EQ(PrefsManager::notifyPerReqNewUser(), 1);
        fresh.Leave();
    }
}

TEST_F(Notifications, AKeepPlayingAsksTheDeferredPermissionOnceAnsweredNeverAgain) {
    Boot(Service::Answer::Ask, /*newPlayer=*/true);
    ASSERT_TRUE(GameConstants::permissionScheduled);
    EXPECT_FALSE(driver->HasVisibleText("Allow Garmora to send you notifications?"));
    // Calls directly what a level-up's keep-playing leads to, so no level has to be earned here.
    manager().ShowSchNotificationPerReq();
    driver->Frames(1);
    EXPECT_TRUE(driver->HasVisibleText("Allow Garmora to send you notifications?"));
    // The flag drops when the question is shown, before any answer is given.
    EXPECT_FALSE(GameConstants::permissionScheduled);
    ASSERT_TRUE(driver->Click("Don't allow"));
    driver->Frames(2);
    EXPECT_FALSE(driver->HasVisibleText("Allow Garmora to send you notifications?"));
    EXPECT_EQ(eng::Prefs().GetInt(NotificationsManager::kReqNotifyStatusKey), 1);
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Notifications_Permission_Shown", "Notifications_Permission_Denied"}));

    // Denied: nothing is scheduled, a focus gain only cancels.
    game.engine().SetApplicationFocus(false);
    // With permission this would be scheduled 180 seconds ahead, and the focus loss above would
    // have added the new-day reminder. The empty list covers both.
    manager().SendNotification_Delivery({0, 3, 0});
    EXPECT_TRUE(Scheduled().empty());
    game.engine().SetApplicationFocus(true);
    EXPECT_EQ(Designs().size(), 2u) << "no Notifications_Initialized without permission";

    // Never asked again, in this run or the next.
    GameConstants::permissionScheduled = true;
    // The deferred flag was just forced back on, so only the stored answer can keep the dialog
    // away.
    manager().ShowSchNotificationPerReq();
    driver->Frames(1);
    EXPECT_FALSE(driver->HasVisibleText("Allow Garmora to send you notifications?"));
    game.Leave();
    // This boot has stored cash, which would normally ask at the start. It does not pass
    // `answered`, so the answer that prevents the question is the one saved by the first run.
    Boot(Service::Answer::Ask);
    EXPECT_FALSE(driver->HasVisibleText("Allow Garmora to send you notifications?"));
    EXPECT_FALSE(platform().allowed()) << "the answer is kept";
}

TEST_F(Notifications, AllowingInitialisesAndRegistersTheChannel) {
    Boot(Service::Answer::Ask);
    ASSERT_TRUE(driver->Click("Allow"));
    driver->Frames(2);
    // The order matters: initialising follows the answer, whereas a denial ends after its own
    // event.
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Notifications_Permission_Shown", "Notifications_Permission_Allowed",
                                                   "Notifications_Initialized"}));
    EXPECT_EQ(platform().channels().size(), 1u);
    game.engine().SetApplicationFocus(false);
    EXPECT_EQ(Scheduled().size(), 1u);
}

TEST_F(Notifications, OpeningFromTheNewDayNotificationIsReported) {
    // Already answered, so no permission events mix with the two expected ones. The string is the
    // same intent the new-day reminder is posted with, and it is reported after initialising.
    Boot(Service::Answer::Allow, false, "new_day", /*answered=*/true);
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Notifications_Initialized", "OpenFromNotification_NewDay"}));
    EXPECT_EQ(NotificationsSnapshot(game.engine())["intent"], "new_day");
}

// Stands in for the desktop's notification service. With `answers` false it refuses every post and
// records none, as if no such service were running.
class FakeDesktop : public eng::svc::DesktopNotifier {
public:
    bool answers = true;
    std::vector<eng::svc::PostedNotification> posted;
    std::vector<std::string> clicks;
    // The result decides how the notification counts as shown: true gives "desktop", false makes
    // the service fall back to "listed".
    bool Post(const eng::svc::PostedNotification& n) override {
        if (answers) posted.push_back(n);
        return answers;
    }
    // Hands over the waiting clicks and leaves the list empty, so each click is reported once and
    // not again at the next poll.
    std::vector<std::string> PollClicked() override { return std::exchange(clicks, {}); }
};

TEST_F(Notifications, OneDueWhileAwayFiresOnTheDesktopAndItsClickOpensTheApp) {
    for (bool desktopAnswers : {true, false}) {
        SCOPED_TRACE(desktopAnswers ? "desktop" : "no desktop service");
        FakeDesktop desktop;
        desktop.answers = desktopAnswers;
        Boot(Service::Answer::Allow);
        platform().AttachDesktop(&desktop);
        int raised = 0;
        platform().onClicked = [&] { ++raised; };
        driver->Pause();
        manager().SendNotification_Delivery({0, 3, 0});
        // 200 seconds is past the delivery's 180 but far short of the reminder's 43200, so exactly
        // one of the two scheduled notifications is due on return.
        game.engine().localClock().Shift(200);
        driver->Resume();
        // The delivery was due and fired before the return cancelled the rest (the new day).
        ASSERT_EQ(platform().shown().size(), 1u);
        EXPECT_EQ(platform().shown()[0].notification.intent, "delivery");
        EXPECT_EQ(platform().shown()[0].via, desktopAnswers ? "desktop" : "listed");
        EXPECT_TRUE(Scheduled().empty());
        if (desktopAnswers) {
            ASSERT_EQ(desktop.posted.size(), 1u);
            EXPECT_EQ(desktop.posted[0].title, "Your delivery has arrived!");
            desktop.clicks.push_back("delivery");
            // The click has to arrive while the app is away. The single frame after this polls the
            // desktop, and the opening is reported only at the focus gain.
            game.engine().SetApplicationFocus(false);
            driver->Frames(1);
            EXPECT_EQ(raised, 1) << "the window is brought back";
            // Booting has already recorded events; clearing them leaves just those of this return,
            // which initialises again before it reports the opening.
            GameplayGame::ClearAnalytics();
            game.engine().SetApplicationFocus(true);
            EXPECT_EQ(Designs(), (std::vector<std::string>{"Notifications_Initialized", "OpenFromNotification_Delivery"}));
        }
        // The service was given a raw pointer to a local of this loop pass, so it is detached
        // before that object goes out of scope.
        platform().AttachDesktop(nullptr);
        game.Leave();
    }
}

// Without a session bus the desktop takes nothing and nothing fails.
TEST(DesktopNotificationsBus, NoSessionBusTakesNothing) {
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::string saved = before ? before : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/garmora-test-bus", 1);
    {
        eng::DesktopNotifications desktop("Garmora");
        eng::svc::PostedNotification n;
        n.title = "Your delivery has arrived!";
        EXPECT_FALSE(desktop.Post(n));
        EXPECT_TRUE(desktop.PollClicked().empty());
    }
    // A variable that was absent is removed again rather than set to an empty value, so later
    // tests find the environment as it was.
    if (before) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(NotificationsFile, RefusesRecordsThatCannotWork) {
    const NotificationsSettingsLoad shipped = LoadNotificationsSettings();
    // The streamed message is evaluated only when the check fails, so at(0) is not reached with an
    // empty error list.
    EXPECT_TRUE(shipped.ok()) << shipped.errors.at(0);
    EXPECT_EQ(shipped.settings.notifyNewDay.hours, 12);
    const std::string good = R"({
      "newDay": {"id": 1, "iconSmall": "common", "iconLarge": "common", "hours": 12, "minutes": 0, "seconds": 0,
                 "allTitles": TITLES, "desc": "d", "intentDataString": "new_day", "eventString": "E1"},
      "delivery": {"id": 2, "iconSmall": "common", "iconLarge": "common", "hours": 0, "minutes": 0, "seconds": 0,
                   "allTitles": ["t"], "desc": "d", "intentDataString": "INTENT", "eventString": "E2"},
      "debug": {"isDebug": false, "hours": 0, "minutes": 0, "seconds": 90}})";
    // Works on a copy, so every call starts from the same text. The search is case-sensitive and
    // takes the first match, so keys such as allTitles and intentDataString stay untouched.
    const auto parse = [&](const std::string& titles, const std::string& intent) {
        std::string text = good;
        text.replace(text.find("TITLES"), 6, titles);
        text.replace(text.find("INTENT"), 6, intent);
        return ParseNotificationsSettings(text, "services/notifications.json").errors;
    };
    // The filled-in template passes by itself, so each error below comes from the one value that
    // was changed.
    EXPECT_TRUE(parse(R"(["t"])", "delivery").empty());
    EXPECT_EQ(parse("[]", "delivery"),
              std::vector<std::string>{"services/notifications.json: /newDay/allTitles: must be a list of at least one title"});
    // An opening carries only the intent string, so two notifications sharing one could not be
    // told apart.
    EXPECT_EQ(parse(R"(["t"])", "new_day"),
              std::vector<std::string>{"services/notifications.json: /delivery/intentDataString: must differ from /newDay/intentDataString"});
}

}  // namespace
