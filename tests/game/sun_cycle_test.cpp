// The sun and sky that follow the store's clock: the blend and the sun's yaw and colour by the
// hour, the evening's one night switch, the restores of a day, and the sun's pitch through a day.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Sky.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/Snapshot.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/store/GameLayers.h"
#include "store_operation/day/DayController.h"
#include "store_operation/day/DayNightSunCycle.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

using eng::Vec3;
using eng::Vec4;

// A sun at the layout's pitch and roll, a sky of two sets, one street object, and a clock owner
// that does not run (the test sets its time).
class SunFixture : public ::testing::Test {
protected:
    // Builds the scene by hand instead of loading one, so each test decides the hour, the trigger
    // and the running day itself. The cycle gets its sky, sun and street before the first step, so
    // no frame runs with them unset.
    void SetUp() override {
        eng::EngineOptions o;
        o.dataDir = tmp_.path();
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        engine_->CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();
        auto* dayObject = engine_->CreateObject("DayController");
        day = dayObject->AddComponent<DayController>();
        // Disabled so that a step cannot move timeOfDay away from the hour a test has just
        // written.
        day->setEnabled(false);
        eng::SkyColors dayColors, nightColors;
        nightColors.top = {0, 0, 0.1f, 1};
        nightColors.horizon = {0.1f, 0.1f, 0.2f, 1};
        nightColors.ground = {0.05f, 0.05f, 0.05f, 1};
        sky = engine_->CreateObject("Sky")->AddComponent<eng::Sky>(dayColors);
        auto* sunObject = engine_->CreateObject("Sun");
        // The yaw of -301.3 is the one the cycle gives at 9:00, so the sun starts in a pose that
        // belongs to the day.
        sunObject->transform()->setEulerAngles({130, -301.3f, 0});
        sun = sunObject->AddComponent<eng::Light>(eng::LightType::Directional);
        street = engine_->CreateObject("Pavement");
        cycle = engine_->CreateObject("DayNightSunCycle")->AddComponent<DayNightSunCycle>();
        cycle->skyboxMaterial = sky;
        cycle->dayCubemap = dayColors;
        cycle->nightCubemap = nightColors;
        cycle->sunLight = sun;
        cycle->sunTransform = sunObject->transform();
        // Pitch and roll are handed over on their own because the hour replaces only the yaw.
        cycle->SetLayoutPose(130, 0);
        cycle->floorMesh.emplace_back(street);
        cycle->shadowStrengthDay = 0.8f;
        cycle->shadowStrengthNight = 0.25f;
        engine_->Step(1 / 60.f);
        ReferenceManager::Instance()->DayController = day;
    }
    // The flag is static and outlives the engine. Left true by one test, it would let the next one
    // start with a day already running.
    void TearDown() override {
        engine_.reset();
        GameConstants::isDayActive = false;
    }
    // The sun's angles from its pitch: how far down it shines and its yaw, degrees.
    float Elevation() const { return std::asin(-sun->transform()->forward().y) * 180.f / 3.14159265f; }

    // Declared before engine_, so it is destroyed after it and the folder lasts as long as the
    // engine.
    testsupport::TempDir tmp_;
    std::unique_ptr<eng::Engine> engine_;
    // These five point at objects and components inside the engine and dangle once TearDown has
    // reset it.
    DayController* day = nullptr;
    eng::Sky* sky = nullptr;
    eng::Light* sun = nullptr;
    eng::GameObject* street = nullptr;
    DayNightSunCycle* cycle = nullptr;
};

