// The day-start popups and the rate-us panel: the chain's order (rate-us, then the store-name
// step once, then the re-hire offer), a panel that cannot open, the stars at a stopped game clock,
// "Not now", a double answer, and the review flow with the store page, offline and with an opener
// that cannot start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "engine/platform/UrlOpener.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/ReviewService.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "progression/daystart/DayStartPopUpsCanvas.h"
#include "progression/storename/StoreNamePopupCanvas.h"
#include "scene/GameScenes.h"
#include "services/review/RateUsCaller.h"
#include "services/review/RateUsHandler.h"
#include "store_operation/cashiers/CashierPopUps.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// Follows the chain of popups that starts a day and the rating panel inside it. Boot fixes the
// remote switches and preferences before the scene wakes, lets the scene settle and then clears
// the recorded analytics, so a test sees just the events it causes. A test starts the chain, moves
// time in steps of 0.05 s, answers through the panel's handler and reads the result from
// preferences, event names and the chain's current step. The last test needs no scene and talks to
// the review service directly.
class DayStart : public ::testing::Test {
protected:
    eng::Engine& Boot(bool rateUs, bool rewardedName, const std::vector<std::pair<std::string, int>>& prefs = {}) {
        eng::Engine& engine = game.Open();
        auto* remote = engine.GetModule<eng::svc::RemoteBackendOptions>();
        // The overrides have to be in place before the scene loads, so that the popups find them
        // from the start.
        remote->overrides["ShowRateUs"] = rateUs ? 1 : 0;
        remote->overrides["isStoreNameOnRewarded"] = rewardedName;
        eng::Prefs().SetInt("TutorialCompleted", 1);
        for (const auto& [k, v] : prefs) eng::Prefs().SetInt(k, v);
        eng::Prefs().Save();
        engine.LoadScene(kGameplayScene);
        engine.StepSeconds(2.5f, 0.05f);
        // Drops what the start itself reported; the tests below compare complete lists and would
        // fail on events of the boot.
        GameplayGame::ClearAnalytics();
        return engine;
    }
    eng::Engine& e() { return game.engine(); }
    // Looked up on each call, because some tests close and boot the game again and a kept pointer
    // would belong to the old scene.
    DayStartPopUpsCanvas* Chain() { return UICanvases::Instance()->dayStartPopUpsCanvas; }
    // Needs a panel object to exist; PanelOpen tests for null before it comes here.
    RateUsHandler* Panel() { return Chain()->rateUsCaller->RateUsPanel->GetComponent<RateUsHandler>(); }
    bool PanelOpen() {
        eng::GameObject* panel = Chain()->rateUsCaller->RateUsPanel;
        // An answered panel counts as closed even while its object is still active, since the
        // answer is taken before the panel goes away.
        return panel && panel->activeInHierarchy() && !Panel()->answered();
    }
    bool NameOfferOpen() { return Chain()->storeNamePopupCanvas->IsOpen(); }
    bool ReHireOpen() { return UICanvases::Instance()->cashierHirePopUpCanvas->IsOpen(); }
    // Gives the names in the order they were recorded. An empty prefix matches every design event,
    // which lets a test prove that nothing else was sent.
    static std::vector<std::string> Designs(const std::string& prefix) {
        std::vector<std::string> out;
        for (const eng::svc::AnalyticsRecord& ev : GameplayGame::Analytics())
            if (ev.service == "gameAnalytics" && ev.kind == "design" && ev.name.rfind(prefix, 0) == 0) out.push_back(ev.name);
        return out;
    }
    // The same filter for the backend's events, where the errors of the review flow arrive.
    static std::vector<std::string> BackendEvents(const std::string& prefix) {
        std::vector<std::string> out;
        for (const eng::svc::AnalyticsRecord& ev : GameplayGame::Analytics())
            if (ev.service == "backend" && ev.kind == "event" && ev.name.rfind(prefix, 0) == 0) out.push_back(ev.name);
        return out;
    }
    void Seconds(float s) { e().StepSeconds(s, 0.05f); }

    GameplayGame game;
};

TEST_F(DayStart, WithRateUsOffTheFirstDayUsesTheNameStepAndTheSecondOffersTheReHire) {
    Boot(false, false, {{GameConstants::showCashierHirePopUpPrefs, 1}});
    Chain()->ShowDayStartPopUps();
    Seconds(2.5f);
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(NameOfferOpen());
    EXPECT_FALSE(ReHireOpen()) << "the first day start spends the store-name step";
    EXPECT_EQ(eng::Prefs().GetInt(GameConstants::isStoreNameChangePopUpShownPref), 1);
    Chain()->ShowDayStartPopUps();
    // The offer is not immediate: it is still away 0.9 s after the second day start and is there
    // by 1.4 s.
    Seconds(0.9f);
    EXPECT_FALSE(ReHireOpen());
    Seconds(0.5f);
    EXPECT_TRUE(ReHireOpen());
    EXPECT_EQ(Chain()->step(), "cashierReHire");
}

