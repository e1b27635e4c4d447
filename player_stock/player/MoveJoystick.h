#pragma once
// The movement joystick of the joystick canvas: the engine's on-screen joystick writing the two
// axes the player reads ("HorizontalJ", "VerticalJ").
#include "engine/input/OnScreenJoystick.h"

namespace garmora {

class MoveJoystick : public eng::OnScreenJoystick {
public:
    MoveJoystick() {
        horizontalAxisName = "HorizontalJ";
        verticalAxisName = "VerticalJ";
    }
    bool once = false;  // the tutorial's first drag was reported

protected:
    // The tutorial's move step hears the first drag of this joystick.
    void OnDragged() override;
};

}  // namespace garmora
