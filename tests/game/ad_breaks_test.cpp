// The timed ad breaks and the checkout-count ads in the gameplay scene over the local ad network:
// the load check at 80 % of the interval, the break at 100 % on game time with its countdown, the
// blocks that restart the cycle, the short cycle after a rewarded ad, and the checkout count.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "scene/GameScenes.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsDebugger.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsScene.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "support/GameplayGame.h"

using namespace garmora;
using eng::ads::Format;
using eng::ads::LocalAdNetwork;

namespace {

// The game sits in the fixture, and a test that loops over cases calls Boot again for each one.
// The accessors below look up the network and the manager on every call instead of keeping
// pointers, so after another Boot they do not lead back to the earlier scene's objects.
class AdBreaks : public ::testing::Test {
protected:
    // A player past the tutorial, both ads loaded, a fresh cycle starting now.
    // With debugOverlays the orchestrator's two debug flags are on from its start.
    void Boot(std::vector<std::pair<std::string, int>> prefs = {}, bool debugOverlays = false) {
        eng::Engine& engine = game.Open();
        engine.GetModule<eng::Device>()->systemMemoryMB = 8192;
        // The preferences are written and saved before the scene loads, so its objects already
        // find them when they start. A caller's pairs come after the tutorial flag and can
        // therefore override it.
        eng::Prefs().SetInt("TutorialCompleted", 1);
        for (const auto& [k, v] : prefs) eng::Prefs().SetInt(k, v);
        eng::Prefs().Save();
        engine.LoadScene(kGameplayScene);
        // Set between the load and the first step, so the flags are in place before the first
        // frame runs. Both are assigned for false too.
        ads()->adsDebug = ads()->bannerDebug = debugOverlays;
        engine.Step(1.f / 60.f);
        ASSERT_TRUE(e().StepUntil([&] { return net()->IsReady(Format::Interstitial) && net()->IsReady(Format::Rewarded); },
                                  400, 0.05f));
        Game(1.f);  // the remote answer's re-arm is behind us
        // Time zero for the tests: their seconds count from this call. The records are cleared
        // after it, so Sent and Designs see only what a test itself causes.
        ads()->TriggerAdBreakAds(false);
        testsupport::GameplayGame::ClearAnalytics();
    }
    eng::Engine& e() { return game.engine(); }
    LocalAdNetwork* net() { return e().GetModule<LocalAdNetwork>(); }
    AdsManager* ads() { return AdsManager::Instance(); }
    AdBreaksController* breaks() { return ads()->adBreaksController; }
    CheckOutsAdCaller* checkouts() { return ads()->checkOutsAdCaller; }
    // Time advances in slices of 0.05 s, so the tests stop a few tenths before and after a
    // threshold rather than exactly on it.
    void Game(float seconds) { e().StepSeconds(seconds, 0.05f); }
    // Keeps the order of recording, so back() is the latest design event. Records of other
    // services or kinds are left out.
    static std::vector<std::string> Designs() {
        std::vector<std::string> out;
        for (const eng::svc::AnalyticsRecord& ev : testsupport::GameplayGame::Analytics())
            if (ev.service == "gameAnalytics" && ev.kind == "design") out.push_back(ev.name);
        return out;
    }
    static bool Sent(const std::string& name) {
        for (const std::string& d : Designs())
            if (d == name) return true;
        return false;
    }
    bool Showing() { return net()->showing().has_value(); }

    testsupport::GameplayGame game;
};

TEST_F(AdBreaks, TheLoadCheckComesAt96AndTheBreakAt120) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        Boot();
        EXPECT_FLOAT_EQ(breaks()->adLoadCheckTimer, 96.f);
        // Boot left both ads loaded, so the case without an ad has to turn the network off before
        // the check at 96 s. The event CheckLoadAd is expected in this case only.
        if (!loaded) net()->SetFill(LocalAdNetwork::Fill::NoFill), net()->SetNext(LocalAdNetwork::Next::NoFill);
        // 96 is 80 % of 120. This stops at 95.8 s, and the next step goes to 96.2 s.
        Game(95.8f);
        EXPECT_FALSE(breaks()->once);
        Game(0.4f);
        EXPECT_TRUE(breaks()->once);
        EXPECT_EQ(Sent("CheckLoadAd"), !loaded);
        if (!loaded) continue;
        // From 96.2 s to 119.8 s, still short of the break; the next 0.4 s reaches 120.2 s. One
        // second later the text has dropped to 2, and 2.1 s more gives 123.3 s, just past the
        // three-second countdown.
        Game(23.6f);
        EXPECT_FALSE(breaks()->CountingDown());
        Game(0.4f);
        ASSERT_TRUE(breaks()->CountingDown()) << "the countdown at 120 s";
        EXPECT_EQ(breaks()->countdownText->text(), "Ad break in 3");
        Game(1.f);
        EXPECT_EQ(breaks()->countdownText->text(), "Ad break in 2");
        EXPECT_FALSE(Showing());
        Game(2.1f);
        EXPECT_TRUE(Showing()) << "the interstitial after the countdown";
        EXPECT_FALSE(breaks()->CountingDown());
        EXPECT_TRUE(Sent("AdBreak_Interstitial_Show"));
    }
}

