#pragma once
// The top bar's energy display: the energy as a whole number on each of its texts.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class EnergyDisplayController : public eng::Component {
public:
    // The energy before the latest write (set by the energy setter).
    int energyBeforeUpdate = 0;
    std::vector<std::string> energyTexts = std::vector<std::string>(1);
    int changeEffectsPlayed = 0;

    // Sets every text from the stored energy; with hasUpdated also plays the change effect.
    void UpdateEnergyTexts(bool hasUpdated);

protected:
    void Start() override;
};

}  // namespace garmora
