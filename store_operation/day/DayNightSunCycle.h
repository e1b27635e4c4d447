#pragma once
// The sun and sky that follow the store's clock. Called when a day starts and when it is reset;
// the sun's motion joins with the sky.
#include "engine/core/Component.h"

namespace garmora {

class DayNightSunCycle : public eng::Component {
public:
    void TriggerSunCycle() {}
    void ResetSunCycle() {}
};

}  // namespace garmora
