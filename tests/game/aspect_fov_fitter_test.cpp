// The camera aspect fitter: the field of view (or orthographic size) it gives a camera for the
// screen's aspect in each working mode, and the counter view it fits on each arrival.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/player/AspectFovFitter.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/MoneyTable.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using Mode = AspectFovFitter::WorkingMode;

// Checks the lens arithmetic on bare cameras, then the reading of the lens settings and the view
// in the booted store. Make frames a camera, adds the fitter and runs one frame; the fitter keeps
// the framed view as its reference and changes nothing until UpdateCamera or SetCameraZoom is
// called. Each Make creates another camera and points the camera member at it, so results must be
// checked before the next call.
class Fitter : public ::testing::Test {
protected:
    // A camera framed at `fov` for a 720 x 1280 portrait screen, shown on a width x height one.
    AspectFovFitter* Make(float fov, Mode mode, float width, float height, bool orthographic = false) {
        eng::GameObject* go = engine.CreateObject("Cam");
        camera = go->AddComponent<eng::Camera>();
        camera->fieldOfView = fov;
        camera->orthographic = orthographic;
        camera->orthographicSize = 5.f;
        camera->setAspectOverride(width / height);
        // Added after the camera is framed, because the fitter takes its reference view from the
        // camera's values.
        AspectFovFitter* f = go->AddComponent<AspectFovFitter>();
        f->Mode = mode;
        engine.Step(1.f / 60.f);
        return f;
    }
    eng::Engine engine;
    eng::Camera* camera = nullptr;
};

TEST_F(Fitter, APortraitPhoneWidensTheViewByThePhoneWeight) {
    AspectFovFitter* f = Make(60.f, Mode::MatchWidthOrHeight, 1080.f, 2400.f);
    // The tangent of 30 degrees, 0.577, times the framed aspect 0.5625 is 0.325, the tangent of
    // half of 35.98 degrees.
    EXPECT_NEAR(f->HorizontalFov(), 35.98f, 0.01f);
    EXPECT_FLOAT_EQ(f->MatchWidthOrHeight, 0.2f);  // no ad network says tablet
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);    // nothing is applied at wake-up
    EXPECT_NEAR(AspectFovFitter::CalcVerticalFov(f->HorizontalFov(), 0.45f), 71.64f, 0.01f);
    f->UpdateCamera();
    // The blend is on the logarithm of the angle: 60 * (71.64 / 60)^0.8 is 69.14, with 0.2 of the
    // weight on the height. A plain average of the angles would give 69.31 and fail here.
    EXPECT_NEAR(camera->fieldOfView, 69.14f, 0.01f);
    // Zoom divides the angle itself, not its tangent, which gives 34.57.
    f->SetCameraZoom(2.f);
    EXPECT_NEAR(camera->fieldOfView, 69.14f / 2.f, 0.01f);
}

TEST_F(Fitter, AtTheReferenceAspectEveryModeKeepsTheFramedView) {
    for (Mode mode : {Mode::ConstantHeight, Mode::ConstantWidth, Mode::MatchWidthOrHeight, Mode::Expand, Mode::Shrink}) {
        SCOPED_TRACE(static_cast<int>(mode));
        AspectFovFitter* f = Make(60.f, mode, 720.f, 1280.f);
        f->UpdateCamera();
        EXPECT_NEAR(camera->fieldOfView, 60.f, 1e-3f);
        f->SetCameraZoom(2.f);
        EXPECT_NEAR(camera->fieldOfView, 30.f, 1e-3f);
        AspectFovFitter* o = Make(60.f, mode, 720.f, 1280.f, true);
        o->UpdateCamera();
        EXPECT_NEAR(camera->orthographicSize, 5.f, 1e-4f);
    }
}

