// Touch input: the queue, the tap rule, world taps, the on-screen joystick and the look drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/LookDrag.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/engine/ui_fixture.h"

using namespace eng;
using garmora::testing::UiWorld;

namespace {

using InputTest = UiWorld;

// A press and a release of the same finger that arrive together are spread over two frames: Began
// in the first, Ended in the second, gone in the third. If they were merged into one frame, code
// that polls the phase once a frame could miss a quick tap.
TEST_F(InputTest, APressAndReleaseQueuedTogetherAreSeenInTwoFrames) {
    input().InjectDown(3, {100, 100});
    input().InjectUp(3, {100, 100});
    Frame();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0) == false) << "finger 3 is not the mouse";
    Frame();
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input().touchCount(), 0);
    // An empty touch list is not enough, since a held-back event could still wait in the queue, so
    // that is checked as well.
    EXPECT_FALSE(input().HasPendingInput());
}

// The delta of a frame runs from the last position of the previous frame to the latest one: from
// (10, 10) by way of (15, 10) to (30, 20) gives (20, 10), not the (15, 10) of the last move alone.
TEST_F(InputTest, MovesInOneFrameAddUpAndStillFingersAreStationary) {
    play().Press(0, {10, 10});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    input().InjectMove(0, {15, 10});
    input().InjectMove(0, {30, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vec2{20, 10}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{30, 20}));
    // Nothing is queued for this frame, yet the finger is still down. It must stay listed, with a
    // zero delta, and the mouse button it stands for stays held.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2{0.f});
    EXPECT_TRUE(Input::GetMouseButton(0));
}

// A pause ends the touches without any release being queued. Both fingers stay in the list for the
// next frame as Canceled, so code that follows a finger gets a last phase to let go on.
TEST_F(InputTest, LeavingTheAppCancelsEveryFinger) {
    play().Press(0, {10, 10});
    play().Press(1, {50, 10});
    engine().SetApplicationPause(true);
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(input().touches()[1].phase, TouchPhase::Canceled);
}

// A world object that records what it hears and applies the tap rule.
class Tappable : public Component, public MouseHandler {
public:
    void OnMouseDown(const MouseEvent&) override { log.push_back("down"); }
    // The rule is applied here and not in OnMouseUpAsButton, so a release off the object also
    // reaches it and the rule alone decides whether it was a tap.
    void OnMouseUp(const MouseEvent& e) override {
        log.push_back("up");
        if (TapRule{}.Accepts(e)) ++taps;
    }
    void OnMouseUpAsButton(const MouseEvent&) override { log.push_back("as-button"); }
    std::vector<std::string> log;
    int taps = 0;
};

// The limit is a straight-line distance and includes its bound: (103, 104) is 3 and 4 pixels off,
// exactly 5, and still counts, while 6 pixels along either axis does not.
TEST_F(InputTest, TheTapRuleAcceptsAtMostFivePixelsOffTheInterface) {
    GameObject* box = engine().CreateObject("Box");
    auto* tap = box->AddComponent<Tappable>();
    // Everything left of x = 600 is the box.
    input().SetWorldPicker([&](const Vec2& p) { return p.x < 600 ? box : nullptr; });

    struct Case {
        Vec2 to;
        int taps;
    } cases[] = {{{105, 100}, 1}, {{103, 104}, 1}, {{106, 100}, 0}, {{100, 94}, 0}};
    for (const auto& c : cases) {
        tap->taps = 0;
        play().Press(0, {100, 100});
        play().Release(0, c.to);
        EXPECT_EQ(tap->taps, c.taps) << "released at " << c.to.x << "," << c.to.y;
    }
    tap->log.clear();
    // The release at x = 700 is past the picker's edge at 600. The object that took the press
    // still hears the release, but not the as-button call, which needs both ends on it.
    play().Drag({100, 100}, {700, 100}, 0.1);  // released off the object
    EXPECT_EQ(tap->log, (std::vector<std::string>{"down", "up"}));

    // Over the interface a release is no tap.
    GameObject* hud = ui::CreateCanvas(engine(), "HUD");
    // The offset counts from the middle of the canvas: on a 1280 by 720 screen, 640 - 540 and 360
    // - 260 put the panel's centre at (100, 100), right where the taps land.
    ui::CreateImage(hud->transform(), "Panel", ui::Color::White(), {100, 100}, {-540, -260});  // around (100,100)
    tap->taps = 0;
    play().Tap({100, 100});
    EXPECT_EQ(tap->taps, 0);
    // The touch may already have left the list, so emptiness is tested first and guards the index.
    // If it is still there, it must be marked as begun on the interface.
    EXPECT_TRUE(input().touches().empty() || input().touches()[0].beganOverUI);
}

