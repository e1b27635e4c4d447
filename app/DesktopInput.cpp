/*
 * Turns the window's SDL events into the input system's finger, hover, scroll, text and look
 * calls, and into pointer events on UI buttons for keys. SetSizes gives the sizes that ToScreen
 * and Centre convert with, so it comes before pointer events. Handle takes events as they arrive
 * and notes which walking keys are down; Update, run after the frame's events, decides whether the
 * pointer is held and writes the axes. The two share the held, suspended and button flags, so a
 * click is read by the state the last Update left. ReleaseAll ends the presses in progress and
 * suspends the mouse look.
 */
#include "app/DesktopInput.h"

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/services/LocalConsent.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"
#include "foundation/misc/DebugPanel.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/FPCCanvas.h"

namespace garmora::app {

namespace {
// Pointer events of the keys carry this id, apart from every finger's.
constexpr int kKeyPointer = 1000;
// The wheel has no SDL key code, so Handle passes these names to PressKey itself; KeyName never
// returns them.
constexpr const char* kWheelUp = "WheelUp";
constexpr const char* kWheelDown = "WheelDown";

// Scancodes name a key's place on the keyboard, so walking stays on the same keys in any layout,
// while KeyName goes by the letter the layout gives. On a French keyboard the key in W's place
// walks forward and is named "Z".
bool IsWalkKey(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_W: case SDL_SCANCODE_A: case SDL_SCANCODE_S: case SDL_SCANCODE_D:
        case SDL_SCANCODE_UP: case SDL_SCANCODE_DOWN: case SDL_SCANCODE_LEFT: case SDL_SCANCODE_RIGHT: return true;
        default: return false;
    }
}
}  // namespace

// input_ is null when the engine has no InputSystem. Handle, Update and ReleaseAll then return at
// once, which is why LeftDown, LeftUp, WriteAxis and HideJoysticks use it unchecked.
DesktopInput::DesktopInput(eng::Engine& engine, DesktopControls controls)
    : engine_(engine), input_(engine.GetModule<eng::InputSystem>()), controls_(std::move(controls)) {
    holdPointer = [](bool hold) { SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE); };
    warpPointer = [](int x, int y) {
        if (SDL_Window* w = SDL_GetMouseFocus()) SDL_WarpMouseInWindow(w, x, y);
    };
}

std::string DesktopInput::KeyName(SDL_Keycode k) {
    // SDL's letter codes are lower case and the table's names are capitals: SDLK_e is 4 past
    // SDLK_a, so it becomes "E".
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (k - SDLK_KP_1)));
    switch (k) {
        // The keypad's 0 comes after its 9 in SDL's codes, so the range above cannot take it in.
        case SDLK_KP_0: return "0";
        case SDLK_PERIOD: case SDLK_KP_PERIOD: return ".";
        case SDLK_COMMA: case SDLK_KP_COMMA: return ",";
        case SDLK_TAB: return "Tab";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "Enter";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_SPACE: return "Space";
        default: return {};
    }
}

void DesktopInput::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    // A zero size would divide by zero or leave a scale of zero, so such a call keeps the last
    // good sizes.
    if (windowW <= 0 || windowH <= 0 || pixelW <= 0 || pixelH <= 0) return;
    scaleX_ = static_cast<float>(pixelW) / static_cast<float>(windowW);
    scaleY_ = static_cast<float>(pixelH) / static_cast<float>(windowH);
    windowW_ = windowW;
    windowH_ = windowH;
    pixelW_ = pixelW;
    pixelH_ = pixelH;
    if (input_) input_->SetScreenSize(pixelW, pixelH);
}

// In a 1280x720 window with 2560x1440 pixels both scales are 2, so the window point (100, 50)
// becomes (200, 1440 - 100), that is (200, 1340).
eng::Vec2 DesktopInput::ToScreen(int x, int y) const {
    // SDL measures from the top left; touches from the bottom left.
    return {static_cast<float>(x) * scaleX_, static_cast<float>(pixelH_) - static_cast<float>(y) * scaleY_};
}

eng::Vec2 DesktopInput::Centre() const { return {static_cast<float>(pixelW_) * 0.5f, static_cast<float>(pixelH_) * 0.5f}; }

bool DesktopInput::TypingInField() const {
    auto* ui = engine_.GetModule<eng::ui::UiSystem>();
    eng::GameObject* sel = ui ? ui->selected() : nullptr;
    auto* field = sel ? sel->GetComponent<eng::ui::InputField>() : nullptr;
    return field && field->isFocused();
}

