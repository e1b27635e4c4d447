/*
 * Plays the engine from code as a player would, by queueing pointer events in the input system and
 * stepping frames of dt_ seconds so that they take effect. Press, Move, Release and Tap end in
 * Flush, which runs frames until the queue is empty or a cap is met. Click and Hold first ask
 * Locate for a screen point where a press would arrive. Waits on game time also watch unscaled
 * time, so a stopped game clock cannot hang them.
 */
#include "engine/script/PlayDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// A zero, negative or non-finite step becomes 1/60 s, since the timed loops end only if the clock
// moves forward.
PlayDriver::PlayDriver(Engine& engine, float dt) : engine_(engine), dt_(dt > 0 && std::isfinite(dt) ? dt : 1.f / 60.f) {}

InputSystem* PlayDriver::input() const { return engine_.GetModule<InputSystem>(); }
ui::UiSystem* PlayDriver::ui() const { return engine_.GetModule<ui::UiSystem>(); }

void PlayDriver::Frames(int n) {
    for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.Step(dt_);
}

bool PlayDriver::Wait(double seconds) {
    // The small slack absorbs rounding in the summed steps, which could otherwise cost one extra
    // frame.
    const double target = engine_.time().timeAsDouble + seconds - 1e-9;
    const double realStart = engine_.time().unscaledTimeAsDouble;
    while (engine_.time().timeAsDouble < target && !engine_.quitRequested()) {
        engine_.Step(dt_);
        // Game time may run slower than unscaled time. At half speed a 10 s wait needs 20 s
        // unscaled, so it fails if stalledWaitLimit is under 10.
        if (engine_.time().unscaledTimeAsDouble - realStart > seconds + stalledWaitLimit) return false;
    }
    // A quit also ends here, so true does not prove that the full time passed.
    return true;
}

void PlayDriver::WaitReal(double seconds) {
    const double target = engine_.time().unscaledTimeAsDouble + seconds - 1e-9;
    while (engine_.time().unscaledTimeAsDouble < target && !engine_.quitRequested()) engine_.Step(dt_);
}

void PlayDriver::Flush() {
    auto* in = input();
    if (!in) {
        GM_WARN("no input system: the engine has no way to take pointer input");
        return;
    }
    int guard = 0;
    // One frame runs even with nothing queued, and at most 64 run if input stays pending.
    do {
        engine_.Step(dt_);
    } while (in->HasPendingInput() && ++guard < 64);
}

void PlayDriver::Press(int finger, const Vec2& p) {
    if (auto* in = input()) in->InjectDown(finger, p);
    Flush();
}
void PlayDriver::Move(int finger, const Vec2& p) {
    if (auto* in = input()) in->InjectMove(finger, p);
    Flush();
}
void PlayDriver::Release(int finger, const Vec2& p) {
    if (auto* in = input()) in->InjectUp(finger, p);
    Flush();
}

void PlayDriver::Tap(const Vec2& p, int finger) {
    if (auto* in = input()) {
        in->InjectDown(finger, p);
        in->InjectUp(finger, p);
    }
    Flush();
}

PlayDriver::Result PlayDriver::Locate(const std::string& key, const std::string& context, Vec2& point, GameObject** target,
                                      bool* inert) const {
    auto* u = ui();
    if (!u) return {false, "no UI system"};
    const auto t = u->FindClickTarget(key, context);
    // Both outputs are set before the failure returns, because Click reads inert after a failed
    // lookup. The point is written only on success.
    if (inert) *inert = t.inert;
    if (target) *target = t.target;
    if (!t.target) return {false, t.error};
    GameObject* hit = u->Raycast(t.point);
    GameObject* takes = hit ? ui::FindPointerHandler(hit, ui::PointerEventKind::Click) : nullptr;
    GameObject* takesDown = hit ? ui::FindPointerHandler(hit, ui::PointerEventKind::Down) : nullptr;
    // The element hit need not be the target itself. It is enough that its click or its down
    // handler is the target, so controls that only react to presses pass too.
    if (takes != t.target && takesDown != t.target)
        return {false, "\"" + key + "\" is covered by '" + (hit ? hit->name() : std::string("nothing")) + "'"};
    point = t.point;
    return {};
}

