// The second ad network, app-open ads, and the attribution and business-events reporters, played
// in the gameplay scene over the local networks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "engine/script/PlayDriver.h"
#include "engine/services/LocalAttribution.h"
#include "foundation/startup/CheckInternet.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "scene/GameScenes.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AppOpenAdLauncher.h"
#include "services/ads/AppOpenAdManager.h"
#include "services/ads/SecondaryAdsController.h"
#include "services/attribution/AttributionEvents.h"
#include "services/marketing/MarketingEventsIntegration.h"
#include "support/GameplayGame.h"

using namespace garmora;
using eng::ads::LocalAdNetwork;
using eng::ads::SecondaryFormat;
using Fill = LocalAdNetwork::Fill;
using Source = LocalAdNetwork::Source;
using testsupport::GameplayGame;

namespace {

// The two sizes lie on either side of the limit that AdsManager::UseMediationAds applies: the low
// one turns mediated ads off and leaves the secondary network to serve the game.
constexpr int kRoomyRamMb = 8192;
constexpr int kLowRamMb = 2048;

// Tests fill this by position, as in {kLowRamMb, true, {...}}, so the order of the fields is part
// of its use.
struct BootOptions {
    int ramMb = kRoomyRamMb;
    bool policyAccepted = true;
    // Sources not listed here keep the local network's own default answer.
    std::vector<std::pair<Source, Fill>> fills;
};

class SecondNetwork : public ::testing::Test {
protected:
    // Memory, preferences and ad answers are set before the scene loads, because the ad managers
    // act on them as soon as they start. The single step at the end runs those starts; ads that
    // take time to load are not there yet, so tests wait for them with Until.
    eng::Engine& Boot(const BootOptions& o = {}) {
        eng::Engine& engine = game.Open();
        engine.GetModule<eng::Device>()->systemMemoryMB = o.ramMb;
        eng::Prefs().SetInt("TutorialCompleted", 1);
        // Left unset when not accepted, as on a new installation.
        if (o.policyAccepted) eng::Prefs().SetInt(GameConstants::PolicyShown, 1);
        eng::Prefs().Save();
        for (const auto& [source, fill] : o.fills) net()->SetFill(source, fill);
        engine.LoadScene(kGameplayScene);
        engine.Step(1.f / 60.f);
        return engine;
    }
    eng::Engine& e() { return game.engine(); }
    LocalAdNetwork* net() { return game.engine().GetModule<LocalAdNetwork>(); }
    SecondaryAdsController* secondary() { return SecondaryAdsController::Instance(); }
    AppOpenAdManager& appOpen() { return AppOpenAdManager::Instance(); }
    // Steps of 0.05 s set how finely time can be told apart: a wait may be seen to end up to one
    // step late.
    void Real(float seconds) { e().StepSeconds(seconds, 0.05f); }
    // The default limit is 400 steps of 0.05 s, or 20 s. It returns false when the condition never
    // came true, so callers assert the result.
    bool Until(const std::function<bool()>& done, int steps = 400) { return e().StepUntil(done, steps, 0.05f); }
    // An empty string means that no full-screen ad is up; otherwise the text names network and
    // format, which lets one comparison check both.
    std::string Showing() {
        auto s = net()->showing();
        return s ? s->network + " · " + s->format : std::string();
    }
    // A focus loss and regain of the app, with `between` run while it is away.
    void LeaveAndReturn(const std::function<void()>& between = {}) {
        // What `between` sets is in place before the regain is handled, and the closing step lets
        // the reaction to it run before the caller looks.
        e().SetApplicationFocus(false);
        if (between) between();
        e().SetApplicationFocus(true);
        e().Step(1.f / 60.f);
    }
    // The pointers lead into the analytics log itself, so they must be used before the log is
    // cleared or added to. An empty name matches records of any name.
    static std::vector<const eng::svc::AnalyticsRecord*> Records(const std::string& service, const std::string& kind,
                                                                 const std::string& name = {}) {
        std::vector<const eng::svc::AnalyticsRecord*> out;
        for (const auto& r : GameplayGame::Analytics())
            if (r.service == service && r.kind == kind && (name.empty() || r.name == name)) out.push_back(&r);
        return out;
    }
    static std::string Param(const eng::svc::AnalyticsRecord& r, const std::string& key) {
        for (const auto& [k, v] : r.params)
            if (k == key) return v;
        return "<none>";
    }

