/*
 * Runs once from Awake: it settles two stored switches, applies the matching price set and, with
 * the small store on, overwrites values that other managers hold. The small-store setters copy
 * from `settings` into a manager reached through ReferenceManager and do nothing when that manager
 * is absent. ResetLicenses stands apart from this path and clears the progress kept in the four
 * licence records.
 */
#include "progression/economy/SmallStoreTestManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "engine/ui/Graphic.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/licenses/LicenseCards.h"
#include "progression/licenses/LicenseManager.h"
#include "progression/economy/NewEconomyTestManager.h"
#include "progression/economy/NewLicensesTestManager.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/tutorial/TutorialController.h"
#include "store_operation/customers/CustomersPoolManager.h"

namespace garmora {
namespace {

// The object is off while it moves, and its own earlier flag is then put back rather than a plain
// true, so something hidden in the scene stays hidden. Null is accepted because callers pass the
// result of a lookup by name directly.
void Place(eng::GameObject* go, const EconomyMarker& at) {
    if (!go) return;
    const bool active = go->activeSelf();
    go->SetActive(false);
    go->transform()->setPosition(at.position);
    go->transform()->setEulerAngles(at.rotation);
    go->SetActive(active);
}

}  // namespace

int SmallStoreTestManager::ExecutionOrder() const { return order::kSmallStoreTestManager; }

void SmallStoreTestManager::Awake() {
    // The testing state is written before the switch is read just below, so a testing build's
    // choice already counts in this same start.
    if (newEconomy && newEconomy->isTestingBuild) PrefsManager::setIsNewEconomyActive(newEconomy->testingState);
    if (newEconomy) {
        // Exactly 1 selects the new prices; 0 or any other value applies the old ones explicitly
        // instead of leaving the prices as they are.
        if (PrefsManager::isNewEconomyActive() == 1)
            newEconomy->SetNewEconomy();
        else
            newEconomy->ReSetToOldEconomy();
    }
    // With isActivationDebug on, the stored switch is overwritten either way:
    // isSmallStoreActiveDebug false writes 0 and forces the regular store.
    if (isActivationDebug) PrefsManager::setIsSmallStoreActive(isSmallStoreActiveDebug ? 1 : 0);
    isSmallStoreActive = PrefsManager::isSmallStoreActive() == 1;
    if (isSmallStoreActive) SetUpSmallStore();
}

void SmallStoreTestManager::SetUpSmallStore() {
    ReferenceManager* refs = ReferenceManager::Instance();
    ReplaceLicenses();
    if (refs && refs->PlayerController) {
        // The player takes the marker's view as well as its place.
        eng::GameObject* marker = engine().CreateObject("SmallStorePlayerPos", transform());
        // TakePlayerTo takes a transform while the settings hold a plain position and angles, so
        // an object is created under this one to carry them.
        marker->transform()->setPosition(settings.playerPos.position);
        marker->transform()->setEulerAngles(settings.playerPos.rotation);
        refs->PlayerController->TakePlayerTo(marker->transform());
    }
    SetExpansionCards();
    SetCustomersPoolSpawning();
    Place(engine().Find(settings.dustbinA), settings.dustbin_A_Pos);
    SetBinsExpansionNos();
    ActivateSecondFurniture();
    Place(engine().Find(settings.storeName2), settings.storeName2Pos);
    SetOrderProductIndex();
    SetCheckOutTutCustomers();
    // Reached on the small-store path alone, so isDebugActive has no effect while the regular
    // store is played.
    isDebug = isDebugActive;
    if (newLicenses) newLicenses->ActivateNewLicenses();
}

// Both B records must be present, otherwise nothing is swapped: the pair changes together or not
// at all. Each record goes into allLicenses and its product list into productsList at the same
// index, which keeps the two lists parallel.
void SmallStoreTestManager::ReplaceLicenses() {
    ReferenceManager* refs = ReferenceManager::Instance();
    LicenseManager* licenses = LicenseManager::Instance();
    if (!refs || !licenses || !license_0_B || !license_1_B) return;
    const struct {
        int at;
        LicenseData* record;
        const LicenseProductsList& products;
    } replaced[] = {{settings.license_0_B_Index, license_0_B, license_0_Products},
                    {settings.license_1_B_Index, license_1_B, license_1_Products}};
    for (const auto& r : replaced) {
        // A negative index turns into a huge unsigned number, so -1 fails both size checks below
        // and is skipped instead of reaching outside the lists.
        const auto at = static_cast<std::size_t>(r.at);
        if (at < licenses->allLicenses.size()) licenses->allLicenses[at] = r.record;
        if (refs->ProductsManager && at < refs->ProductsManager->productsList.size())
            refs->ProductsManager->productsList[at] = r.products;
    }
    // The cards are rebuilt after the loop, when the lists already hold the B records.
    RebuildLicenseCards(engine(), *refs);
    LevelUpLicenceCardsFromRegistry(*refs);
    if (refs->TutorialController) {
        // The first box holds the first product of the small store's first licence; the licence
        // tutorial asks for the price of its second.
        if (!license_0_Products.LicenseProducts.empty())
            refs->TutorialController->firstBoxProduct = license_0_Products.LicenseProducts.front();
        refs->TutorialController->firstLicensePrice = license_1_B->licensePrice;
    }
}

void SmallStoreTestManager::SetExpansionCards() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs || !refs->expansionManager) return;
    const std::vector<ExpansionCard*>& cards = refs->expansionManager->expansionCards;
    // Cards and sprites pair up by index and the shorter list ends the loop: with 6 cards and 4
    // sprites, cards 0 to 3 change. A null card still uses up its index, so later cards keep their
    // own sprites.
    for (std::size_t i = 0; i < cards.size() && i < settings.expansionsCardSprites.size(); ++i) {
        if (!cards[i]) continue;
        cards[i]->picture = settings.expansionsCardSprites[i];
        if (cards[i]->expansionImg) cards[i]->expansionImg->sprite = cards[i]->picture;
    }
}