TEST_F(DayStart, AReHireOfferWaitsWhileACashierIsHired) {
    // The offer is pending and the store-name step is already spent, so the hired cashier is the
    // one thing left to hold it back.
    Boot(false, false,
         {{GameConstants::showCashierHirePopUpPrefs, 1}, {GameConstants::isStoreNameChangePopUpShownPref, 1},
          {GameConstants::cashierHiredPref, 1}});
    Chain()->ShowDayStartPopUps();
    Seconds(2.f);
    EXPECT_FALSE(ReHireOpen());
    EXPECT_EQ(PrefsManager::showCashierHirePopUp(), 1) << "still pending";
}

TEST_F(DayStart, TheNameOfferWaitsForTheRatingAndFollowsItTwoSecondsLater) {
    Boot(true, true);
    Chain()->ShowDayStartPopUps();
    Seconds(3.f);
    EXPECT_TRUE(PanelOpen());
    EXPECT_FALSE(NameOfferOpen()) << "held while the panel is up";
    Panel()->OnClosePressed();
    // The delay runs from the answer and not from the day start: nothing at 1.9 s, the offer by
    // 2.2 s.
    Seconds(1.9f);
    EXPECT_FALSE(NameOfferOpen());
    Seconds(0.3f);
    EXPECT_TRUE(NameOfferOpen());
    EXPECT_EQ(Designs(""), (std::vector<std::string>{"RateUs_Panel_Shown", "RateUs_Closed_Stars_0",
                                                      "StoreName_Popup_Shown_DayStart"}));
    EXPECT_EQ(eng::Prefs().GetInt(RateUsCaller::kRateUsShownPref), 1);
}

TEST_F(DayStart, AnAnsweredOrMissingPanelLetsTheChainGoOnAtOnce) {
    for (bool missing : {false, true}) {
        // Both ways need a new game, as the first leaves a shown name offer and changed
        // preferences behind.
        game.Close();
        Boot(true, true, missing ? std::vector<std::pair<std::string, int>>{}
                                 : std::vector<std::pair<std::string, int>>{{RateUsCaller::kRateUsShownPref, 1}});
        // Taken away after the boot and before the chain starts, so the chain itself meets the
        // missing panel.
        if (missing) Chain()->rateUsCaller->RateUsPanel = nullptr;
        Chain()->ShowDayStartPopUps();
        // Long enough for the two-second delay alone; a chain still waiting for an answer would
        // show no offer by now.
        Seconds(2.2f);
        EXPECT_FALSE(PanelOpen()) << missing;
        EXPECT_TRUE(NameOfferOpen()) << missing;
        EXPECT_TRUE(Designs("RateUs_").empty()) << missing;
    }
}

TEST_F(DayStart, StarsLightAndCloseAfterRealTimeEvenWithTheClockStopped) {
    struct Case {
        float fill;
        int stars;
        std::vector<std::string> events;
    };
    // Each star covers a fifth of the bar, so a fill of 0.6 means 3 stars. From 4 stars on the
    // review flow opens too, and its event comes before the one with the star count.
    const Case cases[] = {
        {0.2f, 1, {"RateUs_Panel_Shown", "RateUs_Stars_1"}},
        {0.6f, 3, {"RateUs_Panel_Shown", "RateUs_Stars_3"}},
        {0.8f, 4, {"RateUs_Panel_Shown", "RateUs_Native_Opened", "RateUs_Stars_4"}},
        {1.f, 5, {"RateUs_Panel_Shown", "RateUs_Native_Opened", "RateUs_Stars_5"}},
    };
    for (const Case& c : cases) {
        // A new game for each case, because the case before stored the shown mark and the check
        // below expects that key to be absent.
        game.Close();
        Boot(true, false);
        Chain()->ShowDayStartPopUps();
        Seconds(0.6f);
        // Stopped after the panel is up, so the chain can still reach it; from here the steps
        // advance real time alone.
        eng::Time::setTimeScale(0.f);
        Panel()->FillImage(c.fill);
        EXPECT_EQ(Panel()->rateValue, c.stars) << c.fill;
        int lit = 0;
        for (eng::GameObject* star : Panel()->AllStars) lit += star->activeSelf() ? 1 : 0;
        EXPECT_EQ(lit, c.stars) << c.fill;
        EXPECT_FALSE(Panel()->Hand->activeSelf());
        // The answer is stored when the panel closes, half a second after the stars: not yet at
        // 0.4 s, done at 0.5 s.
        e().StepSeconds(0.4f, 0.05f);
        EXPECT_FALSE(eng::Prefs().HasKey(RateUsCaller::kRateUsShownPref)) << c.fill;
        e().StepSeconds(0.1f, 0.05f);
        EXPECT_EQ(eng::Prefs().GetInt(RateUsCaller::kRateUsShownPref), 1) << c.fill;
        EXPECT_EQ(Designs("RateUs_"), c.events) << c.fill;
        EXPECT_EQ(Chain()->step(), "next");
        // The scale is shared by the whole engine, and the next case needs a running clock for its
        // chain.
        eng::Time::setTimeScale(1.f);
    }
}