TEST_F(AdBreaks, NothingComesWhileGameTimeStandsStill) {
    Boot();
    Game(50.f);
    eng::Time::setTimeScale(0.f);
    // 300 s is more than two whole intervals, so a timer that ran on real time would have reached
    // a break by now. The count has to stay at the 50 s played before the stop.
    e().StepSeconds(300.f, 0.05f);
    EXPECT_NEAR(breaks()->timeSinceLastAd, 50.f, 0.1f);
    EXPECT_FALSE(breaks()->CountingDown());
    EXPECT_FALSE(Showing());
}

TEST_F(AdBreaks, TheCountdownReadsTheTitleThenTheNumberOrInArabicTheOtherWay) {
    Boot();
    EXPECT_EQ(breaks()->CountdownText(3), "Ad break in 3");
    ASSERT_TRUE(eng::loc::Loc()->SetLanguage("Arabic"));
    EXPECT_EQ(breaks()->CountdownText(3), "3   " + eng::loc::Loc()->Get("Ads/AdBreakIn"));
    // Makes sure the Arabic title is a real translation; with the English text as a fallback the
    // line above would pass without proving anything.
    EXPECT_NE(eng::loc::Loc()->Get("Ads/AdBreakIn"), "Ad break in");
}

// Each block ends the cycle without a show and starts the next one; only a countdown that ends
// with nothing loaded switches the interval.
TEST_F(AdBreaks, ABlockedBreakRestartsTheCycle) {
    enum class Block { Tutorial, Sale, NothingLoaded, GoneAtTheEnd };
    struct Case {
        Block block;
        long long interval;
        bool failEvents;
    };
    // Only the two cases that lack an ad expect an event naming the interstitial, and only the one
    // that loses it during the countdown expects the interval to go from 120 to 60.
    for (const Case c : {Case{Block::Tutorial, 120, false}, Case{Block::Sale, 120, false},
                         Case{Block::NothingLoaded, 120, true}, Case{Block::GoneAtTheEnd, 60, true}}) {
        SCOPED_TRACE(static_cast<int>(c.block));
        Boot();
        // Both flags are static and are assigned in every case, so a true from the case before
        // does not carry over.
        GameConstants::tutAdLimit = c.block == Block::Tutorial;
        GameConstants::isBlackFridayActive = c.block == Block::Sale;
        Game(119.f);
        // At 119 s the load check at 96 s is already past, so the ad is missing only when the
        // break itself comes due at 120 s.
        if (c.block == Block::NothingLoaded) net()->SetFill(LocalAdNetwork::Fill::NoFill), net()->SetNext(LocalAdNetwork::Next::NoFill);
        Game(1.2f);
        // The countdown has been running since 120 s and it is now 120.2 s. The ad is taken away
        // in the middle of it, and 3.2 s more passes its end at 123 s.
        if (c.block == Block::GoneAtTheEnd) {
            ASSERT_TRUE(breaks()->CountingDown());
            net()->SetFill(LocalAdNetwork::Fill::NoFill);
            net()->SetNext(LocalAdNetwork::Next::NoFill);
            Game(3.2f);
        }
        EXPECT_FALSE(Showing());
        EXPECT_FALSE(breaks()->CountingDown());
        // Without a restart the timer would read at least 120 here, so a value under 4 proves a
        // new cycle in all four cases.
        EXPECT_LT(breaks()->timeSinceLastAd, 4.f) << "a new cycle";
        EXPECT_FALSE(breaks()->stopUpdate);
        EXPECT_EQ(AdsManager::adShowTimerThreshold, c.interval);
        EXPECT_EQ(breaks()->originalThreshold, 120);
        EXPECT_FALSE(Sent("AdBreak_Interstitial_Show"));
        // Searches the whole line of every record, whatever its service or kind. The show event
        // would match as well, but the check above has already ruled it out.
        bool fail = false;
        for (const eng::svc::AnalyticsRecord& ev : testsupport::GameplayGame::Analytics())
            fail = fail || ev.Line().find("Interstitial") != std::string::npos;
        EXPECT_EQ(fail, c.failEvents);
    }
}

