// The top bar on the booted gameplay scene: the cash and energy labels and the change indicator
// each change floats beside them, as the harness's snapshot shows them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "engine/core/GameObject.h"
#include "foundation/ui/UIPositionSetter.h"
#include "progression/economy/TopBarManager.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

class TopBar : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        driver->Wait(0.1);
    }
    static nlohmann::json Bar() { return TopBarSnapshot(); }
    GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
};

TEST_F(TopBar, ASpendFloatsARedChangeForOnePointTwoSeconds) {
    PrefsManager::setPlayerCash(1000.f);
    driver->Wait(1.5);
    PrefsManager::AddPlayerCash(-250.f);
    EXPECT_EQ(Bar()["cash"], "$750.00");
    EXPECT_EQ(Bar()["cashChange"], (nlohmann::json{{"text", "-250.00"}, {"color", "red"}}));
    driver->Wait(1.1);
    EXPECT_FALSE(Bar()["cashChange"].is_null());
    driver->Wait(0.15);
    EXPECT_TRUE(Bar()["cashChange"].is_null());
    EXPECT_EQ(Bar()["cash"], "$750.00");
}

TEST_F(TopBar, ASecondChangeRestartsTheIndicatorFromIt) {
    PrefsManager::setPlayerCash(100.f);
    driver->Wait(1.5);
    PrefsManager::AddPlayerCash(5.f);
    driver->Wait(0.5);
    PrefsManager::AddPlayerCash(12.5f);
    EXPECT_EQ(Bar()["cashChange"], (nlohmann::json{{"text", "+12.50"}, {"color", "green"}}));
    driver->Wait(1.1);  // 1.6 s after the first change, 1.1 s after the second
    EXPECT_EQ(Bar()["cashChange"]["text"], "+12.50");
    driver->Wait(0.15);
    EXPECT_TRUE(Bar()["cashChange"].is_null());
}

TEST_F(TopBar, EnergyGainsFloatGreenWholeNumbers) {
    PrefsManager::setEnergy(7);
    driver->Wait(1.5);
    PrefsManager::setEnergy(12);
    EXPECT_EQ(Bar()["energy"], "12");
    EXPECT_EQ(Bar()["energyChange"], (nlohmann::json{{"text", "+5"}, {"color", "green"}}));
    PrefsManager::setEnergy(9);
    EXPECT_EQ(Bar()["energyChange"], (nlohmann::json{{"text", "-3"}, {"color", "red"}}));
}

TEST_F(TopBar, NoChangeShowsNoIndicator) {
    PrefsManager::setPlayerCash(50.f);
    PrefsManager::setEnergy(4);
    driver->Wait(1.5);
    PrefsManager::setPlayerCash(50.f);
    PrefsManager::setEnergy(4);
    EXPECT_TRUE(Bar()["cashChange"].is_null());
    EXPECT_TRUE(Bar()["energyChange"].is_null());
    // Less than half a cent is no change (it would read "+0.00").
    PrefsManager::setPlayerCash(50.004f);
    EXPECT_TRUE(Bar()["cashChange"].is_null());
    // A change hides the one before it at once when it is nothing.
    PrefsManager::setPlayerCash(60.f);
    EXPECT_FALSE(Bar()["cashChange"].is_null());
    PrefsManager::setPlayerCash(60.f);
    EXPECT_TRUE(Bar()["cashChange"].is_null());
}

TEST_F(TopBar, TheBarIsLaidOutOnItsRightHandPlacesAndCanMoveToTheLeft) {
    TopBarManager* bar = ReferenceManager::Instance()->TopBarManager;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->allUIPositionSetters.size(), 3u);
    for (UIPositionSetter* s : bar->allUIPositionSetters) {
        EXPECT_EQ(s->rect->anchoredPosition(), s->rectPosRight->anchoredPosition()) << s->rect->gameObject()->name();
        EXPECT_EQ(s->rect->sizeDelta, s->rectPosRight->sizeDelta);
    }
    // The target's world rotation comes along.
    bar->allUIPositionSetters[0]->rectPosLeft->transform()->setRotation(eng::Euler(0.f, 0.f, 90.f));
    bar->SetTopBarTo_Left();
    for (UIPositionSetter* s : bar->allUIPositionSetters) {
        EXPECT_EQ(s->rect->anchoredPosition(), s->rectPosLeft->anchoredPosition());
        EXPECT_NEAR(glm::dot(s->rect->transform()->rotation(), s->rectPosLeft->transform()->rotation()), 1.f, 1e-5f);
    }
    // With its debug switch each layout names the banner's place.
    bar->isDebug = true;
    bar->SetTopBarTo_Right();
    EXPECT_TRUE(GameplayGame::Logged("TopBarManager | SetTopBarTo_Right | Banner Position : TopLeft"));
}

}  // namespace
}  // namespace garmora
