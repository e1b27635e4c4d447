// The app's start as a player meets it: the privacy panel that holds the loading screen, the
// loading times of a first and a later launch, the bar's percentages, the internet gate's timing
// and retries, the forced-update panel, and the link opener.
#include <gtest/gtest.h>

#include "engine/ads/LocalAdNetwork.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/services/LocalBackend.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/CheckInternet.h"
#include "foundation/startup/LoadingFake.h"
#include "foundation/startup/LoadingScreen.h"
#include "foundation/startup/StartupScene.h"
#include "foundation/startup/UpdateOnRemoteCode.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

using namespace garmora;
using testsupport::GameplayGame;

namespace {

// Starts the game in different states and checks what its startup code does as time is stepped
// forward in frames of this length. Loading begins at the splash scene and Gate in the gameplay
// scene; both write preferences before loading the scene, because those decide which panels, waits
// and checks the launch gets. Panels stop the game by setting the time scale to 0, so several
// checks pair a panel's visibility with that scale. What was reported or opened is read back from
// the analytics records and the UrlOpener's list. Other tests call the parsers, address checks and
// route reader without a scene.
constexpr float kDt = 0.05f;

bool Designed(const std::string& name) {
    for (const auto& r : GameplayGame::Analytics())
        if (r.kind == "design" && r.name == name) return true;
    return false;
}
int DesignedCount(const std::string& name) {
    int n = 0;
    for (const auto& r : GameplayGame::Analytics()) n += r.kind == "design" && r.name == name;
    return n;
}

class Loading : public ::testing::Test {
protected:
    // Preferences are set and saved before the splash loads, so the launch starts from them. One
    // frame has run by the time this returns, which is why a later launch's load is expected to
    // take 5.0 - kDt from then on. A test may call it again after game.Close() to act out a second
    // launch.
    eng::Engine& BootSplash(const std::vector<std::pair<std::string, int>>& prefs = {}) {
        eng::Engine& e = game.Open();
        for (const auto& [k, v] : prefs) eng::Prefs().SetInt(k, v);
        eng::Prefs().Save();
        // The launch's app-open ad, which covers the splash, is played by the app-open tests.
        e.GetModule<eng::ads::LocalAdNetwork>()->SetFill(eng::ads::LocalAdNetwork::Source::AppOpen,
                                                         eng::ads::LocalAdNetwork::Fill::NoFill);
        e.LoadScene(kSplashScene);
        e.Step(kDt);
        driver = std::make_unique<eng::PlayDriver>(e);
        return e;
    }
    // Game seconds from now until the gameplay scene replaced the splash.
    double SecondsToGameplay(double limit = 30) {
        // Both the result and the limit are game time, so the time scale must be above 0 here or
        // the loop would never end. If gameplay does not come, the result is about the limit and
        // the caller's comparison fails.
        eng::Engine& e = game.engine();
        const double from = e.time().timeAsDouble;
        while (e.activeScene() != kGameplayScene && e.time().timeAsDouble - from < limit) e.Step(kDt);
        return e.time().timeAsDouble - from;
    }
    std::string Percent() {
        const LoadingFake* bar = game.engine().FindObjectOfType<LoadingFake>();
        return bar && bar->m_loadingText ? bar->m_loadingText->text() : "?";
    }
    GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
};

TEST_F(Loading, AFirstLaunchWaitsBehindThePrivacyPanelThenLoadsInNineSeconds) {
    eng::Engine& e = BootSplash();
    e.StepSeconds(60, kDt);
    EXPECT_EQ(e.activeScene(), kSplashScene);
    EXPECT_EQ(e.time().timeScale, 0.f);
    EXPECT_EQ(Percent(), "0%");
    const nlohmann::json behind = AppSnapshot(e, "splash");
    EXPECT_TRUE(behind["privacyPanel"]);
    EXPECT_TRUE(behind["loading"]["seconds"].is_null()) << "waits for the policy";
    EXPECT_TRUE(driver->Click("Accept")) << "the privacy panel shows";
    // One frame lets the load start after the click. It uses up kDt of the 9 s, which the expected
    // time below takes off.
    e.Step(kDt);
    EXPECT_NEAR(AppSnapshot(e, "splash")["loading"]["seconds"].get<double>(), 9.0, 0.06);
    EXPECT_TRUE(eng::Prefs().HasKey("PolicyShown"));
    EXPECT_EQ(e.time().timeScale, 1.f);
    // 7.5 s of wait, 1 s more for the bar, 0.5 s before it starts filling.
    EXPECT_NEAR(SecondsToGameplay(), 9.0 - kDt, 0.15);
    EXPECT_EQ(eng::Prefs().GetInt("FirstAppOpen"), 1);
}

// The two keys act separately: PolicyShown keeps the panel away, and FirstAppOpen chooses 5 s over
// 9 s. The tips test sets just the first key and so gets a long load without a panel.
TEST_F(Loading, ALaterLaunchHasNoPanelAndLoadsInFiveSeconds) {
    eng::Engine& e = BootSplash({{"PolicyShown", 1}, {"FirstAppOpen", 1}});
    EXPECT_EQ(e.time().timeScale, 1.f);
    EXPECT_NEAR(SecondsToGameplay(), 5.0 - kDt, 0.15);
}

TEST_F(Loading, TheLongLivedServicesSurviveTheLoad) {
    eng::Engine& e = BootSplash({{"PolicyShown", 1}, {"FirstAppOpen", 1}});
    CheckInternet* gate = CheckInternet::Instance();
    ASSERT_NE(gate, nullptr);
    SecondsToGameplay();
    e.Step(kDt);
    EXPECT_EQ(CheckInternet::Instance(), gate);
    EXPECT_EQ(e.FindObjectsOfType<CheckInternet>(true).size(), 1u);
}

TEST_F(Loading, TipsChangeEveryThreeSecondsFromTheSecondInTheList) {
    eng::Engine& e = BootSplash({{"PolicyShown", 1}});  // a first launch: 9 s on this screen
    const LoadingScreen* screen = e.FindObjectOfType<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    // With the frame from BootSplash this is 2.95 s, just short of the first change; 0.2 s more
    // makes 3.15 s. The third check comes at 6.15 s, which a 5 s load would not have reached.
    e.StepSeconds(2.9f, kDt);
    EXPECT_EQ(screen->currentTipStr, "") << "not yet";
    e.StepSeconds(0.2f, kDt);
    EXPECT_EQ(screen->currentTipStr, "Carry boxes from the delivery spot to your racks.");
    e.StepSeconds(3, kDt);
    EXPECT_EQ(screen->currentTipStr, "Keep spare boxes on the storage room's racks.");
}

TEST_F(Loading, TheBarCountsUpInWholePercentsRoundedUp) {
    struct Case {
        float fill;
        const char* text;
    };
    // Rounding up means 0% is shown just for an empty bar: a fill of 0.001 is 0.1 percent and
    // reads 1%. At the other end 0.995 is 99.5 percent and already reads 100%.
    for (const Case c : {Case{0, "0%"}, Case{0.001f, "1%"}, Case{0.5f, "50%"}, Case{0.995f, "100%"}, Case{1, "100%"}})
        EXPECT_EQ(LoadingFake::PercentText(c.fill), c.text) << c.fill;
}

TEST_F(Loading, AcceptingStoresTheAcceptanceAtOnceSoAKillKeepsIt) {
    BootSplash();
    ASSERT_TRUE(driver->Click("Accept"));
    game.engine().prefs().Abandon();  // killed: what was not committed is lost
    game.Close();
    // Started without preferences of its own, so PolicyShown can come from nowhere but the
    // acceptance before the kill.
    BootSplash();
    EXPECT_TRUE(eng::Prefs().HasKey("PolicyShown"));
    EXPECT_EQ(game.engine().time().timeScale, 1.f);
}

TEST_F(Loading, ThePrivacyPolicyButtonOpensItsPage) {
    BootSplash();
    ASSERT_TRUE(driver->Click("Privacy Policy"));
    EXPECT_EQ(game.engine().GetModule<eng::UrlOpener>()->opened(),
              (std::vector<std::string>{"https://garmora.example.org/privacy"}));
}

// The tests share one schedule: a first check about 6 s after the start, then the next 10 s after
// a check that passed. Device::internetReachable plays the connection, and the gate notices a
// change at its next check, not at once.
class Gate : public ::testing::Test {
protected:
    // The gameplay scene with the gate asked for by an earlier launch's fetch; this launch's
    // fetch fails unless `fetched`, so only the start's delayed call starts the checks.
    eng::Engine& Boot(bool fetched = false) {
        eng::Engine& e = game.Open();
        // Set before the scene loads, so that the failed fetch leaves the stored netPanelFetched
        // to decide whether the gate runs.
        if (!fetched) e.GetModule<eng::svc::RemoteBackendOptions>()->fetch = eng::svc::RemoteBackendOptions::Fetch::Failed;
        eng::Prefs().SetInt("netPanelFetched", 1);
        eng::Prefs().SetInt("PolicyShown", 1);
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().Save();
        e.LoadScene(kGameplayScene);
        e.Step(kDt);
        return e;
    }
    void Online(bool on) { game.engine().GetModule<eng::Device>()->internetReachable = on; }
    bool PanelShown() {
        const CheckInternet* g = CheckInternet::Instance();
        return g && g->PanelToShow && g->PanelToShow->activeSelf();
    }
    GameplayGame game;
};

TEST_F(Gate, NoCheckRunsWhenRemoteConfigurationDoesNotAskForIt) {
    // Does not use Boot, which would store netPanelFetched. 40 s offline spans the checks that
    // would otherwise start at about 6 s, so a hidden panel and the idle state mean none ran.
    eng::Engine& e = game.Open();
    e.GetModule<eng::svc::RemoteBackendOptions>()->fetch = eng::svc::RemoteBackendOptions::Fetch::Failed;
    e.LoadScene(kGameplayScene);
    e.GetModule<eng::Device>()->internetReachable = false;
    e.StepSeconds(40, kDt);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(e.time().timeScale, 1.f);
    EXPECT_STREQ(CheckInternet::Instance()->StateName(), "idle");
}

TEST_F(Gate, TheFirstCheckComesFourGameSecondsAfterStartPlusTwoRealSeconds) {
    eng::Engine& e = Boot();
    Online(false);
    // Boot already stepped 0.05 s, so this reaches 5.9 s, just under 4 + 2, and the next 0.2 s
    // reaches 6.1 s.
    e.StepSeconds(5.85f, kDt);
    EXPECT_FALSE(PanelShown());
    e.StepSeconds(0.2f, kDt);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(e.time().timeScale, 0.f);
    EXPECT_TRUE(Designed("Internet_Not_Connected"));
    EXPECT_TRUE(Designed("Internet_Connected_OnStart")) << "reachable when the gate started";
}

TEST_F(Gate, GoingOfflineStopsTheGameWithinTenSeconds) {
    eng::Engine& e = Boot();
    e.StepSeconds(6.5f, kDt);  // the first check passed: the next is 10 s later
    ASSERT_FALSE(PanelShown());
    Online(false);
    // From 6.55 s to 16.45 s, past the check due at about 16 s. The connection was lost soon after
    // a passed check, so this is nearly the longest the game can run on offline.
    e.StepSeconds(9.9f, kDt);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(e.time().timeScale, 0.f);
}

TEST_F(Gate, RetryShowsThePanelAgainWhileOfflineAndResumesOnceOnline) {
    eng::Engine& e = Boot();
    Online(false);
    e.StepSeconds(6.5f, kDt);
    ASSERT_TRUE(PanelShown());
    eng::PlayDriver driver(e);
    ASSERT_TRUE(driver.Click("Retry"));
    e.StepSeconds(0.2f, kDt);
    EXPECT_TRUE(PanelShown());
    // One from the first check and one from the retry, so each failed check reports again.
    EXPECT_EQ(DesignedCount("Internet_Not_Connected"), 2);
    Online(true);
    ASSERT_TRUE(driver.Click("Retry"));
    CheckInternet::Instance()->Retry();  // pressed again while the check runs: nothing more
    e.StepSeconds(0.2f, kDt);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(e.time().timeScale, 1.f);
    EXPECT_EQ(DesignedCount("Internet_Connected_OnRetry"), 1);
    EXPECT_EQ(CheckInternet::Instance()->waitTime, 10.f);
}

TEST_F(Gate, TheUpdatePanelsStopOutlastsSuccessfulChecks) {
    eng::Engine& e = Boot();
    eng::GameObject* panel = e.CreateObject("UpdatePanel");
    panel->SetActive(false);
    auto* update = e.CreateObject("Update")->AddComponent<UpdateOnRemoteCode>();
    update->UpdatePanel = panel;
    update->RemoteVersionCode = 114;
    e.Step(kDt);
    ASSERT_EQ(e.time().timeScale, 0.f);
    e.StepSeconds(30, kDt);  // checks at 6, 16 and 26 s find the connection
    EXPECT_EQ(e.time().timeScale, 0.f);
    EXPECT_TRUE(panel->activeSelf());
}

TEST(UpdatePanel, ShowsOnlyForABuildOlderThanTheRequiredOne) {
    GameplayGame game;
    eng::Engine& e = game.Boot();
    struct Case {
        int required;
        bool shown;
    };
    // Shown at 114 and hidden at 113, so the running build counts as 113 and an equal build is new
    // enough. A requirement of 0 asks for nothing.
    for (const Case c : {Case{114, true}, Case{113, false}, Case{0, false}}) {
        // The first case leaves the time scale at 0, so it is put back for each case. Earlier
        // cases' objects stay in the scene; the later checks therefore also rely on the first
        // component not stopping time again.
        e.time().timeScale = 1;
        eng::GameObject* panel = e.CreateObject("UpdatePanel");
        panel->SetActive(false);
        auto* update = e.CreateObject("Update")->AddComponent<UpdateOnRemoteCode>();
        update->UpdatePanel = panel;
        update->RemoteVersionCode = c.required;
        e.Step(kDt);
        EXPECT_EQ(panel->activeSelf(), c.shown) << c.required;
        EXPECT_EQ(e.time().timeScale, c.shown ? 0.f : 1.f) << c.required;
    }
}

TEST(Opener, StartsTheDesktopOpenerWithTheAddressAsItsOwnArgument) {
    // The address stays one element of the argument list, so its ? and & reach the opener as they
    // are and need no quoting.
    EXPECT_EQ(eng::UrlOpener::Argv("https://a.example/x?y=1&z=2"),
              (std::vector<std::string>{"xdg-open", "https://a.example/x?y=1&z=2"}));
}

TEST(Opener, RefusesWhatCouldBeTakenForAnOptionOrCommand) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Check returns an empty text for an accepted address. The refusals cover a leading dash, a
    // blank, a newline, other schemes, an empty address and a scheme with nothing after it.
    for (const Case c : {Case{"https://a.example", true}, Case{"mailto:x@a.example", true},
                         Case{"http://a.example", true}, Case{"-https://a.example", false},
                         Case{"--help", false}, Case{"https://a.example/a b", false},
                         Case{"https://a.example/\n", false}, Case{"file:///etc/passwd", false},
                         Case{"javascript:alert(1)", false}, Case{"", false}, Case{"https://", false}})
        EXPECT_EQ(eng::UrlOpener::Check(c.url).empty(), c.ok) << c.url;
    eng::UrlOpener opener;
    EXPECT_FALSE(opener.Open("-x"));
    EXPECT_TRUE(opener.Open("https://a.example"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://a.example"}));
}

TEST(Reachability, ADefaultRouteIsAnUpRouteToEverywhere) {
    testsupport::TempDir dir;
    const auto table = [&](const std::string& rows) {
        // The stream is a temporary that closes at the end of the statement, so the rows are
        // written out before the reader opens the file. Each call overwrites the last table.
        std::ofstream(dir.path() / "route")
            << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n" << rows;
        return eng::HasDefaultRoute(dir.path() / "route");
    };
    // Destination and mask are both zero, so the route covers every address, and the flags 0003
    // include the up bit 0001. The next row is up but covers one network; the one after is a
    // default route with 0002 alone.
    EXPECT_TRUE(table("eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"));
    EXPECT_FALSE(table("eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"));
    EXPECT_FALSE(table("eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n")) << "down";
    EXPECT_FALSE(eng::HasDefaultRoute(dir.path() / "missing"));
}

}  // namespace

namespace {

TEST(AppLinksFile, EachAddressIsCheckedAtStart) {
    const std::string good = R"({"privacyPolicy": "https://a.example/p", "termsOfService": "https://a.example/t",
        "support": "https://a.example/s", "mail": "mailto:s@a.example",
        "storeListing": "https://store.example/details?id=", "appId": "org.example.game"})";
    EXPECT_TRUE(garmora::ParseAppLinks(good, "services/links.json").errors.empty());
    struct Case {
        std::string from, to, error;
    };
    const Case cases[] = {
        {"mailto:s@a.example", "-mailto:s@a.example", "services/links.json: /mail: the address starts with \"-\""},
        {"https://a.example/t", "https://a.example/ t", "services/links.json: /termsOfService: the address holds a blank or a control character"},
        {"https://a.example/s", "ftp://a.example/s", "services/links.json: /support: the address is not an http, https or mailto address"},
        {"details?id=", "details", "services/links.json: /storeListing: must end \"details?id=\""},
        {"org.example.game", "org.example.game&x=1", "services/links.json: /appId: must hold only letters, digits, '.' and '_'"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        // Replaces the first match, which breaks exactly one field. The text in from must occur in
        // good: replace throws when find returns npos.
        text.replace(text.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(garmora::ParseAppLinks(text, "services/links.json").errors, std::vector<std::string>{c.error}) << c.to;
    }
    EXPECT_EQ(garmora::ParseAppSettings(R"({"requiredBuild": -1, "signUpMethod": "Google"})", "services/app.json").errors,
              std::vector<std::string>{"services/app.json: /requiredBuild: must be a whole number, 0 or more"});
}

}  // namespace

namespace {

TEST(SettingsLinks, TheSettingsPanelsButtonsOpenTheirAddresses) {
    GameplayGame game;
    eng::Engine& e = game.BootWithPrefs({{"TutorialCompleted", 1}, {"LicenseTutPref", 1}});
    eng::PlayDriver driver(e);
    ASSERT_TRUE(driver.Click("settingsBttn"));
    driver.Frames(2);
    for (const char* text : {"Terms of Service", "Privacy Policy", "Email Us", "Support"})
        EXPECT_TRUE(driver.Click(text)) << text;
    // The list keeps the order of the clicks, so it also shows that each button leads to its own
    // address.
    EXPECT_EQ(e.GetModule<eng::UrlOpener>()->opened(),
              (std::vector<std::string>{"https://garmora.example.org/terms", "https://garmora.example.org/privacy",
                                        "mailto:support@garmora.example.org", "https://garmora.example.org/support"}));
}

}  // namespace
