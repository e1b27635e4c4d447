// The day-end statistics on the booted gameplay scene: the panel's value texts and colours, and
// the figures a restart in the middle of the day keeps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/day/DayEndManager.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

class DayStats : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        stats = ReferenceManager::Instance()->dayEndManager;
        ASSERT_NE(stats, nullptr);
    }
    // A day that started with `start`, bought `bought` of stock and sold `sold`.
    nlohmann::json Panel(float start, float bought, float sold) {
        PrefsManager::setPlayerCash(start);
        stats->ResetDayStats();
        PrefsManager::AddPlayerCash(-bought);
        stats->supplyCash += bought;
        PrefsManager::AddPlayerCash(sold);
        stats->CalculateDisplayDayStats();
        return stats->Snapshot()["panel"];
    }
    static nlohmann::json Entry(const char* text, const char* color) {
        return {{"text", text}, {"color", color ? nlohmann::json(color) : nlohmann::json()}};
    }
    GameplayGame game;
    DayEndManager* stats = nullptr;
};

TEST_F(DayStats, APanelShowsEachFigureWithItsSignAndColour) {
    const nlohmann::json p = Panel(500.f, 120.f, 300.f);
    EXPECT_EQ(p["income"], Entry("+$300.00", "profit"));
    EXPECT_EQ(p["supply"], Entry("-$120.00", nullptr));
    EXPECT_EQ(p["other"], Entry("-$0.00", nullptr));
    EXPECT_EQ(p["profit"], Entry("+$180.00", "profit"));
    EXPECT_EQ(p["balance"], Entry("+$680.00", "profit"));
    bool reported = false;
    for (const auto& e : GameplayGame::Analytics()) reported |= e.name == "Day_EndStatsShown_1";
    EXPECT_TRUE(reported);
}

TEST_F(DayStats, ALossShowsMinusDollarsInTheLossColourAndZeroIsAProfit) {
    const nlohmann::json loss = Panel(500.f, 300.f, 120.f);
    EXPECT_EQ(loss["profit"], Entry("-$180.00", "loss"));
    EXPECT_EQ(loss["income"], Entry("+$120.00", "profit"));
    const nlohmann::json even = Panel(500.f, 0.f, 0.f);
    EXPECT_EQ(even["income"], Entry("+$0.00", "profit"));
    EXPECT_EQ(even["profit"], Entry("+$0.00", "profit"));
    // A float a hair below zero is no loss.
    const nlohmann::json hair = Panel(0.1f, 0.f, 0.2f);
    EXPECT_EQ(hair["profit"], Entry("+$0.20", "profit"));
}

TEST_F(DayStats, DayAndServedCountAreTwoDigits) {
    PrefsManager::setCurrentDay(7);
    stats->ResetDayStats();
    stats->daysServedCustomers = 3;
    EXPECT_TRUE(stats->Snapshot()["panel"].is_null());  // not shown yet
    stats->CalculateDisplayDayStats();
    EXPECT_EQ(stats->Snapshot()["panel"]["day"], Entry("07", nullptr));
    EXPECT_EQ(stats->Snapshot()["panel"]["served"], Entry("03", nullptr));
}

TEST_F(DayStats, APauseSavesTheMorningsFiguresForARestart) {
    PrefsManager::setPlayerCash(500.f);
    stats->ResetDayStats();
    stats->daysServedCustomers = 4;
    stats->supplyCash = 72.f;
    game.engine().SetApplicationPause(true);
    EXPECT_EQ(game.ReadFile(SaveData::kDayEndStatsFile),
              R"({"daysServedCustomers":4,"daysStartCash":500.0,"supplyCash":72.0,"otherCostsCash":0.0})");
    stats->LoadDayEndStatsData();  // as the day cycle does when it restores the day
    EXPECT_EQ(stats->daysServedCustomers, 4);
    EXPECT_EQ(stats->supplyCash, 72.f);
}

}  // namespace
}  // namespace garmora
