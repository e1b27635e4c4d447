#pragma once
// Controls the player presses: the interactable base, buttons and toggles.
//
// A control is interactable while its flag is set, it is active and enabled, and no canvas group
// above it (up to one that ignores its parents) is non-interactable. The target graphic is tinted
// by the control's state (normal, pressed, disabled) in LateUpdate; a control whose component is
// switched off is drawn with its disabled tint.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"

namespace eng::ui {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; may be empty
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool pressed_ = false;
};

// True when every canvas group above the object (and on it) lets controls be used.
bool GroupsAllowInteraction(const GameObject* go);

class Button : public Selectable, public IPointerClickHandler {
public:
    Listeners<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark: enabled while on
    Listeners<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;

private:
    void Show();
    bool isOn_ = false;
};

}  // namespace eng::ui