PlayDriver::Result PlayDriver::Click(const std::string& key, const std::string& context) {
    Vec2 p;
    GameObject* target = nullptr;
    bool inert = false;
    Result r = Locate(key, context, p, &target, &inert);
    if (!r && inert) {
        // Shown but held back (a panel still opening): wait for it to take presses.
        const double until = engine_.time().timeAsDouble + interactableWait;
        const double realStart = engine_.time().unscaledTimeAsDouble;
        while (!r && inert && engine_.time().timeAsDouble < until && !engine_.quitRequested() &&
               engine_.time().unscaledTimeAsDouble - realStart < interactableWait + stalledWaitLimit) {
            engine_.Step(dt_);
            // Looking again after each step gives the tap the element's present position. A
            // failure for another reason than being inert ends the wait and is returned unchanged.
            r = Locate(key, context, p, &target, &inert);
        }
        if (!r && inert) {
            char waited[32];
            std::snprintf(waited, sizeof waited, "%g", interactableWait);
            return {false, r.error + "; waited " + waited + " s of game time"};
        }
    }
    if (!r) return r;
    auto* u = ui();
    // A target that handles its own clicks is judged by the click count, any other by the press
    // count. If the count stays at 7, nothing took the tap; if it goes to 8, the last taker must
    // be the target or null.
    const bool clicks = ui::FindPointerHandler(target, ui::PointerEventKind::Click) == target;
    const std::uint64_t before = clicks ? u->clickCount() : u->pressCount();
    Tap(p);
    const std::uint64_t after = clicks ? u->clickCount() : u->pressCount();
    GameObject* took = clicks ? u->lastClicked() : u->lastPressed();
    // (A target that went away with its own click counts as reached.)
    if (after == before || (took && took != target))
        return {false, "the tap on \"" + key + "\" did not reach it (" + (took && after != before ? "'" + took->name() + "' took it" : "nothing took it") + ")"};
    return r;
}

void PlayDriver::HoldFor(double seconds) {
    // Unscaled time lets a hold run its length even while game time stands still.
    const double target = engine_.time().unscaledTimeAsDouble + seconds - 1e-9;
    while (engine_.time().unscaledTimeAsDouble < target && !engine_.quitRequested()) engine_.Step(dt_);
}

PlayDriver::Result PlayDriver::Hold(const std::string& key, double seconds, const std::string& context) {
    Vec2 p;
    Result r = Locate(key, context, p);
    if (!r) return r;
    // The press is only queued here and HoldFor's frames deliver it. With zero seconds no frame
    // runs in between, and Release flushes both events. Success means the target was found, not
    // that it reacted.
    if (auto* in = input()) in->InjectDown(kTapFinger, p);
    HoldFor(seconds);
    Release(kTapFinger, p);
    return r;
}

void PlayDriver::Drag(const Vec2& from, const Vec2& to, double seconds, int finger) {
    Press(finger, from);
    // Half a second at 1/60 s gives 30 moves, and the last lands on the end point. Very short
    // drags still make one move.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / dt_)));
    for (int i = 1; i <= steps; ++i) {
        if (auto* in = input()) in->InjectMove(finger, from + (to - from) * (static_cast<float>(i) / steps));
        Flush();
    }
    Release(finger, to);
}

void PlayDriver::Joystick(const Vec2& axes, double seconds) {
    auto* in = input();
    if (!in) return;
    OnScreenJoystick* stick = nullptr;
    for (OnScreenJoystick* j : in->joysticks())
        if (j->isActiveAndEnabled()) {
            stick = j;
            break;
        }
    if (!stick) {
        // No joystick on screen: the engine's own axes stand in, as a keyboard would.
        in->SetInputAxis(horizontalAxis, axes.x);
        in->SetInputAxis(verticalAxis, axes.y);
        HoldFor(seconds);
        in->SetInputAxis(horizontalAxis, 0);
        in->SetInputAxis(verticalAxis, 0);
        // One more frame lets the game see the axes back at zero before the call returns.
        Frames(1);
        return;
    }
    const Vec2 rest = stick->StickRestScreenPosition();
    // The offset is turned into pixels: with a range of 50 and 2 pixels per unit, axes of (1, 0)
    // put the finger 100 pixels right of rest. Axes are not clamped here.
    const Vec2 to = rest + axes * (stick->movementRange * stick->PixelsPerUnit());
    in->InjectDown(kJoystickFinger, rest);
    in->InjectMove(kJoystickFinger, to);
    HoldFor(seconds);
    Release(kJoystickFinger, to);
}