// Without a current UICanvases or its fpcCanvas the answer is false, so the pointer then stays
// free for the UI.
bool DesktopInput::LookIsFree() const {
    if (eng::ads::LocalAdNetwork::Covering(engine_)) return false;  // the ad's buttons take the pointer
    // So do the platform's own consent form and permission dialog.
    if (const auto* c = engine_.GetModule<eng::svc::LocalConsent>(); c && c->formShowing()) return false;
    if (const auto* n = engine_.GetModule<eng::svc::LocalNotificationService>(); n && n->dialogShowing()) return false;
    UICanvases* canvases = UICanvases::Current();
    return canvases && canvases->fpcCanvas && canvases->fpcCanvas->LookIsFree();
}

// Only a change has an effect, so Update can call this each frame without warping the pointer
// again or cancelling a press.
void DesktopInput::SetHeld(bool held) {
    if (held == held_) return;
    // A finger down when the pointer changes hands lifts where it is.
    if (left_ && input_) input_->InjectCancel(kPointerFinger);
    // The button itself may still be down; with left_ cleared, LeftUp ignores its later release,
    // as the finger has already lifted.
    left_ = false;
    held_ = held;
    if (holdPointer) holdPointer(held);
    if (!held) {
        // Freed over the middle of the window, where a panel opens.
        mouseX_ = windowW_ / 2;
        mouseY_ = windowH_ / 2;
        if (warpPointer) warpPointer(mouseX_, mouseY_);
        // The hover goes out here so the UI knows the new place before the mouse moves. Until it
        // does, the wheel scrolls at this middle point too.
        if (input_) input_->InjectHover(Centre());
    }
}

void DesktopInput::LeftDown(const SDL_MouseButtonEvent& b) {
    if (left_) return;
    if (held_) {
        // The crosshair taps what it aims at.
        left_ = leftAtCentre_ = true;
        input_->InjectDown(kPointerFinger, Centre());
        return;
    }
    const eng::Vec2 p = ToScreen(b.x, b.y);
    if (suspended_ && LookIsFree()) {
        // Back in the window: a click on the view takes the pointer again; one on a button
        // (the joystick's area too) is a tap.
        auto* ui = engine_.GetModule<eng::ui::UiSystem>();
        // No hit means the click fell on the bare view. It only ends the suspension: left_ stays
        // false, so the matching release is ignored, and the next Update takes the pointer.
        if (!ui || !ui->Raycast(p)) {
            suspended_ = false;
            return;
        }
    }
    left_ = true;
    leftAtCentre_ = false;
    input_->InjectDown(kPointerFinger, p);
}

// The release goes where the press belongs. A change of held_ clears left_ first, so a press and
// its release are always of the same mode.
void DesktopInput::LeftUp(const SDL_MouseButtonEvent& b) {
    if (!left_) return;
    left_ = false;
    input_->InjectUp(kPointerFinger, leftAtCentre_ ? Centre() : ToScreen(b.x, b.y));
}