    // Google Test builds a new fixture for each test, so each one opens its own game.
    GameplayGame game;
};

// ---- the second network

TEST_F(SecondNetwork, ItsFullScreenSlotsLoadAtStartAndItsBannerServesSmallDevices) {
    Boot({kLowRamMb});
    EXPECT_FALSE(AdsManager::UseMediationAds());
    // The three slots load over several frames, so their arrival is awaited and not expected right
    // after Boot.
    ASSERT_TRUE(Until([&] {
        return secondary()->interstitialAd && secondary()->rewardedAd && secondary()->rewardedInterstitialAd;
    }));
    EXPECT_EQ(net()->loads, 0) << "no mediated call on a low-RAM device";
    EXPECT_TRUE(net()->secondaryBannerShown()) << "the game manager's start shows the banner";
    EXPECT_EQ(net()->secondaryBannerWidth(), 320);
    ASSERT_TRUE(Until([&] { return net()->secondaryBannerLoaded(); }));

    // The delivery's rewarded ad plays on the second network and pays at its close.
    const int energy = PrefsManager::energy();
    AdRewardDispatcher::AskFor(RewardedAdType::Energy);
    EXPECT_EQ(Showing(), "Secondary · Rewarded");
    EXPECT_TRUE(AdsManager::isInterstitialAdPresent);
    // The ad is left to play for 5.1 s before it is closed; the energy is compared only after the
    // close, with four more steps for the reward to be paid.
    Real(5.1f);
    net()->Close();
    Real(0.2f);
    EXPECT_EQ(PrefsManager::energy(), energy + AdRewardDispatcher::EnergyRewardAmount);
    EXPECT_FALSE(AdsManager::isInterstitialAdPresent) << "the return cleared it";
    EXPECT_TRUE(Until([&] { return secondary()->rewardedAd; })) << "loaded again after its close";
}

// A tablet's banner is drawn as wide as it was created (the width the controller works out is
// tested above); the inspector lists each unit of the second network with what it holds, and its
// Close hides it.
TEST_F(SecondNetwork, AWideBannerIsDrawnWideAndTheInspectorListsTheUnits) {
    Boot({kLowRamMb});
    // The first banner has to be there before it is measured as the yardstick for the wide one.
    ASSERT_TRUE(Until([&] { return net()->secondaryBannerLoaded() && secondary()->interstitialAd; }));
    // Screen units for one dp, taken from the 320 dp banner. The wide banner is then compared in
    // the same scale, whatever the window size.
    const float perUnit = net()->BannerScreenRect().width() / 320.f;
    // Replaces the controller's banner by calling the network directly, in the order create, load,
    // show.
    net()->CreateBannerView("wide-unit", 400, {});
    net()->LoadBannerView();
    ASSERT_TRUE(Until([&] { return net()->secondaryBannerLoaded(); }));
    net()->ShowBannerView();
    e().Step(1.f / 60.f);
    EXPECT_NEAR(net()->BannerScreenRect().width(), 400.f * perUnit, 0.5f);
    EXPECT_NEAR(net()->BannerScreenRect().height(), 63.f * perUnit, 0.5f) << "its adaptive height";

    eng::PlayDriver driver(e());
    secondary()->OpenAdInspector();
    e().Step(1.f / 60.f);
    EXPECT_TRUE(driver.HasVisibleText("Ad inspector"));
    const std::string units = net()->InspectorText();
    EXPECT_NE(units.find("Interstitial  " + secondary()->interstitialID + "  loaded"), std::string::npos) << units;
    EXPECT_NE(units.find("Banner  wide-unit  400 dp  shown"), std::string::npos) << units;
    // The second argument limits the click to the inspector, as other panels may have a Close of
    // their own.
    ASSERT_TRUE(driver.Click("Close", "Ad inspector"));
    e().Step(1.f / 60.f);
    EXPECT_FALSE(net()->inspectorOpen());
    EXPECT_FALSE(driver.HasVisibleText("Ad inspector"));
    EXPECT_TRUE(net()->secondaryBannerShown()) << "the banner stays";
}

// An ad that fails to show holds nothing back: the full-screen flag is cleared, the slot loads
// again, and the delivery flags of the request are cleared with that load.
TEST_F(SecondNetwork, AFullScreenAdThatFailsToShowIsLoadedAgain) {
    // Fail differs from NoFill: the ad loads normally, as the next line awaits, and breaks only
    // when it is shown.
    Boot({kLowRamMb, true, {{Source::Secondary, Fill::Fail}}});
    ASSERT_TRUE(Until([&] { return secondary()->rewardedAd; }));
    const int loads = net()->secondaryLoads;
    // No step follows, so the failed show, the clearing of the flags and the new load all have to
    // happen inside this call.
    AdRewardDispatcher::AskFor(RewardedAdType::Delivery);
    EXPECT_EQ(Showing(), "");
    EXPECT_FALSE(AdsManager::isInterstitialAdPresent);
    EXPECT_FALSE(GameConstants::deliveryRewardedInProgress);
    // The failed ad is given up at once and the slot stays empty until the load counted below is
    // answered.
    EXPECT_FALSE(secondary()->rewardedAd);
    EXPECT_EQ(net()->secondaryLoads, loads + 1);
}

TEST(SecondaryBannerWidth, PhoneAndTabletWidths) {
    // A phone keeps 320. On a tablet the width follows the inches at 160 dp each, with 320 as the
    // least: 2.5 gives 400, 2.1 gives 336, and 1.85 would give 296 but is raised to 320.
    const struct {
        bool tablet;
        float inches;
        int dp;
    } cases[] = {{false, 1.85f, 320}, {false, 2.5f, 320}, {true, 1.85f, 320}, {true, 2.5f, 400},
                 {true, 2.0f, 320}, {true, 2.1f, 336}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tablet) + " " + std::to_string(c.inches));
        EXPECT_EQ(SecondaryAdsController::BannerWidthDp(c.tablet, c.inches), c.dp);
    }
}

