// The ad orchestrator over the local ad network, and the rewarded-ad dispatcher, played in the
// gameplay scene: the low-RAM rule, the 250 ms gate, the sources a rewarded request tries, the
// tablet banner, the load back-off, and what a grant pays and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "engine/platform/Toast.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "scene/GameScenes.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsSettings.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/GameplayGame.h"

using namespace garmora;
using eng::ads::Format;
using eng::ads::LocalAdNetwork;

namespace {

// Far above the 2560 MB mark, so a plain Boot gets the mediated network, and tests that say
// nothing about memory run on that path.
constexpr int kRoomyRamMb = 8192;

// Several tests call Boot in a loop on one fixture, so they count on game.Open() giving a new
// start each time: ad state left by one case must not reach the next.
class Ads : public ::testing::Test {
protected:

    // The memory size and the tutorial flag are both set before the scene loads, so the ad objects
    // find them when they start. The single step after the load lets those starts run; nothing has
    // been loaded by the ad network at that point, so tests still have to wait for a format to be
    // ready.
    eng::Engine& Boot(int ramMb = kRoomyRamMb, bool tutorialDone = true) {
        eng::Engine& engine = game.Open();
        engine.GetModule<eng::Device>()->systemMemoryMB = ramMb;
        if (tutorialDone) {
            eng::Prefs().SetInt("TutorialCompleted", 1);
            eng::Prefs().Save();
        }
        engine.LoadScene(kGameplayScene);
        engine.Step(1.f / 60.f);
        return engine;
    }
    // The engine, the network and the manager are looked up at each call instead of being kept, so
    // after a second Boot in the same test they are the current ones.
    eng::Engine& e() { return game.engine(); }
    LocalAdNetwork* net() { return e().GetModule<LocalAdNetwork>(); }
    AdsManager* ads() { return AdsManager::Instance(); }
    // Steps in 0.05 s slices until the format is loaded. The result is false when the limit of 400
    // is reached, so callers wrap it in ASSERT_TRUE; going on without a loaded ad would test the
    // fallback instead.
    bool WaitReady(Format f) {
        return e().StepUntil([&] { return net()->IsReady(f); }, 400, 0.05f);
    }
    // Time moves in slices of 0.05 s, so checks near a deadline leave some room: 4.9 s and then
    // 0.3 s more around the end of a 5 s ad, not 5 s exactly.
    void Real(float seconds) { e().StepSeconds(seconds, 0.05f); }
    // Both units loaded, then the rewarded one spent and failing to load again: only the
    // interstitial is ready.
    void OnlyInterstitialReady() {
        // A failed ASSERT in a helper leaves only the helper. The calling test carries on, so a
        // failure here is usually followed by others that stem from it.
        ASSERT_TRUE(WaitReady(Format::Rewarded));
        ASSERT_TRUE(WaitReady(Format::Interstitial));
        // The fill is cut only after both units are in: the interstitial already loaded stays
        // ready, while the rewarded unit, once spent, cannot be loaded again. The fill is still
        // off when this returns, so a test that needs another load must turn it back on.
        net()->SetFill(LocalAdNetwork::Fill::NoFill);
        net()->SetNext(LocalAdNetwork::Next::Close);
        AdRewardDispatcher::AskFor(RewardedAdType::Energy);
        Real(2.f);  // the reload after the hide answers no fill
        ASSERT_FALSE(net()->IsReady(Format::Rewarded));
        ASSERT_TRUE(net()->IsReady(Format::Interstitial));
        testsupport::GameplayGame::ClearAnalytics();
    }
    // The body, or the parameter's value, of each record of that name; "Ad" names the game
    // analytics' ad events.
    static std::vector<std::string> Named(const std::string& name, const std::string& param = {}) {
        std::vector<std::string> out;
        for (const eng::svc::AnalyticsRecord& ev : testsupport::GameplayGame::Analytics()) {
            // The first test skips a record when exactly one side is about ads: an ad record
            // answers only to "Ad", whatever its own name, and "Ad" picks nothing else. For the
            // other names the record's name must match in full.
            if ((name == "Ad") != (ev.kind == "ad") || (name != "Ad" && ev.name != name)) continue;
            if (param.empty()) out.push_back(ev.body);
            // With a parameter asked for, a record that lacks it adds nothing, so the result can
            // be shorter than the number of matching records.
            for (const auto& [k, v] : ev.params)
                if (k == param) out.push_back(v);
        }
        return out;
    }
    static std::vector<std::string> Designs() {
        std::vector<std::string> out;
        // The notifications' own reports at each focus gain around an ad are left out.
        for (const eng::svc::AnalyticsRecord& ev : testsupport::GameplayGame::Analytics())
            if (ev.service == "gameAnalytics" && ev.kind == "design" && ev.name.rfind("Notifications_", 0) != 0)
                out.push_back(ev.name);
        return out;
    }
    std::size_t Toasts() { return e().GetModule<eng::Toast>()->shown().size(); }

