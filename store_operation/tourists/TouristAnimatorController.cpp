/*
 * Two activities run side by side and meet in targetIdleType: a coroutine plays the shuffled acts
 * and sets the target, while the fixed update eases the current value towards it and passes it to
 * the animator. The blend keeps running through the selfie and the talk, towards the last target
 * set.
 */
#include "store_operation/tourists/TouristAnimatorController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "store_operation/customers/ShuffleList.h"

namespace garmora {

namespace {
const std::string kIdleType = "IdleType";
}  // namespace

const char* TouristAnimatorController::ActName(Act a) {
    switch (a) {
        case Act::IdleCycle: return "idle";
        case Act::Selfie: return "selfie";
        case Act::Talk: return "talk";
    }
    return "?";
}

void TouristAnimatorController::OnEnable() {
    if (mobilePhone) mobilePhone->SetActive(false);
    // Refilled on each enable, so a sequence set beforehand is replaced.
    actionSequence = {Act::IdleCycle, Act::Selfie, Act::Talk};
    ShuffleList(engine().random(), actionSequence);
    currentAct = -1;
    StartCoroutine(RunActs());
}

void TouristAnimatorController::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

eng::Routine TouristAnimatorController::RunActs() {
    for (;;) {
        for (std::size_t i = 0; i < actionSequence.size(); ++i) {
            currentAct = static_cast<int>(i);
            switch (actionSequence[i]) {
                case Act::IdleCycle: co_await IdleCycle(); break;
                case Act::Selfie: co_await Selfie(); break;
                case Act::Talk: co_await Talk(); break;
            }
        }
        // With no acts the outer loop would never reach a co_await and would hang the game, so the
        // coroutine ends.
        if (actionSequence.empty()) co_return;
    }
}

eng::Routine TouristAnimatorController::IdleCycle() {
    Trigger("Idle");
    for (std::size_t i = 0; i < idleWaitTimes.size(); ++i) {
        // Idle types count from 1: the entry at index 0 holds type 1.
        targetIdleType = static_cast<float>(i + 1);
        co_await eng::WaitSeconds{idleWaitTimes[i]};
    }
}

eng::Routine TouristAnimatorController::Selfie() {
    Trigger("TakeSelfie");
    if (mobilePhone) mobilePhone->SetActive(true);
    co_await eng::WaitSeconds{waitAfterSelfie};
    if (mobilePhone) mobilePhone->SetActive(false);
}

eng::Routine TouristAnimatorController::Talk() {
    Trigger("Talk");
    co_await eng::WaitSeconds{waitAfterTalk};
}

void TouristAnimatorController::BlendIdle(float dt) {
    // Each step closes a share of the remaining gap: with 0.02 s steps and a duration of 1, going
    // from 1 to 2 gives 1.02, then 1.0396. The clamp stops a long step from overshooting, and a
    // duration of 0 jumps at once.
    const float k = idleTransitionDuration > 0 ? std::clamp(dt / idleTransitionDuration, 0.f, 1.f) : 1.f;
    currentIdleType += (targetIdleType - currentIdleType) * k;
    if (animator) animator->SetFloat(kIdleType, currentIdleType);
}

void TouristAnimatorController::FixedUpdate() { BlendIdle(eng::Time::deltaTime()); }

}  // namespace garmora
