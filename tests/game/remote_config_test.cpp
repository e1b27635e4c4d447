// Remote values as a launch takes them from the local backend: what a server map sets (preferences,
// statics, the app-metrics bodies in order), the ad-break interval by shop level, the values a
// fetch that fails leaves alone, a run's mirrored preference, and the consent mode.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "engine/services/LocalBackend.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/state/PreferenceTable.h"
#include "foundation/state/PrefsManager.h"
#include "scene/GameScenes.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "support/GameplayGame.h"

using namespace garmora;
using testsupport::GameplayGame;

namespace {

// Tests in this fixture share one route: Boot writes the server's values to a file, points the
// local backend at it, stores preferences, loads the gameplay scene and steps until the fetch is
// over. What the launch took over is then read from preferences, static fields and the analytics
// records. Tests that must act between loading and fetching, or that expect the fetch to fail, do
// these steps themselves.
class Remote : public ::testing::Test {
protected:
    // Boots the gameplay scene over a server serving `values` (a JSON object's text) and waits
    // for the dependency check and the fetch (1 + 1 real seconds).
    eng::Engine& Boot(const std::string& values, const std::vector<std::pair<std::string, int>>& prefs = {},
                      eng::svc::RemoteBackendOptions::Fetch fetch = eng::svc::RemoteBackendOptions::Fetch::Success) {
        eng::Engine& e = game.Open();
        const std::filesystem::path file = game.dir() / "server.json";
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before the game reads it.
        std::ofstream(file) << values;
        auto* options = e.GetModule<eng::svc::RemoteBackendOptions>();
        options->valuesFile = file;
        options->fetch = fetch;
        // Preferences, like the backend options above, go in before the scene loads, because the
        // launch reads them on its way through.
        for (const auto& [k, v] : prefs) eng::Prefs().SetInt(k, v);
        eng::Prefs().Save();
        e.LoadScene(kGameplayScene);
        // The two waits add up to 2 seconds, so 2.2 leaves four steps of 0.05 to spare.
        e.StepSeconds(2.2f, 0.05f);
        return e;
    }
    // Keeps the order in which the records were sent, so comparing the whole list also checks the
    // sequence and that nothing extra was reported.
    std::vector<std::string> RemoteConfigBodies() const {
        std::vector<std::string> out;
        for (const auto& r : GameplayGame::Analytics())
            if (r.service == "appMetrics" && r.name == "RemoteConfig") out.push_back(r.body);
        return out;
    }
    GameplayGame game;
};

TEST_F(Remote, AServerMapLandsInPreferencesStaticsAndEventsInOrder) {
    // Several keys are stored under another spelling: revMaxValue is read back as revenueMaxValue,
    // isOpenShopBtnON as isOpenShopBtn and ShowAppOpenAd as showAppOpenAd. A rename on one side
    // alone breaks the match.
    Boot(R"({"revMaxValue": 0.25, "RevenueBatch_ad_impression_count": 7,
             "RevenueBatch_ad_impression_inter_count": 3, "CheckNoInternet": true, "SpawnGiftBox": false,
             "GiftBoxDelay": 45, "ShowLvlUpReward": true, "isOpenShopBtnON": true, "cashierCOCount": 12,
             "BoxesStackType": 2, "ShowAppOpenAd": 0, "ShowTutAd": true, "isResetAdTimerOnReward": false})");
    const BackendCall* b = BackendCall::Instance();
    // An assertion that ends the test: without an applied fetch the checks below would only
    // compare values from before it. The fetch state is printed to tell why.
    ASSERT_TRUE(b->applied()) << b->fetchState();
    // Only three of the thirteen served keys are reported this way, and their numbers go out as
    // JSON strings: 7 becomes "7".
    EXPECT_EQ(RemoteConfigBodies(),
              (std::vector<std::string>{R"({"revMaxValue":"0.25"})", R"({"RevenueBatch_ad_impression_count":"7"})",
                                        R"({"RevenueBatch_ad_impression_inter_count":"3"})"}));
    EXPECT_FLOAT_EQ(eng::Prefs().GetFloat("revenueMaxValue"), 0.25f);
    EXPECT_FLOAT_EQ(AdRevenueBatchManager::revenue_maxValue(), 0.25f);
    EXPECT_EQ(AdRevenueBatchManager::AllImpressionCountLimit(), 7);
    EXPECT_EQ(AdRevenueBatchManager::InterRewardedImpressionCountLimit(), 3);
    EXPECT_EQ(eng::Prefs().GetInt("netPanelFetched"), 1);
    // A served true ends up in an integer preference as 1.
    EXPECT_EQ(eng::Prefs().GetInt("isOpenShopBtn"), 1);
    EXPECT_EQ(eng::Prefs().GetInt("cashierCOCount"), 12);
    EXPECT_EQ(eng::Prefs().GetInt("BoxesStackType"), 2);
    EXPECT_EQ(eng::Prefs().GetInt("showAppOpenAd"), 0);
    EXPECT_FALSE(BackendCall::isSpawnGiftBox);
    EXPECT_EQ(BackendCall::giftBoxSpawnDelay, 45);
    EXPECT_TRUE(BackendCall::isShowLvlUpRewardPanel);
    EXPECT_FALSE(BackendCall::isResetAdTimerOnReward);
    EXPECT_TRUE(AdsManager::showTutAd);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    // The count must reach the live ad caller as well as the preference, so both are compared with
    // the served 12.
    EXPECT_EQ(AdsManager::Instance()->checkOutsAdCaller->checkOutCount_Cashier, 12);
}