TEST_F(DayStart, ASecondAnswerBeforeThePanelClosesIsIgnored) {
    Boot(true, true);
    Chain()->ShowDayStartPopUps();
    Seconds(0.6f);
    Panel()->FillImage(0.4f);
    // Stays inside the half second before the panel closes, when its handler can still be called.
    Seconds(0.2f);
    Panel()->OnClosePressed();
    Panel()->FillImage(1.f);
    // Covers the rest of the closing time and the two seconds before the name offer, so a second
    // offer would have shown up by now.
    Seconds(3.f);
    EXPECT_EQ(Designs("RateUs_"), (std::vector<std::string>{"RateUs_Panel_Shown", "RateUs_Stars_2"}));
    EXPECT_EQ(Designs("StoreName_Popup_Shown_DayStart").size(), 1u);
}

TEST_F(DayStart, FourStarsOpenTheStorePageThroughTheReviewFlow) {
    Boot(true, false);
    Chain()->ShowDayStartPopUps();
    Seconds(0.6f);
    // Gives 4 stars, the lowest rating that starts the review flow.
    Panel()->FillImage(0.8f);
    Seconds(1.f);
    auto* review = e().GetModule<eng::svc::ReviewService>();
    // The flow has two stages: a request returns a ticket, and the launch spends that ticket to
    // open the page.
    EXPECT_EQ(review->log(), (std::vector<std::string>{"request", "ticket 1", "launch 1", "launched"}));
    EXPECT_EQ(e().GetModule<eng::UrlOpener>()->opened(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.example.garmora"});
    EXPECT_TRUE(BackendEvents("RateUs_Error").empty());
}

TEST_F(DayStart, AReviewFlowThatFailsReportsItsErrorAndNothingElse) {
    Boot(true, false);
    // Set after the boot, so the scene starts normally and the review request is what meets the
    // lost connection.
    e().GetModule<eng::Device>()->internetReachable = false;
    Chain()->ShowDayStartPopUps();
    Seconds(0.6f);
    Panel()->FillImage(1.f);
    Seconds(1.f);
    // The service's error is added to the event's name, which keeps different failures apart in
    // the records.
    EXPECT_EQ(BackendEvents("RateUs_Error"), std::vector<std::string>{"RateUs_Error_NetworkError"});
    EXPECT_TRUE(e().GetModule<eng::UrlOpener>()->opened().empty());
    EXPECT_EQ(eng::Prefs().GetInt(RateUsCaller::kRateUsShownPref), 1) << "answered all the same";
}

TEST(ReviewService, ATicketComesTheNextFrameAndALaunchThatCannotOpenFails) {
    GameplayGame game;
    eng::Engine& e = game.Open();
    auto* review = e.GetModule<eng::svc::ReviewService>();
    review->storePage = "-not-a-page";  // refused by the opener
    int ticket = 0;
    std::string launchError = "none";
    review->RequestReviewFlow([&](int t, const std::string&) { ticket = t; });
    // The answer does not come inside the call but in the next step, so a caller must not expect a
    // ticket right after asking.
    EXPECT_EQ(ticket, 0);
    e.Step(1.f / 60.f);
    ASSERT_EQ(ticket, 1);
    review->LaunchReviewFlow(ticket, [&](const std::string& error) { launchError = error; });
    e.Step(1.f / 60.f);
    EXPECT_EQ(launchError, "OpenerFailed");
    // The first launch failed, yet it used up the ticket; another try needs a new request.
    review->LaunchReviewFlow(ticket, [&](const std::string& error) { launchError = error; });
    e.Step(1.f / 60.f);
    EXPECT_EQ(launchError, "InvalidRequest") << "a ticket serves one launch";
}

}  // namespace
}  // namespace garmora
