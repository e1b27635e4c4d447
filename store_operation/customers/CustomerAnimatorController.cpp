/*
 * Writes a customer's movement, gender and pick pose into animator parameters, doing nothing where
 * the animator is missing. MoveState chooses between idle and walking, while the float parameters
 * choose the variant within a state. Walk-style changes run as a coroutine started by
 * ShuffleWalkStyleAnimations, and StopRoutines ends it before the customer changes to another
 * activity. The waiting poses of the checkout share that stop.
 */
#include "store_operation/customers/CustomerAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tweens.h"
#include "foundation/startup/ReferenceManager.h"
#include "store_operation/characters/WalkStyleShuffle.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/ShoppingController.h"

namespace garmora {

void CustomerAnimatorController::Awake() {
    // Only empty fields are filled, so references set beforehand win. The class name is qualified
    // because the member of the same name hides it.
    if (!CustomerController) CustomerController = GetComponent<garmora::CustomerController>();
    if (!npcAnimator) npcAnimator = GetComponent<eng::anim::Animator>();
}

void CustomerAnimatorController::Start() { SetAnimatorGender(); }

void CustomerAnimatorController::SetAnimatorGender() {
    if (npcAnimator && CustomerController)
        npcAnimator->SetFloat("Gender", CustomerController->gender == Gender::Male ? 1.f : 0.f);
}

void CustomerAnimatorController::SetAnimatorTo_Idle() {
    if (npcAnimator) npcAnimator->SetInteger("MoveState", 0);
}

void CustomerAnimatorController::SetAnimatorTo_Walk() {
    if (npcAnimator) npcAnimator->SetInteger("MoveState", 1);
}

void CustomerAnimatorController::SetAnimator_WalkStyle_Normal() {
    // The value is kept beside the animator parameter because WalkStyleRoutine hands it to the
    // shuffle.
    currentWalkStyleValue = 0;
    if (npcAnimator) npcAnimator->SetFloat("WalkStyle", 0);
}

void CustomerAnimatorController::SetAnimator_WalkStyle_LookAround() {
    currentWalkStyleValue = 1;
    if (npcAnimator) npcAnimator->SetFloat("WalkStyle", 1);
}

void CustomerAnimatorController::SetAnimator_WalkState_Normal() {
    if (npcAnimator) npcAnimator->SetFloat("WalkState", 0);
}

void CustomerAnimatorController::SetAnimator_WalkState_HoldingBag() {
    if (npcAnimator) npcAnimator->SetFloat("WalkState", 1);
}

void CustomerAnimatorController::ShuffleWalkStyleAnimations() { StartCoroutine(WalkStyleRoutine()); }

eng::Routine CustomerAnimatorController::WalkStyleRoutine() {
    return WalkStyleShuffle(this, npcAnimator, walkStyleShuffle_Delay, walkStyleChange_Time, currentWalkStyleValue);
}

void CustomerAnimatorController::StopRoutines() {
    StopAllCoroutines();
    // Ending a coroutine does not end a tween it started; a waiting-pose blend would go on writing
    // WaitState and could hide the phone later.
    eng::tween::Kill(this);
}

// High to Lowest map to pick states 1 to 4. The duration is set even without an animator, since
// the pick routine waits for it; without the shopping service it keeps its last value, at first
// 2.333 s.
void CustomerAnimatorController::Trigger_Blend_Pick(ProductPlacement placement) {
    ReferenceManager* refs = ReferenceManager::Instance();
    const ShoppingController* shop = refs ? refs->ShoppingController : nullptr;
    float state = 2;
    switch (placement) {
        case ProductPlacement::High:
            state = 1;
            if (shop) pickAnimDuration = shop->PickAnimDuration_High;
            break;
        case ProductPlacement::Mid:
            state = 2;
            if (shop) pickAnimDuration = shop->PickAnimDuration_Mid;
            break;
        case ProductPlacement::Low:
            state = 3;
            if (shop) pickAnimDuration = shop->PickAnimDuration_Low;
            break;
        case ProductPlacement::Lowest:
            state = 4;
            if (shop) pickAnimDuration = shop->PickAnimDuration_Lowest;
            break;
    }
    if (!npcAnimator) return;
    npcAnimator->SetFloat("PickState", state);
    npcAnimator->SetTrigger("Trigger_Blend_Pick");
}

void CustomerAnimatorController::PlayShoppingBagAnim() {
    // The clip is skipped while the bag or one of its parents is hidden.
    if (shoppingBagAnimation && shoppingBagAnimation->gameObject()->activeInHierarchy())
        shoppingBagAnimation->Play(shoppingBagClip);
}

}  // namespace garmora