// 2, 4, 8, 16, 32, then 64 s for every later failure; a load that fills starts again from 0.
TEST_F(SecondNetwork, BannerLoadFailuresBackOffFrom2To64Seconds) {
    Boot({kLowRamMb, true, {{Source::Secondary, Fill::NoFill}}});
    std::vector<float> delays;
    int seen = 0;
    // Watches the counter at each step and notes the delay whenever it moves. The first five
    // delays alone add up to 62 s, hence the limit of 4000 steps, or 200 s.
    ASSERT_TRUE(Until([&] {
        if (secondary()->bannerRetryAttempt != seen) {
            seen = secondary()->bannerRetryAttempt;
            delays.push_back(secondary()->bannerReloadDelay);
        }
        return seen == 6;
    }, 4000));
    // The seventh failure: the count stays at 6 and the reload again waits 64 s.
    int loads = net()->secondaryBannerLoads;
    // The sixth failure asked for 64 s, so the limit is raised to 2000 steps, or 100 s, to see the
    // seventh load begin.
    ASSERT_TRUE(Until([&] { return net()->secondaryBannerLoads > loads; }, 2000));
    Real(1.6f);  // its answer: no fill
    // The count no longer changes at this point, so the watcher above could not have noticed this
    // delay.
    delays.push_back(secondary()->bannerReloadDelay);
    EXPECT_EQ(secondary()->bannerRetryAttempt, 6);
    loads = net()->secondaryBannerLoads;
    // Ends shortly before the 64 s are over, and the further second below crosses the mark, which
    // pins the length of the wait from both sides.
    Real(63.5f);
    EXPECT_EQ(net()->secondaryBannerLoads, loads);
    Real(1.f);
    EXPECT_EQ(net()->secondaryBannerLoads, loads + 1);
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64}));
    // The answer changes at once but is met only by the next load, which may still be most of 64 s
    // away.
    net()->SetFill(Source::Secondary, Fill::Fill);
    ASSERT_TRUE(Until([&] { return secondary()->bannerRetryAttempt == 0; }, 2000));
    EXPECT_TRUE(net()->secondaryBannerLoaded());
}

TEST_F(SecondNetwork, AnEmptyPollLoadsOnceAndKeepsTheDeliveryRewardFlags) {
    Boot({kLowRamMb, true, {{Source::Secondary, Fill::NoFill}}});
    // Gives the loads made at start time to come back empty, so that none is in flight when the
    // polls are counted.
    Real(3.f);
    ASSERT_FALSE(secondary()->rewardedAd);
    net()->SetFill(Source::Secondary, Fill::Fill);
    GameConstants::instantDeliveryRewarded = true;
    GameConstants::SetDeliveryRewardedInProgressStatus();
    const int loads = net()->secondaryLoads;
    // The first call finds the slot empty and starts a load; the second finds that load under way
    // and starts no other.
    EXPECT_FALSE(secondary()->isRewardedAdLoaded());
    EXPECT_FALSE(secondary()->isRewardedAdLoaded());
    EXPECT_EQ(net()->secondaryLoads, loads + 1) << "one load answers both questions";
    // This is where a poll differs from the reload after a failed show, which clears the delivery
    // flags.
    EXPECT_TRUE(GameConstants::deliveryRewardedInProgress && GameConstants::instantDeliveryRewarded)
        << "a poll keeps the delivery that the coming ad pays for";
    Real(1.6f);
    EXPECT_TRUE(secondary()->isRewardedAdLoaded());
}

// The dispatcher grants one reward a frame; both earned in one frame are relayed in two.
TEST_F(SecondNetwork, TwoEarnedRewardsAreRelayedOnePerFrame) {
    Boot({kLowRamMb});
    // Sets up the request by hand, since no ad is shown here and AskFor is not called.
    AdRewardDispatcher::RewardAdType = RewardedAdType::Cash;
    AdRewardDispatcher::RememberRequest();
    const float cash = PrefsManager::playerCash();
    // Raises both flags between two frames, as if the rewarded and the rewarded interstitial ad
    // had been earned together.
    secondary()->giveReward = secondary()->giveRewardInter = true;
    e().Step(1.f / 60.f);
    EXPECT_FALSE(secondary()->giveReward);
    EXPECT_TRUE(secondary()->giveRewardInter);
    // Two frames are run before the total is checked: the second flag has to be relayed and its
    // cash then paid.
    e().Step(1.f / 60.f);
    e().Step(1.f / 60.f);
    EXPECT_FALSE(secondary()->giveRewardInter);
    EXPECT_EQ(PrefsManager::playerCash(), cash + 2 * AdRewardDispatcher::CashRewardAmount);
}