    testsupport::GameplayGame game;
};

// 0 MB means the memory was not reported: mediation is used, as from 2560 MB up.
TEST_F(Ads, TheLowRamRuleKeepsSmallDevicesOffTheMediatedNetwork) {
    struct Case {
        int ramMb;
        bool mediation;
    };
    // 2559 and 2560 sit on the two sides of the limit. The order also matters: a mediated case
    // comes before 2559, so isMediationInitialized, which is static, has to be false again after
    // having been true.
    for (const Case c : {Case{2048, false}, Case{0, true}, Case{2559, false}, Case{2560, true}}) {
        SCOPED_TRACE(c.ramMb);
        Boot(c.ramMb);
        Real(3.f);
        EXPECT_EQ(AdsManager::UseMediationAds(), c.mediation);
        EXPECT_EQ(AdsManager::isMediationInitialized, c.mediation);
        // On a small device not one load may be asked for. bannerShown() is true in all four
        // cases, so it is the secondary banner that tells which network serves the device.
        EXPECT_EQ(net()->loads > 0, c.mediation) << "no mediated call on a low-RAM device";
        EXPECT_TRUE(net()->bannerShown());
        EXPECT_EQ(net()->secondaryBannerShown(), !c.mediation) << "the second network's banner serves small devices";
    }
}

// The gate runs on real time: a second request 100 ms after the first is dropped, one 300 ms
// after it is served, whether or not game time runs.
TEST_F(Ads, TwoRewardedRequestsWithin250MsStartOne) {
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        Boot();
        // At scale 0 game time stands still while the steps still pass real time, so a gate
        // counted in game time would never open and the third request would fail the test.
        eng::Time::setTimeScale(scale);
        net()->SetNext(LocalAdNetwork::Next::NoFill);  // each request that is served toasts
        const std::size_t before = Toasts();
        AdRewardDispatcher::AskFor(RewardedAdType::Cash);
        Real(0.1f);
        AdRewardDispatcher::AskFor(RewardedAdType::Cash);
        EXPECT_EQ(Toasts(), before + 1);
        // The third request comes 300 ms after the one served but only 200 ms after the one
        // refused. It must be served, so a refused request must not restart the 250 ms; if it did,
        // the toast count would stay at before + 1.
        Real(0.2f);
        AdRewardDispatcher::AskFor(RewardedAdType::Cash);
        EXPECT_EQ(Toasts(), before + 2);
        // The scale is put back before the next round boots. The checks above are EXPECTs, so a
        // failing one still gets here.
        eng::Time::setTimeScale(1.f);
    }
}

