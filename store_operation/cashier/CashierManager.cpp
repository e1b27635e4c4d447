/*
 * Decides which cashiers exist, restores the hired one from the preference store and records a
 * hire so that it can be restored later. A new day leads through InitializeCashiers either to the
 * saved cashier or to a reset and a new batch of job seekers. OnCashierHired serves restored and
 * fresh hires alike, told apart by isSavedCashier. The static references, the preferences and
 * isCashierAtCounter are shared state, so they must change together.
 */
#include "store_operation/cashier/CashierManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/PlayerCamLerp.h"
#include "player_stock/player/PlayerController.h"
#include "progression/objectives/ObjectiveController.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierHireCanvas.h"
#include "store_operation/cashiers/CashierPopUps.h"
#include "store_operation/cashiers/CashierTimer.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "store_operation/cashiers/RewardedCashierManager.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/ProductsSpawner.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
}  // namespace

void CashierManager::Start() { isDebugActive = isDebug; }

void CashierManager::InitializeCashiers() {
    // Copied to GameConstants first, before any step below can bring in a cashier.
    GameConstants::cashierPayRangeFactor = cashierPayRangeFactor;
    // Comes before the licence test, so the rewarded cashier can be offered without a licence.
    InitializeRewardedCashier();
    // A hired cashier comes back whichever way it was hired, licence or not.
    if (PrefsManager::isCashierHired() == 1) {
        ActivateSavedCashierOnce();
        return;
    }
    // Only the batch of job seekers needs the licence; the restore and the rewarded cashier were
    // handled above.
    if (PrefsManager::cashierLicense() == 0) {
        if (isDebug) GM_DEBUG("Cashier Manager: InitializeCashiers : LicenseLocked : RETURN");
        return;
    }
    if (PrefsManager::isCashierHired() == 0) {
        ResetCashiers();
        ActivateNewCashiersBatch();
    }
}

void CashierManager::InitializeRewardedCashier() {
    // A gate of 0 means no rewarded cashier at all. With a gate of 5, shop level 4 returns here
    // and level 5 goes on.
    const int gate = PrefsManager::rewardedCashierShopLevel();
    if (gate == 0 || PrefsManager::shopLevel() < gate) return;  // the restore does not wait behind the gate
    if (PrefsManager::isCashierHired() == 0 && rewardedCashierManager) rewardedCashierManager->ActivateRewardedCashier();
}

void CashierManager::ActivateSavedCashierOnce() {
    // ActivateSavedCashier sets this flag and ResetCashiers clears it. On later days the hired
    // cashier is already in the scene, and another restore would put a second one at the counter.
    if (PrefsManager::savedCashierInstantiated() != 0) return;
    ActivateSavedCashier();
}

// Forgets the current cashier without removing its object. The stored hire itself, isCashierHired
// and the saved id, name and time, is left alone, so ActivateSavedCashier can call this first and
// still read them.
void CashierManager::ResetCashiers() {
    currentHiredCashier = eng::Ref<CashierController>{};
    currentCashierTimer = eng::Ref<CashierTimer>{};
    PrefsManager::setSavedCashierInstantiated(0);
    GameConstants::isCashierAtCounter = false;
}

