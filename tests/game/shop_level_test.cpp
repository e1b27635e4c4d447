// The shop level on the booted gameplay scene: checkouts as XP, the level-up with its panel and
// the bar's full-then-empty wait, what is saved (also across a restart during the wait), the top
// bar's label and XP bar, the tutorial's checkout count, the level ad-break interval and the
// served event; and the content file's refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/level/ShopLevelController.h"
#include "progression/level/ShopLevelSettings.h"
#include "progression/tutorial/TutorialController.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

class ShopLevel : public ::testing::Test {
protected:
    // A new game in an empty data folder, with prefs written before it wakes, as --pref does.
    void Boot(const std::vector<std::pair<std::string, int>>& prefs = {}) {
        game_.reset();
        game_ = std::make_unique<GameplayGame>();
        game_->Open();
        for (const auto& [key, value] : prefs) eng::Prefs().SetInt(key, value);
        eng::Prefs().Save();
        game_->engine().LoadScene(kGameplayScene);
        Run(1.f / 60.f);
        Bind();
    }
    void Restart() {
        game_->Restart();
        Bind();
    }
    void Bind() {
        ReferenceManager* refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        level = refs->shopLevelController;
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->levelText.Get(), nullptr);
        ASSERT_NE(level->xpImageFill.Get(), nullptr);
        panel = game_->engine().CreateObject("LevelUpPanel")->AddComponent<LevelUpCanvas>();
        refs->UICanvases->levelUpCanvas = panel;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.f / 60.f) game_->engine().Step(1.f / 60.f);
    }
    void Serve(int n) {
        for (int i = 0; i < n; ++i) level->ServeCustomer();
    }
    float Bar() const { return level->xpImageFill.Get()->fillAmount(); }

    std::unique_ptr<GameplayGame> game_ = std::make_unique<GameplayGame>();
    ShopLevelController* level = nullptr;
    LevelUpCanvas* panel = nullptr;
};

// What a case does, step by step.
enum class Act { Serve, ServeInWait, WaitOut, Restart, DebugLevelUp5 };

struct LevelCase {
    const char* name;
    std::vector<std::pair<std::string, int>> stored;  // before the boot
    std::vector<Act> acts;
    int level, xp, threshold, served;
    int panels;         // level-up panel openings since the last boot
    const char* label;  // the top bar's level label
    float bar;          // the bar's fill once its tweens are done
};

TEST_F(ShopLevel, CheckoutsLevelsAndWhatIsSaved) {
    const auto serve = [](int n) { return std::vector<Act>(n, Act::Serve); };
    auto then = [](std::vector<Act> a, std::initializer_list<Act> more) {
        a.insert(a.end(), more);
        return a;
    };
    const std::vector<LevelCase> cases = {
        {"4th checkout of 5", {}, serve(4), 1, 4, 5, 4, 0, "Level 01", 0.8f},
        {"5th checkout levels up", {}, then(serve(5), {Act::WaitOut}), 2, 0, 10, 5, 1, "Level 02", 0.f},
        {"level 7 reads two digits", {{"shopLevel", 7}}, {}, 7, 0, 35, 0, 0, "Level 07", 0.f},
        {"stored threshold ignored", {{"shopLevel", 3}, {"customersToLevelUp", 99}, {"playerXP", 4}}, {}, 3, 4, 15, 0,
         0, "Level 03", 4.f / 15.f},
        {"level 100 stays on a full bar", {{"shopLevel", 100}, {"playerXP", 499}},
         {Act::Serve, Act::WaitOut}, 100, 0, 500, 1, 1, "Level 100", 0.f},
        // The checkout during the wait counts towards level 2: no second level-up.
        {"checkout during the wait", {}, then(serve(5), {Act::ServeInWait, Act::WaitOut}), 2, 1, 10, 6, 1,
         "Level 02", 0.1f},
        // Closed during the wait: the next start is at level 2 with an empty bar, not 5 of 10.
        {"restart during the wait", {}, then(serve(5), {Act::Restart}), 2, 0, 10, 5, 0, "Level 02", 0.f},
        {"debug level-up stops at the top", {{"shopLevel", 99}}, {Act::DebugLevelUp5}, 100, 0, 500, 0, 0,
         "Level 100", 0.f},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(c.stored);
        for (Act act : c.acts) {
            switch (act) {
                case Act::Serve: level->ServeCustomer(); break;
                case Act::ServeInWait:
                    Run(0.6f);
                    ASSERT_TRUE(level->IsShowingLevelUp());
                    EXPECT_FLOAT_EQ(Bar(), 1.f) << "the bar shows full while the level-up waits";
                    level->ServeCustomer();
                    break;
                case Act::WaitOut: Run(level->OnLvlUpResetDelay + 0.1f); break;
                case Act::Restart: Run(0.2f); Restart(); break;
                case Act::DebugLevelUp5: level->LevelUp_Testing(5); break;
            }
        }
        Run(level->xpImageFillTime + 0.1f);
        EXPECT_EQ(level->currentLevel, c.level);
        EXPECT_EQ(level->currentXP, c.xp);
        EXPECT_EQ(level->customersToLevelUp, c.threshold);
        EXPECT_EQ(level->customersServed, c.served);
        EXPECT_EQ(panel->panelOpenings, c.panels);
        EXPECT_EQ(level->levelText.Get()->text(), c.label);
        EXPECT_NEAR(Bar(), c.bar, 1e-4f);
        EXPECT_FALSE(level->IsShowingLevelUp());
        // The keys hold what shows, and the snapshot reports it.
        EXPECT_EQ(PrefsManager::shopLevel(), c.level);
        EXPECT_EQ(PrefsManager::playerXP(), c.xp);
        EXPECT_EQ(PrefsManager::customersServed(), c.served);
        if (!c.acts.empty()) {
            EXPECT_EQ(PrefsManager::customersToLevelUp(), c.threshold);
        }
        const nlohmann::json snap = game_->engine().GetModule<eng::StateSnapshot>()->Take()["level"];
        EXPECT_EQ(snap, (nlohmann::json{{"level", c.level}, {"xp", c.xp}, {"threshold", c.threshold}, {"served", c.served}}));
    }
}