// Two requests through the same entry: the first finds a loaded rewarded ad, the second finds
// neither format. The interstitial step between them has its own test below, as it needs the
// rewarded unit empty while the interstitial is loaded.
TEST_F(Ads, ARewardedRequestTriesTheRewardedAdThenTheInterstitialThenToasts) {
    Boot();
    ASSERT_TRUE(WaitReady(Format::Rewarded));
    testsupport::GameplayGame::ClearAnalytics();
    AdRewardDispatcher::AskFor(RewardedAdType::Cash);
    ASSERT_TRUE(net()->showing());
    EXPECT_EQ(net()->showing()->format, "Rewarded");
    EXPECT_EQ(Designs(), std::vector<std::string>{"Mediation_Rewarded_Show"});
    // The body nests the format, then the kind of reward, then the network that served it.
    EXPECT_EQ(Named("Placements"), std::vector<std::string>{R"({"Rewarded":{"Cash":"Mediation"}})"});
    net()->Skip();
    EXPECT_FALSE(GameConstants::deliveryRewardedInProgress);

    // Nothing anywhere: the toast for 2 s, both loads asked for, the fail events.
    testsupport::GameplayGame::ClearAnalytics();
    // Passes the 250 ms gate. Without this wait the Delivery request would be dropped, and neither
    // the toast nor the two loads would come.
    Real(0.3f);
    net()->SetNext(LocalAdNetwork::Next::NoFill);
    const int loads = net()->loads;
    AdRewardDispatcher::AskFor(RewardedAdType::Delivery);
    EXPECT_FALSE(net()->showing());
    EXPECT_EQ(e().GetModule<eng::Toast>()->Current(), "No Ad Available, Try Later.");
    EXPECT_EQ(net()->loads, loads + 2);
    // A delivery request that finds no ad must leave both flags down. No hide will follow to lower
    // them, so a flag left up would stay up.
    EXPECT_FALSE(GameConstants::instantDeliveryRewarded || GameConstants::deliveryRewardedInProgress);
    EXPECT_EQ(Designs(), (std::vector<std::string>{"No_Rewarded_Avaliable_Internet", "Mediation_Rewarded_Failed"}));
    // Just past the toast's 2 s, when no text may be current any more.
    Real(2.1f);
    EXPECT_EQ(e().GetModule<eng::Toast>()->Current(), "");
}

// An interstitial stands in for the rewarded ad: the reward comes only when it is dismissed.
TEST_F(Ads, AnInterstitialInPlaceOfARewardedAdGrantsAtItsHide) {
    Boot();
    OnlyInterstitialReady();
    // Leaves room after the request made inside OnlyInterstitialReady, so the gate cannot be what
    // decides the next one.
    Real(0.3f);
    const float cash = PrefsManager::playerCash();
    net()->SetNext(LocalAdNetwork::Next::Watch);
    AdRewardDispatcher::AskFor(RewardedAdType::Cash);
    ASSERT_TRUE(net()->showing());
    EXPECT_EQ(net()->showing()->format, "Interstitial");
    // RewardedGiven goes up with the show and marks a reward still owed, not one already paid. The
    // hide pays the 50 and lowers it.
    EXPECT_TRUE(ads()->RewardedGiven);
    // The ad runs 5 s. At 4.9 s it is still up and the cash must be unchanged; 0.3 s later, at 5.2
    // s, it has been hidden and a step has run for the grant.
    Real(4.9f);
    EXPECT_EQ(PrefsManager::playerCash(), cash) << "nothing before the hide";
    Real(0.3f);
    EXPECT_FALSE(ads()->RewardedGiven);
    EXPECT_EQ(PrefsManager::playerCash(), cash + 50.f);
}

// The interstitial is loaded before it is asked for, so the refusal comes from the tutorial limit
// and not from an empty network. FirstAd must stay unset too, or the refused request would use up
// the mark of the first ad really shown.
TEST_F(Ads, DuringTheTutorialAnInterstitialIsNotShownAndSendsNothing) {
    Boot(kRoomyRamMb, /*tutorialDone=*/false);
    ASSERT_TRUE(GameConstants::tutAdLimit);
    ASSERT_TRUE(WaitReady(Format::Interstitial));
    testsupport::GameplayGame::ClearAnalytics();
    ads()->ShowInterstitial();
    EXPECT_FALSE(net()->showing());
    EXPECT_TRUE(testsupport::GameplayGame::Analytics().empty());
    EXPECT_FALSE(eng::Prefs().HasKey("FirstAd"));
}

// Shown directly and not for a reward, so the placement reads "Default" where a rewarded request
// would have its kind.
TEST_F(Ads, TheFirstInterstitialMarksFirstAdAndCountsTheDay) {
    Boot();
    ASSERT_TRUE(WaitReady(Format::Interstitial));
    ASSERT_FALSE(eng::Prefs().HasKey("FirstAd"));
    testsupport::GameplayGame::ClearAnalytics();
    // With Close the ad is shown and dismissed within the ShowInterstitial call: the break
    // controller's reset is checked below without a step in between.
    net()->SetNext(LocalAdNetwork::Next::Close);
    ads()->ShowInterstitial();
    EXPECT_EQ(eng::Prefs().GetInt("FirstAd", 0), 1);
    EXPECT_EQ(PrefsManager::dayInterCount(), 1);
    EXPECT_EQ(Named("Placements"), std::vector<std::string>{R"({"Interstitial":{"Default":"Mediation"}})"});
    // The remote values (2 real seconds in) re-armed the ad breaks, so the close restarts them.
    EXPECT_EQ(ads()->adBreaksController->closedResets, 1) << "the break controller is on once re-armed";
}

