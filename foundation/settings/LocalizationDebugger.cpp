/*
 * Switches the debug objects through their active state; a call whose object is not set does
 * nothing.
 */
#include "foundation/settings/LocalizationDebugger.h"

#include "engine/core/GameObject.h"

namespace garmora {

void LocalizationDebugger::ActivateDebugger() {
    if (DebugCanvas) DebugCanvas->SetActive(true);
}

void LocalizationDebugger::ToggleDebug() {
    if (DebugTogglePanel) DebugTogglePanel->SetActive(!DebugTogglePanel->activeInHierarchy());
}

}  // namespace garmora