TEST_F(Remote, KeysTheServerLacksReadAsTheirRegisteredDefaults) {
    // An empty object is still a successful fetch, so applied() is true here, unlike in the
    // failing cases further down.
    Boot("{}");
    ASSERT_TRUE(BackendCall::Instance()->applied());
    // Registered so a server without them keeps the game's values (not 0 and 0).
    EXPECT_EQ(BackendCall::giftBoxSpawnDelay, 30);
    EXPECT_EQ(eng::Prefs().GetInt("showAppOpenAd"), 1);
    EXPECT_TRUE(BackendCall::isSpawnGiftBox);
    EXPECT_FALSE(BackendCall::isShowLvlUpRewardPanel);
    EXPECT_EQ(eng::Prefs().GetInt("shopLvlForAdTimer"), 5);
    EXPECT_EQ(eng::Prefs().GetInt("interAdTimerOnRewarded"), 40);
    // The batch limits have no registered default: the 0 a server without them gives is refused.
    EXPECT_FLOAT_EQ(AdRevenueBatchManager::revenue_maxValue(), 0.15f);
    EXPECT_EQ(AdRevenueBatchManager::AllImpressionCountLimit(), 29);
    EXPECT_EQ(AdRevenueBatchManager::InterRewardedImpressionCountLimit(), 6);
}

TEST_F(Remote, ValuesBeyondAnIntAreHeldAtItsEndsNotWrapped) {
    // 4294967301 is 2^32 + 5. Cut to 32 bits it would turn into 5, and the negative one into -5,
    // both believable counts, so a wrap would be hard to notice. Holding them at INT_MAX and
    // INT_MIN makes the overflow plain.
    Boot(R"({"cashierCOCount": 4294967301, "playerCOCount": -4294967301, "GiftBoxDelay": 4294967301})");
    EXPECT_EQ(eng::Prefs().GetInt("cashierCOCount"), INT_MAX);
    EXPECT_EQ(eng::Prefs().GetInt("playerCOCount"), INT_MIN);
    EXPECT_EQ(BackendCall::giftBoxSpawnDelay, 4294967301LL);  // a 64-bit field keeps it
}

TEST_F(Remote, TheAdBreakIntervalFollowsTheShopLevel) {
    struct Case {
        int level;
        long long interval;
    };
    // The served level is 5. Level 4 lies below it and gets ADShowTimer, 100; levels 5 and 6 get
    // ADShowTimerLvl, 60, so the boundary itself already counts as reached.
    for (const Case c : {Case{4, 100}, Case{5, 60}, Case{6, 60}}) {
        Boot(R"({"ShopLvlForTimer": 5, "ADShowTimerLvl": 60, "ADShowTimer": 100})", {{"shopLevel", c.level}});
        EXPECT_EQ(AdsManager::adShowTimerThreshold, c.interval) << "level " << c.level;
    }
}

