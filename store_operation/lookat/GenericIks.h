#pragma once
// Pins a character's hands, feet and head to fixed targets (poses set up in the scene) in its
// animator's IK pass; a goal without a target is left to the animation.
//   awake: takes the animator of its object when none is set.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace garmora {

class GenericIks : public eng::Component, public eng::anim::AnimatorIkReceiver {
public:
    eng::anim::Animator* animator = nullptr;
    bool ikActive = true;
    float positionWeight = 1;
    float rotationWeight = 1;
    eng::Ref<eng::GameObject> leftHandIK, rightHandIK, leftFootIK, rightFootIK, headIK;

    void OnAnimatorIK() override;

protected:
    void Awake() override;
};

}  // namespace garmora
