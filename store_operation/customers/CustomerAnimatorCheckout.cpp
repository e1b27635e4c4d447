// The checkout half of the customer's animation driver: waiting in line, paying, collecting the
// change and the reactions to it, with their voices.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "store_operation/customers/CustomerAnimatorController.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/lookat/LookAtIk.h"

namespace garmora {

namespace {
SoundManager* Sounds() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->SoundManager : nullptr;
}
}  // namespace

// Starts a new routine without ending an earlier one, so StopRoutines belongs between two calls;
// two routines would both drive the pose.
void CustomerAnimatorController::Trigger_Blend_COWaits() {
    if (npcAnimator) npcAnimator->SetTrigger("Trigger_Blend_COWaits");
    WriteWaitState(static_cast<float>(engine().random().RangeInclusive(1, 5)));
    targetWaitStateValue = currentWaitStateValue;
    if (npcAnimator) npcAnimator->SetInteger("MoveState", 2);
    StartCoroutine(WaitStatesRoutine());
}

// Keeps the field and the animator parameter equal; the blend reads the field back as its current
// value.
void CustomerAnimatorController::WriteWaitState(float v) {
    currentWaitStateValue = v;
    if (npcAnimator) npcAnimator->SetFloat("WaitState", v);
}

void CustomerAnimatorController::HidePhone() {
    if (CustomerController)
        if (eng::GameObject* phone = CustomerController->MobilePhone.Get()) phone->SetActive(false);
}

eng::Routine CustomerAnimatorController::WaitStatesRoutine() {
    // Seconds in the pose now; read right after a blend starts, so the pose being left.
    auto waitOfPose = [this] {
        // Pose 3 gives index 2, a wait of 5 s by default. The clamp keeps the index inside the
        // array, also for the initial value 0.
        const float at = std::clamp(std::ceil(currentWaitStateValue - 1.f), 0.f, 4.f);
        return waitStateShuffle_Delays[static_cast<std::size_t>(at)];
    };
    // From pose 3 the routine waits 5 s, starts the blend to 4 and waits another 5 s, since the
    // value still reads 3; the 0.5 s blend is part of that second wait. Each delay has to stay
    // longer than the blend, or the next round would read a value between two poses.
    while (true) {
        co_await eng::WaitSeconds{waitOfPose()};
        if (currentWaitStateValue >= 5.f) {
            // Written directly, because a blend from 5 down to 1 would pass through poses 4, 3 and
            // 2.
            targetWaitStateValue = 1;
            WriteWaitState(1);
            HidePhone();
            continue;
        }
        targetWaitStateValue = currentWaitStateValue + 1.f;
        eng::tween::Float(eng::tween::PropertyOf(
                              this, [this] { return currentWaitStateValue; }, [this](float v) { WriteWaitState(v); }),
                          targetWaitStateValue, waitStateChange_Time)
            .OnComplete([this] {
                // Pose 4 is the one in which the phone may stay in view.
                if (currentWaitStateValue != 4.f) HidePhone();
            });
    }
}

void CustomerAnimatorController::Trigger_Pay_Start() {
    if (!npcAnimator) return;
    npcAnimator->SetInteger("MoveState", 3);
    npcAnimator->SetTrigger("Trigger_Pay");
}

void CustomerAnimatorController::Trigger_Pay_End() {
    if (npcAnimator) npcAnimator->SetInteger("MoveState", 0);
}

void CustomerAnimatorController::Trigger_Collect_Change() {
    if (npcAnimator) npcAnimator->SetTrigger("Trigger_CollectChange");
}

void CustomerAnimatorController::Blend_Collect_No() {
    CancelInvoke("ResetLookAt");
    LookAtIk* look = GetComponent<LookAtIk>();
    if (look) look->DropLookAtWeight();
    if (npcAnimator) {
        npcAnimator->SetFloat("ReactionState", 1);
        npcAnimator->SetTrigger("Trigger_Blend_Reaction");
    }
    if (!playLessCashSound) return;
    // Lowered before the voice plays and raised 2 s later, so a call 1 s after this one shows the
    // pose but stays silent.
    playLessCashSound = false;
    const bool male = CustomerController && CustomerController->gender == Gender::Male;
    if (SoundManager* s = Sounds()) male ? s->PlayMaleLessCash() : s->PlayFemaleLessCash();
    Invoke("ResetLessCashBool", 2.f, [this] { playLessCashSound = true; });
    Invoke("ResetLookAt", 1.5f, [look] {
        if (look) look->IncreaseLookAtWeight();
    });
}

void CustomerAnimatorController::Blend_Collect_Yes() {
    if (npcAnimator) npcAnimator->SetFloat("ReactionState", 2);
    const bool male = CustomerController && CustomerController->gender == Gender::Male;
    if (SoundManager* s = Sounds()) male ? s->PlayMaleCorrectCash() : s->PlayFemaleCorrectCash();
}

void CustomerAnimatorController::Blend_Collect_Happy() {
    if (npcAnimator) npcAnimator->SetFloat("ReactionState", 3);
    const bool male = CustomerController && CustomerController->gender == Gender::Male;
    if (SoundManager* s = Sounds()) male ? s->PlayMaleExtraCash() : s->PlayFemaleExtraCash();
    // Collect_WalkOut reads this flag about one second into its run, so the reaction has to come
    // before that.
    if (CustomerController) CustomerController->sayThankYou = true;
}

}  // namespace garmora
