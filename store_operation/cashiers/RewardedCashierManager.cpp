/*
 * Runs the life of the one rewarded cashier that waits at its spot. ActivateRewardedCashier checks
 * the conditions, has SelectSpawnCurrentCashier replace the old cashier with a new inactive one,
 * then starts a coroutine that shows it after the delay. The two references to the current cashier
 * are set and emptied together, and the coroutine relies on them to learn whether its cashier
 * still exists.
 */
#include "store_operation/cashiers/RewardedCashierManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierHireCanvas.h"
#include "store_operation/cashiers/CashierPopUps.h"
#include "store_operation/cashiers/CashierTimer.h"
#include "store_operation/cashiers/CashiersPoolManager.h"

namespace garmora {

void RewardedCashierManager::Start() {
    isDebug = CashierManager::isDebugActive;
    // Only a fallback: a manager that was already assigned is kept.
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && !cashierManager) cashierManager = refs->CashierManager;
}

// An open panel is not enough; it must be showing this very cashier, so a panel left on another
// one does not block a new spawn.
bool RewardedCashierManager::HirePending() const {
    UICanvases* ui = UICanvases::Instance();
    const RewardedCashierHireCanvas* panel = ui ? ui->rewardedCashierHireCanvas : nullptr;
    return panel && panel->IsOpen() && currentCashierController &&
           panel->currentCashierController.Get() == currentCashierController.Get();
}

void RewardedCashierManager::ActivateRewardedCashier() {
    if (PrefsManager::tutorialCompleted() == 0 || PrefsManager::isCashierHired() == 1 || GameConstants::isDayEnded ||
        PrefsManager::isRewardedCashierON() == 0)
        return;
    if (HirePending()) return;  // the reward would reach a destroyed cashier
    // Has to come before the coroutine, which picks up the cashier through
    // currentCashierController.
    SelectSpawnCurrentCashier();
    StartCoroutine(ActivateCashier());
}

void RewardedCashierManager::SelectSpawnCurrentCashier() {
    if (cashierParticles) cashierParticles->SetActive(false);
    if (eng::GameObject* old = currentRewardedCashier.Get()) engine().Destroy(old);
    // Emptied before anything can fail, so an early return below leaves no reference to the
    // destroyed cashier.
    currentRewardedCashier = eng::Ref<eng::GameObject>{};
    currentCashierController = eng::Ref<CashierController>{};
    const int id = PrefsManager::rewardedCashierId();
    const CharacterTemplate* tpl = id == 0 ? cashierFemale : cashierMale;
    // Stores the other template for next time: 0 becomes 1, and 1 or any other value becomes 0.
    // This happens before the checks below, so a turn is used up even when no cashier can be made.
    PrefsManager::setRewardedCashierId(1 - (id == 0 ? 0 : 1));
    if (!tpl || !table || !spawnPos) return;
    CashierController* c = CreateCashier(engine(), *table, *tpl, cashierParent, spawnPos->InitialPosition(), "RewardedCashier",
                                         cashierManager ? cashierManager->markers : nullptr);
    if (!c) return;
    c->rewardedCashier = true;
    c->SetSpawnPosition(spawnPos);
    if (cashierManager) {
        c->cashiersPoolManager = cashierManager->cashiersPoolManager;
        // The rewarded shift has its own length, set here on the timer of the new cashier.
        if (c->cashierTimer) c->cashierTimer->cashierWorkHours = cashierManager->rewardedCashierWorkHours;
    }
    currentRewardedCashier = c->gameObject();
    currentCashierController = c;
}

eng::Routine RewardedCashierManager::ActivateCashier() {
    if (initialDelay > 0) co_await eng::WaitSeconds{initialDelay};
    // Looked up after the wait, because the cashier may have been removed or reset in the
    // meantime; the routine then ends without showing a name or playing a sound.
    CashierController* c = currentCashierController.Get();
    if (!c) co_return;
    c->gameObject()->SetActive(true);
    if (cashierNameTxt) cashierNameTxt->text = c->currentName;
    ShowIndicators();
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->SoundManager)
        refs->SoundManager->PlayCustomerEnteringShop();
    CashierDesignEvent("Rewarded_Cashier_Spawned");
}

// Destroys the waiting cashier, unlike ResetRewardedCashiers.
void RewardedCashierManager::DeactivateRewardedCashier() {
    HideIndicators();
    if (eng::GameObject* old = currentRewardedCashier.Get()) engine().Destroy(old);
    currentRewardedCashier = eng::Ref<eng::GameObject>{};
    currentCashierController = eng::Ref<CashierController>{};
}

// Forgets the cashier without destroying it, so the object lives on for whoever still holds it.
void RewardedCashierManager::ResetRewardedCashiers() {
    HideIndicators();
    currentRewardedCashier = eng::Ref<eng::GameObject>{};
    currentCashierController = eng::Ref<CashierController>{};
}

void RewardedCashierManager::ShowIndicators() {
    if (cashierParticles) cashierParticles->SetActive(true);
}

void RewardedCashierManager::HideIndicators() {
    if (cashierParticles) cashierParticles->SetActive(false);
    if (cashierAppearedIndicator) cashierAppearedIndicator->SetActive(false);
    if (cashierNameTxt) cashierNameTxt->text.clear();
}

}  // namespace garmora
