#pragma once
// The wrapper on every pop-up canvas: its own object is activated and deactivated, its scaling
// panel (a child; may be absent) is what the shared open and close animation scales.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class UICanvas : public eng::Component {
public:
    eng::GameObject* scalingPanel = nullptr;
};

}  // namespace garmora