// A tablet reporting 0 dpi is taken as 160: 1.85 in x 160 = 296 pixels wide, 296 / 6.4 high.
TEST_F(Ads, ATabletBannerIsSizedFromItsDpi) {
    Boot();
    ads()->ComputeTabletBanner(0.f);
    EXPECT_FLOAT_EQ(ads()->bannerWidthInPixels, 296.f);
    EXPECT_FLOAT_EQ(ads()->bannerHeightInPixels, 46.25f);
    ads()->ComputeTabletBanner(320.f);
    // 1.85 x 320 = 592. The size follows the latest call, so the 160 taken for 0 dpi does not
    // stick.
    EXPECT_FLOAT_EQ(ads()->bannerWidthInPixels, 592.f);
}

// One frame after the load isBannerAdPresent is already true while no banner exists, so the flag
// records that a banner was asked for, not that one is on screen. The setup that comes later has
// to read it and show the banner.
TEST_F(Ads, TheBannerAskedForBeforeItExistsShowsOnceSetUp) {
    Boot();
    EXPECT_TRUE(AdsManager::isBannerAdPresent) << "the game manager's start asked for it";
    EXPECT_FALSE(net()->bannerCreated());
    Real(1.2f);
    EXPECT_TRUE(net()->bannerShown());
    EXPECT_EQ(net()->bannerExtras().at("adaptive_banner"), "true");
}

// 2, 4, 8, 16 s of game time after the first four failures; the fifth waits 32 s.
TEST_F(Ads, MediatedLoadFailuresBackOffExponentially) {
    Boot();
    net()->SetFill(LocalAdNetwork::Fill::NoFill);
    // The waits before the fifth failure add up to 2 + 4 + 8 + 16 = 30 s, and each of the five
    // loads takes its own time to answer, so the limit has to be well above 30 s.
    const bool reached = e().StepUntil([&] { return ads()->interstitialRetryAttempt == 5; }, 1000, 0.1f);
    ASSERT_TRUE(reached) << ads()->interstitialRetryAttempt << " failures, " << net()->loads << " loads";
    EXPECT_DOUBLE_EQ(ads()->retryDelay, 32.0);
    // The next load is only scheduled, by method name, and has not started. Renaming
    // LoadInterstitial means changing this text as well.
    EXPECT_TRUE(ads()->IsInvoking("LoadInterstitial"));
    // The fill comes back during the 32 s wait but does not bring the retry forward. The 34 s
    // below cover 32 + 1.5 = 33.5 s and leave half a second.
    net()->SetFill(LocalAdNetwork::Fill::Fill);
    Real(34.f);  // the retry 32 s on, its answer 1.5 s later
    EXPECT_EQ(ads()->interstitialRetryAttempt, 0) << "a good load starts the count again";
}

// ---- the dispatcher

TEST_F(Ads, ACashRewardPaysFiftyAndReportsInOrder) {
    Boot();
    PrefsManager::setShopLevel(3);
    const float cash = PrefsManager::playerCash();
    // The kind is written and remembered by hand, as AskFor would start a show. This tests the
    // grant alone, with no ad and no gate in the way.
    AdRewardDispatcher::RewardAdType = RewardedAdType::Cash;
    AdRewardDispatcher::RememberRequest();
    testsupport::GameplayGame::ClearAnalytics();
    // The report only notes the watched ad, and the payment follows on the next step. Two reports
    // before that step pay once: cash + 50, not cash + 100.
    AdRewardDispatcher::RewardedAdWatched();
    AdRewardDispatcher::RewardedAdWatched();  // two reports in one frame
    e().Step(1.f / 60.f);
    EXPECT_EQ(PrefsManager::playerCash(), cash + 50.f);
    // The order is fixed: where the cash was asked for, then the kind, then the amount with the
    // shop level. The last name also serves as the placement of the ad event checked below.
    EXPECT_EQ(Designs(), (std::vector<std::string>{"Rewarded_Cash_Shop", "Rewarded_Cash",
                                                   "Rewarded_Cash_Amount_50_ShopLevel_3"}));
    EXPECT_EQ(Named("GameData"), std::vector<std::string>{R"({"Rewarded":{"Cash":"50"}})"});
    EXPECT_EQ(Named("Ad", "placement"), std::vector<std::string>{"Rewarded_Cash_Amount_50_ShopLevel_3"});
    EXPECT_EQ(ads()->adBreaksController->lowTimeTriggers, 1) << "re-armed with the short delay";
}

