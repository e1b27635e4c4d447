// The sale event: the countdown's text and end, the daily trigger and its gates, the pop-up that
// stops game time and gives back the scale it found, and a sale bought with a rewarded ad that
// changes the customer pool until the countdown ends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <set>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Time.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/events/BlackFridayCanvas.h"
#include "progression/events/BlackFridayManager.h"
#include "progression/events/BlackFridayTimer.h"
#include "progression/events/SaleScene.h"
#include "progression/events/SaleSettings.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "progression/events/TouristBusController.h"
#include "progression/events/TouristBusInteractable.h"
#include "progression/events/TouristBusTimer.h"
#include "services/ads/AdRewardDispatcher.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/tourists/TouristPropsManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/DayController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

using Prefs = std::vector<std::pair<std::string, int>>;

// The seconds are cut down, not rounded, and anything below zero shows as zero: 125.7 becomes 125
// whole seconds, 2 minutes and 5, while 59.99 stays at 00:59.
TEST(SaleCountdown, MinutesAndSecondsEachInTwoDigits) {
    const std::pair<float, const char*> cases[] = {
        {125.7f, "02:05"}, {60.f, "01:00"}, {59.99f, "00:59"}, {0.015f, "00:00"}, {-3.f, "00:00"}, {40.f, "00:40"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(BlackFridayTimer::Display(seconds), text) << seconds;
}

TEST(SaleContent, TheShippedTableAndABrokenOne) {
    EXPECT_TRUE(SaleContentErrors(GARMORA_SOURCE_ASSETS).empty());
    // Two values here break a rule: maxClones 3 is below minClones 6, and maxCustomers 0 is below
    // 1. The whole error list is compared, so an extra complaint, a missing one or a changed order
    // fails too.
    const auto bad = ParseSaleSettings(R"({"busArrivalTriggerDayTime": 11.9, "blackFridayDuration": 40, "minClones": 6,
        "maxClones": 3, "timerPopTime": 0.3, "pool": {"maxCustomers": 0, "minCustomerDelay": 0.5, "maxCustomerDelay": 1.5}})",
                                       "events/sale.json");
    EXPECT_EQ(bad.errors, (std::vector<std::string>{"events/sale.json: /maxClones: must be at least minClones",
                                                    "events/sale.json: /pool/maxCustomers: must be a whole number from 1 to 100"}));
    // The layout without its bus's way out and a camera shot.
    StoreLayoutLoad layout = LoadStoreLayout(GARMORA_SOURCE_ASSETS);
    ASSERT_TRUE(layout.ok());
    auto& objects = layout.layout.objects;
    // Only this loaded copy is changed. Erasing both kinds of object at once shows that the check
    // goes on after its first finding and reports the bus's path before the camera shot.
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const StoreObjectRecord& o) { return o.path == "BusPathFromStore" || o.name == "InitCamPosSB"; }),
                  objects.end());
    EXPECT_EQ(SaleLayoutErrors(layout.layout),
              (std::vector<std::string>{
                  "layout/store.json: objects: the tourist bus needs two busPathPoints or more on BusPathFromStore, found 0",
                  "layout/store.json: objects: needs the cameraShot InitCamPosSB"}));
    // The bus's arrival keeps the player's view at most 8 real seconds.
    const auto slow = ParseSaleSettings(R"({"camera": {"camLerpTimeInInit": 1, "camLerpTimeInBA": 3, "camFocusTimeInBA": 2,
        "camLerpTimeOut": 1, "camRotateTimeInBA": 1}})", "events/sale.json");
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported.
    ASSERT_FALSE(slow.errors.empty());
    // Only the last error is compared. The five camera values given add up to 8.0, yet the total
    // reported is 8.3, so the arrival is more than their plain sum.
    EXPECT_EQ(slow.errors.back(), "events/sale.json: /camera: the bus's arrival takes 8.3 real seconds; at most 8");
}

