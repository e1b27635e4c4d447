#pragma once
// A customer on the preview stage, put into each pose of the customer animator on demand: one
// operation per pose, each with its hand prop (phone, shopping bag in its idle, walk or pick
// place, payment object) and the animator parameters the customer's own animation sets for it.
// "Trigger_Blend_COWaits" is not driven. Nothing in the game calls it.
//   awake: takes the animator and the bag's rest place.  start: gender, and the idle pose unless an
//   operation already posed it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "store_operation/customers/Gender.h"

namespace eng::anim {
class Animator;
}

namespace garmora {

class CusAnimChanger : public eng::Component {
public:
    Gender gender = Gender::Female;
    eng::anim::Animator* npcAnimator = nullptr;
    eng::Ref<eng::GameObject> shoppingBag, mobile, paymentObj;
    // Where the bag sits in the hand for idle, walking and picking (points of the bag's rig).
    eng::Ref<eng::GameObject> shoppingbag_Idle_Rot, shoppingbag_Walk_Rot, shoppingbag_Pick_Rot;

    struct Operation {
        const char* name;
        void (CusAnimChanger::*run)();
    };
    // Every pose operation, in the order a preview offers them.
    static const std::vector<Operation>& Operations();
    // Runs operation `index` of Operations(); false for an index out of range.
    bool Play(int index);

    void SetAnimatorGender();
    void DisableAllProps();
    void Activate_Only_Mobile();
    void Activate_Only_ShoppingBag();
    void Activate_Only_PaymentObj();
    void SetProp(eng::GameObject* prop, bool state);
    // Puts `source` (the bag) where `target` (one of its hand places) says, from the bag's rest
    // pose in the hand.
    void SetLocalTransform(eng::GameObject* source, eng::GameObject* target);

    void SetAnimatorTo_Idle();
    void SetAnimatorTo_Idle_HoldingBag();
    void SetAnimatorTo_Walk();
    void SetAnimator_WalkState_NoBag();
    void SetAnimator_WalkState_HoldingBag();
    void SetAnimator_WalkStyle_Simple();
    void SetAnimator_WalkStyle_LookAround();
    void SetAnimatorTo_CheckOut_Wait_01();
    void SetAnimatorTo_CheckOut_Wait_02();
    void SetAnimatorTo_CheckOut_Wait_03_LookBack();
    void SetAnimatorTo_CheckOut_Wait_04_UsePhone();
    void Trigger_Blend_Pick_High();
    void Trigger_Blend_Pick_Mid();
    void Trigger_Blend_Pick_Low();
    void Trigger_Blend_Pick_Lowest();
    void Trigger_Pay_Start();
    void Trigger_Collect_Change();
    void Trigger_Blend_Reaction_No();
    void Trigger_Blend_Reaction_Yes();
    void Trigger_Blend_Reaction_Happy();

protected:
    void Awake() override;
    void Start() override;

private:
    void Move(int state);
    void Wait(float state);
    void Pick(float state);
    void React(float state);
    eng::Vec3 bagRestPosition_{0.f};
    eng::Quat bagRestRotation_{1.f, 0.f, 0.f, 0.f};
    bool bagRestKnown_ = false;
    bool posed_ = false;
};

}  // namespace garmora
