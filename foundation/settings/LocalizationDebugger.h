#pragma once
// The language selector's debug canvas: shown by ActivateDebugger; ToggleDebug (a scene button)
// shows or hides its panel.
#include "engine/core/Component.h"

namespace garmora {

class LocalizationDebugger : public eng::Component {
public:
    eng::GameObject* DebugCanvas = nullptr;
    eng::GameObject* DebugTogglePanel = nullptr;

    void ActivateDebugger();
    void ToggleDebug();
};

}  // namespace garmora