void PlayDriver::Look(const Vec2& delta) {
    auto* in = input();
    const Vec2 screen = in ? in->screenSize() : Vec2{1280.f, 720.f};
    // A player starts a look drag on open screen: a press on a button would press the button, so
    // take the first point of the look half that no interface element covers.
    static constexpr Vec2 kStarts[] = {{0.75f, 0.5f}, {0.75f, 0.3f}, {0.62f, 0.5f}, {0.88f, 0.5f}, {0.75f, 0.7f},
                                       {0.62f, 0.3f}, {0.88f, 0.3f}, {0.62f, 0.7f}, {0.88f, 0.7f}};
    // This first point, (960, 360) on a 1280 by 720 screen, stays in use when there is no UI
    // system or all the points are covered.
    Vec2 start{screen.x * kStarts[0].x, screen.y * kStarts[0].y};
    if (auto* u = ui()) {
        for (const Vec2& f : kStarts) {
            const Vec2 p{screen.x * f.x, screen.y * f.y};
            if (!u->Raycast(p)) {
                start = p;
                break;
            }
        }
    }
    Press(kLookFinger, start);
    // The whole delta goes in a single move, and releasing at the same point adds no further
    // motion.
    Move(kLookFinger, start + delta);
    Release(kLookFinger, start + delta);
}

void PlayDriver::Pause() {
    engine_.SetApplicationFocus(false);
    engine_.SetApplicationPause(true);
}

void PlayDriver::Resume() {
    // Undoes Pause in reverse order: the pause is lifted before focus returns.
    engine_.SetApplicationPause(false);
    engine_.SetApplicationFocus(true);
}

void PlayDriver::Away(double seconds) {
    Pause();
    // Shifting between the two calls means that whatever Resume sets off reads the moved clock. No
    // frame is stepped here.
    engine_.localClock().Shift(seconds);
    Resume();
}

bool PlayDriver::HasVisibleText(const std::string& text, const std::string& context) const {
    auto* u = ui();
    return u && !u->FindTextElements(text, context).empty();
}

bool PlayDriver::ShowsTextOrName(const std::string& key) const {
    if (HasVisibleText(key)) return true;
    auto* u = ui();
    if (!u) return false;
    for (const ui::UiCanvasDraw& canvas : u->DrawList())
        for (const auto& item : canvas.items) {
            if (!item.Visible()) continue;
            // Walking up the parents lets a panel that draws nothing itself be found by name
            // through a visible child. The name must match exactly.
            for (const GameObject* g = item.object; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
                if (g->name() == key) return true;
        }
    return false;
}

PlayDriver::WaitOutcome PlayDriver::WaitUntilShown(const std::string& key, double seconds) {
    // The slack is added here, so a clock exactly on the deadline gets one more frame. With zero
    // seconds the loop looks, steps once, looks again and then times out.
    const double target = engine_.time().timeAsDouble + seconds + 1e-9;
    const double realStart = engine_.time().unscaledTimeAsDouble;
    while (!engine_.quitRequested()) {
        // Looking comes before the time checks, so something that appears on the last frame still
        // counts as shown.
        if (ShowsTextOrName(key)) return WaitOutcome::Shown;
        if (engine_.time().timeAsDouble >= target) return WaitOutcome::TimedOut;
        if (engine_.time().unscaledTimeAsDouble - realStart > seconds + stalledWaitLimit) return WaitOutcome::Stalled;
        engine_.Step(dt_);
    }
    // A quit is reported as a timeout too.
    return WaitOutcome::TimedOut;
}

}  // namespace eng
