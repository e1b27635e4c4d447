#pragma once
// The top bar's energy display: the energy as a whole number on each of its texts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Text;
}

namespace garmora {

class EnergyDisplayController : public eng::Component {
public:
    // The energy before the latest write (set by the energy setter).
    int energyBeforeUpdate = 0;
    // Every label that shows the energy.
    std::vector<eng::Ref<eng::ui::Text>> allCashDisplayTxts;
    int changeEffectsPlayed = 0;

    // Sets every text from the stored energy; with hasUpdated also plays the change effect.
    void UpdateEnergyTexts(bool hasUpdated);

protected:
    void Start() override;
};

}  // namespace garmora
