/*
 * Turns pointer drags, wheel lines and leftover speed into shifts of the content's anchored
 * position, all of them through MoveContent, which clamps the shift and raises onValueChanged. The
 * sums are done in screen pixels on resolved rectangles, so the layout is refreshed before these
 * are read and again after a move. OnDrag blends a speed from the offsets really moved; LateUpdate
 * spends that speed once the drag is over, after it has placed the scrollbar handle.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {
namespace {

// Screen offset along one axis that keeps [cMin, cMin+cLen] covering [vMin, vMin+vLen], or, when
// the content is shorter, puts it at the start edge (top for y, left for x).
float ClampAxis(float cMin, float cLen, float vMin, float vLen, bool startIsMax) {
    // Short content is pinned, not left to float: content at 100..150 in a view at 0..200 gets 200
    // - 150 = 50 when startIsMax is set, else 0 - 100 = -100.
    if (cLen <= vLen) return startIsMax ? (vMin + vLen) - (cMin + cLen) : vMin - cMin;
    if (cMin > vMin) return vMin - cMin;
    // Closes a gap at the far end: content 300 long at -150 ends at 150, so in a view at 0..200 it
    // is moved by 50.
    if (cMin + cLen < vMin + vLen) return (vMin + vLen) - (cMin + cLen);
    return 0.f;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::normalizedPosition() const {
    if (auto* ui = engine().GetModule<UiSystem>()) ui->RefreshLayout();
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return {0.f, 0.f};
    const Rect cr = c->screenRect(), vr = v->screenRect();
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        // The part that does not fit is the distance the content can travel. Content 500 long at
        // -75 in a view 200 long at 0 hides 300, which gives 75 / 300 = 0.25.
        const float hidden = cr.size[a] - vr.size[a];
        // Without travel the division below would blow up, so the answer is 1 or 0, by whether the
        // content starts before the view does.
        if (hidden <= 0.01f)
            out[a] = vr.min[a] > cr.min[a] ? 1.f : 0.f;
        else
            out[a] = Clamp01((vr.min[a] - cr.min[a]) / hidden);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(const Vec2& p) {
    auto* ui = engine().GetModule<UiSystem>();
    if (!ui) return;
    ui->RefreshLayout();
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return;
    const Rect cr = c->screenRect(), vr = v->screenRect();
    Vec2 delta{0.f};
    for (int a = 0; a < 2; ++a) {
        const float hidden = cr.size[a] - vr.size[a];
        if (hidden <= 0) continue;
        // The inverse of normalizedPosition: 0.25 with 300 hidden and the view at 0 puts the
        // content's lower edge at -75.
        const float wantMin = vr.min[a] - Clamp01(p[a]) * hidden;
        delta[a] = wantMin - cr.min[a];
    }
    MoveContent(delta);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }
void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    StopMovement();
}
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) StopMovement();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    Vec2 d = e.delta;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    const Vec2 moved = MoveContent(d);
    const float dt = Time::unscaledDeltaTime();
    // The weight grows with the frame time to even out frame rates: at 0.02 s a fifth of the new
    // speed is mixed in, and from 0.1 s on it replaces the old one. A zero frame time is skipped,
    // as it would divide by zero.
    if (dt > 0) velocity_ = glm::mix(velocity_, moved / dt, std::min(1.f, dt * 10.f));
}

void ScrollRect::Scroll(Vec2 lines) {
    if (!isActiveAndEnabled() || !std::isfinite(lines.x) || !std::isfinite(lines.y)) return;
    if (!vertical && horizontal && lines.x == 0) lines = {-lines.y, 0.f};
    // Towards the top means the content moves down on screen (+Y is up), and the same sideways.
    Vec2 d{-lines.x * scrollSensitivity, -lines.y * scrollSensitivity};
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    StopMovement();
    MoveContent(d);
}

void ScrollRect::ScrollToTop() {
    StopMovement();
    setNormalizedPosition({0.f, 1.f});
}

void ScrollRect::PlaceScrollbar() {
    RectTransform* handle = scrollbarHandle.Get();
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    Transform* bar = handle ? handle->transform()->parent() : nullptr;
    if (!bar || !c || !v) return;
    const int a = vertical ? 1 : 0;
    const Vec2 position = normalizedPosition();
    const float contentLength = c->screenRect().size[a], viewLength = v->screenRect().size[a];
    const bool fits = contentLength <= viewLength + 0.5f;
    if (bar->gameObject()->activeSelf() == fits) bar->gameObject()->SetActive(!fits);
    if (fits) return;
    const float shown = Clamp01(viewLength / contentLength);
    Vec2 lo{0.f}, hi{1.f};
    // With content 400 long and a view of 100 the handle covers 0.25 of the bar; at position 0.5
    // it spans 0.375 to 0.625.
    lo[a] = Clamp01(position[a]) * (1.f - shown);
    hi[a] = lo[a] + shown;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
    handle->sizeDelta = Vec2{0.f};
    handle->setAnchoredPosition(Vec2{0.f});
}

void ScrollRect::LateUpdate() {
    PlaceScrollbar();
    if (dragging_ || !inertia) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0 || glm::length(velocity_) < 1.f) {
        velocity_ = Vec2{0.f};
        return;
    }
    // The power makes the loss depend on time, not on the number of frames: at 0.135 a speed of
    // 1000 falls to 135 after one second, at 30 or 60 frames alike.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
    const Vec2 want = velocity_ * dt;
    const Vec2 moved = MoveContent(want);
    for (int a = 0; a < 2; ++a)
        if (std::abs(moved[a] - want[a]) > 1e-3f) velocity_[a] = 0;  // reached a bound
}

Vec2 ScrollRect::MoveContent(Vec2 d) {
    RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return Vec2{0.f};
    if (auto* ui = engine().GetModule<UiSystem>()) ui->RefreshLayout();
    const Rect cr = c->screenRect(), vr = v->screenRect();
    const Vec2 before = normalizedPosition();
    Rect moved{cr.min + d, cr.size};
    // The correction is worked out from where the content would land and added to d, so the
    // returned offset is the clamped one that OnDrag and LateUpdate compare or measure with.
    if (horizontal) d.x += ClampAxis(moved.min.x, moved.size.x, vr.min.x, vr.size.x, false);
    if (vertical) d.y += ClampAxis(moved.min.y, moved.size.y, vr.min.y, vr.size.y, true);
    Transform* parent = c->transform()->parent();
    // The anchored position is in the parent's units, so the parent's scale converts the offset:
    // 60 pixels at scale 2 are 30 units. The content's own scale stands in when the parent has no
    // rectangle.
    Vec2 ps = c->scaleToScreen();
    if (parent)
        if (auto* prt = parent->gameObject()->GetComponent<RectTransform>()) ps = prt->scaleToScreen();
    if (ps.x == 0 || ps.y == 0) return Vec2{0.f};
    c->setAnchoredPosition(c->anchoredPosition() + Vec2{d.x / ps.x, d.y / ps.y});
    const Vec2 after = normalizedPosition();
    if (after != before) onValueChanged.Invoke(after);
    return d;
}

}  // namespace eng::ui