void DesktopInput::Handle(const SDL_Event& ev) {
    if (!input_) return;
    // While the pointer is captured its reported position means nothing to the player, so the last
    // free one is kept for the wheel.
    if (ev.type == SDL_MOUSEMOTION && !held_ && !right_) {
        mouseX_ = ev.motion.x;
        mouseY_ = ev.motion.y;
    } else if ((ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) && !held_ && !right_) {
        mouseX_ = ev.button.x;
        mouseY_ = ev.button.y;
    }
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) LeftDown(ev.button);
            else if (ev.button.button == SDL_BUTTON_RIGHT && !right_ && !held_) {
                // The pointer is captured while the button is held, so the drag never runs out.
                right_ = true;
                // Where the pointer is put back once the drag ends.
                lookReturnX_ = ev.button.x;
                lookReturnY_ = ev.button.y;
                if (holdPointer) holdPointer(true);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT) LeftUp(ev.button);
            else if (ev.button.button == SDL_BUTTON_RIGHT && right_) {
                right_ = false;
                // With held_ set the capture belongs to the mouse look, so letting go of the right
                // button must not end it.
                if (!held_) {
                    if (holdPointer) holdPointer(false);
                    if (warpPointer) warpPointer(lookReturnX_, lookReturnY_);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (held_ || right_) {
                // The look rule is a finger's (half a screen's drag turns the sensitivity's
                // degrees); the mouse turns by its own travel instead, whatever the window's size.
                const float perPixel = 90.f / (controls_.pixelsPerQuarterTurn * controls_.atSensitivity);
                // With, say, 900 pixels per quarter turn at sensitivity 10, perPixel is 0.01 of a
                // half screen. Moving 10 pixels right in a drawable 1280 wide sends 10 * 0.01 *
                // 640 = 64. The width cancels out in the finger's rule, and y is negated because
                // SDL counts downwards.
                input_->InjectLookMotion({static_cast<float>(ev.motion.xrel) * perPixel * static_cast<float>(pixelW_) * 0.5f,
                                          -static_cast<float>(ev.motion.yrel) * perPixel * static_cast<float>(pixelH_) * 0.5f});
            } else if (left_) {
                input_->InjectMove(kPointerFinger, ToScreen(ev.motion.x, ev.motion.y));
            } else {
                input_->InjectHover(ToScreen(ev.motion.x, ev.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int y = ev.wheel.y, x = ev.wheel.x;
            // SDL reports natural scrolling with both signs reversed; turning them back gives one
            // direction for both settings.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            if (held_) {
                if (y == 0) break;
                const char* key = y > 0 ? kWheelUp : kWheelDown;
                // The wheel sends no release, so the key goes down and up at once and the button
                // gets its click. An event with y = 3 still counts as one press.
                PressKey(key);
                ReleaseKey(key);
            } else {
                input_->InjectScroll(ToScreen(mouseX_, mouseY_), {static_cast<float>(x), static_cast<float>(y)});
            }
            break;
        }
        case SDL_TEXTINPUT: input_->InjectText(ev.text.text); break;
        case SDL_KEYDOWN:
            // Noted even while typing, so a key still held when the field loses focus walks from
            // then on; Update leaves it out of the axes until that time.
            if (IsWalkKey(ev.key.keysym.scancode)) down_[ev.key.keysym.scancode] = true;
            if (TypingInField()) {
                // Key repeats are let through here, so holding Backspace goes on deleting.
                if (ev.key.keysym.sym == SDLK_BACKSPACE) input_->InjectBackspace();
                if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) input_->InjectSubmit();
                // Letters must not press buttons while typing; their characters arrive separately
                // as SDL_TEXTINPUT.
                break;
            }
            if (ev.key.keysym.sym == SDLK_F12 && !ev.key.repeat) {
                ToggleDebugPanel();
                break;
            }
            if (!ev.key.repeat) PressKey(KeyName(ev.key.keysym.sym));
            break;
        case SDL_KEYUP:
            if (IsWalkKey(ev.key.keysym.scancode)) down_[ev.key.keysym.scancode] = false;
            // Typing does not block this: a button pressed before a field took the focus still
            // gets its release.
            ReleaseKey(KeyName(ev.key.keysym.sym));
            break;
        default: break;
    }
}

// Tries the paths in the binding's order and gives the first visible object's press target, or
// null when none has one. One key can so serve several buttons, the earlier path winning.
eng::GameObject* DesktopInput::PressableButton(const DesktopKeyBinding& binding) {
    auto* ui = engine_.GetModule<eng::ui::UiSystem>();
    if (!ui) return nullptr;
    for (const std::string& path : binding.buttons) {
        eng::Ref<eng::GameObject>& ref = buttons_[path];
        // An empty ref is looked up again on each call, so a button created later is still found.
        // ShowKeyLabels fills the same cache.
        if (!ref) ref = ui->Find(path);
        eng::GameObject* go = ref.Get();
        if (!go || !ui->IsVisible(go)) continue;
        if (eng::GameObject* target = eng::ui::PressTarget(go)) return target;
    }
    return nullptr;
}

eng::ui::PointerEventData DesktopInput::KeyEvent(eng::GameObject* button) const {
    auto* ui = engine_.GetModule<eng::ui::UiSystem>();
    eng::ui::PointerEventData e;
    e.pointerId = kKeyPointer;
    e.position = e.pressPosition = ui ? ui->ScreenRectOf(button).center() : Centre();
    e.eligibleForClick = true;
    return e;
}

void DesktopInput::PressKey(const std::string& key) {
    // A key already held sends no second down: the top row's 5 and the keypad's 5 share a name, so
    // the second one pressed is ignored.
    if (key.empty() || pressed_.count(key)) return;
    if (input_ && !input_->eventsEnabled()) return;  // the event system is off (a camera turn)
    const DesktopKeyBinding* binding = controls_.Find(key);
    eng::GameObject* button = binding ? PressableButton(*binding) : nullptr;
    if (!button) return;
    eng::ui::PointerEventData e = KeyEvent(button);
    e.pointerPress = button;
    eng::ui::SendPointerEvent(button, eng::ui::PointerEventKind::Down, e);
    // ReleaseKey lifts this very button, even if another would by then come first in the binding.
    pressed_[key] = button;
}