TEST_F(ShopLevel, LevelUpSavesAtOnceAndResetsTheLevelCounters) {
    Boot();
    eng::Prefs().SetFloat("levelCashEarned", 42.f);
    eng::Prefs().SetInt("levelEnergySpent", 3);
    Serve(5);
    // Before the wait is over, a kill of the app loses nothing.
    EXPECT_EQ(PrefsManager::shopLevel(), 2);
    EXPECT_EQ(PrefsManager::playerXP(), 0);
    EXPECT_EQ(PrefsManager::customersToLevelUp(), 10);
    EXPECT_FALSE(eng::Prefs().dirty());
    EXPECT_EQ(eng::Prefs().GetFloat("levelCashEarned", -1.f), 0.f);
    EXPECT_EQ(eng::Prefs().GetInt("levelEnergySpent", -1), 0);
}

TEST_F(ShopLevel, WithoutThePanelALevelUpBlocksNothing) {
    Boot();
    ReferenceManager::Instance()->UICanvases->levelUpCanvas = nullptr;
    Serve(5);
    Run(1.2f);
    EXPECT_EQ(level->currentLevel, 2);
    EXPECT_FALSE(level->IsShowingLevelUp());
    EXPECT_EQ(panel->panelOpenings, 0);
}

TEST_F(ShopLevel, ResetProgressStartsAtLevelOne) {
    Boot({{"shopLevel", 4}, {"playerXP", 7}, {"customersServed", 40}});
    level->ResetProgress();
    EXPECT_EQ(level->levelText.Get()->text(), "Level 01");
    EXPECT_EQ(PrefsManager::shopLevel(), 1);
    EXPECT_EQ(PrefsManager::playerXP(), 0);
    EXPECT_EQ(PrefsManager::customersServed(), 0);
    EXPECT_EQ(PrefsManager::customersToLevelUp(), 5);
}

