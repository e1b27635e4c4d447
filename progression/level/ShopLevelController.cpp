#include "progression/level/ShopLevelController.h"

#include "engine/persist/Preferences.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void ShopLevelController::LevelUp_Testing(int n) {
    const int level = PrefsManager::shopLevel();
    if (level < maxShopLevel) {
        const int next = level + n;
        PrefsManager::setShopLevel(next);
        PrefsManager::setPlayerXP(0);
        PrefsManager::setCustomersToLevelUp(customersPerLevelMultiplier * next);
    } else {
        eng::Prefs().Save();
    }
}

}  // namespace garmora