void DesktopInput::ReleaseKey(const std::string& key, bool click) {
    auto it = pressed_.find(key);
    if (it == pressed_.end()) return;
    eng::GameObject* button = it->second.Get();
    // Erased before the events go out, so a handler that leads back to ReleaseAll cannot release
    // the key twice.
    pressed_.erase(it);
    if (!button) return;
    eng::ui::PointerEventData e = KeyEvent(button);
    eng::ui::SendPointerEvent(button, eng::ui::PointerEventKind::Up, e);
    if (click) eng::ui::SendPointerEvent(button, eng::ui::PointerEventKind::Click, e);
}

// last holds the value of the previous call. For 1, 1, 0, 0 the virtual axis gets 1, 1 and 0, then
// nothing, which leaves it to the joystick.
void DesktopInput::WriteAxis(const char* name, float value, float& last) {
    input_->SetInputAxis(name, value);
    // While an on-screen joystick owns the axis, the keys write it too (and let go of it once).
    if (input_->IsVirtualAxisRegistered(name) && (value != 0 || last != 0)) input_->SetVirtualAxis(name, value);
    last = value;
}

void DesktopInput::ShowKeyLabels() {
    auto* ui = engine_.GetModule<eng::ui::UiSystem>();
    if (!ui) return;
    for (const DesktopKeyBinding& b : controls_.keys)
        for (const std::string& path : b.buttons) {
            eng::Ref<eng::GameObject>& ref = buttons_[path];
            if (!ref) ref = ui->Find(path);
            eng::GameObject* go = ref.Get();
            if (!go) continue;
            const std::string key = controls_.KeyOf(path);
            auto label = [&](eng::GameObject* g) {
                auto* text = g->GetComponent<eng::ui::Text>();
                if (!text) return false;
                // A key that already reads as its label (the keypad's digits) adds nothing.
                text->keyHint = key == text->VisibleText() ? std::string() : key;
                return true;
            };
            // The object's own Text takes the hint, otherwise the first direct child that has one;
            // deeper texts are not searched.
            if (label(go)) continue;
            for (eng::Transform* child : go->transform()->children())
                if (label(child->gameObject())) break;
        }
}

// Runs on each Update, so a joystick that appears later is caught on the next frame.
void DesktopInput::HideJoysticks() {
    for (eng::OnScreenJoystick* j : input_->joysticks())
        if (!j->hideOnRelease) j->SetHideOnRelease(true);
}

void DesktopInput::Update() {
    if (!input_) return;
    // The one place that takes the pointer. It needs an open view and no suspension, so a panel
    // closing after Escape does not capture it.
    SetHeld(!suspended_ && LookIsFree());
    float x = 0, y = 0;
    if (!TypingInField()) {
        auto on = [&](SDL_Scancode a, SDL_Scancode b) { return down_[a] || down_[b]; };
        // Opposite keys cancel, as true minus true is 0, while D together with Right still gives
        // 1.
        x = static_cast<float>(on(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - on(SDL_SCANCODE_A, SDL_SCANCODE_LEFT));
        y = static_cast<float>(on(SDL_SCANCODE_W, SDL_SCANCODE_UP) - on(SDL_SCANCODE_S, SDL_SCANCODE_DOWN));
    }
    WriteAxis("HorizontalJ", x, lastX_);
    WriteAxis("VerticalJ", y, lastY_);
    HideJoysticks();
    ShowKeyLabels();
}

void DesktopInput::ReleaseAll() {
    if (!input_) return;
    if (left_) input_->InjectCancel(kPointerFinger);
    left_ = false;
    if (right_ && holdPointer) holdPointer(false);
    right_ = false;
    // The names are copied first because ReleaseKey erases from pressed_, which would break a loop
    // over it.
    std::vector<std::string> keys;
    for (const auto& [key, button] : pressed_) keys.push_back(key);
    for (const std::string& key : keys) ReleaseKey(key, false);
    down_.clear();
    suspended_ = true;
    SetHeld(false);
    // Written here as well, so the axes are back at 0 even if no Update follows soon.
    WriteAxis("HorizontalJ", 0, lastX_);
    WriteAxis("VerticalJ", 0, lastY_);
}

}  // namespace garmora::app