class Sale : public testsupport::StockPlay {
protected:
    // Looked up through refs on each call, because Boot starts a new game and points refs at its
    // managers. A reference kept across a Boot would belong to the closed game.
    BlackFridayManager& m() { return *refs->BlackFridayManager; }
    // The event's switch is a remote value: it is set once the local backend's fetch has applied
    // its own (about 2 real seconds after the start).
    void Boot(Prefs prefs, bool on = true) {
        // The driver was built over the engine that Close ends, so it goes first; a new one is
        // made once the next game has booted.
        driver.reset();
        game.Close();
        // A default is added only when the case has not named that key, so {"shopLevel", 4} wins
        // over the 5 here. The list was passed by value, so the caller's own stays as it was.
        for (const auto& p : Prefs{{"TutorialCompleted", 1}, {"shopLevel", 5}, {"blackFridayPopUpShown", 0}})
            if (std::none_of(prefs.begin(), prefs.end(), [&](const auto& q) { return q.first == p.first; })) prefs.push_back(p);
        game.BootWithPrefs(prefs);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(1.1);
        driver->WaitReal(2.5);
        PrefsManager::setIsBlackFridayON(on ? 1 : 0);
        // The default shopLevel is also 5, so an ordinary Boot meets the level gate exactly; a
        // case at level 4 falls one short.
        PrefsManager::setShopLvlForBlackFriday(5);
    }
    // Sets the clock directly instead of playing through the morning, then runs two frames so that
    // the game's own update sees the new hour.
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
        // The extra 0.1 second puts the wait just past the start of the countdown, which is why
        // the tests then read 00:39 and not 00:40.
        driver->WaitReal(s.camLerpTimeInInit + s.bannerAnimTriggerInitDelay + s.camLerpTimeInSB + s.camLerpTimeOut + 0.1);
    }
};

TEST_F(Sale, TheDailyTriggerAndItsGates) {
    // used says whether the day's trigger is spent, popUp whether the bus came and the pop-up
    // opened. They are separate because a closed gate still spends the trigger.
    struct Case {
        const char* name;
        Prefs prefs;
        bool on;
        float clock;
        bool used, popUp;
    };
    // The first two rows place the trigger hour between 11.90 and 11.92. The 13:00 rows show that
    // a clock already past it still fires, unless the saved pref says today's offer was used.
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
        // Two frames after the trigger the bus is still driving in, so its state is checked before
        // the wait and the pop-up after it.
        EXPECT_EQ(State()["bus"]["state"], c.popUp ? "arriving" : "hidden");
        if (c.popUp) WaitArrival();
        EXPECT_EQ(State()["popUp"], c.popUp);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.popUp ? 0.f : 1.f);
        // Closing gives back the scale of 1, so a case does not end with time stopped.
        if (c.popUp) m().OnPopUpClosed();
    }
    // A new day offers it again.
    Boot({{"blackFridayPopUpShown", 1}});
    // Booted as already used, this game would offer nothing, as the last case above shows. What
    // follows therefore depends on the reset.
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
    // The clock is read after the pop-up has opened and again one real second later; the two must
    // match, although frames went on running.
    const float clock = refs->DayController->timeOfDay;
    driver->WaitReal(1);
    EXPECT_FLOAT_EQ(refs->DayController->timeOfDay, clock) << "the clock stands still";
    ASSERT_TRUE(driver->Click("CloseBtn"));
    // The scale is back right after the click, before the pop-up has finished closing. The pop-up
    // itself is checked only 0.6 real seconds later.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    driver->WaitReal(0.6);
    EXPECT_EQ(State()["popUp"], false);

    // Opened while something else had slowed time to a half: closed, the half comes back.
    eng::Time::setTimeScale(0.5f);
    // Opened directly, without the trigger or the bus, so that the scale found is the 0.5 set
    // above. A close that simply set 1 would pass the first half of this test and fail here.
    m().ActivateBlackFridayPopUp();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    m().OnPopUpClosed();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    // The scale is reached through static calls, not through this fixture, so it is put back to 1
    // for whatever runs next.
    eng::Time::setTimeScale(1.f);
}

