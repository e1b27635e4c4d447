#include "progression/economy/EnergyDisplayController.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void EnergyDisplayController::Start() { UpdateEnergyTexts(false); }

void EnergyDisplayController::UpdateEnergyTexts(bool hasUpdated) {
    const std::string text = std::to_string(PrefsManager::energy());
    for (const auto& label : allCashDisplayTxts)
        if (eng::ui::Text* t = label.Get()) t->setText(text);
    if (hasUpdated) ++changeEffectsPlayed;
}

}  // namespace garmora
