#pragma once
// Bursts its own object with the mesh-explosion effect, as ExplodeMe does (a hook for a scene
// button; nothing in the game calls it).
#include "engine/core/Component.h"

namespace garmora {

class QuickStart : public eng::Component {
public:
    void ExplodeMe();
};

}  // namespace garmora
