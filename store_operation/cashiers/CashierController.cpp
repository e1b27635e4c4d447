/*
 * Takes one cashier through its stay, with step recording where it stands. Enabling picks the
 * start: a saved cashier stands at the counter, a rewarded one is ready to hire on the spot, and a
 * job seeker normally walks to the store front first. Walks go through Follow, which calls the
 * next stage's method when the path ends, while reactions and the wait for running work are
 * coroutines. The hire panel calls back with the player's decision. Leaving goes through
 * LeaveShop, which acts once per enabling, and ends with ResetCashier destroying the object.
 */
#include "store_operation/cashiers/CashierController.h"

#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/player/PlayerController.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierAnimatorController.h"
#include "store_operation/cashiers/CashierTimer.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "store_operation/cashiers/RewardedCashierManager.h"
#include "store_operation/characters/Character.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "store_operation/lookat/ConditionalLookAt.h"
#include "store_operation/movers/MoveOnPath.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

const char* CashierController::StepName(Step s) {
    switch (s) {
        case Step::Walking: return "walking";
        case Step::Ready: return "ready";
        case Step::Panel: return "panel";
        case Step::Hired: return "hired";
        case Step::AtCounter: return "counter";
        case Step::Leaving: return "leaving";
    }
    return "walking";
}

// Parts already assigned are kept; the others are looked up on this object and may stay null. The
// back pointer is set first, so that the animator controller can reach this cashier while its
// gender and controller are chosen.
void CashierController::Awake() {
    if (!moveOnPath) moveOnPath = GetComponent<MoveOnPath>();
    if (!conditionalLookAt) conditionalLookAt = GetComponent<ConditionalLookAt>();
    if (!animatorController) animatorController = GetComponent<CashierAnimatorController>();
    if (!cashierTimer) cashierTimer = GetComponent<CashierTimer>();
    if (animatorController) {
        animatorController->cashierController = this;
        animatorController->SetAnimatorGender();
        animatorController->SetAnimatorController();
    }
}

void CashierController::ApplyLook() {
    if (auto* c = GetComponent<Character>()) c->Recolor(rewardedCashier ? matRewardedCashier : matRegularCashier);
}

void CashierController::Start() { GetRefs(); }

void CashierController::GetRefs() {
    if (ReferenceManager* refs = Refs()) cashierManager = refs->CashierManager;
    isDebug = CashierManager::isDebugActive;
}

// The saved, rewarded and getToShopFront_OnEnable flags choose the branch here, so they must be
// set before activation. Clearing hasLeft lets LeaveShop act again.
void CashierController::OnEnable() {
    Disable_Props();
    ActivateGlassesAndCapRandomly();
    GetRefs();
    hasLeft = false;
    reachedShopFront = false;
    if (animatorController) {
        animatorController->SetAnimatorGender();
        animatorController->SetAnimatorController();
    }
    SetCashierSkin();
    if (isSavedCashier) {
        SetActive(indicatingArrow, false);  // the "hire me" arrow belongs to job seekers, not staff
        SetActive(KeyBoard, true);
        step = Step::AtCounter;
        if (animatorController) animatorController->SetAnimatorTo_Idle_CounterWaits();
        return;
    }
    SetCashierName();
    SetActive(CV, true);
    if (rewardedCashier) {
        SetActive(indicatingArrow, false);
        SetActive(fasterCashierIndicator, true);
        SetReadyToHire();
        SetupHeadLookAt();
        return;
    }
    if (getToShopFront_OnEnable) GetToShopFront();
}

void CashierController::Disable_Props() {
    for (auto* p : {&Glasses, &Cap, &CV, &KeyBoard}) SetActive(*p, false);
}

// Two separate draws, so a cashier may wear both, one or neither. Disable_Props has to run first,
// since a losing draw hides nothing.
void CashierController::ActivateGlassesAndCapRandomly() {
    eng::Random& random = engine().random();
    randProp = random.Range(0, 2);
    if (randProp == 1) SetActive(Glasses, true);
    randProp = random.Range(0, 2);
    if (randProp == 1) SetActive(Cap, true);
}

void CashierController::SetCashierSkin() {
    ApplyLook();
    if (rewardedCashier && !cashierRendRewarded.empty()) cashierRend = cashierRendRewarded;
}

// The index is read before the stored one is updated, so the update does not change this cashier's
// name. It is used without a check and must lie in 0 to n - 1: with five names, 0 to 4.
void CashierController::SetCashierName() {
    if (allNames.empty()) return;
    const int n = static_cast<int>(allNames.size());
    currentNameIndex = PrefsManager::GetCashierNameIndexForCashier(cashierIndex, n);
    currentName = allNames[static_cast<std::size_t>(currentNameIndex)];
    PrefsManager::UpdateCashierNameIndexForCashier(cashierIndex, n);
}