void CashierManager::ActivateSavedCashier() {
    if (PrefsManager::savedCashierInstantiated() == 1) return;
    if (isDebug || isDebugSavedCashier) GM_DEBUG("Cashier Manager: ActivateSavedCashier");
    ResetCashiers();
    // Must follow ResetCashiers, which puts the flag back to 0. It is set before the checks below,
    // so a restore that fails is not tried again while the flag stays 1.
    PrefsManager::setSavedCashierInstantiated(1);
    if (allCashiersPrefabs.empty() || !table) {
        GM_ERROR("cashiers: no cashier templates; the hired cashier cannot be restored");
        return;
    }
    int id = PrefsManager::cashierHiredId();
    // With 4 templates the ids 0 to 3 are valid; -1 or 4 falls back to 0. The corrected id is
    // stored as well, so the next restore starts from a valid one.
    if (id < 0 || id >= static_cast<int>(allCashiersPrefabs.size())) {
        GM_WARN("cashiers: stored cashierHiredId ", id, " names no template; template 0 is restored");
        id = 0;
        PrefsManager::setCashierHiredId(0);
    }
    const bool rewarded = PrefsManager::isCashierHiredOnRewarded() == 1;
    const eng::Vec3 at = counterPos ? counterPos->position() : eng::Vec3{0.f};
    CashierController* c = CreateCashier(engine(), *table, *allCashiersPrefabs[static_cast<std::size_t>(id)], cashiersParent, at,
                                     "HiredCashier", markers);
    if (!c) return;
    // CreateCashier was given a position only, so the counter's rotation is applied here. Without
    // counterPos the cashier stays at the origin.
    if (counterPos) c->transform()->SetPositionAndRotation(counterPos->position(), counterPos->rotation());
    instCashierGO = c->gameObject();
    currentHiredCashier = c;
    // Keeps OnCashierHired from giving the restored cashier a full new shift.
    c->isSavedCashier = true;
    c->cashiersPoolManager = cashiersPoolManager;

    SpawnPositionCashier* spawn = nullptr;
    if (rewarded) {
        spawn = rewardedCashierManager ? rewardedCashierManager->spawnPos : nullptr;
        // Must be set before OnCashierHired, which writes the rewarded preference back from this
        // field; otherwise a rewarded hire would be stored as an ordinary one.
        c->rewardedCashier = true;
    } else {
        int spawnId = PrefsManager::cashierSpawnPosId();
        if (spawnId == 2) {  // the rewarded cashier's point, kept by an older hire
            spawnId = 0;
            PrefsManager::setCashierSpawnPosId(0);
        }
        // Without a pool the count is 0, so even id 0 fails the range test and spawn stays null,
        // which OnCashierHired accepts. With 2 spawn points, ids 0 and 1 are kept.
        const int count = cashiersPoolManager ? static_cast<int>(cashiersPoolManager->spawnPositions.size()) : 0;
        if (spawnId < 0 || spawnId >= count) {
            GM_WARN("cashiers: stored cashierSpawnPosId ", spawnId, " names no spawn point; spawn point 0 is used");
            spawnId = 0;
            PrefsManager::setCashierSpawnPosId(0);
        }
        if (count > 0) spawn = cashiersPoolManager->spawnPositions[static_cast<std::size_t>(spawnId)];
    }
    CurrentSpawnPosCashier = spawn;
    c->SetSpawnPosition(spawn);

    // Restored before OnCashierHired, which saves currentName and would otherwise overwrite the
    // stored name.
    c->currentName = PrefsManager::hiredCashierName();
    CashierTimer* timer = c->cashierTimer;
    currentCashierTimer = timer;
    if (timer) {
        // The full shift follows from the kind of hire, the rest of it from the store: a rewarded
        // cashier with 2 left gets cashierWorkHours 6.001 and remainingTime 2.
        timer->cashierWorkHours = rewarded ? rewardedCashierWorkHours : cashierWorkHours;
        timer->remainingTime = PrefsManager::cashierRemainingTime();
        timer->SetCashierID(*c);
    }
    c->gameObject()->SetActive(true);
    OnCashierHired(c, timer, spawn);
    // The restored cashier is placed at the counter without walking there, so its arrival is
    // reported at once. This also sets the isCashierAtCounter flag that ResetCashiers cleared.
    OnCashierReachAtCounter();
    if (c->cashierTimerPanel) c->cashierTimerPanel->SetActive(true);
    c->SetFasterCashierParticles(*c);
    if (timer) {
        // Outside an active day the timer is only given its value; OnDayStarted later hands the
        // stored time to the cashier.
        if (GameConstants::isDayActive)
            timer->StartTimerAt(timer->remainingTime);
        else
            timer->SetTimerAt(timer->remainingTime);
    }
}

void CashierManager::ActivateNewCashiersBatch() {
    if (cashiersPoolManager) cashiersPoolManager->ActivateNewCashiersBatch();
}

