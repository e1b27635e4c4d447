#pragma once
// Shrinks an interface button while it is pressed: on pointer down its rectangle scales towards
// pressedScale, on pointer up back to normalScale, each change taking animationSpeed seconds of
// game time (linear, one step per frame; the first frame of a change leaves the scale where it
// was). Enabling it puts the button at normalScale at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEvents.h"

namespace eng::ui {
class RectTransform;
}

namespace garmora {

class ButtonPressAnim : public eng::Component, public eng::ui::IPointerDownHandler, public eng::ui::IPointerUpHandler {
public:
    eng::Ref<eng::ui::RectTransform> rectTransform;  // the button's rectangle
    eng::Vec3 pressedScale{0.85f, 0.85f, 0.85f};
    eng::Vec3 normalScale{1.f, 1.f, 1.f};
    float animationSpeed = 0.1f;  // seconds for one full change of scale

    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void ScaleTowards(const eng::Vec3& target);
    eng::Routine ScaleRoutine(eng::Vec3 target);
};

}  // namespace garmora
