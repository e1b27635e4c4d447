/*
 * On each IK pass the targets' current poses are handed to the animator, so the limbs and head
 * follow a target that moves.
 */
#include "store_operation/lookat/GenericIks.h"

#include "engine/core/GameObject.h"

namespace garmora {

void GenericIks::Awake() {
    if (!animator) animator = GetComponent<eng::anim::Animator>();
}

void GenericIks::OnAnimatorIK() {
    if (!ikActive || !animator) return;
    // The head is steered by a look-at point at full weight; positionWeight and rotationWeight
    // count for the limbs alone.
    if (eng::GameObject* head = headIK.Get()) {
        animator->SetLookAtWeight(1);
        animator->SetLookAtPosition(head->transform()->position());
    }
    using eng::anim::IkGoal;
    const std::pair<IkGoal, const eng::Ref<eng::GameObject>*> goals[] = {
        {IkGoal::LeftHand, &leftHandIK}, {IkGoal::RightHand, &rightHandIK},
        {IkGoal::LeftFoot, &leftFootIK}, {IkGoal::RightFoot, &rightFootIK}};
    for (auto& [goal, ref] : goals) {
        eng::GameObject* target = ref->Get();
        // Skipped before any weight is written, so one missing target does not hold up the other
        // limbs.
        if (!target) continue;
        animator->SetIKPositionWeight(goal, positionWeight);
        animator->SetIKRotationWeight(goal, rotationWeight);
        animator->SetIKPosition(goal, target->transform()->position());
        animator->SetIKRotation(goal, target->transform()->rotation());
    }
}

}  // namespace garmora
