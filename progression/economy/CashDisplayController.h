#pragma once
// The top bar's cash display: "$" and the cash with two decimals on each of its texts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Text;
}

namespace garmora {

class CashDisplayController : public eng::Component {
public:
    // The cash before the latest write (set by the cash setter); the change effect starts there.
    float cashBeforeUpdate = 0;
    // Every label that shows the cash (the top bar's and any other).
    std::vector<eng::Ref<eng::ui::Text>> allCashDisplayTxts;
    // Change effects played so far (one per refresh with hasUpdated).
    int changeEffectsPlayed = 0;

    // Sets every text from the stored cash; with hasUpdated also plays the change effect.
    void UpdateCashTexts(bool hasUpdated);

protected:
    void Start() override;
};

}  // namespace garmora
