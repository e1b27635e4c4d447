// The sale event: the countdown's text and end, the daily trigger and its gates, the pop-up that
// stops game time and gives back the scale it found, and a sale bought with a rewarded ad that
// changes the customer pool until the countdown ends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Time.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/events/BlackFridayCanvas.h"
#include "progression/events/BlackFridayManager.h"
#include "progression/events/BlackFridayTimer.h"
#include "progression/events/SaleScene.h"
#include "progression/events/SaleSettings.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

using Prefs = std::vector<std::pair<std::string, int>>;

TEST(SaleCountdown, MinutesAndSecondsEachInTwoDigits) {
    const std::pair<float, const char*> cases[] = {
        {125.7f, "02:05"}, {60.f, "01:00"}, {59.99f, "00:59"}, {0.015f, "00:00"}, {-3.f, "00:00"}, {40.f, "00:40"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(BlackFridayTimer::Display(seconds), text) << seconds;
}

TEST(SaleContent, TheShippedTableAndABrokenOne) {
    EXPECT_TRUE(SaleContentErrors(GARMORA_SOURCE_ASSETS).empty());
    const auto bad = ParseSaleSettings(R"({"busArrivalTriggerDayTime": 11.9, "blackFridayDuration": 40, "minClones": 6,
        "maxClones": 3, "timerPopTime": 0.3, "pool": {"maxCustomers": 0, "minCustomerDelay": 0.5, "maxCustomerDelay": 1.5}})",
                                       "events/sale.json");
    EXPECT_EQ(bad.errors, (std::vector<std::string>{"events/sale.json: /maxClones: must be at least minClones",
                                                    "events/sale.json: /pool/maxCustomers: must be a whole number from 1 to 100"}));
}

class Sale : public testsupport::StockPlay {
protected:
    BlackFridayManager& m() { return *refs->BlackFridayManager; }
    // The event's switch is a remote value: it is set once the local backend's fetch has applied
    // its own (about 2 real seconds after the start).
    void Boot(Prefs prefs, bool on = true) {
        driver.reset();
        game.Close();
        for (const auto& p : Prefs{{"TutorialCompleted", 1}, {"shopLevel", 5}, {"blackFridayPopUpShown", 0}})
            if (std::none_of(prefs.begin(), prefs.end(), [&](const auto& q) { return q.first == p.first; })) prefs.push_back(p);
        game.BootWithPrefs(prefs);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(1.1);
        driver->WaitReal(2.5);
        PrefsManager::setIsBlackFridayON(on ? 1 : 0);
        PrefsManager::setShopLvlForBlackFriday(5);
    }
    void ClockAt(float hours) {
        refs->DayController->timeOfDay = hours;
        driver->Frames(2);
    }
    nlohmann::json State() { return SaleState(); }
    // The bus's arrival shots, then the pop-up's pop-in (all real time).
    void WaitArrival() { driver->WaitReal(m().settings.ArrivalSeconds() + 0.6); }
    // The banners' shots after a reward, until the countdown shows.
    void WaitBanners() {
        const SaleSettings& s = m().settings;
        driver->WaitReal(s.camLerpTimeInInit + s.bannerAnimTriggerInitDelay + s.camLerpTimeInSB + s.camLerpTimeOut + 0.1);
    }
};

TEST_F(Sale, TheDailyTriggerAndItsGates) {
    struct Case {
        const char* name;
        Prefs prefs;
        bool on;
        float clock;
        bool used, popUp;
    };
    const Case cases[] = {
        {"11.90: not yet", {}, true, 11.90f, false, false},
        {"11.92: passes", {}, true, 11.92f, true, true},
        {"level 4 of 5: used up, nothing shown", {{"shopLevel", 4}}, true, 11.92f, true, false},
        {"switched off", {}, false, 11.92f, true, false},
        {"restored at 13:00 unused: at once", {}, true, 13.f, true, true},
        {"already used today", {{"blackFridayPopUpShown", 1}}, true, 13.f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(c.prefs, c.on);
        ClockAt(c.clock);
        EXPECT_EQ(State()["triggerUsed"], c.used);
        EXPECT_EQ(State()["bus"]["state"], c.popUp ? "arriving" : "hidden");
        if (c.popUp) WaitArrival();
        EXPECT_EQ(State()["popUp"], c.popUp);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.popUp ? 0.f : 1.f);
        if (c.popUp) m().OnPopUpClosed();
    }
    // A new day offers it again.
    Boot({{"blackFridayPopUpShown", 1}});
    m().ResetPopUpTrigger();
    ClockAt(11.95f);
    WaitArrival();
    EXPECT_EQ(State()["popUp"], true);
}

TEST_F(Sale, ThePopUpStopsTimeAndCloseGivesBackTheScaleItFound) {
    Boot({});
    ClockAt(11.92f);
    WaitArrival();  // the pop-in runs on real time
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_TRUE(driver->HasVisibleText("SALE"));
    const float clock = refs->DayController->timeOfDay;
    driver->WaitReal(1);
    EXPECT_FLOAT_EQ(refs->DayController->timeOfDay, clock) << "the clock stands still";
    ASSERT_TRUE(driver->Click("CloseBtn"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    driver->WaitReal(0.6);
    EXPECT_EQ(State()["popUp"], false);

    // Opened while something else had slowed time to a half: closed, the half comes back.
    eng::Time::setTimeScale(0.5f);
    m().ActivateBlackFridayPopUp();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    m().OnPopUpClosed();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    eng::Time::setTimeScale(1.f);
}

TEST_F(Sale, ARewardStartsTheSaleUntilTheCountdownEnds) {
    Boot({});
    auto* network = game.engine().GetModule<eng::ads::LocalAdNetwork>();
    ASSERT_TRUE(game.engine().StepUntil([&] { return network->IsReady(eng::ads::Format::Rewarded); }, 400, 0.05f));
    ClockAt(11.92f);
    WaitArrival();
    network->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    ASSERT_TRUE(driver->Click("SALE"));
    driver->WaitReal(5.5);  // the ad plays out and closes; the grant comes the frame after
    driver->Frames(3);
    EXPECT_EQ(State()["bus"]["state"], "parked");
    EXPECT_EQ(State()["tourists"]["group"], "off");
    WaitBanners();
    nlohmann::json s = State();
    EXPECT_EQ(s["active"], true);
    EXPECT_EQ(s["pool"], (nlohmann::json{{"maxActive", 10}, {"minDelay", 0.5}, {"maxDelay", 1.5}}));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(s["timer"], "00:39");
    driver->Wait(38.5);
    EXPECT_EQ(State()["active"], true);
    driver->Wait(1.5);
    s = State();
    EXPECT_EQ(s["active"], false);
    EXPECT_EQ(s["ended"], 1);
    EXPECT_EQ(s["timer"], "00:00") << "the end shows 00:00 until it hides";
    EXPECT_EQ(s["pool"]["maxActive"], refs->CustomersPoolManager->maxActiveCustomers);
    EXPECT_NE(s["pool"]["maxActive"], 10);
    driver->Wait(1);
    EXPECT_EQ(State()["timer"], "");
    EXPECT_EQ(State()["ended"], 1) << "one end";
}

}  // namespace
}  // namespace garmora