TEST(SecondaryPaidValue, MicrosOverAMillionInSinglePrecision) {
    // The quotient is rounded to float and then widened, so it differs from the double 0.0015; the
    // expected value takes the same path through 0.0015f.
    EXPECT_EQ(SecondaryAdsController::ValueOf(1500), static_cast<double>(0.0015f));
    EXPECT_EQ(SecondaryAdsController::ValueOf(2500), static_cast<double>(0.0025f));
    EXPECT_EQ(SecondaryAdsController::ValueOf(0), 0.0);
}

// A banner impression goes to every reporter and adds to adRevenue; a full-screen one reaches
// only attribution, business events, the game-events revenue and the batches.
TEST_F(SecondNetwork, ABannerImpressionFansOutAndAFullScreenOneLeavesAdRevenue) {
    Boot({kLowRamMb});
    ASSERT_TRUE(Until([&] { return net()->secondaryBannerLoaded() && secondary()->interstitialAd; }));
    Real(1.f);  // past the first automatic banner impression
    // Cleared so that the counts below take in just the one impression reported here.
    GameplayGame::ClearAnalytics();
    const float before = PrefsManager::adRevenue();
    // std::nullopt addresses the banner, while a full-screen slot is named by its SecondaryFormat,
    // as further down.
    ASSERT_EQ(net()->ReportSecondaryPaid(std::nullopt, 1500), 1);
    EXPECT_EQ(PrefsManager::adRevenue(), before + 0.0015f);
    auto attribution = Records("attribution", "adRevenue");
    ASSERT_EQ(attribution.size(), 1u);
    // The whole parameter list is compared, so an added or missing field fails too. Revenue is in
    // currency units: 1500 micros become 0.0015.
    EXPECT_EQ(attribution[0]->params, (eng::svc::Params{{"source", "secondary_sdk"}, {"revenue", "0.0015"}, {"currency", "USD"}}));
    auto marketing = Records("marketing", "adRevenue");
    ASSERT_EQ(marketing.size(), 1u);
    // The marketing reporter is handed the raw micros, unlike attribution above.
    EXPECT_EQ(Param(*marketing[0], "value"), "1500");
    EXPECT_EQ(Param(*marketing[0], "ad_source_name"), "Local Test Source");
    EXPECT_EQ(Param(*marketing[0], "ad_format"), "banner");
    EXPECT_EQ(Records("appMetrics", "revenue").size(), 1u);
    EXPECT_EQ(Records("appMetrics", "event", "Placements").size(), 1u);
    for (const auto* r : Records("backend", "event", "ad_impression")) {
        EXPECT_EQ(Param(*r, "ad_format"), "Secondary_Banner");
        EXPECT_EQ(Param(*r, "ad_source"), "Local Test Source");
        EXPECT_EQ(Param(*r, "value"), "0.0015");
    }

    // Without a second clearing, the banner's records would break the counts and the checks for
    // empty lists below.
    GameplayGame::ClearAnalytics();
    ASSERT_EQ(net()->ReportSecondaryPaid(SecondaryFormat::Interstitial, 4000), 1);
    EXPECT_EQ(PrefsManager::adRevenue(), before + 0.0015f) << "full-screen impressions leave adRevenue";
    // The controller's own revenue field does follow a full-screen impression: 4000 micros are
    // 0.004, again rounded to float first.
    EXPECT_EQ(secondary()->revenue, static_cast<double>(0.004f));
    EXPECT_EQ(Records("attribution", "adRevenue").size(), 1u);
    ASSERT_EQ(Records("marketing", "adRevenue").size(), 1u);
    EXPECT_EQ(Param(*Records("marketing", "adRevenue")[0], "ad_format"), "interstitial");
    EXPECT_EQ(Records("gameEvents", "adRevenue").size(), 1u);
    EXPECT_TRUE(Records("appMetrics", "revenue").empty());
    EXPECT_TRUE(Records("appMetrics", "event", "Placements").empty());
    EXPECT_TRUE(Records("backend", "event", "ad_impression").empty());
}

// ---- app-open ads

TEST_F(SecondNetwork, AStraightGameplayStartSkipsTheLaunchAppOpenAd) {
    Boot();
    // The ad stays held after it has loaded. It was skipped for the launch and not used up, so a
    // later regain can still show it.
    ASSERT_TRUE(Until([&] { return appOpen().ad; }));
    EXPECT_TRUE(appOpen().isFirstShow);
    EXPECT_FALSE(appOpen().cancelShow) << "spent on the first load";
    EXPECT_EQ(Showing(), "");
}

