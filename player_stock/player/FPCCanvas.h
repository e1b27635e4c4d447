#pragma once
// The joystick canvas: its canvas wrapper and the movement joystick. When the app comes back
// from a pause the joystick and the player are switched off and on again, which drops the stick
// and forgets every look touch.
#include "engine/core/Component.h"

namespace garmora {

class UICanvas;
class MoveJoystick;
class PlayerController;

class FPCCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;
    MoveJoystick* joystick = nullptr;
    PlayerController* player = nullptr;

    void OnApplicationPause(bool paused) override;
    // The view is the player's to turn: the joystick canvas shows (no pop-up hides it, the
    // player is not at the counter) and the look is not locked. The window holds the pointer
    // for the mouse look only then.
    bool LookIsFree() const;
};

}  // namespace garmora
