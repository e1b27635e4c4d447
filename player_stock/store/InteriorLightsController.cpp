/*
 * Switches lamp glows by store area: base lamps take the requested state as it is, expansion lamps
 * only up to the highest bought entry, which is read from the preferences on each call.
 */
#include "player_stock/store/InteriorLightsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void InteriorLight::SetLight(bool state) {
    if (LightGlow) LightGlow->SetActive(state);
}

// Only the first child is taken, so the glow has to stay first under its lamp.
void InteriorLight::GetLightGlowRef() {
    if (!lamp) return;
    const auto& children = lamp->transform()->children();
    LightGlow = children.empty() ? nullptr : children.front()->gameObject();
}

void InteriorLightsController::SetInteriorLight(bool state) {
    for (InteriorLight& l : defaultInteriorLightsHolder.interiorLights) l.SetLight(state);
    // Turns a count into the last index that may light: 0 bought gives -1 and no entry, 2 bought
    // gives 1, so entries 0 and 1.
    expansionsUnlocked = PrefsManager::currentExpansionNum() - 1;
    for (std::size_t i = 0; i < interiorLightsHolders.size(); ++i) {
        const bool bought = expansionsUnlocked >= 0 && static_cast<int>(i) <= expansionsUnlocked;
        for (InteriorLight& l : interiorLightsHolders[i].interiorLights) l.SetLight(bought && state);
    }
}

bool InteriorLightsController::AnyLit() const {
    auto lit = [](const InteriorLightsHolder& h) {
        for (const InteriorLight& l : h.interiorLights)
            if (l.LightGlow && l.LightGlow->activeSelf()) return true;
        return false;
    };
    if (lit(defaultInteriorLightsHolder)) return true;
    for (const auto& h : interiorLightsHolders)
        if (lit(h)) return true;
    return false;
}

}  // namespace garmora