// A saved cashier is not moved to the spawn point but still takes the paths, because it needs the
// one from the counter when its shift ends. A null position leaves the paths as they were.
void CashierController::SetSpawnPosition(SpawnPositionCashier* position) {
    spawnPosition = position;
    if (!position) return;
    if (!isSavedCashier) SetInitialPosition(position->InitialPosition(), position->InitialRotation());
    SetAllPaths(position);
}

void CashierController::SetInitialPosition(const eng::Vec3& position, const eng::Quat& rotation) {
    transform()->SetPositionAndRotation(position, rotation);
}

void CashierController::SetAllPaths(SpawnPositionCashier* position) {
    path_WalkToShopFront = position->path_WalkToShopFront;
    path_WalkToCounter = position->path_WalkToCounter;
    path_LeaveFromShopFront = position->path_LeaveFromShopFront;
    path_LeaveFromShopCounter = position->path_LeaveFromShopCounter;
}

// Without a mover or a path, onEnd runs at once, before Follow returns, so the cashier does not
// get stuck in a walk it cannot make. endKey_ matters only through its address, which is the key
// of the subscription.
void CashierController::Follow(const eng::Ref<eng::GameObject>& path, void (CashierController::*onEnd)()) {
    if (!moveOnPath || !path) {
        (this->*onEnd)();
        return;
    }
    // Needed when a walk is cut short: a seeker told to leave on its way in must not run
    // OnReachingShopFront at the end of the exit path.
    moveOnPath->OnReachEnd.Unsubscribe(&endKey_);
    moveOnPath->OnReachEnd.Subscribe(&endKey_, [this, onEnd] {
        moveOnPath->OnReachEnd.Unsubscribe(&endKey_);
        (this->*onEnd)();
    });
    moveOnPath->MoveOnThisPath(path.Get(), false);
}

void CashierController::TurnTo(const eng::Transform* target) {
    if (target) eng::tween::RotateQuaternion(transform(), target->rotation(), rotateDuration);
}

void CashierController::GetToShopFront() {
    step = Step::Walking;
    // Set before Follow, because a missing path makes Follow call OnReachingShopFront at once, and
    // the animation chosen there has to come last.
    if (animatorController) animatorController->SetAnimatorTo_Walk_In();
    Follow(path_WalkToShopFront, &CashierController::OnReachingShopFront);
}

void CashierController::OnReachingShopFront() {
    reachedShopFront = true;
    if (cashierManager) TurnTo(cashierManager->toBeHiredDir);
    // The post may have been filled or the day ended during the walk. The post is tested first, so
    // when both are true the seeker leaves with NoVacancy.
    if (PrefsManager::isCashierHired() == 1) {
        LeaveShop(CashierLeaveType::NoVacancy);
        return;
    }
    if (GameConstants::isDayEnded) {
        LeaveShop(CashierLeaveType::DayEnd);
        return;
    }
    SetReadyToHire();
}

void CashierController::SetReadyToHire() {
    step = Step::Ready;
    if (animatorController) animatorController->SetAnimatorTo_Idle_HireMe();
    SetActive(cashierInteractable, true);
}

// The hire panel's Init calls this. The interactable stays off until SetReadyToHire turns it on
// again; the rewarded cashier gets neither the camera focus nor the panel animation.
void CashierController::OnPlayerInteracted() {
    step = Step::Panel;
    SetActive(cashierInteractable, false);
    if (rewardedCashier) return;
    if (animatorController) animatorController->SetAnimatorTo_Idle_HirePanel();
    if (cashierManager) cashierManager->FocusCamToCashier(camFocusTarget);
}

void CashierController::OnHirePanelClosed() {
    SetReadyToHire();
    if (cashierManager) cashierManager->TakeCamBackToPlayer();
}

void CashierController::OnRejected() {
    if (cashierManager) cashierManager->TakeCamBackToPlayer();
    if (rewardedCashier) {
        SetReadyToHire();
        return;
    }
    if (cashiersPoolManager) cashiersPoolManager->RemoveFromPool(this, false);
    // Set before the reaction delay, so that LeaveShop no longer finds Panel here and does not
    // report a cashier leaving a panel the player has already answered.
    step = Step::Leaving;
    StartCoroutine(RejectedRoutine());
}

