#pragma once
// Switches another object when its own object is activated or deactivated: to onEnableState /
// onDisableState, at once or delayTime milliseconds of real time later (not slowed by the game's
// time scale). A delayed switch runs even when its own object has changed state meanwhile, so the
// waits are kept by a runner object of the scene rather than by this component; two pending
// switches run in the order their waits end.
//   enable / disable: the switch, when asked for.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace garmora {

struct TurnOnOffSettings {
    eng::Ref<eng::GameObject> object_;  // the object switched
    bool useOnDisable = false;
    bool onDisableState = false;
    bool useOnEnable = false;
    bool onEnableState = false;
    bool useDelay = false;
    int delayTime = 0;  // milliseconds of real time
};

class TurnOnOffOnActivation : public eng::Component, public TurnOnOffSettings {
public:
    explicit TurnOnOffOnActivation(TurnOnOffSettings s = {}) : TurnOnOffSettings(std::move(s)) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Switch(bool state);
};

}  // namespace garmora