TEST_F(Sale, ARewardStartsTheSaleUntilTheCountdownEnds) {
    Boot({});
    auto* network = game.engine().GetModule<eng::ads::LocalAdNetwork>();
    // A rewarded ad has to be ready before the button can lead to one. The wait is bounded at 400
    // steps of 0.05, 20 seconds in all, so a network that never gets ready fails the test instead
    // of hanging it.
    ASSERT_TRUE(game.engine().StepUntil([&] { return network->IsReady(eng::ads::Format::Rewarded); }, 400, 0.05f));
    ClockAt(11.92f);
    WaitArrival();
    // The outcome of the next ad has to be chosen before the click that shows it.
    network->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    ASSERT_TRUE(driver->Click("SALE"));
    driver->WaitReal(5.5);  // the ad plays out and closes; the grant comes the frame after
    driver->Frames(3);
    EXPECT_EQ(State()["bus"]["state"], "parked");
    EXPECT_EQ(State()["tourists"]["group"], "off");
    WaitBanners();
    nlohmann::json s = State();
    EXPECT_EQ(s["active"], true);
    // The whole object is compared, so a fourth key in the pool's state would fail as well.
    EXPECT_EQ(s["pool"], (nlohmann::json{{"maxActive", 10}, {"minDelay", 0.5}, {"maxDelay", 1.5}}));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(s["timer"], "00:39");
    // The countdown read 00:39, so between 39 and 40 seconds were left. After 38.5 more at least
    // 0.5 remains and the sale is still on; the further 1.5 makes 40 and must have ended it.
    driver->Wait(38.5);
    EXPECT_EQ(State()["active"], true);
    driver->Wait(1.5);
    s = State();
    EXPECT_EQ(s["active"], false);
    EXPECT_EQ(s["ended"], 1);
    EXPECT_EQ(s["timer"], "00:00") << "the end shows 00:00 until it hides";
    EXPECT_EQ(s["pool"]["maxActive"], refs->CustomersPoolManager->maxActiveCustomers);
    // The line above would also hold if the sale's limit had stayed in the manager; this one shows
    // that the 10 is gone.
    EXPECT_NE(s["pool"]["maxActive"], 10);
    driver->Wait(1);
    EXPECT_EQ(State()["timer"], "");
    EXPECT_EQ(State()["ended"], 1) << "one end";
}

TEST_F(Sale, TheBusArrivesWaitsReopensThePopUpAndLeavesWhenItsStayEnds) {
    Boot({});
    ClockAt(11.92f);
    EXPECT_EQ(State()["bus"]["state"], "arriving");
    EXPECT_EQ(State()["tourists"]["group"], "inBus");
    EXPECT_TRUE(m().touristBusGO->activeSelf());
    EXPECT_FALSE(m().touristBusController->HidesAtEnd()) << "driving in never hides the bus";
    EXPECT_FALSE(m().touristBusTimer->IsShown());
    WaitArrival();
    nlohmann::json s = State();
    // Exactly 60.0, not nearly: the pop-up stopped game time before any of the stay had been used.
    EXPECT_EQ(s["bus"], (nlohmann::json{{"state", "waiting"}, {"remaining", 60.0}})) << "the stay waits while time stands still";
    EXPECT_EQ(s["popUp"], true);
    EXPECT_EQ(s["tourists"]["group"], "outOfBus");
    ASSERT_EQ(s["tourists"]["standing"].size(), 6u);
    for (const auto& t : s["tourists"]["standing"]) EXPECT_EQ(t["acts"].size(), 3u) << t;
    EXPECT_TRUE(m().touristBusTimer->IsShown());
    // The flag is false when the arrival opened the pop-up and becomes true further down, when the
    // player opens it at the bus.
    EXPECT_FALSE(AdRewardDispatcher::blackFriday3D);

    ASSERT_TRUE(driver->Click("CloseBtn"));
    driver->WaitReal(0.6);
    // Read after the close and not taken as 60, because game time already ran while the pop-up was
    // closing.
    const float stay = State()["bus"]["remaining"].get<float>();
    driver->Wait(2);
    EXPECT_NEAR(State()["bus"]["remaining"].get<float>(), stay - 2.f, 0.05f) << "the stay runs on game time";

    // Carrying a box: no hint, no button; empty hands: the hint, and the bus reopens the pop-up.
    TouristBusInteractable& bus = *m().touristBusInteractable;
    player()->isCarryingBox = true;
    bus.OnRaycastHit();
    driver->Frames(2);
    EXPECT_FALSE(driver->HasVisibleText("Interact to attract tourists."));
    // Leaves the bus before looking at it again, so that the second hit starts afresh with empty
    // hands.
    bus.OnRaycastExit();
    player()->isCarryingBox = false;
    bus.OnRaycastHit();
    driver->Frames(2);
    EXPECT_TRUE(driver->HasVisibleText("Interact to attract tourists."));
    bus.OnTouristBusInteracted();
    driver->WaitReal(0.6);
    EXPECT_EQ(State()["popUp"], true);
    EXPECT_TRUE(AdRewardDispatcher::blackFriday3D);
    bus.OnRaycastExit();
    m().OnPopUpClosed();
    driver->WaitReal(0.6);

    // The stay runs out unclaimed: the tourists board and the bus drives off, hidden at the end.
    driver->Wait(State()["bus"]["remaining"].get<float>() - 0.5f);
    EXPECT_EQ(State()["bus"]["state"], "waiting");
    driver->Wait(1);
    s = State();
    EXPECT_EQ(s["bus"]["state"], "departing");
    EXPECT_EQ(s["tourists"]["group"], "inBus");
    EXPECT_TRUE(m().touristBusController->HidesAtEnd());
    EXPECT_FALSE(bus.canInteract);
    // The 0.2 second on top lets the drive finish before the bus is expected to be hidden.
    driver->Wait(m().settings.busLeaveTime + 0.2f);
    EXPECT_EQ(State()["bus"]["state"], "hidden");
    EXPECT_FALSE(m().touristBusGO->activeSelf());
    EXPECT_FALSE(m().touristBusTimer->IsShown());
}

