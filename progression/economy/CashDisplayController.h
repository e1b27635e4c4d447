#pragma once
// The top bar's cash display: "$" and the cash with two decimals on each of its texts.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class CashDisplayController : public eng::Component {
public:
    // The cash before the latest write (set by the cash setter); the change effect starts there.
    float cashBeforeUpdate = 0;
    // What each of its texts shows.
    std::vector<std::string> cashTexts = std::vector<std::string>(1);
    // Change effects played so far (one per refresh with hasUpdated).
    int changeEffectsPlayed = 0;

    // Sets every text from the stored cash; with hasUpdated also plays the change effect.
    void UpdateCashTexts(bool hasUpdated);
    // "$" followed by the amount with two decimals, rounded half to even: "$1234.50".
    static std::string FormatCash(float cash);

protected:
    void Start() override;
};

}  // namespace garmora