// The evening blend rises evenly over the three hours from 18:00: at 19:30 it is (19.5 - 18) / 3 =
// 0.5. An hour before the morning, such as 7, already counts as full night.
TEST(SunBlend, ByTheHour) {
    const struct {
        float t, blend;
    } cases[] = {{7, 1}, {8, 0}, {18, 0}, {19.5f, 0.5f}, {21, 1}, {22, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(DayNightSunCycle::BlendFor(c.t), c.blend) << c.t;
}

TEST_F(SunFixture, YawByTheHourAndUnturnedOutsideTheDay) {
    const struct {
        float t, yaw;
    } cases[] = {{8, -281.f}, {9, -301.3f}, {14.5f, -412.95f}, {21, -544.9f}};
    for (const auto& c : cases) {
        cycle->HandleDirectionalLight(c.t);
        EXPECT_NEAR(cycle->newYRotation, c.yaw, 1e-3) << c.t;
        // Directions are compared instead of angles, because one rotation can be read back as
        // different Euler angles.
        const Vec3 expected = eng::Euler(130.f, c.yaw, 0.f) * Vec3{0, 0, 1};
        EXPECT_LT(glm::length(sun->transform()->forward() - expected), 1e-4f) << c.t;
    }
    const eng::Quat before = sun->transform()->rotation();
    cycle->HandleDirectionalLight(22);
    EXPECT_NEAR(cycle->newYRotation, -544.9f, 1e-3) << "the last yaw written stays";
    EXPECT_EQ(sun->transform()->rotation(), before) << "not turned after 21:00";
}

// Each channel at 19:30 is the mean of its day and night values; red is (191 + 27) / 2 / 255 =
// 0.4275.
TEST_F(SunFixture, ColourHalfwayAt1930AndNightAfter21WhenTheCycleStopsFollowing) {
    cycle->TriggerSunCycle();
    cycle->HandleDirectionalLight(19.5f);
    EXPECT_NEAR(sun->color.x, 0.4275f, 1e-4);
    EXPECT_NEAR(sun->color.y, 0.4098f, 1e-4);
    EXPECT_NEAR(sun->color.z, 0.3843f, 1e-4);
    EXPECT_TRUE(cycle->triggerCycle);
    cycle->HandleDirectionalLight(21.5f);
    EXPECT_NEAR(sun->color.x, 27 / 255.f, 1e-5);
    EXPECT_FALSE(cycle->triggerCycle) << "stops following until the next trigger";
    // A direct call still colours the sun although triggerCycle is false, so that flag holds back
    // the per-frame following and not this method.
    cycle->HandleDirectionalLight(12);
    EXPECT_NEAR(sun->color.x, 191 / 255.f, 1e-5);
}

TEST_F(SunFixture, TheNightSwitchHappensOncePerEveningAndAResetArmsItAgain) {
    day->timeOfDay = 9.f;
    cycle->ResetSunCycle();
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.8f);
    cycle->TriggerSunCycle();
    GameConstants::isDayActive = true;
    // One hour past 18:00, with both the trigger and a running day in place, a single frame has to
    // make the switch.
    day->timeOfDay = 19.f;
    engine_->Step(1 / 60.f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.25f);
    EXPECT_TRUE(cycle->once);
    EXPECT_EQ(street->layer(), GameLayers::kGround);
    // 0.6 is neither the day nor the night strength, so a second switch would show. The blend of
    // (20 - 18) / 3 at 20:00 proves that the cycle is still following meanwhile.
    sun->shadowStrength = 0.6f;  // changed by someone else: the cycle does not switch again
    day->timeOfDay = 20.f;
    engine_->Step(1 / 60.f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.6f);
    EXPECT_FLOAT_EQ(sky->blendFactor(), 2 / 3.f);

    day->timeOfDay = 9.f;
    // No frame is stepped before the checks, so the reset itself has to write the day shadow and
    // the day sky.
    cycle->ResetSunCycle();
    EXPECT_FALSE(cycle->once);
    EXPECT_FALSE(cycle->triggerCycle);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.8f);
    EXPECT_FLOAT_EQ(sky->blendFactor(), 0.f);
    // The reset also ended the following, so the second evening needs a trigger of its own.
    cycle->TriggerSunCycle();
    day->timeOfDay = 18.5f;
    engine_->Step(1 / 60.f);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.25f) << "armed again for the next evening";
}

// Takes away one condition at a time. At 20:00 a following cycle would blend to 2/3, so a factor
// of 0 shows that the frame left the sky alone.
TEST_F(SunFixture, NotFollowingWithoutADayOrATrigger) {
    day->timeOfDay = 9.f;
    cycle->ResetSunCycle();
    day->timeOfDay = 20.f;
    GameConstants::isDayActive = true;
    engine_->Step(1 / 60.f);
    EXPECT_FLOAT_EQ(sky->blendFactor(), 0.f) << "not triggered";
    cycle->TriggerSunCycle();
    GameConstants::isDayActive = false;
    engine_->Step(1 / 60.f);
    EXPECT_FLOAT_EQ(sky->blendFactor(), 0.f) << "no day running";
}

TEST_F(SunFixture, DisablingSetsTheSkyBackToDay) {
    // Called directly, the blending needs neither a trigger nor a running day.
    cycle->HandleSkyboxBlending(20.f);
    ASSERT_GT(sky->blendFactor(), 0.f);
    // The sky is checked with no step in between: disabling must restore it at once, as a disabled
    // component gets no later frame to do it.
    cycle->setEnabled(false);
    EXPECT_FLOAT_EQ(sky->blendFactor(), 0.f);
}

