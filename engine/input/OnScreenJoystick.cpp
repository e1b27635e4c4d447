/*
 * Turns one finger's pointer events into a stick offset and writes it to two virtual axes. A press
 * claims the pointer id and sets reference_, the screen point offsets are measured from; drags
 * then go through Drag, which moves the images and hands the value to WriteAxes. Release undoes
 * all of this and relies on the rest positions that Awake has stored.
 */
#include "engine/input/OnScreenJoystick.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void OnScreenJoystick::Awake() {
    if (auto* s = stick.Get()) stickRest_ = s->anchoredPosition();
    if (auto* b = joystickBase.Get()) baseRest_ = b->anchoredPosition();
    if (hideOnRelease) ShowImages(false);
}

void OnScreenJoystick::OnEnable() {
    if (auto* in = engine().GetModule<InputSystem>()) in->RegisterJoystick(this);
    SyncAxes();
}

void OnScreenJoystick::OnDisable() {
    // The release comes first, while registered_ is still true, so the zeros are written before
    // the axes are removed.
    Release();
    if (auto* in = engine().GetModule<InputSystem>()) {
        in->UnregisterVirtualAxis(registeredH_, this);
        in->UnregisterVirtualAxis(registeredV_, this);
        in->UnregisterJoystick(this);
    }
    registered_ = false;
}

void OnScreenJoystick::SyncAxes() {
    auto* in = engine().GetModule<InputSystem>();
    if (!in || !isActiveAndEnabled()) return;
    // Nothing to do while the names are unchanged; after a rename the old pair is removed first,
    // so no axis is left behind under the former name.
    if (registered_ && registeredH_ == horizontalAxisName && registeredV_ == verticalAxisName) return;
    if (registered_) {
        in->UnregisterVirtualAxis(registeredH_, this);
        in->UnregisterVirtualAxis(registeredV_, this);
    }
    registeredH_ = horizontalAxisName;
    registeredV_ = verticalAxisName;
    in->RegisterVirtualAxis(registeredH_, this);
    in->RegisterVirtualAxis(registeredV_, this);
    registered_ = true;
}

void OnScreenJoystick::SetHideOnRelease(bool hide) {
    hideOnRelease = hide;
    ShowImages(!hide || pressed_ || down_);
}

void OnScreenJoystick::ShowImages(bool on) {
    shown_ = on;
    for (auto* rt : {joystickBase.Get(), stick.Get()})
        if (rt)
            if (auto* g = rt->GetComponent<ui::Graphic>()) g->setEnabled(on);
}

void OnScreenJoystick::WriteAxes(const Vec2& v) {
    value_ = v;
    // Syncing before the write lets a renamed axis be registered in time to receive this value.
    SyncAxes();
    if (auto* in = engine().GetModule<InputSystem>(); in && registered_) {
        in->SetVirtualAxis(registeredH_, v.x);
        in->SetVirtualAxis(registeredV_, v.y);
    }
}

// Takes the scale of the stick's parent, then the control's own, then 1. A zero scale is replaced
// by 1, so it can't shrink the drag range to nothing.
float OnScreenJoystick::PixelsPerUnit() const {
    const ui::RectTransform* rt = stick.Get();
    if (rt && rt->transform()->parent())
        if (auto* p = rt->transform()->parent()->gameObject()->GetComponent<ui::RectTransform>())
            return p->scaleToScreen().x != 0 ? p->scaleToScreen().x : 1.f;
    if (auto* own = GetComponent<ui::RectTransform>()) return own->scaleToScreen().x != 0 ? own->scaleToScreen().x : 1.f;
    return 1.f;
}

Vec2 OnScreenJoystick::StickRestScreenPosition() const {
    auto* ui = engine().GetModule<ui::UiSystem>();
    if (ui) ui->RefreshLayout();
    const ui::RectTransform* s = stick.Get();
    if (!s) {
        const auto* own = GetComponent<ui::RectTransform>();
        return own ? own->screenRect().center() : Vec2{0.f};
    }
    // The stick may be away from rest, so the way back is added in pixels: displaced by 10 units
    // at scale 2, the rest point lies 20 pixels back from the pivot.
    return s->pivotScreen() + (stickRest_ - s->anchoredPosition()) * PixelsPerUnit();
}

void OnScreenJoystick::Start() { SyncAxes(); }

void OnScreenJoystick::OnPointerDown(ui::PointerEventData& e) {
    if (pressed_) return;  // one finger drives the stick
    pressed_ = true;
    pointer_ = e.pointerId;
    if (hideOnRelease) ShowImages(true);
    auto* ui = engine().GetModule<ui::UiSystem>();
    if (snapsToFinger && ui) {
        ui->MovePivotTo(joystickBase.Get(), e.position);
        ui->MovePivotTo(stick.Get(), e.position);
        reference_ = e.position;
    } else {
        // The reference must be set before Drag measures from it. In the snapping branch no drag
        // runs, so down_ stays false until the finger moves.
        reference_ = StickRestScreenPosition();
        Drag(e.position);
    }
}

void OnScreenJoystick::OnInitializePotentialDrag(ui::PointerEventData& e) { e.useDragThreshold = false; }

void OnScreenJoystick::OnDrag(ui::PointerEventData& e) {
    if (!pressed_ || e.pointerId != pointer_) return;
    Drag(e.position);
}

// With movementRange 50 and scale 2 the range is 100 pixels. A finger 150 to the right exceeds it
// by 50: the reference moves 50 along if the base may follow, otherwise the stick stops at 100;
// the axis reads 1 either way.
void OnScreenJoystick::Drag(const Vec2& screen) {
    const float range = movementRange * PixelsPerUnit();
    Vec2 offset = screen - reference_;
    // The blocked axis is dropped before the length is taken, so movement along it doesn't use up
    // the range.
    if (axes == Axes::Horizontal) offset.y = 0;
    if (axes == Axes::Vertical) offset.x = 0;
    const float len = glm::length(offset);
    if (range > 0 && len > range) {
        const Vec2 onCircle = offset / len * range;
        if (moveBase && snapsToFinger) {
            const Vec2 excess = offset - onCircle;
            reference_ += excess;
            if (auto* ui = engine().GetModule<ui::UiSystem>(); ui && joystickBase)
                ui->MovePivotTo(joystickBase.Get(), joystickBase->pivotScreen() + excess);
        }
        offset = onCircle;
    }
    if (auto* ui = engine().GetModule<ui::UiSystem>()) ui->MovePivotTo(stick.Get(), reference_ + offset);
    const Vec2 v = range > 0 ? glm::clamp(offset / range, Vec2{-1.f}, Vec2{1.f}) : Vec2{0.f};
    WriteAxes(v);
    down_ = true;
    OnDragged();
}

void OnScreenJoystick::OnPointerUp(ui::PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    Release();
}

// Also works with no finger down. Clearing pressed_ and pointer_ makes OnDrag ignore a finger that
// is still on the screen until a new press.
void OnScreenJoystick::Release() {
    if (auto* b = joystickBase.Get()) b->setAnchoredPosition(baseRest_);
    if (auto* s = stick.Get()) s->setAnchoredPosition(stickRest_);
    reference_ = Vec2{0.f};
    WriteAxes(Vec2{0.f});
    down_ = false;
    pressed_ = false;
    pointer_ = -1;
    if (hideOnRelease) ShowImages(false);
}

}  // namespace eng