// The tutorial's checkout step counts its checkouts, moves on once at its target (here on the
// same checkout as a level-up: the leave-counter step is written, so a later checkout is not
// counted) and the served event follows every call, after the level logic.
TEST_F(ShopLevel, TutorialCountAndServedEvent) {
    Boot({{"TutorialStepCounter", 12}});
    GameConstants::isTutorial = true;
    ReferenceManager* refs = ReferenceManager::Instance();
    TutorialController* tutorial = refs->TutorialController;
    tutorial->tutorialCheckOuts = 5;
    auto* poolObject = game_->engine().CreateObject("TutorialPool");
    tutorial->CustomerPoolManagerTut = poolObject->AddComponent<CustomersPoolManager>();
    Run(1.f / 60.f);

    std::vector<std::pair<int, int>> seen;  // level and tutorial count at each raise
    ShopLevelController::OnCustomerServed.Subscribe(this, [&] {
        seen.emplace_back(level->currentLevel, ShopLevelController::tutorialCustomersServed);
    });
    GameplayGame::ClearAnalytics();
    Serve(6);
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 5}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(poolObject->activeSelf());
    EXPECT_EQ(tutorial->CustomerPoolManagerTut->maxActiveCustomers, 0);
    int completes = 0;
    for (const auto& e : GameplayGame::Analytics())
        completes += e.service == "gameAnalytics" && e.name == "Tutorial_PerformCheckouts_Complete";
    EXPECT_EQ(completes, 1);

    EXPECT_EQ(PrefsManager::tutorialStep(), 13);
    // Outside the counter step nothing is counted.
    Serve(1);
    EXPECT_EQ(ShopLevelController::tutorialCustomersServed, 5);
    ShopLevelController::OnCustomerServed.Unsubscribe(this);
}

// The higher levels' ad-break interval applies at the first level-up reaching its level, once
// per run, and again at the first level-up of the next run.
TEST_F(ShopLevel, AdBreakIntervalOncePerRun) {
    Boot({{"shopLvlForAdTimer", 3}, {"shopLvlAdTimerThreshold", 300}});
    AdsManager* ads = AdsManager::Instance();  // the scene's
    ASSERT_TRUE(ads && ads->adBreaksController);
    Run(1.f / 60.f);
    AdsManager::adShowTimerThreshold = 120;
    Serve(5);  // level 2: below the ad-break level
    EXPECT_EQ(AdsManager::adShowTimerThreshold, 120);
    EXPECT_FALSE(level->updateAdTimersOnce);
    Serve(10);  // level 3
    EXPECT_EQ(AdsManager::adShowTimerThreshold, 300);
    EXPECT_EQ(ads->adBreaksController->timerUpdates, 1);
    AdsManager::adShowTimerThreshold = 120;
    Serve(15);  // level 4: already applied in this run
    EXPECT_EQ(AdsManager::adShowTimerThreshold, 120);
    EXPECT_EQ(ads->adBreaksController->timerUpdates, 1);

    Restart();
    Serve(20);  // level 5, the next run's first level-up
    EXPECT_EQ(AdsManager::adShowTimerThreshold, 300);
    AdsManager::adShowTimerThreshold = 120;
}

TEST(ShopLevelSettings, ContentRefusals) {
    const struct {
        const char* text;
        const char* error;  // empty: accepted
    } cases[] = {
        {R"({"customersPerLevelMultiplier": 5, "maxLevel": 100, "OnLvlUpResetDelay": 1, "xpImageFillTime": 0.5})", ""},
        {R"({"customersPerLevelMultiplier": 0})", "f.json: customersPerLevelMultiplier: must be a whole number from 1 to 100000"},
        {R"({"customersPerLevelMultiplier": -5})", "f.json: customersPerLevelMultiplier: must be a whole number from 1 to 100000"},
        {R"({"customersPerLevelMultiplier": 2.5})", "f.json: customersPerLevelMultiplier: must be a whole number from 1 to 100000"},
        {R"({"maxLevel": 0})", "f.json: maxLevel: must be a whole number from 1 to 100000"},
        {R"({"OnLvlUpResetDelay": -1})", "f.json: OnLvlUpResetDelay: must be a number of seconds, 0 or more"},
        {R"({"xpImageFill": 0.5})", "f.json: xpImageFill: unknown field"},
        {R"([5])", "f.json: must be an object"},
    };
    for (const auto& c : cases) {
        const ShopLevelSettingsLoad load = ParseShopLevelSettings(c.text, "f.json");
        if (*c.error == '\0') {
            EXPECT_TRUE(load.ok()) << c.text;
        } else {
            ASSERT_EQ(load.errors.size(), 1u) << c.text;
            EXPECT_EQ(load.errors[0], c.error);
            EXPECT_EQ(load.settings.customersPerLevelMultiplier, 5) << "the defaults stay";
        }
    }
    const ShopLevelSettingsLoad shipped = LoadShopLevelSettings(GARMORA_SOURCE_ASSETS);
    EXPECT_TRUE(shipped.ok());
    EXPECT_EQ(shipped.settings.customersPerLevelMultiplier, 5);
}

}  // namespace
}  // namespace garmora
