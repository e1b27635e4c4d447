/*
 * Copies the stored energy into the labels and, after a change, shows the signed difference for a
 * short time. The difference is taken from energyBeforeUpdate, so that has to be set before
 * UpdateEnergyTexts(true) runs.
 */
#include "progression/economy/EnergyDisplayController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void EnergyDisplayController::Start() {
    DisableInd();
    UpdateEnergyTexts(false);
}

void EnergyDisplayController::DisableInd() {
    if (eng::GameObject* ind = energyPhulantru.Get()) ind->SetActive(false);
}

void EnergyDisplayController::UpdateEnergyTexts(bool hasUpdated) {
    const int energy = PrefsManager::energy();
    const std::string text = std::to_string(energy);
    for (const auto& label : allCashDisplayTxts)
        if (eng::ui::Text* t = label.Get()) t->setText(text);
    if (!hasUpdated) return;
    // Drops a hide still pending from an earlier change, which would otherwise cut the new
    // indicator short.
    CancelInvoke();
    DisableInd();
    // Widened: the difference of two stored ints may not fit in one.
    const long long change = static_cast<long long>(energy) - energyBeforeUpdate;
    energyPhulantruValue = static_cast<float>(change);
    if (change == 0) return;
    if (eng::ui::Text* t = energyPhulantruText.Get()) {
        t->color = change < 0 ? redColor : greenColor;
        // to_string writes the minus itself: 5 to 8 gives "+3", 8 to 5 gives "-3".
        t->setText((change > 0 ? "+" : "") + std::to_string(change));
    }
    if (eng::GameObject* ind = energyPhulantru.Get()) ind->SetActive(true);
    Invoke("DisableInd", invokeDelay, [this] { DisableInd(); });
}

}  // namespace garmora
