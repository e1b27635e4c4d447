#pragma once
// The scene's event system: input reaches the game only while its object is active and it is
// enabled (InputSystem::SetEventsEnabled). Destroyed with its scene, it leaves input on.
#include "engine/core/Component.h"

namespace eng {

class EventSystem : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace eng
