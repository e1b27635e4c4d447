// The game-events analytics: the session count and play-time bookkeeping, the common tail and its
// number texts, and the variant statuses.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "services/attribution/AttributionEvents.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/day/DayController.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using eng::svc::AnalyticsRecord;
using testsupport::GameplayGame;
using Params = std::vector<std::pair<std::string, std::string>>;

// Searches from the newest record back and looks at the gameEvents service alone, since other
// services share the list. The pointer leads into that list, so it should be read before another
// report is added. It is null when there is no match.
const AnalyticsRecord* Last(const std::string& name) {
    const auto& records = GameplayGame::Analytics();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->service == "gameEvents" && it->name == name) return &*it;
    return nullptr;
}

// A missing record or key gives the text "(none)", so a comparison fails with a readable message
// instead of dereferencing null.
std::string Param(const AnalyticsRecord* r, const std::string& key) {
    if (r)
        for (const auto& [k, v] : r->params)
            if (k == key) return v;
    return "(none)";
}

// The analytics objects alone over a fresh data folder, at real time 0.
class Session : public ::testing::Test {
protected:
    void SetUp() override { game.OpenAnalytics(); }
    // Real seconds on to t.
    void At(float t) { game.engine().Step(t - eng::Time::realtimeSinceStartup()); }

    GameplayGame game;
};

// Each time is a banked sum plus the seconds since its own mark. The level mark is at 40, so the
// pause at 100 banks 60 for the level and 100 for the user and the day. The resume at 160 moves
// the level and day marks, which leaves the background out: at 170 the day is 100 + 10 = 110. The
// user time keeps its mark at the pause: 100 + 70 = 170.
TEST_F(Session, APauseBanksOnceAndResumeMovesOnlyTheLevelAndDayMarks) {
    ASSERT_EQ(PrefsManager::sessionCount(), 1);
    At(40);
    GameEventsAnalytics::ClearLevelPlayTime();  // a level report at 40 s
    At(100);
    game.engine().SetApplicationPause(true);
    game.engine().SetApplicationPause(true);  // a second pause banks nothing more
    EXPECT_FLOAT_EQ(PrefsManager::userPlayTime(), 100);
    EXPECT_FLOAT_EQ(PrefsManager::levelPlayTime(), 60);
    EXPECT_FLOAT_EQ(PrefsManager::dayPlayTime(), 100);
    At(160);
    game.engine().SetApplicationPause(false);
    At(170);
    EXPECT_FLOAT_EQ(GameEventsAnalytics::GetSessionTime(), 70) << "the session counts from the pause";
    EXPECT_FLOAT_EQ(GameEventsAnalytics::CalculateUserPlayTime(), 170) << "time in the background counts";
    EXPECT_FLOAT_EQ(GameEventsAnalytics::GetLevelPlayTime(), 70) << "60 banked + 10 since the resume";
    EXPECT_FLOAT_EQ(GameEventsAnalytics::GetDayPlayTime(), 110);
}

// The tail in its order, every number as invariant text, whatever the checkout's separator.
TEST_F(Session, TheCurrencySourceCarriesTheLevelBlockAndTailInOrder) {
    // The separator is shared state that the checkout's texts use. It is put back before the first
    // assertion, because a failed ASSERT leaves the test at once and would pass the comma on to
    // later tests.
    SetDecimalSeparator(',');
    PrefsManager::setShopLevel(3);
    PrefsManager::setPlayerCash(1234.5f);
    PrefsManager::setEnergy(7);
    // Gives the user time a banked part: 10 + 2.5 seconds of this session make the 12.5 expected
    // below.
    PrefsManager::setUserPlayTime(10);
    At(2.5f);
    GameEventsAnalytics::Report_CurrencySource("InGameSales", "InGameCustomer", "InGameProductBuy", "InGameShopSale");
    SetDecimalSeparator('.');
    const AnalyticsRecord* r = Last("CurrencySource");
    ASSERT_NE(r, nullptr);
    // Comparing the vectors checks order as well as content: the level block comes first, the
    // common tail follows, and the report's own four fields close it.
    EXPECT_EQ(r->params, (Params{{"LevelCount", "3"},
                                 {"LevelName", "GamePlay"},
                                 {"LevelType", "Daily"},
                                 {"PlayerLevel", "3"},
                                 {"SessionCount", "1"},
                                 {"SessionTime", "2.5"},
                                 {"UserPlaytime", "12.5"},
                                 {"CurrencyBalanceCash", "1234.5"},
                                 {"CurrencyBalanceEnergy", "7"},
                                 {"SourceType", "InGameSales"},
                                 {"Source", "InGameCustomer"},
                                 {"OfferID", "InGameProductBuy"},
                                 {"OfferType", "InGameShopSale"}}));
}

// The text is short and has no exponent, even for ten million or 1e-7. Floats are formatted as
// floats: widened to double first, 0.1f would show digits beyond 0.1.
TEST_F(Session, NumberTextsAreInvariantAndPlain) {
    const std::vector<std::pair<float, std::string>> floats = {
        {500.f, "500"}, {1234.5f, "1234.5"}, {0.1f, "0.1"}, {10000000.f, "10000000"}, {-2.25f, "-2.25"}, {0.f, "0"}};
    for (const auto& [value, text] : floats) EXPECT_EQ(eng::svc::NumberText(value), text) << value;
    // The sum in the first row carries binary rounding error, yet it must print as 0.16.
    const std::vector<std::pair<double, std::string>> doubles = {
        {0.05 + 0.06 + 0.05, "0.16"}, {0.0002, "0.0002"}, {0.015, "0.015"}, {150.0, "150"}, {1e-7, "0.0000001"}};
    for (const auto& [value, text] : doubles) EXPECT_EQ(eng::svc::NumberText(value), text) << value;
}

