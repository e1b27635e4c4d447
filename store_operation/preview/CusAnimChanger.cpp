/*
 * Poses a customer by showing the matching hand prop and setting parameters on its animator. Play
 * looks an operation up by index and runs it. Most operations go through a few private helpers
 * that first clear the props, then write the parameters. Parameters an operation does not write
 * keep their value from earlier ones, so the order of operations can affect the result. The bag's
 * rest pose, taken in Awake, is the base for each of its hand places.
 */
#include "store_operation/preview/CusAnimChanger.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace garmora {

const std::vector<CusAnimChanger::Operation>& CusAnimChanger::Operations() {
    using C = CusAnimChanger;
    // Built once, on the first call. The position in this list is the index Play takes, so an
    // entry inserted in the middle renumbers those after it.
    static const std::vector<Operation> ops = {
        {"SetAnimatorTo_Idle", &C::SetAnimatorTo_Idle},
        {"SetAnimatorTo_Idle_HoldingBag", &C::SetAnimatorTo_Idle_HoldingBag},
        {"SetAnimatorTo_Walk", &C::SetAnimatorTo_Walk},
        {"SetAnimator_WalkState_NoBag", &C::SetAnimator_WalkState_NoBag},
        {"SetAnimator_WalkState_HoldingBag", &C::SetAnimator_WalkState_HoldingBag},
        {"SetAnimator_WalkStyle_Simple", &C::SetAnimator_WalkStyle_Simple},
        {"SetAnimator_WalkStyle_LookAround", &C::SetAnimator_WalkStyle_LookAround},
        {"SetAnimatorTo_CheckOut_Wait_01", &C::SetAnimatorTo_CheckOut_Wait_01},
        {"SetAnimatorTo_CheckOut_Wait_02", &C::SetAnimatorTo_CheckOut_Wait_02},
        {"SetAnimatorTo_CheckOut_Wait_03_LookBack", &C::SetAnimatorTo_CheckOut_Wait_03_LookBack},
        {"SetAnimatorTo_CheckOut_Wait_04_UsePhone", &C::SetAnimatorTo_CheckOut_Wait_04_UsePhone},
        {"Trigger_Blend_Pick_High", &C::Trigger_Blend_Pick_High},
        {"Trigger_Blend_Pick_Mid", &C::Trigger_Blend_Pick_Mid},
        {"Trigger_Blend_Pick_Low", &C::Trigger_Blend_Pick_Low},
        {"Trigger_Blend_Pick_Lowest", &C::Trigger_Blend_Pick_Lowest},
        {"Trigger_Pay_Start", &C::Trigger_Pay_Start},
        {"Trigger_Collect_Change", &C::Trigger_Collect_Change},
        {"Trigger_Blend_Reaction_No", &C::Trigger_Blend_Reaction_No},
        {"Trigger_Blend_Reaction_Yes", &C::Trigger_Blend_Reaction_Yes},
        {"Trigger_Blend_Reaction_Happy", &C::Trigger_Blend_Reaction_Happy},
    };
    return ops;
}

bool CusAnimChanger::Play(int index) {
    const auto& ops = Operations();
    if (index < 0 || index >= static_cast<int>(ops.size())) return false;
    (this->*ops[static_cast<std::size_t>(index)].run)();
    // Tells Start that a pose was chosen, so it does not put the customer back to idle.
    posed_ = true;
    return true;
}

void CusAnimChanger::Awake() {
    if (!npcAnimator) npcAnimator = GetComponent<eng::anim::Animator>();
    // Recorded once, before an operation moves the bag. Without a bag bagRestKnown_ stays false
    // and SetLocalTransform does nothing.
    if (eng::GameObject* bag = shoppingBag.Get(); bag && !bagRestKnown_) {
        bagRestPosition_ = bag->transform()->localPosition();
        bagRestRotation_ = bag->transform()->localRotation();
        bagRestKnown_ = true;
    }
}

// A customer posed before its first frame (one brought in by a gender switch) keeps its pose.
void CusAnimChanger::Start() {
    // Gender is set even when the customer is already posed; only the idle pose is skipped.
    SetAnimatorGender();
    if (!posed_) SetAnimatorTo_Idle();
}

void CusAnimChanger::SetAnimatorGender() {
    if (npcAnimator) npcAnimator->SetFloat("Gender", gender == Gender::Male ? 1.f : 0.f);
}

// ---------------------------------------------------------------- props

void CusAnimChanger::SetProp(eng::GameObject* prop, bool state) {
    if (prop) prop->SetActive(state);
}

// Switching all props off first means the previous pose's prop never stays in the hand.
void CusAnimChanger::DisableAllProps() {
    SetProp(shoppingBag.Get(), false);
    SetProp(mobile.Get(), false);
    SetProp(paymentObj.Get(), false);
}

void CusAnimChanger::Activate_Only_Mobile() {
    DisableAllProps();
    SetProp(mobile.Get(), true);
}

void CusAnimChanger::Activate_Only_ShoppingBag() {
    DisableAllProps();
    SetProp(shoppingBag.Get(), true);
}

void CusAnimChanger::Activate_Only_PaymentObj() {
    DisableAllProps();
    SetProp(paymentObj.Get(), true);
}