// The angles read back flip to (x + 180, 180 - y, z + 180) once the yaw passes ±90: writing them
// with the new yaw would turn the sun over. Through a whole day it keeps the layout's pitch.
TEST_F(SunFixture, AWholeDayOf4500FramesKeepsTheSunsPitch) {
    cycle->TriggerSunCycle();
    GameConstants::isDayActive = true;
    // asin folds the pitch of 130 degrees to 50, the same range Elevation() returns.
    const float elevation = std::asin(std::sin(130.f * 3.14159265f / 180.f)) * 180.f / 3.14159265f;
    for (int frame = 0; frame < 4500; ++frame) {
        // Frame 0 is 8:00 and frame 4499 exactly 21:00, so both ends of the turn are covered.
        day->timeOfDay = 8.f + 13.f * frame / 4499.f;
        engine_->Step(1 / 60.f);
        ASSERT_NEAR(Elevation(), elevation, 0.01) << "frame " << frame << " at " << day->timeOfDay;
        // A pitch of 50 would give the same elevation with the sun facing the opposite way;
        // comparing the direction catches that.
        const Vec3 expected = eng::Euler(130.f, cycle->newYRotation, 0.f) * Vec3{0, 0, 1};
        ASSERT_LT(glm::length(sun->transform()->forward() - expected), 1e-3f) << "frame " << frame;
    }
    EXPECT_NEAR(cycle->newYRotation, -544.9f, 1e-3);
}

// ---- in the game

nlohmann::json Sun(eng::Engine& e) { return e.GetModule<eng::StateSnapshot>()->Take()["sun"]; }

// Leaves a saved day in the folder for a scene load to restore. It has to run before LoadScene,
// and the test must go on with the engine opened here, since another Open() would replace it.
void WriteDay(testsupport::GameplayGame& game, int state, float time) {
    game.Open();
    eng::Prefs().SetInt("isPrefsDataDeleted", 0);
    eng::Prefs().SetInt("TutorialCompleted", 1);
    eng::Prefs().Save();
    game.WriteFile("DayTimeData.json", "{\"dayState\":" + std::to_string(state) + ",\"timeOfDay\":" +
                                           std::to_string(time) + ",\"noOfCustomersAtCheckout\":0}");
}

// No day is written first, so the scene starts on its own morning. The snapshot's colours are
// rounded to four places: 191 / 255 reads 0.749.
TEST(SunInGame, AMorningShowsTheDaySkyAndTheLayoutsSun) {
    testsupport::GameplayGame game;
    game.Boot();
    const nlohmann::json sun = Sun(game.engine());
    EXPECT_EQ(sun["blend"], 0);
    EXPECT_NEAR(sun["yaw"].get<double>(), -301.3, 1e-3);
    EXPECT_EQ(sun["color"], nlohmann::json::array({0.749, 0.7137, 0.6627}));
    EXPECT_EQ(sun["shadowStrength"], 0.8);
    EXPECT_EQ(sun["floorLayer"], "Ground");
    EXPECT_EQ(sun["following"], false);
    EXPECT_EQ(sun["nightApplied"], false);
}

TEST(SunInGame, ADayRestoredAt1930ResumesHalfwayToNightWithTheNightSwitchApplied) {
    testsupport::GameplayGame game;
    WriteDay(game, 0, 19.5f);
    game.engine().LoadScene(kGameplayScene);
    game.engine().Step(1.f / 60.f);
    game.engine().Step(1.f / 60.f);
    const nlohmann::json sun = Sun(game.engine());
    EXPECT_NEAR(sun["blend"].get<double>(), 0.5, 2e-3);
    EXPECT_NEAR(sun["yaw"].get<double>(), -514.45, 0.1);
    EXPECT_EQ(sun["nightApplied"], true);
    EXPECT_EQ(sun["following"], true);
    EXPECT_EQ(sun["shadowStrength"], 0.25);
}

// The sky and colour come from the saved hour, but the shadow and yaw do not: an ended day is not
// followed, so neither the night switch nor the turn takes place.
TEST(SunInGame, AnEndedDayRestoresAtTheDayShadowWithTheNightSkyAndNoTurn) {
    testsupport::GameplayGame game;
    WriteDay(game, 2, 24.f);
    game.engine().LoadScene(kGameplayScene);
    game.engine().Step(1.f / 60.f);
    const nlohmann::json sun = Sun(game.engine());
    EXPECT_EQ(sun["blend"], 1);
    EXPECT_EQ(sun["color"], nlohmann::json::array({0.1059, 0.1059, 0.1059}));
    EXPECT_EQ(sun["shadowStrength"], 0.8);
    EXPECT_EQ(sun["nightApplied"], false);
    EXPECT_EQ(sun["following"], false);
    // Read only for the failure message; the check itself compares directions.
    const eng::Vec3 angles = game.engine().Find("Sun")->transform()->eulerAngles();
    const eng::Vec3 forward = game.engine().Find("Sun")->transform()->forward();
    const eng::Vec3 layout = eng::Euler(130.f, -301.3f, 0.f) * eng::Vec3{0, 0, 1};
    EXPECT_LT(glm::length(forward - layout), 1e-4f) << "the layout's sun, not turned: " << angles.y;
}

}  // namespace
}  // namespace garmora
