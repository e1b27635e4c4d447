#pragma once
// The top bar's cash display: "$" and the cash with two decimals on each of its texts, and after
// each change a red or green change indicator beside the label for `invokeDelay` seconds.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTypes.h"

namespace eng::ui {
class Text;
}

namespace garmora {

class CashDisplayController : public eng::Component {
public:
    // The change indicator and its text (hidden until a change).
    eng::Ref<eng::GameObject> cashPhulantru;
    eng::Ref<eng::ui::Text> cashPhulantruText;
    eng::ui::Color greenColor{0.f, 1.f, 0.f, 1.f};
    eng::ui::Color redColor{1.f, 0.f, 0.f, 1.f};
    // Every label that shows the cash (the top bar's and any other).
    std::vector<eng::Ref<eng::ui::Text>> allCashDisplayTxts;
    // The cash before the latest write (set by the cash setter); the change is measured from it.
    float cashBeforeUpdate = 0;
    float cashPhulantruValue = 0;  // the latest change, dollars
    float invokeDelay = 1.2f;      // seconds the indicator shows

    // Sets every text from the stored cash; with hasUpdated also shows the change, if any.
    void UpdateCashTexts(bool hasUpdated);
    void SetCashBeforeUpdate(float cash) { cashBeforeUpdate = cash; }
    // Hides the indicator.
    void DisableInd();

protected:
    void Start() override;
};

}  // namespace garmora