// The flag is compared with 1 and not treated as true or false, so 2 and -1 give OFF. The static
// status text has to follow each report too.
TEST_F(Session, AVariantStatusIsOnOnlyForOne) {
    const std::vector<std::pair<int, std::string>> cases = {{1, "ON"}, {0, "OFF"}, {2, "OFF"}, {-1, "OFF"}};
    for (const auto& [flag, text] : cases) {
        GameEventsAnalytics::Report_NewEconomyStatus(4, flag);
        EXPECT_EQ(Param(Last("NewEconomy"), "Status"), text) << flag;
        EXPECT_EQ(GameEventsAnalytics::newEconomyStatus, text);
    }
    GameEventsAnalytics::Report_InGameAdsStatus(4, 1);
    // The player level is 0 because the data folder is fresh. The exact list also shows that this
    // report carries no common tail.
    EXPECT_EQ(Last("InGameAdsState")->params, (Params{{"DayID", "4"}, {"PlayerLevel", "0"}, {"Status", "ON"}}));
}

// The event is static and outlives the component, so disabling must remove the listener; a
// subscription left behind would call into an object no longer in use. The first half checks which
// field goes under which name.
TEST_F(Session, AnAttributionReportReachesTheServiceUntilTheComponentIsDisabled) {
    AttributionEvents::OnAttributionSuccess.Invoke({"net", "spring", "video", "group"});
    ASSERT_NE(Last("ThirdPartyAttribution"), nullptr);
    EXPECT_EQ(Last("ThirdPartyAttribution")->params,
              (Params{{"Network", "net"}, {"Campaign", "spring"}, {"Creative", "video"}, {"AdGroup", "group"}}));
    game.engine().FindObjectOfType<GameEventsAnalytics>()->setEnabled(false);
    EXPECT_EQ(AttributionEvents::OnAttributionSuccess.Count(), 0u);
}

// The booted game: the first start's reports carry session 1, the next start's session 2; each
// day's report counts its own time even without a pause between the days.
TEST(SessionPlay, FirstAndSecondStartsAndTwoDaysWithoutAPause) {
    GameplayGame game;
    game.Boot();
    const AnalyticsRecord* level = Last("Level");
    ASSERT_NE(level, nullptr) << "the first run's Level Started";
    EXPECT_EQ(Param(level, "Status"), "Started");
    EXPECT_EQ(Param(level, "SessionCount"), "1");

    DayController* day = ReferenceManager::Instance()->DayController;
    game.engine().Step(75);
    // The report also moves the day's mark. That is why the second 75 seconds read as 75 and not
    // 150, although no pause has banked anything in between.
    day->SendAttribution_DayCompleted();
    EXPECT_NEAR(day->dayPlayTime, 75, 0.05);
    game.engine().Step(75);
    day->SendAttribution_DayCompleted();
    EXPECT_NEAR(day->dayPlayTime, 75, 0.05) << "the second day does not count the first again";

    game.Restart();
    EXPECT_EQ(PrefsManager::sessionCount(), 2);
    // Sent by hand after the restart, so the number read below belongs to the second session and
    // not to a record from the first.
    GameEventsAnalytics::Report_DayStatus(PrefsManager::currentDay(), ProgressionStatus::Started);
    EXPECT_EQ(Param(Last("DayStatus"), "SessionCount"), "2");
    EXPECT_EQ(Param(Last("DayStatus"), "DayID"), "1");
}

// A day's start reports its status and then the three economy variants; its end, Completed.
TEST(SessionPlay, ADayStartsAndEndsInTheGameEvents) {
    GameplayGame game;
    game.NewInstallVariants().BootWithPrefs({{"TutorialCompleted", 1}, {"isNewEconomyActive", 1}});  // a new install: both variants on
    // Counted after the boot, so the loop below skips the reports sent while starting.
    const std::size_t from = GameplayGame::Analytics().size();
    DayController* day = ReferenceManager::Instance()->DayController;
    day->StartDay();
    day->EndDay();
    std::vector<std::string> sent;
    const auto& records = GameplayGame::Analytics();
    for (std::size_t i = from; i < records.size(); ++i)
        if (records[i].service == "gameEvents") sent.push_back(records[i].name + " " + Param(&records[i], "Status"));
    // The sequence is compared whole, so an extra, missing or reordered report fails the test, not
    // just a wrong status.
    EXPECT_EQ(sent, (std::vector<std::string>{"DayStatus Started", "SmallStore ON", "NewLicenses ON", "NewEconomy ON",
                                              "DayStatus Completed"}));
    EXPECT_EQ(Param(Last("DayStatus"), "DayID"), "1");
    EXPECT_EQ(Param(Last("DayStatus"), "SessionCount"), "1");
    EXPECT_EQ(Param(Last("DayStatus"), "CurrencyBalanceCash"), "500");
}

}  // namespace
}  // namespace garmora
