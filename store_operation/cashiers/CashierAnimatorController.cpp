/*
 * Turns a cashier's situation into animator parameters and keeps the idle pose varied with an
 * endless shuffle. The state methods, except the one for the hire panel, first stop the running
 * coroutines, so an old shuffle cannot write over the new state. The shuffle and its blend share
 * currentParameter and currentValue, so only one may run at a time.
 */
#include "store_operation/cashiers/CashierAnimatorController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "store_operation/cashiers/CashierController.h"

namespace garmora {

// Int and Float do nothing without an animator, so their callers need no check of their own.
void CashierAnimatorController::Int(const std::string& p, int v) {
    if (npcAnimator) npcAnimator->SetInteger(p, v);
}
void CashierAnimatorController::Float(const std::string& p, float v) {
    if (npcAnimator) npcAnimator->SetFloat(p, v);
}

void CashierAnimatorController::SetAnimatorGender() {
    // The conditional covers the whole test: a male cashier gives 1, while any other gender or a
    // missing controller gives 0.
    Float(GenderNew, cashierController && cashierController->gender == Gender::Male ? 1.f : 0.f);
}

void CashierAnimatorController::SetAnimatorController() {
    if (npcAnimator && cashierController)
        npcAnimator->SetController(cashierController->rewardedCashier ? animControllerFast : animControllerNormal);
}

void CashierAnimatorController::SetAnimatorTo_Idle_HireMe() {
    // Stopping first matters when this is called twice: otherwise two shuffles would blend the
    // same value against each other.
    StopAllCoroutines();
    Int(MainState, 0);
    Float(IdleState, 0);
    Float(IdleType, 0);
    StartCoroutine(ShuffleAnimTypeAnimations(IdleType, shuffleDelay_idleType));
}

void CashierAnimatorController::SetAnimatorTo_Idle_HirePanel() {
    Int(MainState, 0);
    Float(IdleState, 1);
    Float(IdleType, 0);
}

void CashierAnimatorController::SetAnimatorTo_Idle_CounterWaits() {
    StopAllCoroutines();
    Int(MainState, 0);
    Float(IdleState, 2);
    Float(IdleType, 0);
    StartCoroutine(ShuffleAnimTypeAnimations(IdleType, shuffleDelay_idleType));
}

void CashierAnimatorController::SetAnimatorTo_Working() {
    StopAllCoroutines();
    Int(MainState, 2);
}

void CashierAnimatorController::SetAnimatorTo_Walk_In() {
    StopAllCoroutines();
    Int(MainState, 1);
    Float(WalkStyle, 0);
}

void CashierAnimatorController::SetAnimatorTo_Walk_In_Counter() {
    StopAllCoroutines();
    Int(MainState, 1);
    Float(WalkStyle, 2);
}

void CashierAnimatorController::SetAnimatorTo_Walk_Out(int leaveType) {
    StopAllCoroutines();
    Int(MainState, 1);
    // A leave type outside these cases keeps the WalkStyle set last; the walk itself has already
    // begun.
    switch (leaveType) {
        case static_cast<int>(CashierLeaveType::Rejected): Float(WalkStyle, 1); break;
        case static_cast<int>(CashierLeaveType::ShiftOver): Float(WalkStyle, 2); break;
        case static_cast<int>(CashierLeaveType::NoVacancy):
        case static_cast<int>(CashierLeaveType::DayEnd): Float(WalkStyle, 0); break;
        default: break;
    }
}

void CashierAnimatorController::SetAnimatorTo_Reaction_Rejected() {
    StopAllCoroutines();
    // The type is set before the trigger fires, so the reaction starts with the right variant.
    Float(ReactionType, 0);
    if (npcAnimator) npcAnimator->SetTrigger(TriggerBlendReaction);
}

void CashierAnimatorController::SetAnimatorTo_Reaction_Hired() {
    StopAllCoroutines();
    Float(ReactionType, 1);
    if (npcAnimator) npcAnimator->SetTrigger(TriggerBlendReaction);
}

void CashierAnimatorController::AssignToAnimator_Parameter() { Float(currentParameter, currentValue); }

// Moves currentValue to the target in a straight line over animChange_Time. With 0.5 s, going from
// 0 to 1, the value after 0.1 s is 0.1 / 0.5 = 0.2. With a time of 0 the loop is skipped and the
// target is set at once.
eng::Routine CashierAnimatorController::BlendTo(float target) {
    const float from = currentValue;
    float t = 0;
    AssignToAnimator_Parameter();
    while (t < animChange_Time) {
        co_await eng::NextFrame{};
        t += eng::Time::deltaTime();
        currentValue = animChange_Time > 0 ? from + (target - from) * std::min(t / animChange_Time, 1.f) : target;
        AssignToAnimator_Parameter();
    }
    currentValue = target;
    AssignToAnimator_Parameter();
}

// The name is taken by value because the coroutine outlives the call that started it.
eng::Routine CashierAnimatorController::ShuffleAnimTypeAnimations(std::string parameter, float shuffleDelay) {
    currentParameter = parameter;
    currentValue = 0;
    // Has no exit of its own and runs until the coroutines are stopped. With the default times one
    // round takes about 4 + 0.5 + 4 + 0.5 = 9 seconds.
    for (;;) {
        co_await eng::WaitSeconds{shuffleDelay};
        co_await BlendTo(1.f);
        co_await eng::WaitSeconds{shuffleDelay};
        co_await BlendTo(0.f);
    }
}

}  // namespace garmora