eng::Routine CashierController::RejectedRoutine() {
    if (animatorController) animatorController->SetAnimatorTo_Reaction_Rejected();
    SetActive(cashierInteractable, false);
    // If LeaveShop runs for another reason during this wait, hasLeft turns the call below into a
    // no-op.
    co_await eng::WaitSeconds{cashierManager ? cashierManager->reactionAnimDelayReject : 1.f};
    LeaveShop(CashierLeaveType::Rejected);
}

void CashierController::OnHired() {
    if (GameConstants::playerAtCounter) return;
    if (hasLeft) return;  // a seeker already on its way out is not hired
    if (cashierManager) cashierManager->OnCashierHired(this, cashierTimer, spawnPosition);
    // A saved cashier is only registered with the manager, because OnEnable has already put it at
    // the counter.
    if (isSavedCashier) return;
    step = Step::Hired;
    if (cashierManager) cashierManager->TakeCamBackToPlayer();
    if (rewardedCashier) {
        if (cashierManager && cashierManager->rewardedCashierManager) cashierManager->rewardedCashierManager->ResetRewardedCashiers();
        DeactivateHeadLookAt();
    } else if (cashiersPoolManager) {
        cashiersPoolManager->RemoveFromPool(this, true);
    }
    StartCoroutine(WalkToCounterRoutine());
    if (cashiersPoolManager) {
        // The loop works on a copy because LeaveShop can change the pool: a seeker without an exit
        // path reaches ResetCashier at once, which calls RemoveFromPool.
        const std::vector<eng::Ref<CashierController>> others = cashiersPoolManager->allCashierControllers;
        for (const auto& other : others)
            if (CashierController* c = other.Get(); c && c != this) c->LeaveShop(CashierLeaveType::NoVacancy);
    }
}

eng::Routine CashierController::WalkToCounterRoutine() {
    if (animatorController) animatorController->SetAnimatorTo_Reaction_Hired();
    co_await eng::WaitSeconds{cashierManager ? cashierManager->reactionAnimDelayHire : 1.f};
    Follow(path_WalkToCounter, &CashierController::OnReachingShopCounter);
    if (animatorController) animatorController->SetAnimatorTo_Walk_In_Counter();
    SetActive(CV, false);
    SetActive(indicatingArrow, false);
}

void CashierController::OnReachingShopCounter() {
    step = Step::AtCounter;
    if (cashierManager) TurnTo(cashierManager->counterDir);
    // The delay equals the duration of the turn, half a second by default, so the keyboard appears
    // as the turn ends.
    Invoke("ActivateKeyBoard", rotateDuration, [this] { ActivateKeyBoard(); });
    if (cashierManager) cashierManager->OnCashierReachAtCounter();
    if (GameConstants::noOfCustomersAtCheckout == 0 && animatorController) animatorController->SetAnimatorTo_Idle_CounterWaits();
    if (cashierTimer) ActivateCashierTimer(cashierTimer->cashierWorkHours);
}

void CashierController::ActivateCashierTimer(float remTime) {
    SetActive(cashierTimerPanel, true);
    if (cashierTimer) cashierTimer->StartTimerAt(remTime);
    SetFasterCashierParticles(*this);
}

void CashierController::DeActivateCashierTimer() {
    SetActive(cashierTimerPanel, false);
    SetActive(fasterCashierParticles, false);
}

void CashierController::SetFasterCashierParticles(const CashierController& cashier) {
    SetActive(fasterCashierParticles, cashier.rewardedCashier);
}

void CashierController::ActivateKeyBoard() { SetActive(KeyBoard, true); }

void CashierController::OnStartWorking() {
    isWorking = true;
    if (animatorController) animatorController->SetAnimatorTo_Working();
}

void CashierController::OnFinishWorking() {
    isWorking = false;
    if (animatorController) animatorController->SetAnimatorTo_Idle_CounterWaits();
}

void CashierController::TriggerLeave_ShiftOver() {
    SetActive(cashierInteractable, false);
    StartCoroutine(ShiftOverRoutine());
}

// Work in progress finishes first: the wait ends when OnFinishWorking clears isWorking. The hired
// state is then cleared before InitializeCashiers runs, because a seeker that reaches the store
// front while isCashierHired is still 1 turns away with NoVacancy.
eng::Routine CashierController::ShiftOverRoutine() {
    co_await eng::WaitUntil{[this] { return !isWorking; }};
    GameConstants::isCashierAtCounter = false;
    CashierManager::currentHiredCashier = eng::Ref<CashierController>{};
    CashierManager::currentCashierTimer = eng::Ref<CashierTimer>{};
    PrefsManager::setIsCashierHired(0);
    PrefsManager::setIsCashierHiredOnRewarded(0);
    PrefsManager::setShowCashierHirePopUp(1);
    ReferenceManager* refs = Refs();
    if (refs && refs->ProductsSpawner) {
        refs->ProductsSpawner->StopCashierScanRoutines();
        refs->ProductsSpawner->SetAllCartItemsInteractable();
    }
    DeActivateCashierTimer();
    if (refs && refs->CheckOutTable) refs->CheckOutTable->OnCashierShiftOver();
    if (cashierManager) cashierManager->InitializeCashiers();
    LeaveShop(CashierLeaveType::ShiftOver);
}

