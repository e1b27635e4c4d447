/*
 * Gathers switches into a list and gives each a pointer back to this group, which makes their taps
 * arrive in ToggleGroup. That method answers by setting the state of the members one by one, and
 * each member raises its own event if its value changed. Start relies on Awake having filled the
 * list.
 */
#include "foundation/ui/ToggleSwitchGroupManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "foundation/ui/ToggleSwitch.h"

namespace garmora {

void ToggleSwitchGroupManager::Awake() {
    for (ToggleSwitch* s : gameObject()->GetComponentsInChildren<ToggleSwitch>(false)) RegisterToggleButtonToGroup(s);
}

void ToggleSwitchGroupManager::Start() {
    const bool anyOn = std::any_of(_toggleSwitches.begin(), _toggleSwitches.end(),
                                   [](const ToggleSwitch* s) { return s && s->CurrentValue; });
    if (anyOn || allCanBeToggledOff) return;
    ToggleSwitch* first = initialToggleSwitch ? initialToggleSwitch
                          : _toggleSwitches.empty() ? nullptr
                                                    : _toggleSwitches.front();
    if (first) first->SetStateAndStartAnimation(true);
}

void ToggleSwitchGroupManager::RegisterToggleButtonToGroup(ToggleSwitch* toggleSwitch) {
    if (!toggleSwitch) return;
    // A second registration is ignored, so a switch is set once per tap.
    if (std::find(_toggleSwitches.begin(), _toggleSwitches.end(), toggleSwitch) != _toggleSwitches.end()) return;
    _toggleSwitches.push_back(toggleSwitch);
    toggleSwitch->SetupForManager(this);
}

void ToggleSwitchGroupManager::ToggleGroup(ToggleSwitch* toggleSwitch) {
    // A group with fewer than two members ignores taps.
    if (_toggleSwitches.size() < 2) return;
    if (allCanBeToggledOff && toggleSwitch && toggleSwitch->CurrentValue) {
        for (ToggleSwitch* s : _toggleSwitches)
            if (s) s->SetStateAndStartAnimation(false);
        return;
    }
    // Members are set in registration order. With A on and B tapped, A raises onToggleOff, then B
    // onToggleOn; a third one that was off raises nothing.
    for (ToggleSwitch* s : _toggleSwitches)
        if (s) s->SetStateAndStartAnimation(s == toggleSwitch);
}

}  // namespace garmora
