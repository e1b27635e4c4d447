#include "progression/economy/EconomyManager.h"

#include "engine/core/Log.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/licenses/LicenseManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

int EconomyManager::ExecutionOrder() const { return order::kEconomyManager; }

void EconomyManager::Awake() {
    AssignVariants();
    if (PrefsManager::currentBuildVersion().empty() && PrefsManager::HasKey(GameConstants::playerCashPref))
        MultiplyEconomy();
    FurnitureIndexCorrection();
    PrefsManager::setCurrentBuildVersion(AppVersion());
}

void EconomyManager::AssignVariants() {
    const bool newUser = !PrefsManager::HasKey(GameConstants::playerCashPref);
    if (!PrefsManager::HasKey(GameConstants::isSmallStoreActivePref)) {
        PrefsManager::setIsSmallStoreActive(newUser ? 1 : 0);
        GameEventsAnalytics::Report_SmallStoreStatus(PrefsManager::currentDay(), PrefsManager::isSmallStoreActive());
        if (isDebug) GM_ERROR(newUser ? "SMALL STORE TEST: New User" : "SMALL STORE TEST: Updating User");
    }
    if (!PrefsManager::HasKey(GameConstants::isNewLicensesActivePref)) {
        PrefsManager::setIsNewLicensesActive(newUser ? 1 : 0);
        GameEventsAnalytics::Report_NewLicensesStatus(PrefsManager::currentDay(), PrefsManager::isNewLicensesActive());
        if (isDebug) GM_ERROR(newUser ? "NEW LICENSES TEST: New User" : "NEW LICENSES TEST: Updating User");
    }
}

void EconomyManager::MultiplyEconomy() {
    PrefsManager::setPlayerCash(PrefsManager::playerCash() * static_cast<float>(economyMultiplier));
    PrefsManager::setLicenseTut(1);
    LicenseManager* licenses = LicenseManager::Instance();
    SaveData* save = SaveData::Instance();
    if (!licenses || !save) {
        GM_WARN("economy: no licence registry or save store in the scene; licence prices are left as saved");
        return;
    }
    for (int n : PrefsManager::GetUnlockedLicensesIndexes()) {
        const LicenseData* asset = licenses->GetLicenseAt(n);
        std::optional<LicenseData> saved = save->GetLicenseDataFromJsonAt(n);
        if (!asset || !saved) continue;
        const std::size_t count = std::min(asset->products.size(), saved->products.size());
        for (std::size_t i = 0; i < count; ++i) saved->products[i].userPrice *= static_cast<float>(economyMultiplier);
        save->SaveIntoJsonLicense(&*saved);
    }
}

void EconomyManager::FurnitureIndexCorrection() {
    GameConstants::isGameUpdated = false;
    if (PrefsManager::HasKey(GameConstants::isGameUpdatedPrefForFirstFurniture)) return;
    if (PrefsManager::currentBuildVersion() == "1.12") return;
    const std::optional<int> build = AppBuildId();
    if (PrefsManager::HasKey(GameConstants::playerCashPref) || !build || *build < versionCodeOfCheck)
        GameConstants::isGameUpdated = true;
}

}  // namespace garmora