// Asks the stored switch, not isSmallStoreActive, and leaves the records alone at 0. Records that
// were never made are null and skipped.
void SmallStoreTestManager::ResetLicenses() {
    if (PrefsManager::isSmallStoreActive() == 0) return;
    for (LicenseData* license : {license_0_B, license_1_B, license_0_A, license_1_A}) {
        if (!license) continue;
        license->isUnLocked = false;
        for (ProductLicense& p : license->products) {
            p.userPrice = 0;
            p.hasUserSetPrice = false;
            p.spentEnergyForSetPrice = 0;
        }
    }
}

void SmallStoreTestManager::SetOrderProductIndex() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->TutorialController) refs->TutorialController->orderProductIndex = settings.orderProductIndex;
}

void SmallStoreTestManager::SetCheckOutTutCustomers() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->TutorialController) refs->TutorialController->tutorialCheckOuts = settings.tutorialCheckOuts;
}

void SmallStoreTestManager::SetCustomersPoolSpawning() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs || !refs->CustomersPoolManager) return;
    refs->CustomersPoolManager->doorBExpansionNo = settings.doorBExpansionNo;
    refs->CustomersPoolManager->doorCExpansionNo = settings.doorCExpansionNo;
}

// Only bins B and C get an expansion number here; bin A is moved directly by SetUpSmallStore.
void SmallStoreTestManager::SetBinsExpansionNos() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs || !refs->expansionManager) return;
    refs->expansionManager->dustbin_B_ExpansionNo = settings.dustbin_B_ExpansionNo;
    refs->expansionManager->dustbin_C_ExpansionNo = settings.dustbin_C_ExpansionNo;
}

// The second-furniture flag is set even when there is no first furniture to move.
void SmallStoreTestManager::ActivateSecondFurniture() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs || !refs->FurnitureManager) return;
    FurnitureManager& furniture = *refs->FurnitureManager;
    if (furniture.firstFurniture) Place(furniture.firstFurniture->gameObject(), settings.firstRackPos);
    furniture.isSecondFurniture = true;
}

}  // namespace garmora
