#include "progression/economy/CashDisplayController.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "engine/ui/Graphic.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

std::string CashDisplayController::FormatCash(float cash) {
    // Cents rounded half to even, then printed exactly.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double cents = std::nearbyint(static_cast<double>(cash) * 100.0);
    std::fesetround(saved);
    char buf[48];
    std::snprintf(buf, sizeof buf, "$%.2f", cents / 100.0);
    return buf;
}

void CashDisplayController::Start() { UpdateCashTexts(false); }

void CashDisplayController::UpdateCashTexts(bool hasUpdated) {
    const std::string text = FormatCash(PrefsManager::playerCash());
    for (const auto& label : allCashDisplayTxts)
        if (eng::ui::Text* t = label.Get()) t->setText(text);
    if (hasUpdated) ++changeEffectsPlayed;
}

}  // namespace garmora
