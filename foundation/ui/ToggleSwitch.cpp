/*
 * Keeps a switch's value and moves its handle there with a coroutine. A tap goes to Toggle, which
 * either hands it to the group or flips the value itself; both ways end in
 * SetStateAndStartAnimation, which stores the value, raises the event and starts a slide. The
 * value changes at once and the handle follows, so read CurrentValue, not the slider, for the
 * state.
 */
#include "foundation/ui/ToggleSwitch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "foundation/ui/ToggleSwitchGroupManager.h"

namespace garmora {

float ToggleSwitch::SlideEase(float u) {
    // The clamp lets a last frame overshoot: u = 1.2 gives 1. Inside the range, 0.25 gives 0.0625
    // * 2.5 = 0.156.
    u = std::clamp(u, 0.f, 1.f);
    return u * u * (3.f - 2.f * u);
}

ToggleSwitch* ToggleSwitch::OnTrack(eng::GameObject* track, eng::ui::Slider* slider, float knobGap,
                                   eng::ui::Image** knob) {
    if (!track || !slider) return nullptr;
    slider->targetGraphic = nullptr;  // no press tint: the knob keeps its own colour
    for (eng::ui::Graphic* g : slider->gameObject()->GetComponentsInChildren<eng::ui::Graphic>(true)) {
        g->raycastTarget = false;
        g->color = eng::ui::Color::Clear();
    }
    auto* toggle = track->AddComponent<ToggleSwitch>();
    toggle->_slider = slider;
    eng::ui::RectTransform* handle = slider->handleRect.Get();
    auto* trackRect = track->GetComponent<eng::ui::RectTransform>();
    // The switch is already attached and works without the layout below; knob is then left
    // unwritten, so the caller should initialise it.
    if (!handle || !trackRect) return toggle;
    // With sizeDelta.y 60 and a gap of 4 the knob is 52 wide and the area is inset by 26 + 4 = 30
    // on each side, so at either end the knob's edge stops 4 from the track's edge.
    const float size = trackRect->sizeDelta.y - 2.f * knobGap;
    if (auto* area = handle->transform()->parent()->gameObject()->GetComponent<eng::ui::RectTransform>())
        area->Stretch(eng::Vec4{size * 0.5f + knobGap, 0.f, size * 0.5f + knobGap, 0.f});
    handle->sizeDelta = {size, -2.f * knobGap};
    if (knob) *knob = handle->GetComponent<eng::ui::Image>();
    return toggle;
}

void ToggleSwitch::OnPointerClick(eng::ui::PointerEventData&) { Toggle(); }

void ToggleSwitch::Toggle() {
    if (_toggleSwitchGroupManager)
        _toggleSwitchGroupManager->ToggleGroup(this);
    else
        SetStateAndStartAnimation(!CurrentValue);
}

void ToggleSwitch::ToggleByGroupManager(bool valueToSetTo) { SetStateAndStartAnimation(valueToSetTo); }

void ToggleSwitch::SetupForManager(ToggleSwitchGroupManager* manager) { _toggleSwitchGroupManager = manager; }

void ToggleSwitch::SetStateAndStartAnimation(bool state) {
    const bool old = CurrentValue;
    if (state) {
        // The value is stored before the event, so a listener already reads the new state. Setting
        // the same value again raises nothing but still restarts the slide.
        CurrentValue = true;
        if (!old) onToggleOn.Invoke();
    } else {
        // A refused switch-off, even one from the group, leaves the value and a running slide as
        // they were.
        if (!useToggleOff) return;
        CurrentValue = false;
        if (old) onToggleOff.Invoke();
    }
    StopCoroutine(keptSlide_);
    keptSlide_ = {};
    // No slide is started on an inactive object; the handle jumps to its end instead.
    if (!gameObject()->activeInHierarchy()) {
        SetSlider(CurrentValue ? 1.f : 0.f);
        return;
    }
    keptSlide_ = StartCoroutine(Slide(!useToggleOff, /*fromSlider=*/true));
}

void ToggleSwitch::ChangeHandleState(bool state) {
    CurrentValue = state;
    // Slide takes these two as they stand when fromSlider is false: showing "on" runs from 0 to 1
    // wherever the handle was.
    startValue = state ? 0.f : 1.f;
    endValue = state ? 1.f : 0.f;
    if (!gameObject()->activeInHierarchy()) {
        SetSlider(endValue);
        return;
    }
    StartCoroutine(Slide(false, /*fromSlider=*/false));
}

void ToggleSwitch::SetSlider(float v) {
    sliderValue = v;
    if (_slider) _slider->SetValueWithoutNotify(v);
}

// A value-change slide starts where the handle is once its wait is over; ChangeHandleState's
// starts from the far end it set.
eng::Routine ToggleSwitch::Slide(bool waitFrame, bool fromSlider) {
    if (waitFrame) co_await eng::NextFrame{};
    if (fromSlider) {
        // Read after the wait, so a slide that was interrupted halfway continues from there
        // without a jump.
        startValue = _slider ? _slider->value() : sliderValue;
        endValue = CurrentValue ? 1.f : 0.f;
    }
    const float from = startValue;
    const float to = endValue;
    time = 0;
    // Also keeps the division by animationDuration below from dividing by zero.
    if (animationDuration <= 0) {
        SetSlider(to);
        co_return;
    }
    SetSlider(from);
    while (true) {
        if (time >= animationDuration) {
            SetSlider(to);
            co_return;
        }
        // With 0.5 s and frames of 0.2 s, time goes 0.2, 0.4, 0.6: the handle stands at 0.352,
        // 0.896 and 1 of the way, and the next pass sets the exact end and stops.
        time += eng::Time::deltaTime();
        lerpFactor = SlideEase(time / animationDuration);
        SetSlider(std::clamp(from + (to - from) * lerpFactor, 0.f, 1.f));
        co_await eng::NextFrame{};
    }
}

void ToggleSwitch::OnDisable() {
    // This also reaches ChangeHandleState's slides, whose handles are not kept.
    StopAllCoroutines();
    keptSlide_ = {};
}

}  // namespace garmora
