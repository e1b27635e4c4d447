#pragma once
// Plays the game as a player would, through the input queue, stepping the engine frame by frame:
// what the script commands do, for play tests to call directly.
//
// Fingers: taps, clicks, holds and drags use finger 0, the joystick finger 1, the look drag
// finger 2, so a test can walk and look at once with the lower-level Press/Move/Release.
// Durations of fingers (hold, drag, joystick) are real seconds; waits are game or real seconds.
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Engine;
class GameObject;
class InputSystem;
namespace ui {
class UiSystem;
}

class PlayDriver {
public:
    struct Result {
        bool ok = true;
        std::string error;
        explicit operator bool() const { return ok; }
    };

    static constexpr int kTapFinger = 0;
    static constexpr int kJoystickFinger = 1;
    static constexpr int kLookFinger = 2;

    explicit PlayDriver(Engine& engine, float dt = 1.f / 60.f);

    float dt() const { return dt_; }
    // Axis names written when no on-screen joystick is enabled.
    std::string horizontalAxis = "HorizontalJ";
    std::string verticalAxis = "VerticalJ";
    // Longest a game-time wait runs while game time stands still, in real seconds.
    double stalledWaitLimit = 600.0;

    void Frames(int n);
    // False when game time stood still and the wait gave up after stalledWaitLimit.
    bool Wait(double gameSeconds);
    void WaitReal(double seconds);

    void Tap(const Vec2& screen, int finger = kTapFinger);
    // The visible, interactable element whose text is textOrName (else the one named so); with a
    // context, the one inside the smallest element that also shows that text. Several matches
    // fail, naming each. One that shows but cannot be pressed yet (a panel still opening) is
    // waited for, up to interactableWait seconds of game time; a tap that does not reach it fails.
    double interactableWait = 2.0;
    Result Click(const std::string& textOrName, const std::string& context = {});
    Result Hold(const std::string& textOrName, double seconds, const std::string& context = {});
    void Drag(const Vec2& from, const Vec2& to, double seconds, int finger = kTapFinger);
    // Deflects the on-screen joystick by axes (-1..1 each) for seconds, then lets go.
    void Joystick(const Vec2& axes, double seconds);
    // One look drag by (dx, dy) pixels on the look half of the screen.
    void Look(const Vec2& delta);
    void Pause();
    void Resume();
    // Pause, the local clock set on by seconds (back when negative), Resume.
    void Away(double seconds);
    // True when a visible element shows exactly this text (inside the smallest element that also
    // shows the context, when one is given).
    bool HasVisibleText(const std::string& text, const std::string& context = {}) const;
    // True when a visible element shows exactly this text or is named so.
    bool ShowsTextOrName(const std::string& textOrName) const;
    enum class WaitOutcome { Shown, TimedOut, Stalled };
    // Frames until ShowsTextOrName holds; gives up when gameSeconds of game time pass first, or
    // when game time stands still for stalledWaitLimit real seconds.
    WaitOutcome WaitUntilShown(const std::string& textOrName, double gameSeconds);

    // Lower level: one finger event, then frames until the input queue has taken it.
    void Press(int finger, const Vec2& screen);
    void Move(int finger, const Vec2& screen);
    void Release(int finger, const Vec2& screen);

private:
    Result Locate(const std::string& textOrName, const std::string& context, Vec2& point,
                  GameObject** target = nullptr, bool* inert = nullptr) const;
    void Flush();
    void HoldFor(double seconds);
    InputSystem* input() const;
    ui::UiSystem* ui() const;

    Engine& engine_;
    float dt_;
};

}  // namespace eng