// The grant is for the request that started the show: a button that writes another kind while
// the gate refuses it changes nothing, and the 3D flags are the ones asked with.
TEST_F(Ads, TheGrantPaysTheKindAndFlagsOfTheRequestThatShowed) {
    Boot();
    ASSERT_TRUE(WaitReady(Format::Rewarded));
    // Up for the request and down again straight after it, while the ad is still showing. The
    // first event must still be the 3D one, so the flag has to be copied when the request is
    // accepted and not read at the grant.
    AdRewardDispatcher::cash3D = true;
    net()->SetNext(LocalAdNetwork::Next::Watch);
    AdRewardDispatcher::AskFor(RewardedAdType::Cash);
    AdRewardDispatcher::cash3D = false;
    AdRewardDispatcher::AskFor(RewardedAdType::Energy);  // within 250 ms: refused
    // Both balances are read while the ad is up, so what changes afterwards comes from the grant.
    // Energy must not move although the refused request named it.
    const int energy = PrefsManager::energy();
    const float cash = PrefsManager::playerCash();
    testsupport::GameplayGame::ClearAnalytics();
    Real(5.3f);
    EXPECT_EQ(PrefsManager::playerCash(), cash + 50.f);
    EXPECT_EQ(PrefsManager::energy(), energy);
    // front() on an empty list is undefined, so this has to stop the test before the next line
    // reads it.
    ASSERT_FALSE(Designs().empty());
    EXPECT_EQ(Designs().front(), "Rewarded_Cash_3D");
}

// Type 1 reports the daily name and type 2 the lifetime one; the plain name follows in both cases.
TEST_F(Ads, TheBoxesStackGrantNamesItsStackType) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        Boot();
        PrefsManager::setBoxesStackType(type);
        AdRewardDispatcher::RewardAdType = RewardedAdType::BoxesStack;
        AdRewardDispatcher::RememberRequest();
        testsupport::GameplayGame::ClearAnalytics();
        AdRewardDispatcher::RewardedAdWatched();
        e().Step(1.f / 60.f);
        EXPECT_EQ(Designs(), (std::vector<std::string>{type == 1 ? "Rewarded_BoxesStack_Daily"
                                                                 : "Rewarded_BoxesStack_LifeTime",
                                                       "Rewarded_BoxesStack"}));
    }
}

// No scene is loaded: the three objects are made by hand. The manager comes first because
// Instance() is used on the line after the break controller is made, and the controller is
// assigned here since no scene does it.
TEST_F(Ads, WithoutTheGameplayRegistryOnlyCashAndEnergyAreGranted) {
    eng::Engine& engine = game.Open();
    engine.CreateObject("AdsManager")->AddComponent<AdsManager>();
    auto* breaks = engine.CreateObject("AdBreaks")->AddComponent<AdBreaksController>();
    AdsManager::Instance()->adBreaksController = breaks;
    auto* dispatcher = engine.CreateObject("Dispatcher")->AddComponent<AdRewardDispatcher>();
    engine.Step(1.f / 60.f);  // the dispatcher starts
    // Both flags are raised as a delivery request would leave them, so the check at the end proves
    // that the grant lowered them.
    GameConstants::instantDeliveryRewarded = true;
    GameConstants::SetDeliveryRewardedInProgressStatus();
    AdRewardDispatcher::RewardAdType = RewardedAdType::Delivery;
    AdRewardDispatcher::RememberRequest();
    AdRewardDispatcher::RewardedAdWatched();
    engine.Step(1.f / 60.f);
    // The delivery itself is not handed out, but the report still counts as one grant, lowers the
    // flags and arms the breaks again. Otherwise the ads would stay stuck on a reward that nobody
    // can pay.
    EXPECT_EQ(dispatcher->grants, 1);
    EXPECT_FALSE(GameConstants::instantDeliveryRewarded || GameConstants::deliveryRewardedInProgress);
    EXPECT_EQ(breaks->lowTimeTriggers, 1);
}