// Records the hire in the preferences and static references first, then saves the details, and
// informs the checkout last. A null cashier changes nothing; a null timer or spawn point is
// allowed and saved as 0.
void CashierManager::OnCashierHired(CashierController* cashier, CashierTimer* timer, SpawnPositionCashier* spawnPos) {
    if (!cashier) return;
    if (isDebug) GM_DEBUG("Cashier Manager: Hired!");
    PrefsManager::setIsCashierHired(1);
    // Set for a fresh hire too, so the next day does not restore a second copy of a cashier who is
    // already present.
    PrefsManager::setSavedCashierInstantiated(1);
    PrefsManager::setIsCashierHiredOnRewarded(cashier->rewardedCashier ? 1 : 0);
    PrefsManager::setLastCashierHiredOnRewarded(cashier->rewardedCashier ? 1 : 0);
    // An ordinary hire withdraws the rewarded cashier; a rewarded hire skips this, since it would
    // deactivate the one just hired.
    if (!cashier->rewardedCashier && rewardedCashierManager) rewardedCashierManager->DeactivateRewardedCashier();
    currentHiredCashier = cashier;
    currentCashierTimer = timer;
    CurrentSpawnPosCashier = spawnPos;
    // A fresh hire begins with a full shift, a restored one keeps what was left. This has to
    // precede SaveCashierTime, which stores the value.
    if (timer && !cashier->isSavedCashier) timer->remainingTime = timer->cashierWorkHours;
    if (cashierSaveManager) {
        cashierSaveManager->SaveCashierId(cashier->cashierIndex);
        cashierSaveManager->SaveCashierTime(timer ? timer->remainingTime : 0.f);
        cashierSaveManager->SaveCashierSpawnPosId(spawnPos ? spawnPos->spawnPosIndex : 0);
        cashierSaveManager->SaveCashierName(cashier->currentName);
    }
    if (timer) timer->SetCashierID(*cashier);
    ReferenceManager* refs = Refs();
    // By now the references and preferences describe the new cashier, so the checkout calls see a
    // finished hire.
    if (refs && refs->ProductsSpawner) refs->ProductsSpawner->SetScanningSpeed();
    if (refs && refs->CheckOutTable) refs->CheckOutTable->OnCashierHired();
    if (refs && refs->ProductsSpawner) refs->ProductsSpawner->ReSpawnProducts();
}

void CashierManager::OnCashierReachAtCounter() {
    if (isDebug) GM_DEBUG("Cashier Manager: Reached Counter!");
    // Raised before ScanProducts, so the scan already finds the cashier at the counter.
    GameConstants::isCashierAtCounter = true;
    ReferenceManager* refs = Refs();
    if (refs && refs->ProductsSpawner) refs->ProductsSpawner->ScanProducts();
}

void CashierManager::OnCashierShiftOver() {
    if (isDebug) GM_DEBUG("Cashier Manager: Shift Over!");
    if (CashierController* c = currentHiredCashier.Get()) c->TriggerLeave_ShiftOver();
}

void CashierManager::FinishWorkingAfter(float seconds) {
    // The cashier is looked up when the delay ends, not when it starts, so a change of hired
    // cashier in between is respected and a cleared reference does nothing.
    Invoke("FinishWorking", seconds, [] {
        if (CashierController* c = currentHiredCashier.Get()) c->OnFinishWorking();
    });
}

void CashierManager::LeaveSceneDayEnded() {
    if (!cashiersPoolManager) return;
    // The list is rebuilt from the pool each time; pool entries without a live object or a
    // CashierController are left out.
    allCashierControllers.clear();
    for (const auto& ref : cashiersPoolManager->cashiersPool)
        if (eng::GameObject* go = ref.Get())
            if (CashierController* c = go->GetComponent<CashierController>()) allCashierControllers.emplace_back(c);
    // The loop runs over a copy, so a leaving cashier may change allCashierControllers without
    // upsetting the iteration.
    const std::vector<eng::Ref<CashierController>> copy = allCashierControllers;
    for (const auto& ref : copy)
        if (CashierController* c = ref.Get()) c->Leave_DayEnded();
}