// The first reason wins: later calls stop at hasLeft, so the exit walk is not restarted and the
// batch is not counted down twice.
void CashierController::LeaveShop(CashierLeaveType leaveType) {
    if (hasLeft) return;
    hasLeft = true;
    lastLeaveType = leaveType;
    // Read before step is overwritten. The manager is told only if the cashier was in the panel,
    // for example when the day ends while the player is still deciding.
    const bool wasInPanel = step == Step::Panel;
    step = Step::Leaving;
    SetActive(cashierInteractable, false);
    SetActive(KeyBoard, false);
    if (wasInPanel && cashierManager) cashierManager->OnCashierLeaving(this);
    switch (leaveType) {
        case CashierLeaveType::NoVacancy: Follow(path_LeaveFromShopFront, &CashierController::OnReachExit); break;
        case CashierLeaveType::DayEnd:
            // Takes the path afresh from the spawn point; without one, the path stored earlier is
            // used.
            if (spawnPosition) path_LeaveFromShopFront = spawnPosition->path_LeaveFromShopFront;
            Follow(path_LeaveFromShopFront, &CashierController::OnReachExit);
            break;
        case CashierLeaveType::Rejected:
            if (moveOnPath && cashierManager) moveOnPath->SetSpeed(cashierManager->sadWalkSpeed);
            Follow(path_LeaveFromShopFront, &CashierController::OnReachExit);
            break;
        case CashierLeaveType::ShiftOver: Follow(path_LeaveFromShopCounter, &CashierController::OnReachExit); break;
    }
    // The reason is passed as its enum number, so reordering CashierLeaveType changes what the
    // animator receives.
    if (animatorController) animatorController->SetAnimatorTo_Walk_Out(static_cast<int>(leaveType));
    // Only job seekers count towards a batch. Being hired does not count one down; that happens
    // when it leaves after its shift.
    if (!isSavedCashier && !rewardedCashier) ActivateNewCashiersBatch();
}

void CashierController::Leave_DayEnded() { LeaveShop(CashierLeaveType::DayEnd); }

void CashierController::ActivateNewCashiersBatch() {
    if (cashiersPoolManager) cashiersPoolManager->CountDown(batch);
}

void CashierController::OnReachExit() {
    // Follow can call this directly when there is no path, while the handler of an interrupted
    // walk is still subscribed.
    if (moveOnPath) moveOnPath->OnReachEnd.Unsubscribe(&endKey_);
    if (animatorController) animatorController->StopAllCoroutines();
    ResetCashier();
}

// The path handler captures this object and the pool lists it, so both are dealt with before
// Destroy. A rejected or hired seeker was already taken out of the pool, so RemoveFromPool gets it
// a second time.
void CashierController::ResetCashier() {
    Disable_Props();
    if (moveOnPath) moveOnPath->OnReachEnd.Unsubscribe(&endKey_);
    if (!isSavedCashier && !rewardedCashier && cashiersPoolManager) cashiersPoolManager->RemoveFromPool(this, false);
    engine().Destroy(gameObject());
}

void CashierController::SetupHeadLookAt() {
    eng::anim::LookAtConstraint* look = headLookAtConstraint.Get();
    ReferenceManager* refs = Refs();
    if (look && refs && refs->PlayerController) {
        // The player becomes the only source, at full weight, whatever was listed before.
        look->sources.clear();
        look->sources.push_back({eng::Ref<eng::GameObject>(refs->PlayerController->gameObject()), 1.f});
        look->constraintActive = true;
        look->setEnabled(true);
    }
    if (conditionalLookAt) conditionalLookAt->setEnabled(true);
}

void CashierController::DeactivateHeadLookAt() {
    if (eng::anim::LookAtConstraint* look = headLookAtConstraint.Get()) {
        look->constraintActive = false;
        look->setEnabled(false);
    }
    if (conditionalLookAt) conditionalLookAt->setEnabled(false);
}

void CashierController::SetCashierInteractable(bool state) { SetActive(cashierInteractable, state); }

}  // namespace garmora
