#pragma once
// The top bar's energy display: the energy as a whole number on each of its texts, and after each
// change a red or green change indicator beside the label for `invokeDelay` seconds.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTypes.h"

namespace eng::ui {
class Text;
}

namespace garmora {

class EnergyDisplayController : public eng::Component {
public:
    eng::Ref<eng::GameObject> energyPhulantru;
    eng::Ref<eng::ui::Text> energyPhulantruText;
    eng::ui::Color greenColor{0.f, 1.f, 0.f, 1.f};
    eng::ui::Color redColor{1.f, 0.f, 0.f, 1.f};
    // Every label that shows the energy.
    std::vector<eng::Ref<eng::ui::Text>> allCashDisplayTxts;
    // The energy before the latest write (set by the energy setter).
    int energyBeforeUpdate = 0;
    float energyPhulantruValue = 0;
    float invokeDelay = 1.2f;

    // Sets every text from the stored energy; with hasUpdated also shows the change, if any.
    void UpdateEnergyTexts(bool hasUpdated);
    void GetEnergyBeforeUpdate(int energy) { energyBeforeUpdate = energy; }
    void DisableInd();

protected:
    void Start() override;
};

}  // namespace garmora