TEST_F(Remote, NewEconomyIsStoredAsServed) {
    Boot(R"({"NewEconomy": 2, "isInGameAdsActive": true})");
    EXPECT_EQ(PrefsManager::isNewEconomyActive(), 2);
    // Each is reported as it is stored: 2 is not 1, so the economy variant is off.
    std::vector<std::string> statuses;
    // Collects the Status of both events in sending order, so the comparison below also requires
    // that each is sent once and NewEconomy comes first.
    for (const auto& r : GameplayGame::Analytics())
        if (r.service == "gameEvents" && (r.name == "NewEconomy" || r.name == "InGameAdsState"))
            for (const auto& [key, value] : r.params)
                if (key == "Status") statuses.push_back(r.name + " " + value);
    EXPECT_EQ(statuses, (std::vector<std::string>{"NewEconomy OFF", "InGameAdsState ON"}));
}

TEST_F(Remote, TheFetchedEventFiresOnceAfterTheLastValue) {
    // Boot cannot be used here: it steps past the fetch before it returns, and a handler
    // subscribed after that would miss the event.
    eng::Engine& e = game.Open();
    e.GetModule<eng::svc::RemoteBackendOptions>()->valuesFile = GARMORA_SOURCE_ASSETS "/services/remote_values.json";
    e.LoadScene(kGameplayScene);
    int fired = 0;
    int stored = -1;
    BackendCall::onRemoteValuedFetched.Subscribe(&fired, [&] {
        ++fired;
        // Read inside the handler, so the test sees what a subscriber finds at that moment, not
        // what is stored by the end of the run. The starting -1 stands for a handler that never
        // ran.
        stored = PrefsManager::showAppOpenAd();
    });
    // Six seconds run well past the fetch, so a second firing would be counted too.
    e.StepSeconds(6, 0.05f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stored, 1);
}

TEST_F(Remote, AFetchThatFailsAppliesNothingAndSaysWhy) {
    using F = eng::svc::RemoteBackendOptions::Fetch;
    struct Case {
        const char* name;
        std::string values;
        F fetch;
        // Cuts the device's connection while the backend is still set to succeed, so the failure
        // has to come from the reachability check.
        bool offline;
        const char* state;
        const char* line;
    };
    // Each row pairs a cause with the fetch state and a part of the log line it must leave. A
    // number where a boolean belongs is refused, not read as true, and that one bad value fails
    // the whole fetch. The last row stops at the dependency check and therefore has a state of its
    // own.
    const Case cases[] = {
        {"throttled", "{}", F::Throttled, false, "throttled", "Fetch throttled until "},
        {"failed", "{}", F::Failed, false, "failed", "Fetch failed for unknown reason"},
        {"pending", "{}", F::Pending, false, "pending", "Latest Fetch call still pending."},
        {"offline", "{}", F::Success, true, "failed", "Fetch failed for unknown reason"},
        {"no parse", "{\"SpawnGiftBox\": fals", F::Success, false, "failed", "server.json: /: does not parse as JSON ("},
        {"wrong type", R"({"GiftBoxDelay": 30, "SpawnGiftBox": 1})", F::Success, false, "failed",
         "server.json: /SpawnGiftBox: 1 is not true or false"},
        {"unavailable", "{}", F::Unavailable, false, "unavailable",
         "Could not resolve all backend dependencies: UnavailableOther"},
    };
    for (const Case& c : cases) {
        // Two rows expect the same line, "Fetch failed for unknown reason". Without emptying the
        // log, the line from the first would satisfy the second.
        eng::Log::Reset();
        eng::Engine& e = game.Open();
        const std::filesystem::path file = game.dir() / "server.json";
        std::ofstream(file) << c.values;
        e.GetModule<eng::svc::RemoteBackendOptions>()->valuesFile = file;
        e.GetModule<eng::svc::RemoteBackendOptions>()->fetch = c.fetch;
        e.GetModule<eng::Device>()->internetReachable = !c.offline;
        eng::Prefs().SetInt("cashierCOCount", 17);  // from an earlier launch's fetch
        eng::Prefs().Save();
        e.LoadScene(kGameplayScene);
        e.StepSeconds(3, 0.05f);
        const BackendCall* b = BackendCall::Instance();
        EXPECT_FALSE(b->applied()) << c.name;
        EXPECT_EQ(b->fetchState(), c.state) << c.name;
        EXPECT_TRUE(GameplayGame::Logged(c.line)) << c.name;
        EXPECT_EQ(eng::Prefs().GetInt("cashierCOCount"), 17) << c.name;
        // True and 30 are the defaults an empty server map also gives, so a failed fetch leaves
        // the game playable on its own values.
        EXPECT_TRUE(BackendCall::isSpawnGiftBox) << c.name;
        EXPECT_EQ(BackendCall::giftBoxSpawnDelay, 30) << c.name;
    }
    // The throttle's end is named on the device's clock: an hour after the fetch.
    eng::Log::Reset();
    eng::Engine& e = game.Open();
    e.GetModule<eng::svc::RemoteBackendOptions>()->fetch = F::Throttled;
    // The clock is set before the scene loads and runs on while the fetch waits, so the throttle
    // ends a few seconds after 11:00:00. The expected text stops before the last digit of the
    // seconds for that reason.
    e.localClock().Set(*eng::ParseLocalTime("2026-12-27T10:00:00+01:00"));
    e.LoadScene(kGameplayScene);
    e.StepSeconds(3, 0.05f);
    EXPECT_TRUE(GameplayGame::Logged("Fetch throttled until 2026-12-27T11:00:0"));
}

