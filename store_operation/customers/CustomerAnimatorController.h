#pragma once
// Turns a customer's steps into its animator's parameters: gender, idle or walking, walking with
// the bag, the two walk styles that alternate while it walks, and the pick pose by shelf height
// (whose length the pick routine waits out). The bag's pop clip plays on the carried bag.
//   awake: takes the customer, the animator and the bag's clip player of its object.
//   start: sets the gender.
#include <array>

#include "engine/core/Component.h"
#include "player_stock/products/ProductTypes.h"

namespace eng::anim {
class Animator;
class ClipPlayer;
}

namespace garmora {

class CustomerController;

class CustomerAnimatorController : public eng::Component {
public:
    garmora::CustomerController* CustomerController = nullptr;
    eng::anim::Animator* npcAnimator = nullptr;
    eng::anim::ClipPlayer* shoppingBagAnimation = nullptr;  // on the carried bag
    std::string shoppingBagClip = "ShoppingBagPop";
    float walkStyleShuffle_Delay = 3.f;  // template
    float walkStyleChange_Time = 0.6f;   // template
    float pickAnimDuration = 2.333f;     // the current pick's length
    float currentWalkStyleValue = 0;

    void SetAnimatorGender();
    void SetAnimatorTo_Idle();
    void SetAnimatorTo_Walk();
    void SetAnimator_WalkStyle_Normal();
    void SetAnimator_WalkStyle_LookAround();
    void SetAnimator_WalkState_Normal();
    void SetAnimator_WalkState_HoldingBag();
    // Alternates the walk style (0, then 1, ...) until the routines are stopped.
    void ShuffleWalkStyleAnimations();
    // The pick pose for the shelf height, and pickAnimDuration from the shopping service.
    void Trigger_Blend_Pick(ProductPlacement placement);
    void PlayShoppingBagAnim();
    // Ends the walk-style routine and its tween.
    void StopRoutines();

    // ---- at the checkout (CustomerAnimatorCheckout.cpp)
    bool playLessCashSound = true;  // the too-little voice may play
    // Template: seconds in each waiting pose (by pose - 1) and the blend time to the next pose.
    std::array<float, 5> waitStateShuffle_Delays{4.f, 3.f, 5.f, 6.f, 3.f};
    float waitStateChange_Time = 0.5f;
    float currentWaitStateValue = 0;  // the waiting pose now, 1 to 5 (between two while blending)
    float targetWaitStateValue = 0;
    // The waiting at a queue slot: "WaitState" a random pose 1 to 5, "MoveState" 2, then the poses
    // in turn (5 back to 1 at once) until the routines are stopped.
    void Trigger_Blend_COWaits();
    void Trigger_Pay_Start();  // "MoveState" 3 and "Trigger_Pay"
    void Trigger_Pay_End();    // "MoveState" 0
    void Trigger_Collect_Change();
    // The reactions to the change: too little (the voice at most once in 2 s), right, extra
    // (the customer will say thank you).
    void Blend_Collect_No();
    void Blend_Collect_Yes();
    void Blend_Collect_Happy();

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Routine WalkStyleRoutine();
    eng::Routine WaitStatesRoutine();
    void WriteWaitState(float v);
    void HidePhone();
};

}  // namespace garmora
