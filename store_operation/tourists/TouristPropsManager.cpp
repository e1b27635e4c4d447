/*
 * Shows at most one of a figure's props at a time by hiding the whole list before turning on a
 * randomly drawn entry.
 */
#include "store_operation/tourists/TouristPropsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace garmora {

void TouristPropsManager::OnEnable() {
    if (isTouristAtBus) ActivateARandomProp();
}

void TouristPropsManager::DeActivateAllProps() {
    for (eng::GameObject* p : props)
        if (p) p->SetActive(false);
    randomIndex = -1;
}

void TouristPropsManager::ActivateARandomProp() {
    DeActivateAllProps();
    if (props.empty()) return;
    randomIndex = engine().random().Range(0, static_cast<int>(props.size()));
    if (eng::GameObject* p = props[static_cast<std::size_t>(randomIndex)]) p->SetActive(true);
}

std::string TouristPropsManager::ShownProp() const {
    // Reads the objects' own active flags, not randomIndex, so a prop switched on elsewhere is
    // reported too.
    for (const eng::GameObject* p : props)
        if (p && p->activeSelf()) return p->name();
    return {};
}

}  // namespace garmora
