/*
 * Splits installs between the economy variants by whether the player's cash key exists yet. Assign
 * is the gate both setters pass through, so a report goes out only on the start that writes the
 * key. AssignedValue gives the same answer without writing, which lets scene building ask before
 * the assignment has run.
 */
#include "progression/economy/ABTestController.h"

#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {
namespace {

// Writes the key once and reports it; false when it already held a value.
bool Assign(const std::string& key) {
    if (PrefsManager::HasKey(key)) return false;
    // Evaluated only when a key is written, so on later starts, with both keys stored, isNewUser
    // keeps its initial false.
    ABTestController::isNewUser = !PrefsManager::HasKey(GameConstants::playerCashPref);
    eng::Prefs().SetInt(key, ABTestController::isNewUser ? 1 : 0);
    return true;
}

}  // namespace

int ABTestController::ExecutionOrder() const { return order::kABTestController; }

void ABTestController::Awake() {
    isSmallStoreDebugActive = smallStoreDebug;
    isOpenStoreBtnDebugActive = openStoreBtnDebug;
    isNewLicensesDebugActive = newLicensesDebug;
    isNewEconomyDebugActive = newEconomyDebug;
}

int ABTestController::AssignedValue(const std::string& key) {
    if (PrefsManager::HasKey(key)) return eng::Prefs().GetInt(key, 0);
    // Must stay in step with Assign: without a stored key, an existing playerCash gives 0 and a
    // missing one gives 1.
    return PrefsManager::HasKey(GameConstants::playerCashPref) ? 0 : 1;
}

void ABTestController::SetSmallStoreStatus() {
    if (!Assign(GameConstants::isSmallStoreActivePref)) return;
    GameEventsAnalytics::Report_SmallStoreStatus(PrefsManager::currentDay(), PrefsManager::isSmallStoreActive());
    if (isSmallStoreDebugActive) GM_INFO(isNewUser ? "SMALL STORE TEST: New User" : "SMALL STORE TEST: Updating User");
}

void ABTestController::SetNewLicensesStatus() {
    if (!Assign(GameConstants::isNewLicensesActivePref)) return;
    GameEventsAnalytics::Report_NewLicensesStatus(PrefsManager::currentDay(), PrefsManager::isNewLicensesActive());
    if (isNewLicensesDebugActive)
        GM_INFO(isNewUser ? "NEW LICENSES TEST: New User" : "NEW LICENSES TEST: Updating User");
}

}  // namespace garmora
