/*
 * Ties the input module's event switch to this component's enabled state and turns it back on at
 * destruction; without an InputSystem module nothing happens.
 */
#include "engine/input/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace eng {

void EventSystem::OnEnable() {
    if (auto* input = engine().GetModule<InputSystem>()) input->SetEventsEnabled(true);
}

void EventSystem::OnDisable() {
    if (auto* input = engine().GetModule<InputSystem>()) input->SetEventsEnabled(false);
}

void EventSystem::OnDestroy() {
    if (auto* input = engine().GetModule<InputSystem>()) input->SetEventsEnabled(true);
}

}  // namespace eng
