/*
 * Switches the whole pickup group on or off from saved preferences, at start and whenever
 * Activate3DEconomyRewards is called again.
 */
#include "progression/pickups/EconomyRewardsManager.h"

#include "engine/core/GameObject.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void EconomyRewardsManager::Start() { Activate3DEconomyRewards(); }

void EconomyRewardsManager::Activate3DEconomyRewards() {
    if (!EconomyRewards) return;
    // Hidden first, so a failed condition leaves the group off.
    EconomyRewards->SetActive(false);
    // The debug flag stands in for the remote switch alone; the tutorial must be completed either
    // way.
    if (PrefsManager::tutorialCompleted() != 0 && (isDebug || PrefsManager::is3DCashEnergyON() == 1))
        EconomyRewards->SetActive(true);
}

bool EconomyRewardsManager::Shown() const { return EconomyRewards && EconomyRewards->activeInHierarchy(); }

}  // namespace garmora
