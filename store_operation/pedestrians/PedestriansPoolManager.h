#pragma once
// The people walking along the street. Called at each scene start and new day; the walkers join
// with the path movers.
#include "engine/core/Component.h"

namespace garmora {

class PedestriansPoolManager : public eng::Component {
public:
    void ActivatePedestrians() {}
};

}  // namespace garmora
