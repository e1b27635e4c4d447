#pragma once
// Holds the objective line's canvas; no behaviour of its own.
#include "engine/core/Component.h"

namespace garmora {

class UICanvas;

class ObjectiveCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;
};

}  // namespace garmora
