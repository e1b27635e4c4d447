/*
 * Switches the scene over to the new licence set when the stored flag is 1 and the set has
 * records. The registry takes the new records first, then first-run ownership is written, and
 * after that the cards, goals, product lists and tutorial are filled. Several of those steps read
 * the registry, so the order matters. A manager that is absent is skipped without stopping the
 * others.
 */
#include "progression/economy/NewLicensesTestManager.h"

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/products/ProductsManager.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/licenses/LicenseCards.h"
#include "progression/licenses/LicenseManager.h"
#include "progression/objectives/ProgressionObjectiveController.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

void NewLicensesTestManager::ActivateNewLicenses() {
    // The override goes into the stored flag and not straight into the member, because the next
    // line reads the flag back.
    if (isActivationDebug) PrefsManager::setIsNewLicensesActive(isNewLicensesActiveDebug ? 1 : 0);
    isNewLicensesActive = PrefsManager::isNewLicensesActive() == 1;
    // With an empty set the member becomes false although the stored flag may still be 1, so
    // readers of the applied state should use the member.
    if (!isNewLicensesActive || allNewLicenses.empty()) {
        isNewLicensesActive = false;
        return;
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    // Must come before the level-up cards are refilled, as LevelUpLicenceCardsFromRegistry walks
    // this very list.
    if (LicenseManager* licenses = LicenseManager::Instance()) licenses->allLicenses = allNewLicenses;
    MakeNewInitLicensesPrefs();
    if (refs) RebuildLicenseCards(engine(), *refs);
    if (refs && refs->UICanvases && refs->UICanvases->levelUpCanvas) {
        refs->UICanvases->levelUpCanvas->licAvailableLevels = settings.licAvailableLevels;
        refs->UICanvases->levelUpCanvas->availableLicensesList = settings.availableLicensesList;
    }
    if (refs && refs->progressionObjController) {
        // The licence goal names the new set's licence (entry n - 1 for licence n: licence 0 is
        // owned from the start).
        ProgressionObjectiveController& goals = *refs->progressionObjController;
        goals.license_inst = settings.license_inst;
        goals.licAvailableLevels = settings.licAvailableLevels;
        goals.availableLicensesList = settings.availableLicensesList;
        goals.newLicensesNames.clear();
        if (LicenseManager* licenses = LicenseManager::Instance())
            for (std::size_t n = 1; n < allNewLicenses.size(); ++n)
                goals.newLicensesNames.push_back(licenses->LicenseName(allNewLicenses[n]));
    }
    if (refs && refs->ProductsManager) refs->ProductsManager->productsList = newProductsList;
    if (refs) LevelUpLicenceCardsFromRegistry(*refs);
    SetFirstBoxProdLicense();
    SetOrderProductIndex();
    if (refs && refs->TutorialController) {
        TutorialController& tutorial = *refs->TutorialController;
        tutorial.licenseCard = settings.tutLicenseIndex;
        tutorial.licenseCardLicenseNum = settings.tutLicenseIndex;
        // The price is taken as it stands now, so a later change to the record does not reach the
        // tutorial. An index past the end leaves the tutorial's price as it was.
        const auto tut = static_cast<std::size_t>(settings.tutLicenseIndex);
        if (tut < allNewLicenses.size()) tutorial.firstLicensePrice = allNewLicenses[tut]->licensePrice;
    }
    isDebug = isDebugActive;
}

void LevelUpLicenceCardsFromRegistry(ReferenceManager& refs) {
    LicenseManager* licenses = LicenseManager::Instance();
    LevelUpCanvas* panel = refs.UICanvases ? refs.UICanvases->levelUpCanvas : nullptr;
    if (!licenses || !panel) return;
    // Both lists are emptied and refilled together, so they keep equal lengths and the same index
    // for the same licence.
    panel->licenseCardTitles.clear();
    panel->licenseCardPictures.clear();
    for (const LicenseData* license : licenses->allLicenses) {
        panel->licenseCardTitles.push_back(licenses->LicenseName(license));
        // A licence without products gets an empty picture name instead of being skipped, which
        // would shift the pictures of all later licences by one.
        panel->licenseCardPictures.push_back(license && !license->products.empty() ? license->products.front().productIdentity.Icon
                                                                                   : std::string());
    }
}

void NewLicensesTestManager::MakeNewInitLicensesPrefs() {
    // This is the highest licence number and not the number of records: 12 records give 11.
    newLicensesCount = static_cast<int>(allNewLicenses.size()) - 1;
    // The key of the highest licence marks a save that already knows this set, and its ownership
    // is then left alone. With 12 records the key ends in 11.
    if (eng::Prefs().HasKey(kProductLicensesPref + std::to_string(newLicensesCount))) return;
    if (LicenseManager* licenses = LicenseManager::Instance()) licenses->ResetLicenses();
    // Follows ResetLicenses so that these are the values left in place: licence 0 owned, 1 up to
    // the highest not owned.
    PrefsManager::SetLicenseAt(0, 1);
    for (int n = 1; n <= newLicensesCount; ++n) PrefsManager::SetLicenseAt(n, 0);
}

void NewLicensesTestManager::SetFirstBoxProdLicense() {
    const auto index = static_cast<std::size_t>(settings.firstProdLicenseIndex);
    // One index reads both lists, so it is checked against both, and front() on an empty product
    // list would be undefined. When a check fails, the tutorial keeps its earlier first product.
    if (index >= allNewLicenses.size() || index >= newProductsList.size() ||
        newProductsList[index].LicenseProducts.empty())
        return;
    firstProdNew_myLicense = allNewLicenses[index];
    firstProdNew_product = newProductsList[index].LicenseProducts.front();
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->TutorialController) refs->TutorialController->firstBoxProduct = firstProdNew_product;
}

void NewLicensesTestManager::SetOrderProductIndex() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->TutorialController) refs->TutorialController->orderProductIndex = settings.orderProductIndex;
}

}  // namespace garmora