TEST_F(Remote, ARunsPreferenceOfAMirroredKeyIsWhatTheServerServes) {
    eng::Engine& e = game.Open();
    const std::vector<std::string> prefs = {"isOpenShopBtn=1", "BoxesStackType=2", "playerCash=50"};
    for (const std::string& p : prefs) WritePreference(eng::Prefs(), p);
    eng::Prefs().Save();
    // A fetch writes its values over the mirrored preferences, so a value set for one run would be
    // lost. Serving the same value from the backend makes the fetch write it back unchanged.
    BackendCall::ServeRunPreferences(*e.GetModule<eng::svc::RemoteBackendOptions>(), prefs);
    const auto& overrides = e.GetModule<eng::svc::RemoteBackendOptions>()->overrides;
    // The comparison is by JSON type too: true and 1 are not equal in nlohmann::json. The
    // preference's 1 has to become a boolean, since a number under a boolean key fails the fetch.
    EXPECT_EQ(overrides.at("isOpenShopBtnON"), nlohmann::json(true));
    EXPECT_EQ(overrides.at("BoxesStackType"), nlohmann::json(2));
    // playerCash is not mirrored by a server key, so it adds no override.
    EXPECT_EQ(overrides.size(), 2u);
    e.LoadScene(kGameplayScene);
    e.StepSeconds(2.2f, 0.05f);
    ASSERT_TRUE(BackendCall::Instance()->applied());
    EXPECT_EQ(PrefsManager::isOpenShopBtnON(), 1);
    EXPECT_EQ(PrefsManager::boxesStackType(), 2);
}

TEST_F(Remote, ConsentIsGrantedOnlyForOne) {
    Boot("{}");
    auto* backend = eng::svc::LocalBackend::Instance();
    // The codes are characters, not numbers. Anything other than '1' must deny, which the unknown
    // 'x' covers.
    for (const auto& [c, status] : {std::pair{'1', "granted"}, std::pair{'0', "denied"}, std::pair{'x', "denied"}}) {
        BackendCall::Instance()->SendBackendConsentDetail(c);
        const std::map<std::string, std::string> four = {
            {"ad_personalization", status}, {"ad_storage", status}, {"ad_user_data", status}, {"analytics_storage", status}};
        // Compares the whole map, so a missing or additional consent type fails as well as a wrong
        // status.
        EXPECT_EQ(backend->consent(), four) << c;
    }
}

TEST(RemoteValuesFile, TheShippedValuesAreCheckedAtStart) {
    EXPECT_TRUE(BackendCall::RemoteValuesErrors(GARMORA_SOURCE_ASSETS "/services/remote_values.json").empty());
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "remote_values.json") << R"({"ADShowTimer": "soon"})";
    // The message names the file as services/remote_values.json although the one read here lies in
    // a temporary directory.
    EXPECT_EQ(BackendCall::RemoteValuesErrors(dir.path() / "remote_values.json"),
              (std::vector<std::string>{"services/remote_values.json: /ADShowTimer: \"soon\" is not a whole number"}));
}

}  // namespace