void CusAnimChanger::SetLocalTransform(eng::GameObject* source, eng::GameObject* target) {
    if (!source || !target || !bagRestKnown_) return;
    eng::Transform* t = target->transform();
    // The target's local offset is turned by the rest rotation and added to the rest position.
    // With the rest at (0, 1, 0) unrotated and an offset of (0.1, 0, 0), the bag goes to (0.1, 1,
    // 0). It starts from the rest pose, not the current one, so repeated calls do not add up.
    source->transform()->setLocalPosition(bagRestPosition_ + bagRestRotation_ * t->localPosition());
    source->transform()->setLocalRotation(bagRestRotation_ * t->localRotation());
}

// ---------------------------------------------------------------- parameters

void CusAnimChanger::Move(int state) {
    // The operations here use 0 for idle, 1 for walking, 2 for waiting at the checkout and 3 for
    // paying.
    if (npcAnimator) npcAnimator->SetInteger("MoveState", state);
}

void CusAnimChanger::Wait(float state) {
    DisableAllProps();
    Move(2);
    if (npcAnimator) npcAnimator->SetFloat("WaitState", state);
}

void CusAnimChanger::Pick(float state) {
    // The bag is shown and placed even without an animator. MoveState is not touched, so a pick
    // plays over whichever state was set before.
    Activate_Only_ShoppingBag();
    SetLocalTransform(shoppingBag.Get(), shoppingbag_Pick_Rot.Get());
    if (!npcAnimator) return;
    // The blend value goes in before the trigger, so the pick that the trigger starts already has
    // the right height.
    npcAnimator->SetFloat("PickState", state);
    npcAnimator->SetTrigger("Trigger_Blend_Pick");
}

void CusAnimChanger::React(float state) {
    DisableAllProps();
    if (!npcAnimator) return;
    // Same order as in Pick: first which reaction, then the trigger that starts it.
    npcAnimator->SetFloat("ReactionState", state);
    npcAnimator->SetTrigger("Trigger_Blend_Reaction");
}

// ---------------------------------------------------------------- the poses

void CusAnimChanger::SetAnimatorTo_Idle() {
    DisableAllProps();
    Move(0);
}

void CusAnimChanger::SetAnimatorTo_Idle_HoldingBag() {
    Activate_Only_ShoppingBag();
    SetLocalTransform(shoppingBag.Get(), shoppingbag_Idle_Rot.Get());
    Move(0);
}

void CusAnimChanger::SetAnimatorTo_Walk() {
    // WalkState and WalkStyle are left as they were; the four operations below each set one of
    // them.
    DisableAllProps();
    Move(1);
}

void CusAnimChanger::SetAnimator_WalkState_NoBag() {
    DisableAllProps();
    Move(1);
    if (npcAnimator) npcAnimator->SetFloat("WalkState", 0);
}

void CusAnimChanger::SetAnimator_WalkState_HoldingBag() {
    Activate_Only_ShoppingBag();
    // The bag has its own place for walking, apart from those for idle and picking.
    SetLocalTransform(shoppingBag.Get(), shoppingbag_Walk_Rot.Get());
    Move(1);
    if (npcAnimator) npcAnimator->SetFloat("WalkState", 1);
}

void CusAnimChanger::SetAnimator_WalkStyle_Simple() {
    DisableAllProps();
    Move(1);
    // Changes the style only: WalkState keeps the value of the last operation that set it.
    if (npcAnimator) npcAnimator->SetFloat("WalkStyle", 0);
}

void CusAnimChanger::SetAnimator_WalkStyle_LookAround() {
    DisableAllProps();
    Move(1);
    if (npcAnimator) npcAnimator->SetFloat("WalkStyle", 1);
}

void CusAnimChanger::SetAnimatorTo_CheckOut_Wait_01() { Wait(1); }
void CusAnimChanger::SetAnimatorTo_CheckOut_Wait_02() { Wait(2); }
void CusAnimChanger::SetAnimatorTo_CheckOut_Wait_03_LookBack() { Wait(3); }

void CusAnimChanger::SetAnimatorTo_CheckOut_Wait_04_UsePhone() {
    Wait(4);
    // After Wait, which switches all props off; the other way round the phone would be hidden
    // again.
    SetProp(mobile.Get(), true);
}

// The four heights count downwards, from 1 for the highest to 4 for the lowest.
void CusAnimChanger::Trigger_Blend_Pick_High() { Pick(1); }
void CusAnimChanger::Trigger_Blend_Pick_Mid() { Pick(2); }
void CusAnimChanger::Trigger_Blend_Pick_Low() { Pick(3); }
void CusAnimChanger::Trigger_Blend_Pick_Lowest() { Pick(4); }

void CusAnimChanger::Trigger_Pay_Start() {
    Activate_Only_PaymentObj();
    // Paying needs both the state and the trigger. The state stays at 3 until another operation
    // calls Move.
    Move(3);
    if (npcAnimator) npcAnimator->SetTrigger("Trigger_Pay");
}

void CusAnimChanger::Trigger_Collect_Change() {
    DisableAllProps();
    // Sets no MoveState: played right after Trigger_Pay_Start, as in the list's order, it runs
    // with the state still at 3.
    if (npcAnimator) npcAnimator->SetTrigger("Trigger_CollectChange");
}

void CusAnimChanger::Trigger_Blend_Reaction_No() { React(1); }
void CusAnimChanger::Trigger_Blend_Reaction_Yes() { React(2); }
void CusAnimChanger::Trigger_Blend_Reaction_Happy() { React(3); }

}  // namespace garmora
