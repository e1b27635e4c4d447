/*
 * Counts a cashier's shift down and keeps the remaining hours in the preferences. Starting and
 * merely showing a time share one path, which refreshes the references and clock rate before
 * applying the new value. The per-frame update ends a finished shift by stopping the timer and
 * then telling the CashierManager. The save component writes the current timer's value when the
 * app pauses.
 */
#include "store_operation/cashiers/CashierTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierNumbers.h"
#include "store_operation/day/DayController.h"

namespace garmora {

namespace {
CashierManager* Manager() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->CashierManager : nullptr;
}
}  // namespace

void CashierTimer::ResetTimerGetRefs() {
    isWorking = false;
    ReferenceManager* refs = ReferenceManager::Instance();
    dayController = refs ? refs->DayController : nullptr;
    if (CashierManager* m = Manager()) cashierSaveManager = m->cashierSaveManager;
    // The fallback also avoids dividing by zero. A day of 120 seconds gives 24 / 120 = 0.2 game
    // hours a second, so a 12-hour shift lasts about 60 seconds.
    const float duration = dayController && dayController->dayDuration > 0 ? dayController->dayDuration : 120.f;
    timeDecrement = 24.f / duration;
}

void CashierTimer::SetCashierID(CashierController& cashier) {
    if (cashierNameText) cashierNameText->text = cashier.currentName;
    if (fasterCashierIcon) fasterCashierIcon->SetActive(cashier.rewardedCashier);
    portrait = cashier.cashierRend;
}

void CashierTimer::Set(float startingHours, bool run) {
    ResetTimerGetRefs();
    remainingTime = std::isfinite(startingHours) ? std::max(startingHours, 0.f) : 0.f;
    // Must follow ResetTimerGetRefs, which clears isWorking.
    isWorking = run;
    // One frame is taken off even when the timer is not started: at 0.2 hours a second, a frame of
    // 0.02 seconds costs 0.004 hours.
    remainingTime = std::max(remainingTime - timeDecrement * eng::Time::deltaTime(), 0.f);
    UpdateRemainingTimeDisplay();
    PrefsManager::setCashierRemainingTime(remainingTime);
}

void CashierTimer::SetTimerAt(float startingHours) { Set(startingHours, false); }
void CashierTimer::StartTimerAt(float startingHours) { Set(startingHours, true); }

void CashierTimer::StopTimer() {
    isWorking = false;
    PrefsManager::setCashierRemainingTime(remainingTime);
}

void CashierTimer::UpdateRemainingTimeDisplay() {
    hours = static_cast<int>(std::floor(remainingTime));
    // The fraction of an hour becomes whole minutes, rounded down: 5.5 gives 5 and 30.
    minutes = static_cast<int>(std::floor((remainingTime - static_cast<float>(hours)) * 60.f));
    shownText = CashierShiftText(remainingTime);
    if (cashierRemainingTimeText) cashierRemainingTimeText->text = shownText;
}

void CashierTimer::Update() {
    if (!isWorking || !GameConstants::isDayActive) return;
    remainingTime = std::max(remainingTime - timeDecrement * eng::Time::deltaTime(), 0.f);
    UpdateRemainingTimeDisplay();
    // The threshold of 0.015 hours is 0.9 of a game minute, so the minutes have already rounded
    // down to 0.
    if (remainingTime > kEndThreshold) return;
    remainingTime = 0;
    UpdateRemainingTimeDisplay();
    // Comes after the zeroing because it saves remainingTime, and before the manager call so that
    // the countdown is already off when the manager reacts.
    StopTimer();
    if (CashierManager* m = Manager()) m->OnCashierShiftOver();
}

// Reports the end of the shift without stopping the countdown or changing the remaining time
// itself.
void CashierTimer::On_RewardedCashier_ShiftOver_DayEnd() {
    if (CashierManager* m = Manager()) m->OnCashierShiftOver();
}

void CashierSaveManager::SaveCashierId(int cashierId) { PrefsManager::setCashierHiredId(cashierId); }
void CashierSaveManager::SaveCashierTime(float remTime) { PrefsManager::setCashierRemainingTime(remTime); }
void CashierSaveManager::SaveCashierSpawnPosId(int id) { PrefsManager::setCashierSpawnPosId(id); }
void CashierSaveManager::SaveCashierName(const std::string& name) { PrefsManager::setHiredCashierName(name); }

void CashierSaveManager::SaveCashierData() {
    // With no cashier hired, or no live timer, the value saved earlier stays.
    if (PrefsManager::isCashierHired() != 1) return;
    if (CashierTimer* timer = CashierManager::currentCashierTimer.Get()) SaveCashierTime(timer->remainingTime);
}

void CashierSaveManager::OnApplicationPause(bool paused) {
    if (paused) SaveCashierData();
}

}  // namespace garmora
