#pragma once
// Mouse and keyboard as the touch screen: the left button is finger 0 (taps, holds, drags on
// world objects and the UI), a drag with the right button held turns the view (a finger on the
// look area, moved by the mouse while the pointer is captured), W/A/S/D and the arrow keys
// drive the joystick axes "HorizontalJ" and "VerticalJ", and typed text goes to the selected
// input field.
#include <SDL.h>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class InputSystem;
}  // namespace eng

namespace garmora::app {

class DesktopInput {
public:
    explicit DesktopInput(eng::Engine& engine);
    // Window size in SDL's units and the drawable size in pixels (they differ on HiDPI screens).
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    void Handle(const SDL_Event& ev);
    // After the frame's events: the keyboard's axes.
    void UpdateAxes();
    // The window lost focus: fingers lift, keys let go.
    void ReleaseAll();

    static constexpr int kPointerFinger = 0;
    static constexpr int kLookFinger = 1;
    // How much further the right-button look finger moves than the mouse: at the default
    // sensitivity (9) a drag across half the window turns the view about 90 degrees.
    static constexpr float kMouseLookGain = 10.f;

private:
    eng::Vec2 ToScreen(int x, int y) const;
    bool TypingInField() const;
    void WriteAxis(const char* name, float value, float& last);

    eng::Engine& engine_;
    eng::InputSystem* input_;
    float scaleX_ = 1, scaleY_ = 1;
    int pixelW_ = 1280, pixelH_ = 720;
    bool left_ = false, right_ = false;
    eng::Vec2 lookPos_{0.f};
    int lookReturnX_ = 0, lookReturnY_ = 0;
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace garmora::app
