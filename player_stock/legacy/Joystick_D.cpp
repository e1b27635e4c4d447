/*
 * Turns one finger's press, drag and release into a handle position and two outputs from -1 to 1.
 * OnPointerDown claims the finger and places the base as the mode asks, then runs OnDrag, which
 * measures the finger from the base or the press point through Read. OnPointerUp and OnDisable
 * return everything to rest through ResetHandle. Start must run first, since the resting position
 * and the touch area are recorded there.
 */
#include "player_stock/legacy/Joystick_D.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "player_stock/legacy/LegacyTutorialHooks.h"

namespace garmora {

float Joystick_D::RoundToThousandths(double value) {
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return static_cast<float>(std::nearbyint(value * 1000.0) / 1000.0);
}

// For a base of 200 by 100 and an offset of (150, 0), the halves are 100 and 50 and e is 2.25.
// Dividing by its root, 1.5, gives an offset of (100, 0), an excess of (50, 0) and a horizontal of
// 1.
Joystick_D::Reading Joystick_D::Read(const eng::Vec2& offset, const eng::Vec2& baseSize) {
    Reading r;
    const double a = baseSize.x / 2.0, b = baseSize.y / 2.0;
    // A base without width or height gives an all-zero reading instead of a division by zero.
    if (a <= 0 || b <= 0) return r;
    r.offset = offset;
    // Outside the ellipse of the half sizes: back onto it along the same direction.
    const double e = (offset.x / a) * (offset.x / a) + (offset.y / b) * (offset.y / b);
    if (e > 1.0) {
        r.offset = offset * static_cast<float>(1.0 / std::sqrt(e));
        r.excess = offset - r.offset;
    }
    // In thousandths straight away, so an exact half stays exact before it is rounded.
    r.horizontal = static_cast<float>(std::nearbyint(r.offset.x * 1000.0 / a) / 1000.0);
    r.vertical = static_cast<float>(std::nearbyint(r.offset.y * 1000.0 / b) / 1000.0);
    return r;
}

bool Joystick_D::SetMode(int value) {
    if (value < 0 || value > 3) {
        GM_WARN("joystick: no mode ", value);
        return false;
    }
    m_JoystickMode = static_cast<JoystickMode>(value);
    SetUpMode();
    return true;
}

bool Joystick_D::baseShown() const {
    return handleBase && handleBase->gameObject()->activeSelf();
}

void Joystick_D::ShowBase(bool on) {
    if (handleBase) handleBase->gameObject()->SetActive(on);
}

// Screen pixels per canvas unit. A missing rectangle or a scale of zero or less gives 1, because
// OnDrag divides by the result.
float Joystick_D::CanvasScale() const {
    const eng::ui::RectTransform* rt = handleBase ? handleBase.Get() : GetComponent<eng::ui::RectTransform>();
    const float s = rt ? rt->scaleToScreen().x : 1.f;
    return s > 0 ? s : 1.f;
}

void Joystick_D::Start() {
    m_JoystickMode = JoystickMode::Float;
    if (!gameObject()->GetComponentInParent<eng::ui::Canvas>()) GM_WARN("Joystick is not in the canvas!");
    // The layout is brought up to date before the screen rectangle below is read from it.
    if (auto* ui = engine().GetModule<eng::ui::UiSystem>()) ui->RefreshLayout();
    // Has to come before ResetHandle and SetUpMode, which both write baseStart_ back to the base.
    if (handleBase) baseStart_ = handleBase->anchoredPosition();
    if (handle) handle->setAnchoredPosition(eng::Vec2(0.f));
    if (const eng::ui::RectTransform* area = touchArea ? touchArea.Get() : GetComponent<eng::ui::RectTransform>())
        area_ = area->screenRect();
    ResetHandle();
    isJoystickDown = false;
    SetUpMode();
}

void Joystick_D::SetUpMode() {
    if (handleBase) handleBase->setAnchoredPosition(baseStart_);
    ShowBase(m_JoystickMode != JoystickMode::Dynamic);
    if (eng::ui::Image* image = touchAreaImage.Get()) image->setEnabled(m_JoystickMode != JoystickMode::Fixed);
}

bool Joystick_D::InArea(const eng::Vec2& p) const {
    const eng::Vec2 lo = area_.min, hi = area_.max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// The newest press takes over pointer_, so an earlier finger still down no longer drags the
// handle, and its release is ignored.
void Joystick_D::OnPointerDown(eng::ui::PointerEventData& e) {
    pointer_ = e.pointerId;
    m_PointerIsInJoystickArea = true;
    if (m_JoystickMode == JoystickMode::FixedFloating) pivot_ = e.position;
    if (m_JoystickMode == JoystickMode::Float || m_JoystickMode == JoystickMode::Dynamic) {
        ShowBase(true);
        if (auto* ui = engine().GetModule<eng::ui::UiSystem>()) ui->MovePivotTo(handleBase.Get(), e.position);
    }
    // The press counts as a first drag, so in Fixed mode a touch away from the base's pivot moves
    // the handle at once.
    OnDrag(e);
}

// Without the threshold, small movements at the start of a drag reach OnDrag too.
void Joystick_D::OnInitializePotentialDrag(eng::ui::PointerEventData& e) { e.useDragThreshold = false; }

void Joystick_D::OnDrag(eng::ui::PointerEventData& e) {
    if (e.pointerId != pointer_ || !handleBase) return;
    // Once false, the flag is not tested again until a press sets it, so coming back into the area
    // does not resume the drag. The outputs keep their last values until the release.
    if (m_JoystickMode != JoystickMode::Fixed && m_PointerIsInJoystickArea) m_PointerIsInJoystickArea = InArea(e.position);
    if (m_JoystickMode != JoystickMode::Fixed && !m_PointerIsInJoystickArea) return;
    auto* ui = engine().GetModule<eng::ui::UiSystem>();
    if (ui) ui->RefreshLayout();
    const float scale = CanvasScale();
    const eng::Vec2 from = m_JoystickMode == JoystickMode::FixedFloating ? pivot_ : handleBase->pivotScreen();
    // The finger's distance is in pixels and sizeDelta in canvas units, hence the division by
    // scale.
    const Reading r = Read((e.position - from) / scale, handleBase->sizeDelta);
    // The excess goes back to pixels for the move: 50 units at a scale of 2 push the base 100
    // pixels, which leaves the finger at the rim.
    if (m_JoystickMode == JoystickMode::Dynamic && ui && (r.excess.x != 0 || r.excess.y != 0))
        ui->MovePivotTo(handleBase.Get(), handleBase->pivotScreen() + r.excess * scale);
    InputLocalPosition = r.offset;
    if (handle) handle->setAnchoredPosition(r.offset);
    Horizontal = r.horizontal;
    Vertical = r.vertical;
    isJoystickDown = true;
    ReportLegacyMoveAround(once);
}

void Joystick_D::OnPointerUp(eng::ui::PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    if (m_JoystickMode == JoystickMode::Dynamic) ShowBase(false);
    ResetHandle();
    isJoystickDown = false;
    pointer_ = -1;
}

void Joystick_D::ResetHandle() {
    if (handleBase) handleBase->setAnchoredPosition(baseStart_);
    if (handle) handle->setAnchoredPosition(eng::Vec2(0.f));
    InputLocalPosition = eng::Vec2(0.f);
    Horizontal = Vertical = 0;
}

// Forgetting the finger makes OnDrag ignore the rest of a drag that was under way when the
// component was disabled.
void Joystick_D::OnDisable() {
    ResetHandle();
    pointer_ = -1;
}

}  // namespace garmora
