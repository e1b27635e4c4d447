/*
 * Publishes one shared registry object and controls two debug objects. The first to wake keeps the
 * slot, and only that one empties it when destroyed.
 */
#include "foundation/startup/ReferenceManager.h"

#include "engine/core/GameObject.h"
#include "foundation/startup/ExecutionOrders.h"

namespace garmora {

int ReferenceManager::ExecutionOrder() const { return order::kReferenceManager; }

void ReferenceManager::Awake() {
    if (!instance_) instance_ = this;
}

void ReferenceManager::Start() {
    // Hiding first makes the result independent of the active states saved in the scene.
    SetDebug(false);
    if (isDebug) SetDebug(true);
}

void ReferenceManager::OnDestroy() {
    if (instance_ == this) instance_.Reset();
}

void ReferenceManager::SetDebug(bool state) {
    if (EconomyBoostersDebug) EconomyBoostersDebug->SetActive(state);
    if (DebugToggleBtn) DebugToggleBtn->SetActive(state);
}

void ReferenceManager::ToggleDebug() {
    // Leaves the toggle button alone, so it stays available to bring the panel back.
    if (EconomyBoostersDebug) EconomyBoostersDebug->SetActive(!EconomyBoostersDebug->activeSelf());
}

}  // namespace garmora
