/*
 * Keeps a number inside a range and maps it to and from a place along a track. Changes go through
 * Set, which fits the value, updates the visuals and then notifies; pointer events reach it by way
 * of SetFromPointer and setNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace eng::ui {

float Slider::Fit(float v) const {
    // NaN would pass through std::clamp unchanged, so it becomes min_ first; infinities do too.
    if (!std::isfinite(v)) v = min_;
    // The range may run backwards (min_ above max_), while std::clamp needs its bounds in order.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float fitted = Fit(v);
    const bool changed = fitted != value_;
    value_ = fitted;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::setMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    Set(value_, true);
}
void Slider::setMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
}
void Slider::setWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.f;
    return Clamp01(InverseLerp(min_, max_, value_));
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * Clamp01(t)); }

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

// UiSystem sets the flag just before it sends this event, so clearing it here lets the drag begin
// at the first move.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(const Vec2& screen) {
    const RectTransform* track = GetComponent<RectTransform>();
    if (RectTransform* h = handleRect.Get())
        if (Transform* p = h->transform()->parent())
            if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) track = prt;
    if (!track) return;
    const Rect r = track->screenRect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float len = horizontal ? r.width() : r.height();
    if (len <= 0) return;
    float t = horizontal ? (screen.x - r.min.x) / len : (screen.y - r.min.y) / len;
    t = Clamp01(t);
    // A pointer at 50 on a track at 0..200 gives 0.25, which a reversed direction turns into 0.75.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* f = fillRect.Get()) {
        Vec2 lo{0.f, 0.f}, hi{1.f, 1.f};
        // At t = 0.25 a reversed fill spans 0.75 to 1, growing from the far end.
        if (reversed)
            lo[axis] = 1 - t;
        else
            hi[axis] = t;
        f->anchorMin = lo;
        f->anchorMax = hi;
    }
    if (RectTransform* h = handleRect.Get()) {
        Vec2 lo{0.f, 0.f}, hi{1.f, 1.f};
        // Equal anchors hold the handle at one point, so its sizeDelta alone sets its length along
        // the track.
        lo[axis] = hi[axis] = reversed ? 1 - t : t;
        h->anchorMin = lo;
        h->anchorMax = hi;
    }
}

}  // namespace eng::ui
