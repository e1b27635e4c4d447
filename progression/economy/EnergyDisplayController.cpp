#include "progression/economy/EnergyDisplayController.h"

#include "foundation/state/PrefsManager.h"

namespace garmora {

void EnergyDisplayController::Start() { UpdateEnergyTexts(false); }

void EnergyDisplayController::UpdateEnergyTexts(bool hasUpdated) {
    const std::string text = std::to_string(PrefsManager::energy());
    for (std::string& t : energyTexts) t = text;
    if (hasUpdated) ++changeEffectsPlayed;
}

}  // namespace garmora
