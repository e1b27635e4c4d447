// The older touch joystick and touch look of the controls scene: the joystick's reading (ellipse,
// three decimals with halves to even), its four modes, press, drag, leaving the area, release;
// the look's finger tracking (up to eleven), its modes and its pitch clamp.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "progression/tutorial/TutorialController.h"
#include "player_stock/legacy/CameraLook_Old.h"
#include "player_stock/legacy/Joystick_D.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

// ---- the reading

struct ReadingCase {
    const char* what;
    // The offset is measured from the base's centre, and the base is given as its full size. Half
    // of each side is a radius of the ellipse, so {200, 100} allows 100 sideways and 50 up or
    // down.
    eng::Vec2 offset, base;
    // What remains of the offset after the cut to the rim; equal to the offset when that lies
    // within the ellipse.
    eng::Vec2 kept;
    float horizontal, vertical;
};

class JoystickReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(JoystickReading, KeepsTheOffsetInTheEllipseAndRoundsHalvesToEven) {
    const ReadingCase& c = GetParam();
    // Read is static and takes just the two vectors, so these cases need no engine or scene.
    const Joystick_D::Reading r = Joystick_D::Read(c.offset, c.base);
    EXPECT_NEAR(r.offset.x, c.kept.x, 1e-4f) << c.what;
    EXPECT_NEAR(r.offset.y, c.kept.y, 1e-4f) << c.what;
    // The excess is the part cut off: {300, 0} on a base 200 wide keeps 100 and leaves 200. Inside
    // the rim it is zero. Dynamic mode moves the base by it.
    EXPECT_NEAR(r.excess.x, c.offset.x - c.kept.x, 1e-4f) << c.what;
    EXPECT_NEAR(r.excess.y, c.offset.y - c.kept.y, 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(r.horizontal, c.horizontal) << c.what;
    EXPECT_FLOAT_EQ(r.vertical, c.vertical) << c.what;
}

// Each output is the kept offset over half the base's side. On the 1000 base 0.75 / 500 is 0.0015,
// which goes to the even 0.002, while 1.25 / 500 is 0.0025 and also ends at 0.002. The slanting
// {300, 400} is 500 long against a radius of 100, so it shrinks to a fifth, {60, 80}. On the wide
// base {60, 40} gives 0.36 + 0.64 = 1, exactly on the rim, and stays whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickReading,
    ::testing::Values(
        // A base 1000 wide: an offset of 0.25 is half a thousandth.
        ReadingCase{"0.0005 to 0, 0.0015 to 0.002", {0.25f, 0.75f}, {1000, 1000}, {0.25f, 0.75f}, 0.f, 0.002f},
        ReadingCase{"0.0025 to 0.002, 0.0035 to 0.004", {1.25f, 1.75f}, {1000, 1000}, {1.25f, 1.75f}, 0.002f, 0.004f},
        ReadingCase{"-0.0005 to 0", {-0.25f, 0.f}, {1000, 1000}, {-0.25f, 0.f}, 0.f, 0.f},
        ReadingCase{"inside the rim", {30, -40}, {200, 200}, {30, -40}, 0.3f, -0.4f},
        ReadingCase{"past the rim, along one axis", {300, 0}, {200, 200}, {100, 0}, 1.f, 0.f},
        ReadingCase{"past the rim, slanting", {300, 400}, {200, 200}, {60, 80}, 0.6f, 0.8f},
        ReadingCase{"on a wide base's ellipse", {60, 40}, {200, 100}, {60, 40}, 0.6f, 0.8f},
        // Shorter than half the width yet above the ellipse: cut, so the output stays within 1.
        ReadingCase{"above a wide base's ellipse", {0, 80}, {200, 100}, {0, 50}, 0.f, 1.f}));

// ---- the controls scene