TEST_F(Sale, AClaimedSaleParksTheBusUnrollsTheBannersAndSendsShoppersWithProps) {
    Boot({});
    ClockAt(11.92f);
    WaitArrival();
    // Calls the reward's handler directly, without playing an ad, and the state is read in the
    // same frame, so parking the bus may not wait for an update.
    m().OnBlackFridayRewardClaimed();
    nlohmann::json s = State();
    EXPECT_EQ(s["bus"]["state"], "parked");
    EXPECT_EQ(s["tourists"]["group"], "off");
    EXPECT_FALSE(m().touristBusTimer->IsShown()) << "the countdown goes at once, without its pop-out";
    EXPECT_EQ(s["timer"], "") << "the sale's countdown starts after the banners' shots";
    for (eng::GameObject* c : m().busConfetti) EXPECT_TRUE(c->activeSelf()) << "the confetti stays";

    WaitBanners();
    EXPECT_TRUE(m().bannerAnimGO->activeSelf());
    for (eng::GameObject* b : m().animatedBanners) EXPECT_FLOAT_EQ(b->transform()->localScale().y, 1.f) << "unrolled";
    for (eng::GameObject* c : m().bannerConfetti) EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(State()["timer"], "00:39");

    // With 0.5 to 1.5 seconds between customers, ten seconds leave time for several to come in.
    driver->Wait(10);
    int sale = 0;
    for (const auto& ref : refs->CustomersPoolManager->customersControllersPool) {
        const CustomerController* c = ref.Get();
        // The pool also holds customers not in play; empty references and inactive ones are passed
        // over.
        if (!c || !c->gameObject()->activeSelf()) continue;
        // A customer without a props manager counts as showing no prop, which is right for an
        // ordinary shopper and fails for a sale one.
        const std::string prop = c->touristPropsManager ? c->touristPropsManager->ShownProp() : "";
        if (c->isBlackFridayCustomer) {
            ++sale;
            EXPECT_TRUE(prop == "TouristCamera" || prop == "TouristMap" || prop == "Backpack") << prop;
        } else {
            EXPECT_EQ(prop, "");
        }
    }
    // Without this the loop would pass even if no sale customer had come.
    EXPECT_GT(sale, 0);

    // Together with the 10 seconds above this makes 41, past the less than 40 that were left on
    // the countdown.
    driver->Wait(31);
    s = State();
    EXPECT_EQ(s["active"], false);
    EXPECT_EQ(s["bus"]["state"], "departing") << "the end of the sale sends the bus off";
    EXPECT_FALSE(m().bannerAnimGO->activeSelf());
    driver->Wait(m().settings.busLeaveTime + 0.2f);
    EXPECT_EQ(State()["bus"]["state"], "hidden");
}

// A budget below minClones is replaced by a draw from minClones to maxClones, both ends included;
// any other budget stays as it is. So 2 with 4 to 6 gives 4, 5 or 6, while 4 stays 4 and 9 stays
// 9, even above the maximum.
TEST(SaleBudget, ASmallBudgetIsDrawnFromTheSaleCounts) {
    // The fixed seed makes each run draw the same numbers.
    eng::Random random(7);
    struct Case {
        int budget, minClones, maxClones, lo, hi;
    };
    const Case cases[] = {{2, 4, 6, 4, 6}, {3, 4, 4, 4, 4}, {4, 4, 6, 4, 4}, {5, 4, 6, 5, 5}, {9, 4, 6, 9, 9}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // The set is sorted, so its first and last elements are the smallest and largest count
        // drawn. With three possible counts, 200 draws make missing one next to impossible.
        for (int i = 0; i < 200; ++i) seen.insert(ShoppingController::SaleItemBudget(c.budget, c.minClones, c.maxClones, random));
        EXPECT_EQ(*seen.begin(), c.lo) << c.budget;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.budget;
        if (c.lo != c.hi) EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << "every count is drawn";
    }
}

}  // namespace
}  // namespace garmora
