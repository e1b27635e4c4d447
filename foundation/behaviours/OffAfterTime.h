#pragma once
// Deactivates its own object offTime seconds of game time after each activation; a new
// activation starts the full wait again.
//   enable: starts the wait.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace garmora {

class OffAfterTime : public eng::Component {
public:
    explicit OffAfterTime(float offTime = 0) : offTime(offTime) {}
    float offTime;

protected:
    void OnEnable() override;

private:
    eng::Routine TurnOff();
};

}  // namespace garmora
