#pragma once
// Turns a pedestrian's walk into its animator's parameters: gender, idle or walking, and the two
// walk styles that alternate while it walks.
//   awake: takes the pedestrian and the animator of its object.
#include "engine/core/Component.h"

namespace eng::anim {
class Animator;
}

namespace garmora {

class PedestrianController;

class PedestrianAnimatorController : public eng::Component {
public:
    PedestrianController* pedestrianController = nullptr;
    eng::anim::Animator* npcAnimator = nullptr;
    float walkStyleShuffle_Delay = 4.f;  // template
    float walkStyleChange_Time = 0.6f;   // template
    float currentWalkStyleValue = 0;

    void SetAnimatorGender();  // "Gender" 0 female, 1 male
    void SetAnimatorTo_Idle();  // "MoveState" 0
    void SetAnimatorTo_Walk();  // "MoveState" 1
    void SetAnimator_WalkStyle_Normal();  // "WalkStyle" 0
    void ShuffleWalkStyleAnimations();
    // Ends the walk-style routine and its tween.
    void StopRoutines();

protected:
    void Awake() override;
};

}  // namespace garmora