TEST_F(Fitter, ExpandFitsTheWidthOfANarrowerScreenAndShrinkOfAWiderOne) {
    struct Case {
        Mode mode;
        float width, height;
        bool widthFit;
    };
    const Case cases[] = {{Mode::Expand, 1080.f, 2400.f, true},  {Mode::Expand, 1280.f, 720.f, false},
                          {Mode::Shrink, 1080.f, 2400.f, false}, {Mode::Shrink, 1280.f, 720.f, true},
                          {Mode::ConstantWidth, 1280.f, 720.f, true}, {Mode::ConstantHeight, 1080.f, 2400.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.width << "x" << c.height);
        AspectFovFitter* f = Make(60.f, c.mode, c.width, c.height);
        f->UpdateCamera();
        // At 1080 x 2400 the width fit opens the angle to 71.64, at 1280 x 720 it closes it to
        // about 20.7. Expand takes whichever fit shows more and Shrink whichever shows less.
        const float widthFit = AspectFovFitter::CalcVerticalFov(f->HorizontalFov(), c.width / c.height);
        EXPECT_NEAR(camera->fieldOfView, c.widthFit ? widthFit : 60.f, 1e-3f);
        AspectFovFitter* o = Make(60.f, c.mode, c.width, c.height, true);
        o->UpdateCamera();
        // An orthographic size scales with the aspects directly: 5 * 0.5625 / 0.45 is 6.25 on the
        // narrow screen and about 1.58 on the wide one.
        EXPECT_NEAR(camera->orthographicSize, c.widthFit ? 5.f * (720.f / 1280.f) / (c.width / c.height) : 5.f, 1e-4f);
    }
}

TEST(CounterLens, TheCheckoutFileRefusesABadLens) {
    struct Case {
        const char* lens;
        const char* error;
    };
    const Case cases[] = {
        {R"({"fieldOfView": 5})", "c.json: /counterCamera/fieldOfView: must be a number from 10 to 120"},
        {R"({"mode": "Wide"})",
         "c.json: /counterCamera/mode: must be ConstantHeight, ConstantWidth, MatchWidthOrHeight, Expand or Shrink"},
        {R"({"referenceResolution": [1280]})",
         "c.json: /counterCamera/referenceResolution: must be a width and a height of 1 or more"},
        {R"({"matchWidthOrHeight": 2})", "c.json: /counterCamera/matchWidthOrHeight: must be a number from 0 to 1"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"denominations": [{"value": 1, "label": "$1"}],
            "templates": [{"name": "Dollar1"}], "counterCamera": )") + c.lens + "}";
        const MoneyTableLoad load = ParseMoneyTable(text, "c.json");
        // back() needs a non-empty list. Comparing the last error leaves room for others before it
        // about the rest of this short file.
        ASSERT_FALSE(load.errors.empty()) << c.lens;
        EXPECT_EQ(load.errors.back(), c.error);
    }
}

// The counter view is framed at 55 degrees for 1280 x 720; a 4:3 window opens it wider.
TEST(CounterView, EachArrivalFitsTheViewToTheScreen) {
    testsupport::GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}});
    ReferenceManager* refs = ReferenceManager::Instance();
    ASSERT_TRUE(refs && refs->CheckOutTable && refs->CheckOutTable->cashCounterCamera);
    CashCounterInteractable* counter = refs->CheckOutTable;
    eng::PlayDriver driver(game.engine());
    // At 960 x 720 a full width fit would be 69.53 degrees; a weight of 0.2 on the height makes it
    // 55 * (69.53 / 55)^0.8, or 66.34. The framed aspect comes second, so a return to 55 shows
    // that each arrival starts from the framed view and not from the last result.
    for (const auto& [width, fov] : {std::pair{960.f, 66.34f}, std::pair{1280.f, 55.f}}) {
        SCOPED_TRACE(width);
        counter->cashCounterCamera->setAspectOverride(width / 720.f);
        counter->GoToCashCounter();
        // The arrival needs time to finish; the flag asserted next tells that the player has
        // arrived.
        driver.Wait(1.2);
        ASSERT_TRUE(GameConstants::playerAtCounter);
        EXPECT_NEAR(counter->counterCamFOV, fov, 0.02f);
        EXPECT_NEAR(counter->cashCounterCamera->fieldOfView, fov, 0.02f);
        counter->OnLeaveCashCounter();
        driver.Wait(0.6);
        ASSERT_FALSE(GameConstants::playerAtCounter);
    }
}

}  // namespace
}  // namespace garmora