// An interstitial shown for a reward that fails to show owes nothing: no reward waits for the
// next break's hide, the delivery save is not skipped later, and no break waits on it.
TEST_F(Ads, AFailedInterstitialForARewardLeavesNothingOwed) {
    Boot();
    OnlyInterstitialReady();
    Real(0.3f);
    // Fail differs from NoFill: the interstitial is loaded and chosen, and the show itself then
    // goes wrong, after the dispatcher has counted on it.
    net()->SetNext(LocalAdNetwork::Next::Fail);
    AdRewardDispatcher::AskFor(RewardedAdType::Delivery);
    EXPECT_FALSE(net()->showing());
    EXPECT_FALSE(ads()->RewardedGiven);
    EXPECT_FALSE(GameConstants::deliveryRewardedInProgress);
    EXPECT_FALSE(AdsManager::isInterstitialAdPresent);

    // The next ordinary interstitial's hide pays nothing.
    net()->SetFill(LocalAdNetwork::Fill::Fill);
    ASSERT_TRUE(WaitReady(Format::Interstitial));
    const float cash = PrefsManager::playerCash();
    auto* dispatcher = e().FindObjectOfType<AdRewardDispatcher>();
    // The reward that could be left over is a delivery, which would not show in the cash. The
    // grant count would give it away.
    const int grants = dispatcher->grants;
    net()->SetNext(LocalAdNetwork::Next::Close);
    ads()->ShowInterstitial();
    Real(0.2f);
    EXPECT_EQ(dispatcher->grants, grants);
    EXPECT_EQ(PrefsManager::playerCash(), cash);
}

// While an ad covers the app, game time stands still and the app is paused without the pause
// panel; the close gives the time and the focus back.
TEST_F(Ads, TheWorldWaitsBehindAShowingAd) {
    Boot();
    ASSERT_TRUE(WaitReady(Format::Rewarded));
    // No outcome is set with SetNext, so the ad stays up until the test closes it.
    AdRewardDispatcher::AskFor(RewardedAdType::Energy);
    ASSERT_TRUE(net()->showing());
    const double gameTime = e().time().timeAsDouble;
    Real(2.f);
    EXPECT_EQ(e().time().timeAsDouble, gameTime);
    EXPECT_TRUE(e().applicationPaused());
    // 5 - 2 = 3: the countdown runs on real time while game time has not moved at all.
    EXPECT_FLOAT_EQ(net()->showing()->secondsLeft, 3.f);
    net()->Close();  // not yet: Close shows only once the countdown has ended
    EXPECT_TRUE(net()->showing());
    Real(3.1f);
    // Read after the countdown has ended and before the close, so the 10 energy must come from the
    // close and the step after it, not from the end of the countdown.
    const int energy = PrefsManager::energy();
    net()->Close();
    EXPECT_FALSE(e().applicationPaused());
    EXPECT_EQ(e().time().timeScale, 1.f);
    e().Step(1.f / 60.f);
    EXPECT_EQ(PrefsManager::energy(), energy + 10);
}

// ---- assets/services/ads.json

TEST(AdsSettingsFile, TheShippedFileReadsWhole) {
    const AdsSettingsLoad load = LoadAdsSettings();
    EXPECT_EQ(load.errors, std::vector<std::string>{});
    // Only the length is compared, so a failure prints a number and not the key.
    EXPECT_EQ(load.settings.sdkKey.size(), 86u);
    // The tests above that wait for an ad to end are built on these 5 s; changing the file means
    // changing their waits too.
    EXPECT_EQ(load.settings.local.adSeconds, 5.f);
    EXPECT_EQ(load.settings.local.userGroup, "LocalTestGroup");
}

