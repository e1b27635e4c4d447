/*
 * Brings saves from older builds up to the current economy at start-up. Awake assigns the
 * variants, sets the furniture flag while the old version is still readable, and then opens a
 * preference transaction for the migration and the version stamp. MultiplyEconomy works through
 * the unlocked licences' files before it touches the cash. If it fails, the version stays empty,
 * and that is what makes the next start try again.
 */
#include "progression/economy/EconomyManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/economy/ABTestController.h"
#include "progression/licenses/LicenseFile.h"
#include "progression/licenses/LicenseManager.h"

namespace garmora {
namespace {

bool Stop(int step) {
    if (!EconomyManager::stopAt || !EconomyManager::stopAt(step)) return false;
    eng::Prefs().Abandon();
    return true;
}

// The file already rewritten by an interrupted migration.
bool Marked(const eng::DataFolder& folder, int licenseNum) {
    const std::optional<std::string> text = folder.Read(LicenseFileName(licenseNum));
    eng::json::Json doc;
    // A file that is absent, does not parse or is not an object counts as unmarked;
    // LoadLicenseFile then decides whether it is skipped.
    return text && eng::json::Parse(*text, doc, nullptr) && doc.is_object() && doc.contains(EconomyManager::kMultipliedMark);
}

}  // namespace

int EconomyManager::ExecutionOrder() const { return order::kEconomyManager; }

void EconomyManager::Awake() {
    migrated = false;
    ABTestController::SetSmallStoreStatus();
    ABTestController::SetNewLicensesStatus();
    FurnitureIndexCorrection();  // reads the version stored by the last start
    eng::Preferences::Transaction commit(eng::Prefs());
    // Cash without a version means a save from before versions were stored. A new install has
    // neither, so it skips the migration and is only stamped.
    if (PrefsManager::currentBuildVersion().empty() && PrefsManager::HasKey(GameConstants::playerCashPref)) {
        if (!MultiplyEconomy()) return;
        migrated = true;
    }
    PrefsManager::setCurrentBuildVersion(AppVersion());
}

void EconomyManager::GetUnlockedLicensesIndices() {
    unlockedLicensesIndices = UnlockedLicenseIndexes(static_cast<int>(allLicenses.size()));
    unlockedLicenses.clear();
    // The numbers are used as indexes unchecked, so UnlockedLicenseIndexes must keep them from 0
    // up to, but not including, the size it is given.
    for (int n : unlockedLicensesIndices) unlockedLicenses.push_back(allLicenses[static_cast<std::size_t>(n)]);
}

bool EconomyManager::MultiplyEconomy() {
    if (Stop(0)) return false;
    if (allLicenses.empty())
        if (LicenseManager* licenses = LicenseManager::Instance()) allLicenses = licenses->allLicenses;
    GetUnlockedLicensesIndices();
    eng::DataFolder& folder = engine().data();
    const auto factor = static_cast<float>(economyMultiplier);
    int rewritten = 0;
    for (const LicenseData* asset : unlockedLicenses) {
        const int n = asset->myLicenseNum;
        if (Marked(folder, n)) continue;
        std::optional<LicenseData> saved = LoadLicenseFile(folder, n);
        if (!saved) continue;
        // Prices are matched by position, so only positions present in both lists are multiplied:
        // with 3 products in the asset and 5 in the file, the first 3 change.
        const std::size_t count = std::min(asset->products.size(), saved->products.size());
        for (std::size_t i = 0; i < count; ++i) saved->products[i].userPrice *= factor;
        eng::json::Json doc;
        // The record passes through JSON text so that the mark can be added as an extra key beside
        // its own fields.
        eng::json::Parse(eng::json::ToText(*saved), doc, nullptr);
        doc[kMultipliedMark] = economyMultiplier;
        if (!folder.Write(LicenseFileName(n), doc.dump())) {
            GM_ERROR("economy: licence ", n, "'s prices could not be written; the migration runs again next start");
            return false;
        }
        // Only files written in this run are counted; marked or unloadable ones do not advance the
        // step number.
        if (Stop(++rewritten)) return false;
    }
    if (Stop(-1)) return false;
    // With a multiplier of 10, cash of 25 becomes 250, the same scaling the licence prices
    // received.
    PrefsManager::setPlayerCash(PrefsManager::playerCash() * factor);
    PrefsManager::setLicenseTut(1);
    return true;
}

void EconomyManager::FurnitureIndexCorrection() {
    // The flag is static, so it is cleared first; otherwise the early returns below could leave an
    // earlier value in place.
    GameConstants::isGameUpdated = false;
    if (PrefsManager::HasKey(GameConstants::isGameUpdatedPrefForFirstFurniture)) return;
    if (PrefsManager::currentBuildVersion() == "1.12") return;
    const std::optional<int> build = AppBuildId();
    // An existing save is flagged whatever its build. With versionCodeOfCheck at 100, a new
    // install is flagged at build 99 but not at 100, and an unknown build is flagged too.
    if (PrefsManager::HasKey(GameConstants::playerCashPref) || !build || *build < versionCodeOfCheck)
        GameConstants::isGameUpdated = true;
}

}  // namespace garmora
