#pragma once
// Turns an interface button into a hold button: isPointerDown is true between a press on the
// armed button (isOn) and its release, the pointer leaving it, ResetIt() or its disabling. A
// press on a disarmed button is ignored, also when the button is armed while it is held.
// Consumers poll isPointerDown every frame together with the mode flag they need.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng::ui {
class Button;
}

namespace garmora {

class ContinuousButtonHandler : public eng::Component,
                                public eng::ui::IPointerDownHandler,
                                public eng::ui::IPointerUpHandler,
                                public eng::ui::IPointerExitHandler {
public:
    bool isPickForPlacement = false;  // hold to move the targeted furniture
    bool isPlaceInRack = false;       // hold to move items from the carried box into the rack
    bool isPointerDown = false;
    bool isOn = false;

    void ResetIt() { isPointerDown = false; }

    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;
    void OnPointerExit(eng::ui::PointerEventData& e) override;

protected:
    void OnDisable() override { isPointerDown = false; }
};

// Makes an interface button (when there is one) a hold button, armed.
ContinuousButtonHandler* MakeHoldButton(eng::ui::Button* button);

}  // namespace garmora
