/*
 * Runs the shoppers of the tutorial's checkout lesson and hands over to the regular ones
 * afterwards. A coroutine resets the player's cash and the shop's progress, waits, stocks the
 * tutorial rack and then starts a customer pool of its own. While enabled, the component hears of
 * served customers and rewrites the count on the objective line. That count has to be written once
 * by a direct call before the events keep it up to date.
 */
#include "store_operation/customers/TutorialCustomers.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/level/ShopLevelController.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"

namespace garmora {

namespace {
constexpr int kCheckoutStep = 12;
}

void TutorialCustomers::OnEnable() {
    // Dropping an earlier subscription first keeps a single listener, however often the component
    // is enabled.
    ShopLevelController::OnCustomerServed.Unsubscribe(this);
    ShopLevelController::OnCustomerServed.Subscribe(this, [this] {
        // A stored text means the count is already in use. With 3 checkouts, the third still
        // writes 3/3 and a fourth changes nothing.
        if (GameConstants::isTutorial && PrefsManager::tutorialStep() >= kCheckoutStep &&
            currentPerformedCOsStr.size() && ShopLevelController::tutorialCustomersServed <= CheckOuts())
            UpdatePerformedCOsObjText();
    });
}

// The handler holds this, so it must not stay subscribed beyond the component's life.
void TutorialCustomers::OnDisable() { ShopLevelController::OnCustomerServed.Unsubscribe(this); }

int TutorialCustomers::CheckOuts() const {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs && refs->TutorialController ? refs->TutorialController->tutorialCheckOuts : tutorialCheckOuts;
}

void TutorialCustomers::ActivateTutorialCustomers() { StartCoroutine(TutorialCustomersRoutine()); }

eng::Routine TutorialCustomers::TutorialCustomersRoutine() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->PrefsManager) PrefsManager::setPlayerCash(refs->PrefsManager->initialCash);
    PrefsManager::setCustomersServed(0);
    if (refs && refs->shopLevelController) refs->shopLevelController->ResetProgress();
    co_await eng::WaitSeconds{0.5f};
    // Fetched again because the manager may have changed during the wait.
    refs = ReferenceManager::Instance();
    if (refs && refs->ShoppingController) refs->ShoppingController->FillTuTRack(tutRack);
    CustomersPoolManager* pool = CustomerPoolManagerTut;
    if (!pool) co_return;
    const int n = CheckOuts();
    // One value of n sizes the pool and sets how many come; the size goes in before the pool is
    // built.
    pool->totalPooledCustomers = n;
    pool->gameObject()->SetActive(true);
    pool->MakeNewCustomersPool();
    pool->ActivateCustomers(n, true);
}

std::string TutorialCustomers::PerformedCheckoutsText(const std::string& instruction, int served, int total) {
    return instruction + "\n<color=#00FF00>(" + std::to_string(served) + "/" + std::to_string(total) + ")</color>";
}

void TutorialCustomers::UpdatePerformedCOsObjText() {
    currentPerformedCOsStr = PerformedCheckoutsText(eng::loc::Text(performCOlocalizedstr),
                                                    ShopLevelController::tutorialCustomersServed, CheckOuts());
    ReferenceManager* refs = ReferenceManager::Instance();
    ObjectiveController* line = refs ? refs->ObjectiveController : nullptr;
    if (line && line->objectiveTxt) line->objectiveTxt->setText(currentPerformedCOsStr);
}

void TutorialCustomers::StartRegularCustomers() {
    // Done before the null test, so the tutorial pool goes off even without a reference manager.
    if (CustomerPoolManagerTut) CustomerPoolManagerTut->gameObject()->SetActive(false);
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs) return;
    if (refs->CheckOutQueueController) refs->CheckOutQueueController->ResetAllQueuePositions();
    if (refs->CustomersPoolManager && refs->ShoppingController)
        refs->CustomersPoolManager->ActivateCustomers(refs->ShoppingController->maxInShopCustomers, true);
}

}  // namespace garmora
