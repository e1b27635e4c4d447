/*
 * Switches two figure groups by their active flags and keeps no state of its own, so the group
 * reported is read back from the objects. A group left null is skipped.
 */
#include "store_operation/tourists/TouristsManager.h"

#include "engine/core/GameObject.h"

namespace garmora {

namespace {
void Show(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void TouristsManager::SetTourists_InBus() {
    Show(inBusTourists, true);
    Show(outOfBusTourists, false);
}

void TouristsManager::SetTourists_OutOfBus() {
    Show(inBusTourists, false);
    Show(outOfBusTourists, true);
}

void TouristsManager::SetAllTouristsOff() {
    Show(inBusTourists, false);
    Show(outOfBusTourists, false);
}

std::string TouristsManager::Group() const {
    // If both groups are active, the standing one is reported.
    if (outOfBusTourists && outOfBusTourists->activeSelf()) return "outOfBus";
    if (inBusTourists && inBusTourists->activeSelf()) return "inBus";
    return "off";
}

}  // namespace garmora
