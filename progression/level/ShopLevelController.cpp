#include "progression/level/ShopLevelController.h"

#include "engine/persist/Preferences.h"
#include "foundation/state/PrefsManager.h"
#include "progression/level/LevelUpCanvas.h"

namespace garmora {

void ShopLevelController::LevelUp_Testing(int n) {
    const int level = PrefsManager::shopLevel();
    if (level < maxShopLevel) {
        const int next = level + n;
        PrefsManager::setShopLevel(next);
        PrefsManager::setPlayerXP(0);
        PrefsManager::setCustomersToLevelUp(customersPerLevelMultiplier * next);
        ShowPanelOnLevelUp();
    } else {
        eng::Prefs().Save();
    }
}

void ShopLevelController::ShowPanelOnLevelUp() {
    if (LevelUpCanvas::onLevelUpShow.Count() > 0) LevelUpCanvas::onLevelUpShow.Invoke();
}

}  // namespace garmora
