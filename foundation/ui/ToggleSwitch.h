#pragma once
// An on/off switch: a handle that slides along a slider between off (0) and on (1) in
// animationDuration seconds on an ease-in-out curve (3u^2 - 2u^3). A tap (a click on its object)
// switches it and raises onToggleOn or onToggleOff only when the value really changes; with
// useToggleOff false it cannot be switched off by a tap. ChangeHandleState shows a stored state
// without raising anything. A switch in a ToggleSwitchGroupManager leaves its taps to the group.
//   disable: every running slide stops.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Image;
class Slider;
}  // namespace eng::ui

namespace garmora {

class ToggleSwitchGroupManager;

class ToggleSwitch : public eng::Component, public eng::ui::IPointerClickHandler {
public:
    float sliderValue = 0;                 // the handle position last set by a slide
    bool CurrentValue = false;
    eng::ui::Slider* _slider = nullptr;    // scene value: the handle's track
    float animationDuration = 0.5f;
    eng::ui::Listeners<> onToggleOn;
    eng::ui::Listeners<> onToggleOff;
    bool useToggleOff = true;
    ToggleSwitchGroupManager* _toggleSwitchGroupManager = nullptr;
    float startValue = 0, endValue = 0, time = 0, lerpFactor = 0;

    // The slide's curve at u in 0..1.
    static float SlideEase(float u);
    // A switch on a track element: the track takes the taps; the slider (a child spanning it)
    // only shows the position, its graphics clear and untouchable, its handle a square knob
    // knobGap from the track's edges, returned through knob when asked.
    static ToggleSwitch* OnTrack(eng::GameObject* track, eng::ui::Slider* slider, float knobGap,
                                 eng::ui::Image** knob = nullptr);

    void OnPointerClick(eng::ui::PointerEventData& e) override;
    // The switch's own tap.
    void Toggle();
    // Sets the value, raises the event on a change and slides there.
    void SetStateAndStartAnimation(bool state);
    // The group's choice for this switch.
    void ToggleByGroupManager(bool valueToSetTo);
    // Sets the value and slides from the far end, raising no event.
    void ChangeHandleState(bool state);
    // Remembers the group the switch belongs to.
    void SetupForManager(ToggleSwitchGroupManager* manager);
    void SetupToggleComponents() {}

protected:
    void OnDisable() override;

private:
    eng::Routine Slide(bool waitFrame, bool fromSlider);
    void SetSlider(float v);
    eng::RoutineHandle keptSlide_;
};

}  // namespace garmora