class Controls : public ::testing::Test {
protected:
    // The scene has to be loaded and stepped before its components are looked up. A failed
    // assertion here keeps the test body from running, so the tests can use both pointers without
    // checking them.
    void SetUp() override {
        game.Open();
        game.engine().LoadScene(kControlsScene);
        game.engine().Step(1 / 60.f);
        auto sticks = game.engine().FindObjectsOfType<Joystick_D>();
        auto looks = game.engine().FindObjectsOfType<CameraLook_Old>();
        ASSERT_EQ(sticks.size(), 1u);
        ASSERT_EQ(looks.size(), 1u);
        stick = sticks.front();
        look = looks.front();
        driver.emplace(game.engine());
    }
    // The layout is refreshed first, since a press or a mode change may have moved the base since
    // the last frame.
    eng::Vec2 BaseCentre() {
        game.engine().GetModule<eng::ui::UiSystem>()->RefreshLayout();
        return stick->handleBase->pivotScreen();
    }
    float Scale() { return stick->handleBase->scaleToScreen().x; }
    // Fingers move in screen pixels while sizeDelta is in canvas units, hence the scale. A drag of
    // this length from the measuring point reads 1.
    float HalfBase() { return stick->handleBase->sizeDelta.x / 2.f * Scale(); }  // pixels

    testsupport::GameplayGame game;
    // Optional because it needs an open engine, which exists only once SetUp has run. Declared
    // after the game, it is destroyed before it.
    std::optional<eng::PlayDriver> driver;
    Joystick_D* stick = nullptr;
    CameraLook_Old* look = nullptr;
};