// The rewarded grant re-arms with the short delay, and the flag the rewarded show raised is
// cleared when it hides, so the break does come.
TEST_F(AdBreaks, ARewardedAdBringsTheNextBreak40SecondsLater) {
    Boot();
    Game(100.f);
    net()->SetNext(LocalAdNetwork::Next::Watch);
    AdRewardDispatcher::AskFor(RewardedAdType::Energy);
    ASSERT_TRUE(Showing());
    e().StepSeconds(5.3f, 0.05f);  // the ad plays out (game time stands still meanwhile)
    ASSERT_FALSE(Showing());
    EXPECT_FALSE(AdsManager::isInterstitialAdPresent);
    // The break needs a loaded interstitial; without one it would be blocked and no countdown
    // would start.
    ASSERT_TRUE(e().StepUntil([&] { return net()->IsReady(Format::Interstitial); }, 100, 0.05f));
    const float since = breaks()->timeSinceLastAd;
    // The grant moves the timer back from about 100 s to 80 s, which is 120 less the short delay
    // of 40.
    EXPECT_NEAR(since, 80.f, 1.f) << "the cycle stands 40 s before its break";
    // Worked out from the measured value, so the wait for the load does not matter: at 80.4 s it
    // plays 39.3 s to reach 119.7 s, and the next 0.5 s crosses 120.
    Game(120.f - since - 0.3f);
    EXPECT_FALSE(breaks()->CountingDown());
    Game(0.5f);
    EXPECT_TRUE(breaks()->CountingDown());
}

TEST_F(AdBreaks, TheCheckoutAdComesAtTheNthCheckout) {
    struct Case {
        int cashierHired, n;
    };
    for (const Case c : {Case{1, 10}, Case{0, 5}}) {
        SCOPED_TRACE(c.n);
        Boot({{"cashierHired", c.cashierHired}});
        // The threshold follows the saved cashier state: 10 checkouts with a cashier, 5 without.
        checkouts()->ResetCheckOuts();
        EXPECT_EQ(checkouts()->checkOutAdShowCount, c.n);
        // One checkout short of the threshold, so 9 or 4 calls must show nothing. The next call
        // shows the ad with no step of the engine in between, and sets the count back to 0.
        for (int i = 1; i < c.n; ++i) checkouts()->UpdateCheckOuts();
        EXPECT_FALSE(Showing());
        checkouts()->UpdateCheckOuts();
        EXPECT_TRUE(Showing()) << "at once, without a countdown";
        EXPECT_EQ(checkouts()->checkOutsDone, 0);
        EXPECT_EQ(Designs().back(), "Checkouts_Interstitial_Show");
    }
}

// A threshold lowered under the count (the cashier gone) brings no ad until the count restarts.
TEST_F(AdBreaks, ALoweredThresholdWaitsForTheNextReset) {
    Boot({{"cashierHired", 1}});
    checkouts()->ResetCheckOuts();
    for (int i = 0; i < 7; ++i) checkouts()->UpdateCheckOuts();
    // The threshold drops from 10 to 5 while the count stands at 7. The ten calls that follow run
    // from 8 to 17 and never land on 5; had the threshold stayed at 10, the third of them would
    // have shown an ad.
    PrefsManager::setIsCashierHired(0);
    for (int i = 0; i < 10; ++i) checkouts()->UpdateCheckOuts();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(checkouts()->checkOutsDone, 17);
    checkouts()->ResetCheckOuts();
    for (int i = 0; i < 5; ++i) checkouts()->UpdateCheckOuts();
    EXPECT_TRUE(Showing());
}

TEST_F(AdBreaks, GoingToTheCounterAndLeavingItRestartTheCount) {
    Boot();
    CashCounterInteractable* counter = ReferenceManager::Instance()->CheckOutTable;
    ASSERT_TRUE(counter);
    // Written directly and below the threshold of 5, so no ad is involved and a 0 afterwards can
    // only come from the restart.
    checkouts()->checkOutsDone = 3;
    counter->GoToCashCounter();
    Game(2.f);
    EXPECT_EQ(checkouts()->checkOutsDone, 0);
    checkouts()->checkOutsDone = 3;
    counter->OnLeaveCashCounter();
    Game(2.f);
    EXPECT_EQ(checkouts()->checkOutsDone, 0);
}

TEST_F(AdBreaks, TheDebugOverlaysShowOnlyWithTheirFlags) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Boot({}, on);
        ASSERT_TRUE(ads()->adsDebugger->debugCanvas && ads()->bannerDebugger->debugCanvas);
        EXPECT_EQ(ads()->adsDebugger->debugCanvas->activeSelf(), on);
        EXPECT_EQ(ads()->bannerDebugger->debugCanvas->activeSelf(), on);
    }
}