TEST_F(SecondNetwork, TheFocusRegainTable) {
    Boot();
    ASSERT_TRUE(Until([&] { return appOpen().ad; }));
    // `away` sets the condition while the app is without focus; `after` checks that the regain
    // used it up, or puts the preference back so that the next row starts clean. The closing plain
    // row shows that no earlier block lingers.
    const struct {
        const char* name;
        std::function<void()> away;
        bool shown;
        std::function<void()> after;  // checked after the regain
    } cases[] = {
        {"plain", {}, true, {}},
        {"cancelled", [] { AppOpenAdLauncher::instance()->cancelNextAppOpen = true; }, false,
         [] { EXPECT_FALSE(AppOpenAdLauncher::instance()->cancelNextAppOpen); }},
        {"app-open ads off", [] { PrefsManager::setShowAppOpenAd(0); AdsManager::isInterstitialAdPresent = true; },
         false, [] {
             EXPECT_FALSE(AdsManager::isInterstitialAdPresent) << "cleared whatever the switch";
             PrefsManager::setShowAppOpenAd(1);
         }},
        {"consent form shown", [] { GameConstants::isConsentShown = true; }, false,
         [] { EXPECT_FALSE(GameConstants::isConsentShown); }},
        {"policy not accepted", [] { eng::Prefs().SetInt(GameConstants::PolicyShown, 0); }, false,
         [] { eng::Prefs().SetInt(GameConstants::PolicyShown, 1); }},
        {"a full-screen ad just shown", [] { AdsManager::isInterstitialAdPresent = true; }, false,
         [] { EXPECT_FALSE(AdsManager::isInterstitialAdPresent); }},
        {"plain again", {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A shown ad is spent, so the next row has to wait for its replacement. Without this wait,
        // an empty result could simply mean that nothing was loaded.
        ASSERT_TRUE(Until([&] { return appOpen().ad && !net()->showing(); }));
        LeaveAndReturn(c.away);
        EXPECT_EQ(Showing(), c.shown ? "Secondary · App open" : "");
        if (c.after) c.after();
        // Rows that show nothing have no ad to close.
        if (!c.shown) continue;
        EXPECT_TRUE(appOpen().isShowingAd);
        EXPECT_EQ(net()->showing()->secondsLeft, 0.f) << "Close shows at once";
        // Closing the ad gives the app its focus back as well; the step below lets that return
        // run, and it must not open another ad.
        net()->Close();
        e().Step(1.f / 60.f);
        EXPECT_FALSE(appOpen().isShowingAd);
        EXPECT_FALSE(AdsManager::isInterstitialAdPresent);
        EXPECT_EQ(Showing(), "") << "its own return shows no other";
    }
}

TEST_F(SecondNetwork, NoAppOpenAdAfterARewardedAdsReturn) {
    Boot();
    // Both ads must be ready: with no app-open ad loaded, finding none after the return would
    // prove nothing.
    ASSERT_TRUE(Until([&] { return appOpen().ad && net()->IsReady(eng::ads::Format::Rewarded); }));
    AdRewardDispatcher::AskFor(RewardedAdType::Energy);
    EXPECT_EQ(Showing(), "Mediation · Rewarded");
    Real(5.1f);
    net()->Close();
    // This frame handles the return from the rewarded ad, which clears the flag and so leaves the
    // next regain free to show an ad.
    e().Step(1.f / 60.f);
    EXPECT_EQ(Showing(), "");
    EXPECT_FALSE(AdsManager::isInterstitialAdPresent);
    LeaveAndReturn();
    EXPECT_EQ(Showing(), "Secondary · App open") << "the next regain shows one";
}

TEST_F(SecondNetwork, TheBannerHidesDuringTheShowAndReturnsAtItsDismissal) {
    Boot();
    // The banner has to be up first, or there would be nothing to see hidden and brought back.
    ASSERT_TRUE(Until([&] { return appOpen().ad && net()->bannerShown(); }));
    LeaveAndReturn();
    ASSERT_EQ(Showing(), "Secondary · App open");
    EXPECT_FALSE(net()->bannerShown());
    EXPECT_FALSE(AdsManager::isBannerAdPresent);
    // A direct request made during the show is refused, so other code cannot bring the banner up
    // over the ad.
    AdsManager::Instance()->ShowBanner();
    EXPECT_FALSE(net()->bannerShown()) << "nothing while the app-open ad shows";
    net()->Close();
    e().Step(1.f / 60.f);
    EXPECT_TRUE(net()->bannerShown());
    EXPECT_TRUE(AdsManager::isBannerAdPresent);
}

TEST_F(SecondNetwork, AFailedShowClearsTheFullScreenFlagAndBringsTheBannerBack) {
    // Only the app-open source fails, and it does so at the show; its load succeeds and the
    // mediated banner is served as usual.
    Boot({kRoomyRamMb, true, {{Source::AppOpen, Fill::Fail}}});
    ASSERT_TRUE(Until([&] { return appOpen().ad && net()->bannerShown(); }));
    const int loads = net()->secondaryLoads;
    LeaveAndReturn();
    EXPECT_EQ(Showing(), "");
    EXPECT_FALSE(AdsManager::isInterstitialAdPresent);
    EXPECT_FALSE(AdsManager::Instance()->IsAppOpenShowing);
    EXPECT_TRUE(net()->bannerShown());
    // Exactly one new load, started by the failure itself and not by a later regain.
    EXPECT_EQ(net()->secondaryLoads, loads + 1) << "the next ad is loaded";
}

TEST_F(SecondNetwork, AnAdThatCannotShowIsReplaced) {
    Boot();
    ASSERT_TRUE(Until([&] { return appOpen().ad && net()->IsReady(eng::ads::Format::Rewarded); }));
    AdRewardDispatcher::AskFor(RewardedAdType::Energy);  // covers the app: nothing else can show
    // Counted after the rewarded ad has opened, so that the difference comes from the app-open
    // call alone.
    const int loads = net()->secondaryLoads;
    // Called directly, without a change of focus. The ad that cannot be shown is dropped and its
    // replacement requested within the call, while the rewarded ad stays up.
    appOpen().ShowAdIfAvailable();
    EXPECT_FALSE(appOpen().ad);
    EXPECT_TRUE(appOpen().isRequesting);
    EXPECT_EQ(net()->secondaryLoads, loads + 1);
    EXPECT_EQ(Showing(), "Mediation · Rewarded");
}

// Retries wait 2, 4, 8 real seconds after each failure while connected; none offline.
TEST_F(SecondNetwork, FailedLoadsRetryAfterDoublingDelaysOnlyWhileConnected) {
    Boot({kRoomyRamMb, true, {{Source::AppOpen, Fill::NoFill}}});
    std::vector<double> waits;
    int seen = 0;
    double failedAt = -1;
    const int firstLoads = net()->secondaryLoads;
    int loads = firstLoads;
    // Ends once three waits are measured, or after 1000 steps (50 s). The waits themselves take 2
    // + 4 + 8 = 14 s, and the rest is room for the loads to be answered.
    for (int step = 0; step < 1000 && waits.size() < 3; ++step) {
        e().Step(0.05f);
        // Unscaled time is used because the retries count real seconds.
        const double now = e().time().unscaledTimeAsDouble;
        if (appOpen().appopenRetryAttempt != seen) {
            seen = appOpen().appopenRetryAttempt;
            failedAt = now;
            // The shift doubles the delay with each failure: attempt 1 gives 2, attempt 2 gives 4,
            // attempt 3 gives 8.
            EXPECT_EQ(appOpen().retryDelay, 1 << seen);
        }
        if (net()->secondaryLoads != loads) {
            // Loads made before the first failure are followed in the counter but give no wait,
            // since there is no failure to measure from.
            if (failedAt >= 0 && seen > 0) waits.push_back(now - failedAt);
            loads = net()->secondaryLoads;
        }
    }
    ASSERT_EQ(waits.size(), 3u);
    // The tolerance is a little more than one step of 0.05 s, the finest that this loop can tell.
    EXPECT_NEAR(waits[0], 2.0, 0.06);
    EXPECT_NEAR(waits[1], 4.0, 0.06);
    EXPECT_NEAR(waits[2], 8.0, 0.06);

    CheckInternet::Instance()->CurrentConnection = InternetConnection::NotConnected;
    const int attempts = appOpen().appopenRetryAttempt;
    // Lets a load already under way come back with its failure, which may raise the count once
    // more; the load count is taken as a baseline after that.
    Real(20.f);
    const int offlineLoads = net()->secondaryLoads;
    // Longer than the 16 s that a fourth failure would ask for, so a retry still scheduled would
    // show in the count.
    Real(40.f);
    EXPECT_LE(appOpen().appopenRetryAttempt, attempts + 1);
    EXPECT_EQ(net()->secondaryLoads, offlineLoads) << "no retry without a connection";
    // A negative due time means that no retry is pending.
    EXPECT_LT(appOpen().retryDueAt, 0);
}

TEST_F(SecondNetwork, WithAppOpenAdsSwitchedOffNothingIsLoaded) {
    eng::Engine& engine = game.Open();
    engine.GetModule<eng::Device>()->systemMemoryMB = kRoomyRamMb;
    eng::Prefs().SetInt("TutorialCompleted", 1);
    eng::Prefs().SetInt(GameConstants::PolicyShown, 1);
    // Boot has no option for this switch, so the test repeats its steps by hand; the switch has to
    // be stored before the scene loads.
    eng::Prefs().SetInt(GameConstants::showAppOpenAdPref, 0);
    eng::Prefs().Save();
    engine.LoadScene(kGameplayScene);
    Real(5.f);
    EXPECT_FALSE(appOpen().ad);
    EXPECT_FALSE(appOpen().isRequesting);
    // A regain of focus must not bring up an ad or start a load by the back door either.
    LeaveAndReturn();
    EXPECT_EQ(Showing(), "");
}

// A start through the splash shows the first loaded ad at once over the loading screen.
TEST_F(SecondNetwork, TheFirstLoadedAdCoversTheSplash) {
    eng::Engine& engine = game.Open();
    engine.GetModule<eng::Device>()->systemMemoryMB = kRoomyRamMb;
    eng::Prefs().SetInt("TutorialCompleted", 1);
    eng::Prefs().SetInt(GameConstants::PolicyShown, 1);
    eng::Prefs().Save();
    // Boot would go straight to gameplay, where the launch ad is skipped, so this test enters
    // through the splash.
    engine.LoadScene(kSplashScene);
    ASSERT_TRUE(Until([&] { return net()->showing().has_value(); }));
    EXPECT_EQ(Showing(), "Secondary · App open");
    // Checks that the ad came up while loading was still in progress and not after the change of
    // scene.
    EXPECT_EQ(engine.activeScene(), kSplashScene);
    EXPECT_TRUE(appOpen().isFirstShow);
    net()->Close();
    // The limit is raised to 600 steps, or 30 s, since the splash still has to finish after the ad
    // is closed.
    ASSERT_TRUE(Until([&] { return engine.activeScene() == kGameplayScene; }, 600));
    EXPECT_EQ(Showing(), "");
    // The gameplay start's cancel has no launch show left to skip: the first return shows one.
    ASSERT_TRUE(Until([&] { return appOpen().ad; }));
    EXPECT_FALSE(appOpen().cancelShow);
    LeaveAndReturn();
    EXPECT_EQ(Showing(), "Secondary · App open");
}

// A new player's launch: the first loaded ad does not cover the privacy panel; it is kept.
TEST_F(SecondNetwork, NoAppOpenAdBeforeThePrivacyPolicyIsAccepted) {
    eng::Engine& engine = game.Open();
    engine.GetModule<eng::Device>()->systemMemoryMB = kRoomyRamMb;
    // The policy preference is left unset on purpose, which makes the splash put up its privacy
    // panel.
    engine.LoadScene(kSplashScene);
    // Long enough for the ad to load, so that the empty result below means held back and not still
    // loading.
    Real(5.f);
    EXPECT_TRUE(appOpen().ad);
    EXPECT_TRUE(appOpen().isFirstShow);
    EXPECT_EQ(Showing(), "");
    eng::PlayDriver driver(engine);
    EXPECT_TRUE(driver.HasVisibleText("We use game data to improve the game and to show ads."));
    // Accepting the policy is what lets the splash move on to gameplay.
    ASSERT_TRUE(driver.Click("Accept"));
    ASSERT_TRUE(Until([&] { return engine.activeScene() == kGameplayScene; }, 600));
    engine.Step(1.f / 60.f);
    LeaveAndReturn();
    EXPECT_EQ(Showing(), "Secondary · App open") << "the ad kept behind the panel shows at the first return";
}

// ---- attribution and business events

TEST_F(SecondNetwork, ConsentChoicesBecomeTheSharingOptions) {
    Boot();
    // The region text is passed on as it is. Of the two choices, '1' alone becomes "1"; '0', a
    // null character or a stray 'x' each count as not granted.
    const struct {
        std::string eea;
        char personalised, userData;
        const char* adsPersonalized;
        const char* adUserData;
    } cases[] = {{"true", '1', '0', "1", "0"}, {"false", '0', '1', "0", "1"}, {"", '\0', 'x', "0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eea);
        // Cleared for each row, so that exactly one record belongs to it.
        GameplayGame::ClearAnalytics();
        AttributionEvents::Instance()->UpdateSharingOptions(c.eea, c.personalised, c.userData);
        auto sharing = Records("attribution", "sharing");
        ASSERT_EQ(sharing.size(), 1u);
        EXPECT_EQ(sharing[0]->params, (eng::svc::Params{{"partner", "google_dma"},
                                                        {"eea", c.eea},
                                                        {"ad_personalization", c.adsPersonalized},
                                                        {"ad_user_data", c.adUserData}}));
    }
}

TEST_F(SecondNetwork, RevenueRecordsOfBothNetworks) {
    Boot();
    GameplayGame::ClearAnalytics();
    // The first argument does not appear in the record, and the unit is put together from format
    // and id as "INTER_u1".
    AttributionEvents::SendMediationRevEvent("ignored", 0.004, "Net", "INTER", "u1");
    AttributionEvents::SendSecondaryRevEvent({2500, "EUR", 2});
    auto records = Records("attribution", "adRevenue");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->params, (eng::svc::Params{{"source", "mediation_sdk"}, {"revenue", "0.004"}, {"currency", "USD"},
                                                    {"network", "Net"}, {"unit", "INTER_u1"}}));
    EXPECT_EQ(records[1]->params, (eng::svc::Params{{"source", "secondary_sdk"}, {"revenue", "0.0025"}, {"currency", "USD"}}));
}

TEST_F(SecondNetwork, TheAttributionIsReportedTwoSecondsAfterStart) {
    Boot();
    // Short of the two seconds; with the 0.4 s below the total is about 2.2 s, so the report has
    // to fall between the two checks.
    Real(1.8f);
    EXPECT_TRUE(Records("gameEvents", "custom", "ThirdPartyAttribution").empty());
    Real(0.4f);
    auto reports = Records("gameEvents", "custom", "ThirdPartyAttribution");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Param(*reports[0], "Network"), "Organic");
}

TEST_F(SecondNetwork, WithoutAnAccessTokenTheServiceNeverStartsAndEveryImpressionIsDropped) {
    Boot();
    e().Step(1.f / 60.f);
    ASSERT_TRUE(MarketingEventsIntegration::IsInitialized) << "the shipped credentials start it";
    // The flag is static and was set by the scene's own component, so it is cleared to let the new
    // component decide for itself.
    MarketingEventsIntegration::IsInitialized = false;
    const int starts = eng::svc::LocalMarketing::Instance()->starts;
    // Has both app ids but no access token, so the missing token alone is what holds the start
    // back.
    auto* bare = e().CreateObject("BareMarketing")->AddComponent<MarketingEventsIntegration>();
    bare->androidAppId = "app";
    bare->androidPlatformAppId = "platform";
    // Emptied before the component starts, so the message found below must come from it.
    eng::Log::Reset();
    e().Step(1.f / 60.f);
    e().Step(1.f / 60.f);
    EXPECT_TRUE(GameplayGame::Logged(MarketingEventsIntegration::kNoCredentials));
    EXPECT_EQ(eng::svc::LocalMarketing::Instance()->starts, starts);
    GameplayGame::ClearAnalytics();
    const eng::ads::AdValue value{2500, "USD", 1};
    // Both ways of reporting are tried, because each must drop its impression while the service is
    // off.
    MarketingEventsIntegration::ReportSecondaryRevenue(&value, nullptr, "unit", "banner");
    MarketingEventsIntegration::ReportAdRevenue({0.01, "Net", "u1", "BANNER", ""}, "US");
    EXPECT_TRUE(GameplayGame::Logged(MarketingEventsIntegration::kDropped));
    EXPECT_TRUE(Records("marketing", "adRevenue").empty());
}

TEST_F(SecondNetwork, MissingFactsAreSentAsEmptyText) {
    Boot();
    e().Step(1.f / 60.f);
    ASSERT_TRUE(MarketingEventsIntegration::IsInitialized);
    GameplayGame::ClearAnalytics();
    // The empty placement and country must still be sent as keys with empty text, so that a reader
    // finds the same set of fields in each record.
    MarketingEventsIntegration::ReportAdRevenue({0.01, "Net", "u1", "BANNER", ""}, "");
    const eng::ads::AdValue value{2500, "USD", 1};
    // A null response leaves the source, group and test fields empty, while the value, the unit
    // and the format are still sent.
    MarketingEventsIntegration::ReportSecondaryRevenue(&value, nullptr, "unit", "app open ad");
    MarketingEventsIntegration::ReportSecondaryRevenue(nullptr, nullptr, "unit", "banner");  // no value: nothing
    auto records = Records("marketing", "adRevenue");
    // Three calls but two records, as the one without a value is left out.
    ASSERT_EQ(records.size(), 2u);
    // Mediated revenue is sent as the amount itself, 0.01, whereas the secondary record below
    // carries micros with a currency and a precision.
    EXPECT_EQ(records[0]->params, (eng::svc::Params{{"device_ad_mediation_platform", "mediation_sdk"},
                                                    {"revenue", "0.01"},
                                                    {"country_code", ""},
                                                    {"network_name", "Net"},
                                                    {"ad_format", "BANNER"},
                                                    {"ad_unit_id", "u1"},
                                                    {"placement", ""},
                                                    {"network_placement", ""}}));
    EXPECT_EQ(records[1]->params, (eng::svc::Params{{"device_ad_mediation_platform", "secondary_sdk"},
                                                    {"value", "2500"},
                                                    {"currency_code", "USD"},
                                                    {"precision", "1"},
                                                    {"ad_unit_id", "unit"},
                                                    {"ad_source_name", ""},
                                                    {"ad_source_id", ""},
                                                    {"ad_source_instance_name", ""},
                                                    {"ad_source_instance_id", ""},
                                                    {"mediation_group_name", ""},
                                                    {"mediation_ab_test_name", ""},
                                                    {"mediation_ab_test_variant", ""},
                                                    {"ad_format", "app open ad"}}));
}

TEST_F(SecondNetwork, AFailedStartLeavesTheServiceOffForTheRun) {
    eng::Engine& engine = game.Open();
    engine.GetModule<eng::Device>()->systemMemoryMB = kRoomyRamMb;
    engine.LoadScene(kGameplayScene);
    // Set after the load but before the first step, so that a component starting in that step
    // already meets the refusal.
    eng::svc::LocalMarketing::Instance()->result = {false, 7, "refused"};
    MarketingEventsIntegration::IsInitialized = false;
    auto* again = engine.CreateObject("AgainMarketing")->AddComponent<MarketingEventsIntegration>();
    // All three credentials are filled, so the start is attempted and fails by the service's
    // answer, not for want of a token.
    again->androidAppId = again->androidPlatformAppId = again->androidAccessToken = "x";
    engine.Step(1.f / 60.f);
    engine.Step(1.f / 60.f);
    EXPECT_FALSE(MarketingEventsIntegration::IsInitialized);
    // The code and text of the answer are repeated in the log, which ties the message to the
    // result set above.
    EXPECT_TRUE(GameplayGame::Logged("[MarketingSdk] SDK initialization: success=False code=7 refused"));
}

}  // namespace
