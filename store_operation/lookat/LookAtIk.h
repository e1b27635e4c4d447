#pragma once
// Turns a customer's head towards a head target through its animator's look-at, with a weight
// that rises from 0 to 1 or falls from 1 to 0 over `lerpDuration` game seconds.
//   awake: takes the animator of its object when none is set.
//   enable: weight 0 and the look-at off until the next rise.
//   IK pass: applies the weight (while on, with an animator and a target).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace garmora {

class LookAtIk : public eng::Component, public eng::anim::AnimatorIkReceiver {
public:
    eng::anim::Animator* animator = nullptr;
    bool ikActive = true;
    eng::Ref<eng::GameObject> HEAD_IK;  // template: the point to look at
    float lerpDuration = 2;
    float currentLookAtWeight = 0;
    float timeElapsed = 0;

    // Look-at on; the weight rises from 0 to 1 (restarting any rise or fall).
    void IncreaseLookAtWeight();
    // The weight falls from 1 to 0 (restarting any rise or fall), then the look-at goes off.
    void DecreaseLookAtWeight();
    // Stops any rise or fall and drops the weight, and the animator's look-at, to 0 at once.
    void DropLookAtWeight();

    void OnAnimatorIK() override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    eng::Routine Lerp(float from, float to);
    eng::RoutineHandle lerp_{};
};

}  // namespace garmora