TEST_F(Controls, StartsFloatingAndTakesModesZeroToThreeOnly) {
    EXPECT_EQ(stick->m_JoystickMode, JoystickMode::Float);
    // The rows run in order on one joystick. Mode 2 comes last of the accepted values, so the
    // refused -1 and 4 must leave Float and its visible parts as they were.
    const struct {
        int value;
        bool taken;
        JoystickMode mode;
        bool baseShown, imageOn;
    } rows[] = {
        {0, true, JoystickMode::Fixed, true, false},
        {1, true, JoystickMode::FixedFloating, true, true},
        {3, true, JoystickMode::Dynamic, false, true},
        {2, true, JoystickMode::Float, true, true},
        {-1, false, JoystickMode::Float, true, true},
        {4, false, JoystickMode::Float, true, true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(stick->SetMode(r.value), r.taken) << r.value;
        EXPECT_EQ(stick->m_JoystickMode, r.mode) << r.value;
        EXPECT_EQ(stick->baseShown(), r.baseShown) << r.value;
        EXPECT_EQ(stick->touchAreaImage->enabled(), r.imageOn) << r.value;
    }
}

TEST_F(Controls, APressAndDragDeflectsAndTheReleaseCentres) {
    // Taken before the press, because Float moves the base and the release has to bring it back
    // here.
    const eng::Vec2 start = stick->handleBase->anchoredPosition();
    const eng::Vec2 at = BaseCentre() + eng::Vec2{-40, 20};
    driver->Press(1, at);
    // Float: the base jumps under the finger, so the press itself reads nothing.
    EXPECT_FLOAT_EQ(stick->Horizontal, 0.f);
    EXPECT_TRUE(stick->isJoystickDown);
    // The base is now centred on the press point, so the drags are measured from there: half the
    // radius up reads 0.5, and two and a half radii sideways are cut to 1.
    driver->Move(1, at + eng::Vec2{0, HalfBase() / 2.f});
    EXPECT_FLOAT_EQ(stick->Vertical, 0.5f);
    driver->Move(1, at + eng::Vec2{HalfBase() * 2.5f, 0});
    EXPECT_FLOAT_EQ(stick->Horizontal, 1.f) << "held on the rim";
    EXPECT_FLOAT_EQ(stick->Vertical, 0.f);
    // Released well past the rim, to show that centring does not depend on where the finger lifts.
    driver->Release(1, at + eng::Vec2{HalfBase() * 2.5f, 0});
    EXPECT_FLOAT_EQ(stick->Horizontal, 0.f);
    EXPECT_FALSE(stick->isJoystickDown);
    EXPECT_EQ(stick->handleBase->anchoredPosition(), start);
    EXPECT_EQ(stick->handle->anchoredPosition(), eng::Vec2(0.f));
}

TEST_F(Controls, AFingerThatLeavesTheAreaIsIgnoredUntilTheNextPress) {
    const eng::Vec2 at = BaseCentre();
    driver->Press(1, at);
    driver->Move(1, at + eng::Vec2{HalfBase() / 4.f, 0});
    EXPECT_FLOAT_EQ(stick->Horizontal, 0.25f);
    // Leaving keeps the last reading, 0.25, rather than centring the stick. The move back would
    // read -0.5 if it counted, and it does so only after a release and a new press.
    driver->Move(1, {1200, 650});  // far outside the bottom-left area
    driver->Move(1, at + eng::Vec2{-HalfBase() / 2.f, 0});  // back inside
    EXPECT_FLOAT_EQ(stick->Horizontal, 0.25f) << "stays outside until the next press";
    driver->Release(1, at);
    driver->Press(1, at);
    driver->Move(1, at + eng::Vec2{-HalfBase() / 2.f, 0});
    EXPECT_FLOAT_EQ(stick->Horizontal, -0.5f);
}

TEST_F(Controls, FixedFloatingMeasuresFromThePressAndDynamicDragsTheBase) {
    ASSERT_TRUE(stick->SetMode(1));
    // Pressed off the base's centre on purpose: measured from the base, the same drag would give
    // another reading than 0.5.
    const eng::Vec2 at = BaseCentre() + eng::Vec2{60, 40};
    driver->Press(1, at);
    driver->Move(1, at + eng::Vec2{HalfBase() / 2.f, 0});
    EXPECT_FLOAT_EQ(stick->Horizontal, 0.5f) << "from the press point, not the base";
    driver->Release(1, at);

    ASSERT_TRUE(stick->SetMode(3));
    EXPECT_FALSE(stick->baseShown());
    const eng::Vec2 p = BaseCentre();
    driver->Press(1, p);
    EXPECT_TRUE(stick->baseShown());
    // A drag of one and a half radii reads 1 and leaves half a radius of excess, which is how far
    // the base then moves.
    driver->Move(1, p + eng::Vec2{HalfBase() * 1.5f, 0});
    EXPECT_FLOAT_EQ(stick->Horizontal, 1.f);
    EXPECT_NEAR(BaseCentre().x, p.x + HalfBase() / 2.f, 0.5f) << "the base follows by the excess";
    driver->Release(1, p);
    EXPECT_FALSE(stick->baseShown());
}

// Builds a touch at its first contact. Later phases are made from the same helper by changing the
// phase and the movement, so the finger id stays the same.
eng::Touch Began(int id, eng::Vec2 at, bool overUi = false) {
    eng::Touch t;
    t.fingerId = id;
    t.position = t.startPosition = at;
    t.phase = eng::TouchPhase::Began;
    t.beganOverUI = overUi;
    return t;
}

TEST_F(Controls, TheLookTracksElevenFingersAndNoneOverTheInterface) {
    std::vector<eng::Touch> touches;
    // Ids 0 to 10 fill the eleven places and id 11 finds none, so the last tracked id is 10.
    for (int id = 0; id < 12; ++id) touches.push_back(Began(id, {600.f + id, 300}));
    touches.push_back(Began(40, {100, 100}, /*overUi=*/true));
    look->Gather(touches, {1280, 720});
    ASSERT_EQ(look->trackedFingers().size(), 11u) << "a 12th finger is left out";
    EXPECT_EQ(look->trackedFingers().back(), 10);
}

TEST_F(Controls, AnEndedFingerIsForgottenByItsOwnId) {
    // Movement is summed over the tracked fingers only in this mode, and the total checked below
    // relies on that.
    ASSERT_TRUE(look->SetMode(0));  // every tracked finger
    look->Gather({Began(1, {600, 300}), Began(2, {700, 300})}, {1280, 720});
    eng::Touch held = Began(1, {600, 300});
    held.phase = eng::TouchPhase::Moved;
    held.deltaPosition = {5, 0};
    eng::Touch lifted = Began(2, {700, 300});
    lifted.phase = eng::TouchPhase::Ended;
    lifted.deltaPosition = {3, 0};
    // The lifted finger's last movement still counts in the frame it ends, 5 + 3 = 8, and only
    // then is the finger dropped.
    look->Gather({held, lifted}, {1280, 720});
    EXPECT_EQ(look->trackedFingers(), std::vector<int>{1}) << "the finger still down keeps turning the view";
    EXPECT_FLOAT_EQ(look->delta.x, 8.f);
}

TEST_F(Controls, LookModesAreStoredReversedAndOnlyZeroToTwo) {
    const struct {
        int value;
        bool taken;
        eng::TouchDetectMode mode;
    } rows[] = {{0, true, eng::TouchDetectMode::All},
                {1, true, eng::TouchDetectMode::LastTouch},
                {2, true, eng::TouchDetectMode::FirstTouch},
                {3, false, eng::TouchDetectMode::FirstTouch},
                {-1, false, eng::TouchDetectMode::FirstTouch}};
    // The refused values come after 2, so they must leave FirstTouch in place.
    for (const auto& r : rows) {
        EXPECT_EQ(look->SetMode(r.value), r.taken) << r.value;
        EXPECT_EQ(look->m_TouchDetectMode, r.mode) << r.value;
    }
}

TEST_F(Controls, ThePitchClampsAtNinetyAndTheYawTurnsByTheDrag) {
    // Yaw is the drag times the factor, 100 * 0.5 = 50. The vertical drag is large enough to run
    // far past the limit, so the pitch stops at 90.
    look->delta = {100, 1000};
    look->Apply(0.5f);
    EXPECT_FLOAT_EQ(look->pitch, 90.f);
    EXPECT_NEAR(eng::EulerAngles(look->transform()->rotation()).y, 50.f, 1e-3f);
    // Apply uses up the movement; left in place, it would turn the view again on the next call.
    EXPECT_EQ(look->delta, eng::Vec2(0.f));
    // The same drag inverted has to carry the pitch from one limit right across to the other.
    look->m_InvertY = true;
    look->delta = {0, 1000};
    look->Apply(1.f);
    EXPECT_FLOAT_EQ(look->pitch, -90.f);
    look->ResetMainCam(12.f);
    // A zero factor adds no turn, so this call only writes the reset pitch to the camera. Pitch is
    // on the camera's local rotation, yaw on the look's own transform.
    look->Apply(0.f);
    EXPECT_NEAR(eng::EulerAngles(look->m_CameraTransform->localRotation()).x, 12.f, 1e-3f);
}

// The older controls still advance the tutorial: the first look at step 3, the first drag at step 4.
TEST(LegacyTutorialHooks, TheFirstLookAndTheFirstDragEachAdvanceTheirStepOnce) {
    testsupport::GameplayGame game;
    game.Open();
    // Stored before the scene loads, so that the tutorial starts at the look step.
    eng::Prefs().SetInt("TutorialStepCounter", 3);
    eng::Prefs().SetInt("TutorialCompleted", 0);
    eng::Prefs().Save();
    game.engine().LoadScene(kGameplayScene);
    game.engine().Step(1.f / 60.f);
    eng::PlayDriver(game.engine()).Wait(1.5);  // the look step's instruction is up
    ASSERT_NE(ReferenceManager::Instance()->TutorialController, nullptr);

    // The old controls are put together by hand on a bare object. The joystick gets its base
    // before the first frame and before SetMode, which both may need it.
    auto* go = game.engine().CreateObject("OldControls");
    auto* look = go->AddComponent<CameraLook_Old>();
    auto* stick = go->AddComponent<Joystick_D>();
    stick->handleBase = go->AddComponent<eng::ui::RectTransform>();
    game.engine().Step(1.f / 60.f);
    ASSERT_TRUE(stick->SetMode(0));

    eng::ui::PointerEventData e;
    e.pointerId = 3;
    // The press must not use up the joystick's single advance: once stays false, leaving it for
    // step 4.
    stick->OnPointerDown(e);
    EXPECT_EQ(PrefsManager::tutorialStep(), 3) << "a drag at the look step is not the move";
    EXPECT_FALSE(stick->once);

    // A new finger is enough to advance from 3 to 4; it needs no movement.
    look->Gather({Began(7, {600, 300})}, {1280, 720});
    EXPECT_EQ(PrefsManager::tutorialStep(), 4);
    EXPECT_TRUE(look->once);
    // The same event, with the same pointer id, continues the earlier press, and now that the step
    // is 4 the drag counts.
    stick->OnDrag(e);
    EXPECT_EQ(PrefsManager::tutorialStep(), 5);
    EXPECT_TRUE(stick->once);
}

}  // namespace
}  // namespace garmora