void CashierManager::FinishIdleForTheWholeDayCashiersWork() {
    if (PrefsManager::cashierLicense() == 0 || PrefsManager::isCashierHired() == 0) return;
    if (CashierController* c = currentHiredCashier.Get()) c->OnFinishWorking();
}

void CashierManager::ShowCashierHirePopUpPromo() {
    if (PrefsManager::isCashierHired() == 1 || PrefsManager::showCashierHirePopUp() == 0) return;
    UICanvases* ui = UICanvases::Instance();
    CashierHirePopUpCanvas* popup = ui ? ui->cashierHirePopUpCanvas : nullptr;
    // An open popup is left as it is, neither initialised nor shown a second time.
    if (!popup || popup->IsOpen()) return;
    popup->InitializePopUp();
    ui->NewCanvasState(popup->uiCanvas, true, true, false);
    ReferenceManager* refs = Refs();
    if (refs && refs->ObjectiveController && refs->ObjectiveController->ObjectivePanel)
        refs->ObjectiveController->ObjectivePanel->SetActive(false);
    ui->VibrateAndSoundBttn(false);
}

void CashierManager::FocusCamToCashier(eng::Transform* target) {
    ReferenceManager* refs = Refs();
    // The lock is undone by TakeCamBackToPlayer, so a focus has to be followed by that call. It is
    // applied even when there is no target to move to.
    if (refs && refs->PlayerController) refs->PlayerController->LockCamRotation();
    PlayerCamLerp* lerp = playerCamLerp ? playerCamLerp : (refs ? refs->playerCamLerp : nullptr);
    if (lerp && target) lerp->LerpToPos(target, true, false);
}

void CashierManager::TakeCamBackToPlayer() {
    ReferenceManager* refs = Refs();
    PlayerCamLerp* lerp = playerCamLerp ? playerCamLerp : (refs ? refs->playerCamLerp : nullptr);
    if (lerp && lerp->playerCamRootDefaultPos) lerp->LerpToPos(lerp->playerCamRootDefaultPos, false, true);
    // Outside the test for a camera mover, so the player regains the view's rotation even if no
    // move back is possible.
    if (refs && refs->PlayerController) refs->PlayerController->UnlockCamRotation();
}

void CashierManager::OnCashierLeaving(CashierController* cashier) {
    UICanvases* ui = UICanvases::Instance();
    CashierHireCanvas* panel = ui ? ui->cashierHireCanvas : nullptr;
    // Compares the panel's cashier with the leaving one, so a panel open for somebody else stays
    // open.
    if (!panel || !panel->IsOpen() || panel->currentCashierController.Get() != cashier) return;
    panel->SetPanels();
    panel->currentCashierController = eng::Ref<CashierController>{};
    TakeCamBackToPlayer();
}

void CashierManager::OnDayStarted() {
    // A hired cashier still on the way to the counter is skipped, so the day start does not run
    // its timer early.
    if (PrefsManager::isCashierHired() != 1 || !GameConstants::isCashierAtCounter) return;
    if (CashierController* c = currentHiredCashier.Get()) c->ActivateCashierTimer(PrefsManager::cashierRemainingTime());
}

void CashierManager::OnDayEnded() {
    if (PrefsManager::isCashierHired() != 1 || !GameConstants::isCashierAtCounter) return;
    if (CashierTimer* t = currentCashierTimer.Get()) t->StopTimer();
}

void CashierManager::OnDayEndButtonShown() {
    // Ends only a rewarded cashier's shift; an ordinary hire returns here with its timer
    // untouched.
    if (PrefsManager::isCashierHired() != 1 || PrefsManager::isCashierHiredOnRewarded() != 1 ||
        !GameConstants::isCashierAtCounter)
        return;
    if (CashierTimer* t = currentCashierTimer.Get()) t->On_RewardedCashier_ShiftOver_DayEnd();
}

void CashierManager::OnNewDay() {
    // Leftover cashiers are cleared before InitializeCashiers can bring in a new batch.
    if (cashiersPoolManager) cashiersPoolManager->ResetAnyExtraCashiers();
    InitializeCashiers();
}

}  // namespace garmora
