/*
 * Each setter writes one animator parameter and does nothing without an animator. The walk-style
 * shuffle is a coroutine on this component, to be ended with StopRoutines when the walk is over.
 */
#include "store_operation/pedestrians/PedestrianAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "store_operation/characters/WalkStyleShuffle.h"
#include "store_operation/pedestrians/PedestrianController.h"

namespace garmora {

void PedestrianAnimatorController::Awake() {
    if (!pedestrianController) pedestrianController = GetComponent<PedestrianController>();
    if (!npcAnimator) npcAnimator = GetComponent<eng::anim::Animator>();
}

void PedestrianAnimatorController::SetAnimatorGender() {
    if (npcAnimator && pedestrianController)
        npcAnimator->SetFloat("Gender", pedestrianController->gender == Gender::Male ? 1.f : 0.f);
}

void PedestrianAnimatorController::SetAnimatorTo_Idle() {
    if (npcAnimator) npcAnimator->SetInteger("MoveState", 0);
}

void PedestrianAnimatorController::SetAnimatorTo_Walk() {
    if (npcAnimator) npcAnimator->SetInteger("MoveState", 1);
}

void PedestrianAnimatorController::SetAnimator_WalkStyle_Normal() {
    // The stored value is reset with the parameter because the next shuffle is handed it and has
    // to begin from the style the animator shows.
    currentWalkStyleValue = 0;
    if (npcAnimator) npcAnimator->SetFloat("WalkStyle", 0);
}

void PedestrianAnimatorController::ShuffleWalkStyleAnimations() {
    // Nothing here stops an earlier shuffle, so call StopRoutines between two calls, or both run
    // side by side.
    StartCoroutine(WalkStyleShuffle(this, npcAnimator, walkStyleShuffle_Delay, walkStyleChange_Time,
                                    currentWalkStyleValue));
}

void PedestrianAnimatorController::StopRoutines() {
    StopAllCoroutines();
    // A tween is not a coroutine and would run on after the line above; it is found by this
    // component as its key.
    eng::tween::Kill(this);
}

}  // namespace garmora
