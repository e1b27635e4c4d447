#pragma once
// Makes the switches under one object behave as one choice: a tap on a member is decided here.
// With allCanBeToggledOff false exactly one stays on (a tap on it changes nothing); with it true a
// tap on the one that is on turns every member off.
//   wake-up: registers every ToggleSwitch among its active children (its own object included),
//            in hierarchy order; the switches must exist by then.
//   start:   when none is on and all-off is not allowed, initialToggleSwitch (else the first
//            registered) is switched on.
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class ToggleSwitch;

class ToggleSwitchGroupManager : public eng::Component {
public:
    ToggleSwitch* initialToggleSwitch = nullptr;  // may be empty
    bool allCanBeToggledOff = false;

    void RegisterToggleButtonToGroup(ToggleSwitch* toggleSwitch);
    // A tap on a member.
    void ToggleGroup(ToggleSwitch* toggleSwitch);
    const std::vector<ToggleSwitch*>& toggleSwitches() const { return _toggleSwitches; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<ToggleSwitch*> _toggleSwitches;
};

}  // namespace garmora
