#include "progression/economy/CashDisplayController.h"

#include "engine/ui/Graphic.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/MoneyText.h"

namespace garmora {

void CashDisplayController::Start() { UpdateCashTexts(false); }

void CashDisplayController::UpdateCashTexts(bool hasUpdated) {
    const std::string text = MoneyText(PrefsManager::playerCash(), "$");
    for (const auto& label : allCashDisplayTxts)
        if (eng::ui::Text* t = label.Get()) t->setText(text);
    if (hasUpdated) ++changeEffectsPlayed;
}

}  // namespace garmora