// A joystick canvas in the bottom-left corner: touch zone, base and stick.
struct JoystickRig {
    OnScreenJoystick* stick = nullptr;
    explicit JoystickRig(Engine& e) {
        GameObject* canvas = ui::CreateCanvas(e, "FPC");
        // The zone's centre is 640 - 440 = 200 across and 360 - 160 = 200 up, so it covers 0 to
        // 400 on both axes. Base and stick have no offset of their own and rest at (200, 200).
        ui::Image* zone = ui::CreateImage(canvas->transform(), "TouchZone", ui::Color::Clear(), {400, 400}, {-440, -160});
        ui::Image* base = ui::CreateImage(zone->transform(), "Base", ui::Color::White(), {120, 120});
        ui::Image* knob = ui::CreateImage(base->transform(), "Stick", ui::Color::White(), {60, 60});
        // Both images lie on top of the zone. With raycasts off they let a press through to the
        // zone, whose object carries the joystick.
        base->raycastTarget = knob->raycastTarget = false;
        // The names and references are filled in after the component is added, so each test steps
        // a frame before it uses the stick.
        stick = zone->gameObject()->AddComponent<OnScreenJoystick>();
        stick->horizontalAxisName = "HorizontalJ";
        stick->verticalAxisName = "VerticalJ";
        stick->joystickBase = base->GetComponent<ui::RectTransform>();
        stick->stick = knob->GetComponent<ui::RectTransform>();
    }
};

TEST_F(InputTest, JoystickWritesItsAxesAndDropsThemOnRelease) {
    JoystickRig rig(engine());
    Frame();  // wakes the joystick
    const Vec2 rest = rig.stick->StickRestScreenPosition();
    EXPECT_EQ(rest, (Vec2{200, 200}));

    play().Press(1, rest);
    // The stick's range is 50 pixels, so 20 / 50 gives 0.4 and -40 / 50 gives -0.8. The offset is
    // about 44.7 pixels long, inside the range, so nothing is clamped.
    play().Move(1, rest + Vec2{20, -40});
    EXPECT_NEAR(Input::GetAxis("HorizontalJ"), 0.4f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("VerticalJ"), -0.8f, 1e-4f);
    EXPECT_TRUE(rig.stick->isJoystickDown());

    // Far beyond the range, the base follows the finger and the axes stay within -1..1.
    play().Move(1, rest + Vec2{300, 0});
    EXPECT_NEAR(Input::GetAxis("HorizontalJ"), 1.f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("VerticalJ"), 0.f, 1e-4f);
    // The finger is 300 pixels out and the stick reaches 50, so the base has to travel the
    // remaining 250.
    EXPECT_NEAR(rig.stick->joystickBase->pivotScreen().x, rest.x + 250, 0.05f);

    play().Release(1, rest + Vec2{300, 0});
    EXPECT_EQ(Input::GetAxis("HorizontalJ"), 0.f);
    EXPECT_FALSE(rig.stick->isJoystickDown());
    EXPECT_EQ(ui().ScreenRectOf(rig.stick->stick->gameObject()).center(), rest) << "back at rest";

    // Hidden, the joystick gives its axes back to the engine's own input axes.
    input().SetInputAxis("HorizontalJ", -0.25f);
    EXPECT_EQ(Input::GetAxis("HorizontalJ"), 0.f);
    rig.stick->gameObject()->SetActive(false);
    EXPECT_FALSE(input().IsVirtualAxisRegistered("HorizontalJ"));
    EXPECT_EQ(Input::GetAxis("HorizontalJ"), -0.25f);
}

// Half a second at 60 frames a second is 30 frames of full deflection. The bounds of 28 and 31
// leave room for the frames at either end.
TEST_F(InputTest, ScriptedJoystickDeflectsTheStickForItsDuration) {
    JoystickRig rig(engine());
    Frame();
    float seenX = 0;
    int framesDown = 0;
    struct Probe : Component {
        // A local class cannot capture the test's variables, so it reaches them through pointers.
        // They have no initial value and must be set before the next frame runs Update.
        float* x;
        int* n;
        void Update() override {
            if (Input::GetAxis("VerticalJ") > 0.99f) ++*n;
            *x = std::max(*x, Input::GetAxis("HorizontalJ"));
        }
    };
    auto* probe = engine().CreateObject("Probe")->AddComponent<Probe>();
    probe->x = &seenX;
    probe->n = &framesDown;
    play().Joystick({0.f, 1.f}, 0.5);
    EXPECT_GE(framesDown, 28);
    EXPECT_LE(framesDown, 31);
    EXPECT_EQ(Input::GetAxis("VerticalJ"), 0.f);
}

