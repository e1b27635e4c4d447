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
#include "progression/economy/NewEconomyTestManager.h"
#include "progression/economy/NewLicensesTestManager.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/tutorial/TutorialController.h"
#include "store_operation/customers/CustomersPoolManager.h"

namespace garmora {
namespace {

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
    if (newEconomy && newEconomy->isTestingBuild) PrefsManager::setIsNewEconomyActive(newEconomy->testingState);
    if (newEconomy) {
        if (PrefsManager::isNewEconomyActive() == 1)
            newEconomy->SetNewEconomy();
        else
            newEconomy->ReSetToOldEconomy();
    }
    if (isActivationDebug) PrefsManager::setIsSmallStoreActive(isSmallStoreActiveDebug ? 1 : 0);
    isSmallStoreActive = PrefsManager::isSmallStoreActive() == 1;
    if (isSmallStoreActive) SetUpSmallStore();
}

void SmallStoreTestManager::SetUpSmallStore() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->PlayerController) {
        // The player takes the marker's view as well as its place.
        eng::GameObject* marker = engine().CreateObject("SmallStorePlayerPos", transform());
        marker->transform()->setPosition(settings.playerPos.position);
        marker->transform()->setEulerAngles(settings.playerPos.rotation);
        refs->PlayerController->TakePlayerTo(marker->transform());
    }
    SetCustomersPoolSpawning();
    Place(engine().Find(settings.dustbinA), settings.dustbin_A_Pos);
    SetBinsExpansionNos();
    ActivateSecondFurniture();
    Place(engine().Find(settings.storeName2), settings.storeName2Pos);
    SetOrderProductIndex();
    SetCheckOutTutCustomers();
    isDebug = isDebugActive;
    if (newLicenses) newLicenses->ActivateNewLicenses();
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

void SmallStoreTestManager::SetBinsExpansionNos() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs || !refs->expansionManager) return;
    refs->expansionManager->dustbin_B_ExpansionNo = settings.dustbin_B_ExpansionNo;
    refs->expansionManager->dustbin_C_ExpansionNo = settings.dustbin_C_ExpansionNo;
}

void SmallStoreTestManager::ActivateSecondFurniture() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs || !refs->FurnitureManager) return;
    FurnitureManager& furniture = *refs->FurnitureManager;
    if (furniture.firstFurniture) Place(furniture.firstFurniture->gameObject(), settings.firstRackPos);
    furniture.isSecondFurniture = true;
}

}  // namespace garmora
