/*
 * Creates the economy's managers from the loaded settings and reports their resulting state.
 * BuildEconomy copies the registered licences into the managers, then adds the records of at most
 * one alternative set: the full new one, or the small store's two. It runs before the variants are
 * assigned, so it asks AssignedValue which set this start will need. The licence and products
 * managers must already be in refs, or the alternative sets are left out. EconomyState reads the
 * outcome back from the finished scene.
 */
#include "progression/economy/EconomyScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductsManager.h"
#include "progression/economy/ABTestController.h"
#include "progression/economy/EconomyManager.h"
#include "progression/economy/EconomySettings.h"
#include "progression/economy/NewEconomyTestManager.h"
#include "progression/economy/NewLicensesTestManager.h"
#include "progression/economy/SmallStoreTestManager.h"
#include "progression/licenses/LicenseManager.h"

namespace garmora {

void BuildEconomy(eng::Engine& e, ReferenceManager& refs, const ProductCatalogue* catalogue) {
    EconomySettingsLoad load = LoadEconomySettings(eng::AssetsDir());
    // Errors are only logged; building goes on with whatever settings the load returned.
    for (const std::string& error : load.errors) GM_ERROR(error);
    const EconomySettings& s = load.settings;

    eng::GameObject* go = e.CreateObject("ABTestController");
    auto* ab = go->AddComponent<ABTestController>();
    ab->smallStoreDebug = s.smallStoreDebug;
    ab->openStoreBtnDebug = s.openStoreBtnDebug;
    ab->newLicensesDebug = s.newLicensesDebug;
    ab->newEconomyDebug = s.newEconomyDebug;

    auto* economy = e.CreateObject("EconomyManager")->AddComponent<EconomyManager>();
    economy->economyMultiplier = s.economyMultiplier;
    economy->versionCodeOfCheck = s.versionCodeOfCheck;
    economy->isDebug = s.smallStoreDebug;

    LicenseManager* licenses = refs.LicenseManager;
    auto* newEconomy = e.CreateObject("NewEconomyTestManager")->AddComponent<NewEconomyTestManager>();
    newEconomy->prices = s.newEconomy;
    auto* newLicenses = e.CreateObject("NewLicensesTestManager")->AddComponent<NewLicensesTestManager>();
    newLicenses->settings = s.newLicences;
    if (licenses) {
        // Each manager gets its own copy of the pointer list. Records appended to newEconomy
        // further down therefore do not reach the migration, which works on the licences
        // registered at this point.
        economy->allLicenses = licenses->allLicenses;
        newEconomy->allLicenses = licenses->allLicenses;
    }
    // The new set's records and templates are made only for a start that will use them (the
    // assignment gives the same answer at wake-up).
    const bool used = ABTestController::AssignedValue(GameConstants::isSmallStoreActivePref) == 1 &&
                      ABTestController::AssignedValue(GameConstants::isNewLicensesActivePref) == 1;
    // The set stays null when the catalogue is missing, the variant is not in use or the name is
    // not found, and the block below is then skipped.
    const LicenseSet* set = catalogue && used ? catalogue->FindSet(s.newLicences.licenseSet) : nullptr;
    if (set && licenses && refs.ProductsManager) {
        newLicenses->allNewLicenses = licenses->MakeLicenseAssets(*set);
        // The templates are built from the records made just above, so the two calls cannot change
        // places.
        newLicenses->newProductsList = refs.ProductsManager->BuildTemplates(*set, newLicenses->allNewLicenses);
        // Appending keeps the registered licences at the front, so newEconomy holds both the old
        // and the new records.
        newEconomy->allLicenses.insert(newEconomy->allLicenses.end(), newLicenses->allNewLicenses.begin(),
                                       newLicenses->allNewLicenses.end());
    }

    auto* small = e.CreateObject("SmallStoreTestManager")->AddComponent<SmallStoreTestManager>();
    small->settings = s.smallStore;
    // The small store's own two starting licences, for a small store on the standard set (the
    // new set replaces every licence at once).
    const bool small_ = ABTestController::AssignedValue(GameConstants::isSmallStoreActivePref) == 1;
    // With both keys at 1, `used` is true and this set is left out. With the small store at 1 and
    // the new licences at 0 it is looked up; with the small store at 0 neither set is.
    const LicenseSet* replaced = catalogue && small_ && !used ? catalogue->FindSet(s.smallStore.licenseSet) : nullptr;
    // Exactly two licences are required because records[0] and records[1] are read without a
    // further check; MakeLicenseAssets has to return one record per licence. A set of another size
    // leaves the small store's licence slots as they were.
    if (replaced && replaced->licenses.size() == 2 && licenses && refs.ProductsManager) {
        const std::vector<LicenseData*> records = licenses->MakeLicenseAssets(*replaced);
        std::vector<LicenseProductsList> products = refs.ProductsManager->BuildTemplates(*replaced, records);
        newEconomy->allLicenses.insert(newEconomy->allLicenses.end(), records.begin(), records.end());
        small->license_0_B = records[0];
        small->license_1_B = records[1];
        // The A slots take licences already in the registry, found by the configured indexes, to
        // stand beside the two records just made.
        small->license_0_A = licenses->GetLicenseAt(s.smallStore.license_0_B_Index);
        small->license_1_A = licenses->GetLicenseAt(s.smallStore.license_1_B_Index);
        // The product lists come from a different manager than the records, so their count is
        // checked separately. If it is not two, the records stay assigned and the lists keep their
        // defaults.
        if (products.size() == 2) {
            small->license_0_Products = std::move(products[0]);
            small->license_1_Products = std::move(products[1]);
        }
    }
    // Set outside the branches above, so the small store manager can reach both of the others
    // whichever set was chosen, or none.
    small->newEconomy = newEconomy;
    small->newLicenses = newLicenses;
    if (licenses) licenses->smallStoreTestManager = small;
}

nlohmann::json EconomyState(eng::Engine& e) {
    const SmallStoreTestManager* small = e.FindObjectOfType<SmallStoreTestManager>(true);
    const NewLicensesTestManager* licences = e.FindObjectOfType<NewLicensesTestManager>(true);
    const NewEconomyTestManager* prices = e.FindObjectOfType<NewEconomyTestManager>(true);
    const EconomyManager* economy = e.FindObjectOfType<EconomyManager>(true);
    // If one of the four managers is missing, the result is a JSON null rather than a partly
    // filled object.
    if (!small || !licences || !prices || !economy) return nullptr;
    nlohmann::json out;
    out["smallStore"] = small->isSmallStoreActive;
    out["newLicenses"] = licences->isNewLicensesActive;
    out["newEconomy"] = prices->applied;
    out["licenceSet"] = licences->isNewLicensesActive ? licences->settings.licenseSet : std::string("standard");
    nlohmann::json byNumber = nlohmann::json::array();
    // A null licence is written as 0 instead of being skipped, so each position in the array still
    // matches the registry's. Without a registry the array is empty but present.
    if (const LicenseManager* registry = LicenseManager::Instance())
        for (const LicenseData* license : registry->allLicenses) byNumber.push_back(license ? license->licensePrice : 0);
    out["licencePrices"] = byNumber;
    out["migrated"] = economy->migrated;
    return out;
}

}  // namespace garmora