// The second network, app-open, attribution and business-events sections of a good file.
const std::string kGoodAdServices = R"(
    "secondary": {"bannerID": "", "interstitialID": "i", "rewardAdUnitId": "r", "rewardInterstitialAdUnitId": "ri",
                  "rectbannerID": "",
                  "micros": {"banner": 200, "interstitial": 4000, "rewarded": 10000, "rewardedInterstitial": 8000,
                             "appOpen": 3000},
                  "currency": "USD", "precision": 1,
                  "responseInfo": {"adapter": null, "extras": {}}},
    "appOpen": {"unitId": "ao"},
    "attribution": {"isDebug": false, "eventToken": "abcdef", "reportDelay": 2, "report": null},
    "marketing": {"androidAppId": "", "androidPlatformAppId": "", "androidAccessToken": "", "debugMode": false,
                  "startResult": {"success": true, "code": 0, "message": "OK"}})";

// Each broken field stops the start naming the file and the field; the SDK key's value is
// never part of a message.
TEST(AdsSettingsFile, ABadFieldIsNamedByItsPointer) {
    const std::string key(86, 'k');
    // Builds a whole file around the three parts given. Everything else in it is valid, so a
    // broken part is the only fault. The unit ids mix upper and lower case, and both must be
    // accepted.
    auto doc = [&](const std::string& sdkKey, const std::string& local, const std::string& device) {
        return R"({"mediation": {"sdkKey": ")" + sdkKey +
               R"(", "interstitialAdUnitId": "0123456789abcdef", "rewardedAdUnitId": "0123456789ABCDEF",
                   "bannerAdUnitId": "ffffffffffffffff"},
                 "localNetwork": {)" + local + R"(},
                 "device": {)" + device + R"(}, "banner": {"keepClear": ["HUD/Panel"]},
                 "adBreaks": {"instShowSeconds": 3, "onFailThreshold": 60, "title": "Ads/AdBreakIn"}, )" + kGoodAdServices + "}";
    };
    const std::string goodLocal = R"("initSeconds": 1, "loadLatency": 1.5, "adSeconds": 5, "bannerRefresh": 30,
        "userGroup": "G", "revenue": {"banner": 0, "interstitial": 0.004, "rewarded": 0.01})";
    const std::string goodDevice = R"("tablet": false, "dpi": 0)";
    auto breaks = [&](const std::string& from, const std::string& to) {
        std::string d = doc(key, goodLocal, goodDevice);
        // Replaces the first match only. If the text is not found, replace gets npos and throws
        // std::out_of_range, so a case that no longer fits the template cannot pass unnoticed.
        d.replace(d.find(from), from.size(), to);
        return d;
    };
    auto local = [&](const std::string& from, const std::string& to) {
        std::string l = goodLocal;
        // Works on the localNetwork part alone, so "banner": 0 can only be the revenue field;
        // "bannerRefresh" does not match because of the closing quote.
        l.replace(l.find(from), from.size(), to);
        return l;
    };
    // Each text has one fault and must give exactly one message. The first key is 85 characters
    // long; the second is 86 again but ends in a character that is not allowed.
    const struct {
        std::string text, message;
    } cases[] = {
        {doc(key.substr(1), goodLocal, goodDevice),
         R"(services/ads.json: /mediation/sdkKey: must be 86 letters, digits, "_" or "-")"},
        {doc(key.substr(1) + "!", goodLocal, goodDevice),
         R"(services/ads.json: /mediation/sdkKey: must be 86 letters, digits, "_" or "-")"},
        {doc(key, local("\"loadLatency\": 1.5", "\"loadLatency\": 31"), goodDevice),
         "services/ads.json: /localNetwork/loadLatency: must be within 0 to 30"},
        {doc(key, local("\"adSeconds\": 5", "\"adSeconds\": 0.5"), goodDevice),
         "services/ads.json: /localNetwork/adSeconds: must be within 1 to 60"},
        {doc(key, local("\"banner\": 0", "\"banner\": -0.01"), goodDevice),
         "services/ads.json: /localNetwork/revenue/banner: must be 0 or more"},
        {doc(key, goodLocal, R"("tablet": "yes", "dpi": 0)"), "services/ads.json: /device/tablet: must be true or false"},
        {doc(key, goodLocal, R"("tablet": true)"), "services/ads.json: /device/dpi: missing"},
        {doc(key, goodLocal, goodDevice).replace(doc(key, goodLocal, goodDevice).find("[\"HUD/Panel\"]"), 13, "[\"\"]"),
         "services/ads.json: /banner/keepClear/0: must be a non-empty text"},
        {breaks("\"instShowSeconds\": 3", "\"instShowSeconds\": 0"), "services/ads.json: /adBreaks/instShowSeconds: must be within 1 to 60"},
        {breaks("\"onFailThreshold\": 60", "\"onFailThreshold\": 60.5"), "services/ads.json: /adBreaks/onFailThreshold: must be a whole number"},
        {breaks("\"title\": \"Ads/AdBreakIn\"", "\"title\": \"\""), "services/ads.json: /adBreaks/title: must be a non-empty text"},
    };
    // The unbroken file has to read without errors first, or the cases below could be failing for
    // a reason of their own.
    EXPECT_EQ(ParseAdsSettings(doc(key, goodLocal, goodDevice), "services/ads.json").errors, std::vector<std::string>{});
    for (const auto& c : cases) {
        const AdsSettingsLoad load = ParseAdsSettings(c.text, "services/ads.json");
        EXPECT_EQ(load.errors, std::vector<std::string>{c.message});
        // Searches for 85 characters of the key, not 86: the first two cases hold only that
        // shorter run, and a search for the full key would miss it in their messages.
        for (const std::string& e : load.errors) EXPECT_EQ(e.find(key.substr(1)), std::string::npos) << "the key is a secret";
    }
    // Two faults in one file: 0123 is too short, and the other id has 16 characters but ends in g.
    // Both must be reported, in file order, so reading does not stop at the first error.
    const AdsSettingsLoad unit = ParseAdsSettings(
        R"({"mediation": {"sdkKey": ")" + key + R"(", "interstitialAdUnitId": "0123", "rewardedAdUnitId": "0123456789abcdeg",
             "bannerAdUnitId": "ffffffffffffffff"}, "localNetwork": {)" + goodLocal + R"(}, "device": {)" + goodDevice +
            R"(}, "banner": {"keepClear": ["HUD/Panel"]},
                "adBreaks": {"instShowSeconds": 3, "onFailThreshold": 60, "title": "Ads/AdBreakIn"}, )" + kGoodAdServices + "}",
        "services/ads.json");
    EXPECT_EQ(unit.errors, (std::vector<std::string>{
                               "services/ads.json: /mediation/interstitialAdUnitId: must be 16 hexadecimal digits",
                               "services/ads.json: /mediation/rewardedAdUnitId: must be 16 hexadecimal digits"}));

    // The second network's and the services' sections.
    auto swap = [&](const std::string& from, const std::string& to) {
        std::string d = doc(key, goodLocal, goodDevice);
        d.replace(d.find(from), from.size(), to);
        return d;
    };
    // Each fragment must be the first match in the whole file: "appOpen": 3000 finds the micros
    // entry and not the section of that name. Taking the adapter out is an error although null is
    // accepted, so the field has to be there even when it is empty.
    const struct {
        std::string text, message;
    } more[] = {
        {swap(R"("interstitialID": "i")", R"("interstitialID": "")"),
         "services/ads.json: /secondary/interstitialID: must be a non-empty text"},
        {swap(R"("appOpen": 3000)", R"("appOpen": 1.5)"),
         "services/ads.json: /secondary/micros/appOpen: must be a whole number from 0 to 1000000000000"},
        {swap(R"("currency": "USD")", R"("currency": "usd")"), "services/ads.json: /secondary/currency: must be 3 capital letters"},
        {swap(R"("precision": 1)", R"("precision": 4)"), "services/ads.json: /secondary/precision: must be a whole number from 0 to 3"},
        {swap(R"("adapter": null, )", ""), "services/ads.json: /secondary/responseInfo/adapter: missing (null for none)"},
        {swap(R"("unitId": "ao")", R"("unitId": 7)"), "services/ads.json: /appOpen/unitId: must be a non-empty text"},
        {swap(R"("eventToken": "abcdef")", R"("eventToken": "abcde1")"),
         "services/ads.json: /attribution/eventToken: must be 6 lower-case letters"},
        {swap(R"("report": null)", R"("report": [])"), "services/ads.json: /attribution/report: must be an object or null"},
        {swap(R"("code": 0)", R"("code": "0")"),
         "services/ads.json: /marketing/startResult/code: must be a whole number from -1000000 to 1000000"},
    };
    for (const auto& c : more) EXPECT_EQ(ParseAdsSettings(c.text, "services/ads.json").errors, std::vector<std::string>{c.message});
}

}  // namespace
