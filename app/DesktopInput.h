#pragma once
// Mouse and keyboard in the window, on the same input queue as touches.
//
// Mouse look: while the player's view is free (no panel open, not at the counter) the window
// holds the pointer (relative mouse mode): mouse motion turns the view with no button held, at
// the content's pixels per quarter turn whatever the window's size, and a left click is a tap at
// the crosshair (finger 0 at the centre of the screen). A panel opening frees the pointer over it
// (the left button is finger 0 at the pointer again); the last one closing takes it back. Escape
// and a lost focus free it until a click on the open view (a click on a button then is a tap).
// A drag with the right button held turns the view as well, at the same speed.
//
// Keys: W/A/S/D and the arrow keys drive the joystick axes "HorizontalJ" and "VerticalJ"; every
// other key of the content's table presses the first of its buttons that shows and can be
// pressed (pointer down while the key is held, up and click when it is let go), and each button
// with a key shows it after its label ("Use [E]"). While an input field is selected, typed text,
// Backspace and Enter go to it instead.
//
// Wheel: over a scroll view (pointer free) it scrolls it; with the pointer held it is the
// table's "WheelUp" and "WheelDown" keys.
//
// The on-screen joystick shows only while a finger (a touch or the left button on it) holds it.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "player_stock/player/DesktopControls.h"

namespace eng {
class Engine;
class GameObject;
class InputSystem;
}  // namespace eng

namespace garmora::app {

class DesktopInput {
public:
    DesktopInput(eng::Engine& engine, DesktopControls controls);
    // Window size in SDL's units and the drawable size in pixels (they differ on HiDPI screens).
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    void Handle(const SDL_Event& ev);
    // After the frame's events: the keyboard's axes, holding or freeing the pointer, the
    // joystick's images and the buttons' key labels.
    void Update();
    // Escape or a lost focus: fingers lift, keys let go, the pointer is freed until a click on
    // the open view.
    void ReleaseAll();

    bool pointerHeld() const { return held_; }
    // How the window holds and frees the pointer, and puts it back at a window point (SDL's by
    // default; tests replace them).
    std::function<void(bool hold)> holdPointer;
    std::function<void(int x, int y)> warpPointer;

    static constexpr int kPointerFinger = 0;
    // The key names of SDL's key codes in the content's table ("E", "Tab", "."); empty for others.
    static std::string KeyName(SDL_Keycode key);

private:
    eng::Vec2 ToScreen(int x, int y) const;
    eng::Vec2 Centre() const;
    bool TypingInField() const;
    bool LookIsFree() const;
    void SetHeld(bool held);
    void WriteAxis(const char* name, float value, float& last);
    void PressKey(const std::string& key);
    // Up, and the click unless the key was let go by a lost focus.
    void ReleaseKey(const std::string& key, bool click = true);
    eng::GameObject* PressableButton(const DesktopKeyBinding& binding);
    // A key's pointer event on a button, at the button's middle.
    eng::ui::PointerEventData KeyEvent(eng::GameObject* button) const;
    void ShowKeyLabels();
    void HideJoysticks();
    void LeftDown(const SDL_MouseButtonEvent& b);
    void LeftUp(const SDL_MouseButtonEvent& b);

    eng::Engine& engine_;
    eng::InputSystem* input_;
    DesktopControls controls_;
    float scaleX_ = 1, scaleY_ = 1;
    int windowW_ = 1280, windowH_ = 720;
    int pixelW_ = 1280, pixelH_ = 720;
    bool held_ = false;       // the pointer is held for the mouse look
    bool suspended_ = false;  // freed by Escape or a lost focus until a click on the view
    bool left_ = false, leftAtCentre_ = false, right_ = false;
    int lookReturnX_ = 0, lookReturnY_ = 0;
    int mouseX_ = 0, mouseY_ = 0;  // the pointer in the window, as its events last gave it
    float lastX_ = 0, lastY_ = 0;
    std::map<SDL_Scancode, bool> down_;                  // walking keys held
    std::map<std::string, eng::Ref<eng::GameObject>> pressed_;  // key -> the button it holds
    std::map<std::string, eng::Ref<eng::GameObject>> buttons_;  // path -> the button, once found
};

}  // namespace garmora::app
