#pragma once
// The older holder of the HUD reference, without behaviour.
#include "engine/core/Component.h"

namespace garmora {

class GameplayCanvas;

class PCControls : public eng::Component {
public:
    garmora::GameplayCanvas* GameplayCanvas = nullptr;
};

}  // namespace garmora