// The timing line through a cycle: the seconds since the last ad to two decimals over the
// interval, the checkout count over its threshold, both restarting after a shown break, and the
// interval after a countdown that ended with nothing loaded.
TEST_F(AdBreaks, TheTimingOverlayFollowsTheCycle) {
    Boot({}, true);
    AdsDebugger* debug = ads()->adsDebugger;
    const auto line = [&] { return debug->timerText->text(); };
    // Takes the seconds out of the timer line and fails the test unless the line has exactly two
    // decimals and ends in the given interval. The -1 for a bad line would slip through the "less
    // than 1" checks, but the failure is already recorded by then. The match points into the
    // string, so the line is kept in a local.
    const auto seconds = [&](const char* interval) {
        std::smatch m;
        const std::string l = line();
        const bool ok = std::regex_match(l, m, std::regex(std::string(R"(^(\d+\.\d\d) / )") + interval + "$"));
        EXPECT_TRUE(ok) << l;
        return ok ? std::stod(m[1].str()) : -1.0;
    };
    Game(10.f);
    EXPECT_NEAR(seconds("120"), 10.0, 0.06);  // as of the last physics step
    for (int i = 0; i < 3; ++i) checkouts()->UpdateCheckOuts();
    EXPECT_EQ(debug->checkOutsText->text(), "3 / 5");
    // The interstitial is to close at once, so play goes on and the new cycle can be read. 10 s
    // plus 113.5 s is 123.5 s, about half a second after the show at 123 s.
    net()->SetNext(LocalAdNetwork::Next::Close);
    Game(113.5f);  // the break at 120 s, its countdown of 3 s, the show
    ASSERT_TRUE(Sent("AdBreak_Interstitial_Show"));
    EXPECT_EQ(debug->checkOutsText->text(), "0 / 5");
    EXPECT_LT(seconds("120"), 1.0) << "a new cycle";
    ASSERT_TRUE(e().StepUntil([&] { return net()->IsReady(Format::Interstitial); }, 100, 0.05f));
    // Reaches 120.2 s of the second cycle however long the reload took. The ad is removed only
    // once the countdown runs, since that is the case that changes the interval.
    Game(120.2f - breaks()->timeSinceLastAd);
    ASSERT_TRUE(breaks()->CountingDown());
    net()->SetFill(LocalAdNetwork::Fill::NoFill);
    net()->SetNext(LocalAdNetwork::Next::NoFill);
    Game(3.2f);
    EXPECT_LT(seconds("60"), 1.0) << "a new cycle at the interval after a countdown that found no ad";
    // The panel starts open, so the first click hides it and the second brings it back.
    debug->toggleBttn->onClick.Invoke();
    EXPECT_FALSE(debug->panel->activeSelf());
    debug->toggleBttn->onClick.Invoke();
    EXPECT_TRUE(debug->panel->activeSelf());
}

TEST_F(AdBreaks, TheBannerOverlayShowsAPhonesAdaptiveBanner) {
    Boot({}, true);
    const std::string specs = ads()->bannerDebugger->specsText->text();
    EXPECT_NE(specs.find("Tablet: false\n"), std::string::npos) << specs;
    // The line breaks in the searched text tie each label to the start of its line, while the rest
    // of the specs stays free to vary.
    EXPECT_NE(specs.find("\nBanner: Adaptive x Adaptive\nPosition: TopLeft"), std::string::npos) << specs;
}

}  // namespace

namespace {

// An empty result means the arguments are accepted. The cases sit on both sides of the limits, 0
// and 1001 refused and 1000 accepted, and a second number counts as a bad count rather than being
// ignored.
TEST(AdNextArgs, ACountAppliesToWatchCloseAndFail) {
    const struct {
        const char* args;
        const char* error;
    } cases[] = {
        {"watch", ""},
        {"watch 8", ""},
        {"close 1000", ""},
        {"fail 2", ""},
        {"nofill", ""},
        {"nofill 2", "nofill takes no count"},
        {"watch 0", "the count must be a whole number from 1 to 1000"},
        {"watch 1001", "the count must be a whole number from 1 to 1000"},
        {"watch -1", "the count must be a whole number from 1 to 1000"},
        {"watch 2 3", "the count must be a whole number from 1 to 1000"},
        {"skip", "needs one of watch, close, nofill, fail"},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckAdNext(c.args), c.error) << c.args;
}

TEST_F(AdBreaks, ACountedAnswerServesThatManyRequests) {
    Boot();
    ApplyAdNext(e(), "close 2");
    for (int i = 0; i < 2; ++i) {
        // Each show uses up the loaded ad, so the next one has to be ready before it is asked for.
        // ShowInterstitial is called directly, without waiting for a break.
        ASSERT_TRUE(e().StepUntil([&] { return net()->IsReady(Format::Interstitial); }, 100, 0.05f));
        ads()->ShowInterstitial();
        EXPECT_FALSE(Showing()) << "request " << i << " closes at once";
    }
    ASSERT_TRUE(e().StepUntil([&] { return net()->IsReady(Format::Interstitial); }, 100, 0.05f));
    ads()->ShowInterstitial();
    EXPECT_TRUE(Showing()) << "the third waits for its Close button";
}

}  // namespace