TEST_F(InputTest, LookDragTracksRightHalfFingersThatDoNotStartOnTheInterface) {
    LookDrag look;
    const Vec2 screen{1280, 720};
    auto touch = [](int id, Vec2 p, Vec2 d, TouchPhase ph, bool overUi = false) {
        // The fourth value is the point the move came from: (700, 100) less (600, 0) is (100,
        // 100).
        return Touch{id, p, d, p - d, ph, overUi};
    };
    // Left half, and over the interface: never tracked, even when moving.
    EXPECT_EQ(look.Gather({touch(0, {100, 100}, {0, 0}, TouchPhase::Began)}, screen), Vec2{0.f});
    EXPECT_EQ(look.Gather({touch(1, {900, 100}, {0, 0}, TouchPhase::Began, true)}, screen), Vec2{0.f});
    // Finger 0 is now past the middle at 640, and finger 1 no longer carries the interface flag,
    // yet neither counts: the choice is made once, when the finger begins.
    EXPECT_EQ(look.Gather({touch(0, {700, 100}, {600, 0}, TouchPhase::Moved),
                           touch(1, {950, 100}, {50, 0}, TouchPhase::Moved)},
                          screen),
              Vec2{0.f});
    EXPECT_TRUE(look.tracked().empty());

    // FirstTouch: the oldest finger turns the view; when it lifts, the next one takes over.
    look.Gather({touch(5, {800, 300}, {0, 0}, TouchPhase::Began), touch(6, {1000, 300}, {0, 0}, TouchPhase::Began)},
                screen);
    // Both fingers are tracked, but the (0, 30) of finger 6 is left out of the result as long as
    // finger 5 is down.
    EXPECT_EQ(look.Gather({touch(5, {810, 300}, {10, 0}, TouchPhase::Moved),
                           touch(6, {1000, 330}, {0, 30}, TouchPhase::Moved)},
                          screen),
              (Vec2{10, 0}));
    look.Gather({touch(5, {810, 300}, {0, 0}, TouchPhase::Ended), touch(6, {1000, 330}, {0, 0}, TouchPhase::Stationary)},
                screen);
    EXPECT_EQ(look.Gather({touch(6, {1000, 340}, {0, 10}, TouchPhase::Moved)}, screen), (Vec2{0, 10}));

    look.mode = TouchDetectMode::All;
    look.touchLimit = 2;
    // Finger 6 is still tracked from the steps above and would take one of the two places, so the
    // list is emptied first.
    look.Reset();
    std::vector<Touch> three;
    // The fingers begin at x = 700, 800 and 900, all in the right half, so that the limit is the
    // one thing that can turn the third away.
    for (int i = 0; i < 3; ++i) three.push_back(touch(i, {700.f + i * 100, 300}, {0, 0}, TouchPhase::Began));
    look.Gather(three, screen);
    EXPECT_EQ(look.tracked(), (std::vector<int>{0, 1})) << "the third finger is over the limit";
}

TEST_F(InputTest, WalkWithOneFingerWhileLookingWithAnother) {
    JoystickRig rig(engine());
    Frame();
    LookDrag look;
    Vec2 turned{0.f};
    float walked = 0;
    const Vec2 rest = rig.stick->StickRestScreenPosition();
    input().InjectDown(PlayDriver::kJoystickFinger, rest);
    input().InjectDown(PlayDriver::kLookFinger, {1000, 400});
    for (int i = 1; i <= 10; ++i) {
        input().InjectMove(PlayDriver::kJoystickFinger, rest + Vec2{0, 5.f * i});
        input().InjectMove(PlayDriver::kLookFinger, Vec2{1000 + 4.f * i, 400});
        Frame();
        // Gathered once after each frame: a finger is picked up in the frame it begins, and deltas
        // hold for one frame, so a skipped call would lose both.
        turned += look.Gather(input());
        walked = Input::GetAxis("VerticalJ");
    }
    EXPECT_NEAR(walked, 1.f, 1e-5f);  // 50 px up: full deflection
    // Ten steps of 4 pixels make 40. The looser bound allows for a step that shares a frame with
    // the press.
    EXPECT_GT(turned.x, 30.f);
    EXPECT_EQ(turned.y, 0.f);
    EXPECT_EQ(look.tracked(), (std::vector<int>{PlayDriver::kLookFinger})) << "the joystick finger began on the UI";
}

}  // namespace
