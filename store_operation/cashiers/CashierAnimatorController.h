#pragma once
// Drives one cashier's animator through its named parameters: "MainState" (0 idle, 1 walking,
// 2 working), "IdleState" (0 waiting to be hired, 1 in the hire panel, 2 at the counter),
// "WalkStyle" (0 with the résumé, 1 downcast after a rejection, 2 without it), "ReactionType"
// (0 rejected, 1 hired) with the trigger "TriggerBlendReaction", "Gender", and "IdleType",
// blended between its two idle variants every shuffleDelay_idleType seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "store_operation/cashiers/CashierNumbers.h"

namespace eng::anim {
class Animator;
}

namespace garmora {

class CashierController;

class CashierAnimatorController : public eng::Component {
public:
    static inline const std::string GenderNew = "Gender", MainState = "MainState", WalkStyle = "WalkStyle",
                                    TriggerBlendReaction = "TriggerBlendReaction", ReactionType = "ReactionType",
                                    IdleState = "IdleState", IdleType = "IdleType";

    CashierController* cashierController = nullptr;
    eng::anim::Animator* npcAnimator = nullptr;
    std::string animControllerNormal = "Cashier", animControllerFast = "CashierFast";
    float animChange_Time = 0.5f;
    float shuffleDelay_idleType = 4.f;
    float currentValue = 0;
    std::string currentParameter;

    void SetAnimatorGender();
    void SetAnimatorController();
    void SetAnimatorTo_Idle_HireMe();
    void SetAnimatorTo_Idle_HirePanel();
    void SetAnimatorTo_Idle_CounterWaits();
    void SetAnimatorTo_Working();
    void SetAnimatorTo_Walk_In();
    void SetAnimatorTo_Walk_In_Counter();
    void SetAnimatorTo_Walk_Out(int leaveType);
    void SetAnimatorTo_Reaction_Rejected();
    void SetAnimatorTo_Reaction_Hired();
    void AssignToAnimator_Parameter();

private:
    eng::Routine ShuffleAnimTypeAnimations(std::string parameter, float shuffleDelay);
    eng::Routine BlendTo(float target);
    void Int(const std::string& p, int v);
    void Float(const std::string& p, float v);
};

}  // namespace garmora
