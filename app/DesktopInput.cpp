#include "app/DesktopInput.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace garmora::app {

DesktopInput::DesktopInput(eng::Engine& engine) : engine_(engine), input_(engine.GetModule<eng::InputSystem>()) {}

void DesktopInput::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    if (windowW <= 0 || windowH <= 0 || pixelW <= 0 || pixelH <= 0) return;
    scaleX_ = static_cast<float>(pixelW) / static_cast<float>(windowW);
    scaleY_ = static_cast<float>(pixelH) / static_cast<float>(windowH);
    pixelW_ = pixelW;
    pixelH_ = pixelH;
    if (input_) input_->SetScreenSize(pixelW, pixelH);
}

eng::Vec2 DesktopInput::ToScreen(int x, int y) const {
    // SDL measures from the top left; touches from the bottom left.
    return {static_cast<float>(x) * scaleX_, static_cast<float>(pixelH_) - static_cast<float>(y) * scaleY_};
}

bool DesktopInput::TypingInField() const {
    auto* ui = engine_.GetModule<eng::ui::UiSystem>();
    eng::GameObject* sel = ui ? ui->selected() : nullptr;
    return sel && sel->GetComponent<eng::ui::InputField>();
}

void DesktopInput::Handle(const SDL_Event& ev) {
    if (!input_) return;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const eng::Vec2 p = ToScreen(ev.button.x, ev.button.y);
            if (ev.button.button == SDL_BUTTON_LEFT && !left_) {
                left_ = true;
                input_->InjectDown(kPointerFinger, p);
            } else if (ev.button.button == SDL_BUTTON_RIGHT && !right_) {
                // The look finger goes down where the pointer is when that is on the look side,
                // else in the middle of it; the mouse is captured so the drag never runs out.
                right_ = true;
                lookReturnX_ = ev.button.x;
                lookReturnY_ = ev.button.y;
                lookPos_ = p.x >= static_cast<float>(pixelW_) * 0.5f
                               ? p
                               : eng::Vec2{static_cast<float>(pixelW_) * 0.75f, static_cast<float>(pixelH_) * 0.5f};
                input_->InjectDown(kLookFinger, lookPos_);
                SDL_SetRelativeMouseMode(SDL_TRUE);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const eng::Vec2 p = ToScreen(ev.button.x, ev.button.y);
            if (ev.button.button == SDL_BUTTON_LEFT && left_) {
                left_ = false;
                input_->InjectUp(kPointerFinger, p);
            } else if (ev.button.button == SDL_BUTTON_RIGHT && right_) {
                right_ = false;
                input_->InjectUp(kLookFinger, lookPos_);
                SDL_SetRelativeMouseMode(SDL_FALSE);
                if (SDL_Window* w = SDL_GetWindowFromID(ev.button.windowID)) SDL_WarpMouseInWindow(w, lookReturnX_, lookReturnY_);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (right_) {
                // The look rule is a touch's (half a screen's drag turns the sensitivity's
                // degrees); a mouse moves further for the same turn, so its drag is scaled up.
                lookPos_ += eng::Vec2{static_cast<float>(ev.motion.xrel) * scaleX_, -static_cast<float>(ev.motion.yrel) * scaleY_} *
                            kMouseLookGain;
                input_->InjectMove(kLookFinger, lookPos_);
            } else if (left_) {
                input_->InjectMove(kPointerFinger, ToScreen(ev.motion.x, ev.motion.y));
            } else {
                input_->InjectHover(ToScreen(ev.motion.x, ev.motion.y));
            }
            break;
        case SDL_TEXTINPUT: input_->InjectText(ev.text.text); break;
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_BACKSPACE) input_->InjectBackspace();
            if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) input_->InjectSubmit();
            break;
        default: break;
    }
}

void DesktopInput::WriteAxis(const char* name, float value, float& last) {
    input_->SetInputAxis(name, value);
    // While an on-screen joystick owns the axis, the keys write it too (and let go of it once).
    if (input_->IsVirtualAxisRegistered(name) && (value != 0 || last != 0)) input_->SetVirtualAxis(name, value);
    last = value;
}

void DesktopInput::UpdateAxes() {
    if (!input_) return;
    float x = 0, y = 0;
    if (!TypingInField()) {
        const Uint8* k = SDL_GetKeyboardState(nullptr);
        x = static_cast<float>((k[SDL_SCANCODE_D] || k[SDL_SCANCODE_RIGHT]) - (k[SDL_SCANCODE_A] || k[SDL_SCANCODE_LEFT]));
        y = static_cast<float>((k[SDL_SCANCODE_W] || k[SDL_SCANCODE_UP]) - (k[SDL_SCANCODE_S] || k[SDL_SCANCODE_DOWN]));
    }
    WriteAxis("HorizontalJ", x, lastX_);
    WriteAxis("VerticalJ", y, lastY_);
}

void DesktopInput::ReleaseAll() {
    if (!input_) return;
    if (left_) input_->InjectCancel(kPointerFinger);
    if (right_) {
        input_->InjectCancel(kLookFinger);
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    left_ = right_ = false;
    WriteAxis("HorizontalJ", 0, lastX_);
    WriteAxis("VerticalJ", 0, lastY_);
}

}  // namespace garmora::app
