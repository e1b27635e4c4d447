// The animation preview stage: each pose operation's props and animator parameters, the label,
// Previous/Next wrapping, Play All and the gender buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/Graphic.h"
#include "scene/GameScenes.h"
#include "store_operation/preview/AnimPreview.h"
#include "store_operation/preview/CusAnimChanger.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

// Puts the preview stage through its poses and checks what each leaves on the customer's animator
// and props. SetUp loads the scene, runs one frame and keeps the AnimPreview it finds; the tests
// then call Select, Next, Previous, PlayAll and SetGender on it directly, without clicking
// buttons. Results are read back from the animator, from the stage itself or from the snapshot's
// preview section. Select counts from 0, while the snapshot's index and the label count from 1, so
// Select(10) reads back as 11.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        game.Open();
        game.engine().LoadScene(kAnimPreviewScene);
        game.engine().Step(1 / 60.f);
        auto found = game.engine().FindObjectsOfType<AnimPreview>();
        // Asserted before front(), which is undefined on an empty list. A fatal failure in SetUp
        // also keeps the test body from running with a null preview.
        ASSERT_EQ(found.size(), 1u);
        preview = found.front();
        ASSERT_NE(preview->changer.Get(), nullptr);
    }
    // Looked up through the changer at each call, because SetGender puts another customer on the
    // stage and a pointer kept from before would belong to the old one.
    eng::anim::Animator* Animator() { return preview->changer->npcAnimator; }
    nlohmann::json Section() { return game.engine().GetModule<eng::StateSnapshot>()->Take()["preview"]; }

    testsupport::GameplayGame game;
    AnimPreview* preview = nullptr;
};

TEST_F(Preview, EachOperationShowsItsPropAndSetsItsParameters) {
    // No row expects a move state of 7 as a real value (they run from 0 to 3), so reading 7 back
    // proves that the operation left MoveState alone.
    constexpr int kUnchanged = 7;
    const struct {
        const char* op;
        std::vector<std::string> props;
        int moveState;  // kUnchanged: left as it was
        const char* parameter;  // a float parameter, "" for none
        float value;
        const char* trigger;  // "" for none
    } rows[] = {
        {"SetAnimatorTo_Idle", {}, 0, "", 0, ""},
        {"SetAnimatorTo_Idle_HoldingBag", {"ShoppingBag"}, 0, "", 0, ""},
        {"SetAnimatorTo_Walk", {}, 1, "", 0, ""},
        {"SetAnimator_WalkState_NoBag", {}, 1, "WalkState", 0, ""},
        {"SetAnimator_WalkState_HoldingBag", {"ShoppingBag"}, 1, "WalkState", 1, ""},
        {"SetAnimator_WalkStyle_Simple", {}, 1, "WalkStyle", 0, ""},
        {"SetAnimator_WalkStyle_LookAround", {}, 1, "WalkStyle", 1, ""},
        {"SetAnimatorTo_CheckOut_Wait_01", {}, 2, "WaitState", 1, ""},
        {"SetAnimatorTo_CheckOut_Wait_02", {}, 2, "WaitState", 2, ""},
        {"SetAnimatorTo_CheckOut_Wait_03_LookBack", {}, 2, "WaitState", 3, ""},
        {"SetAnimatorTo_CheckOut_Wait_04_UsePhone", {"MobilePhone"}, 2, "WaitState", 4, ""},
        {"Trigger_Blend_Pick_High", {"ShoppingBag"}, kUnchanged, "PickState", 1, "Trigger_Blend_Pick"},
        {"Trigger_Blend_Pick_Mid", {"ShoppingBag"}, kUnchanged, "PickState", 2, "Trigger_Blend_Pick"},
        {"Trigger_Blend_Pick_Low", {"ShoppingBag"}, kUnchanged, "PickState", 3, "Trigger_Blend_Pick"},
        {"Trigger_Blend_Pick_Lowest", {"ShoppingBag"}, kUnchanged, "PickState", 4, "Trigger_Blend_Pick"},
        {"Trigger_Pay_Start", {"PaymentObj"}, 3, "", 0, "Trigger_Pay"},
        {"Trigger_Collect_Change", {}, kUnchanged, "", 0, "Trigger_CollectChange"},
        {"Trigger_Blend_Reaction_No", {}, kUnchanged, "ReactionState", 1, "Trigger_Blend_Reaction"},
        {"Trigger_Blend_Reaction_Yes", {}, kUnchanged, "ReactionState", 2, "Trigger_Blend_Reaction"},
        {"Trigger_Blend_Reaction_Happy", {}, kUnchanged, "ReactionState", 3, "Trigger_Blend_Reaction"},
    };
    const auto& ops = CusAnimChanger::Operations();
    // The loop indexes rows by the operation's number, so a longer operation list would read past
    // the end of the table.
    ASSERT_EQ(ops.size(), std::size(rows));
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.op);
        EXPECT_STREQ(ops[i].name, row.op) << "the operations in the table's order";
        // Every prop shown and every parameter off its value first, so the operation must set them.
        for (auto* prop : {&preview->changer->shoppingBag, &preview->changer->mobile, &preview->changer->paymentObj})
            (*prop)->SetActive(true);
        eng::anim::Animator* a = Animator();
        a->SetInteger("MoveState", kUnchanged);
        // -1 is no row's expected value, so even a row that expects 0, such as
        // SetAnimator_WalkState_NoBag, passes only if the operation wrote it.
        if (*row.parameter) a->SetFloat(row.parameter, -1);
        // Neighbouring rows share a trigger, as the four picks do; without the reset, one row's
        // trigger could still be set for the next and hide a missing call.
        if (*row.trigger) a->ResetTrigger(row.trigger);
        preview->Select(static_cast<int>(i));
        EXPECT_EQ(preview->PropsShown(), row.props);
        EXPECT_EQ(a->GetInteger("MoveState"), row.moveState);
        if (*row.parameter) EXPECT_FLOAT_EQ(a->GetFloat(row.parameter), row.value);
        if (*row.trigger) EXPECT_TRUE(a->GetBool(row.trigger));
        EXPECT_FALSE(a->GetBool("Trigger_Blend_COWaits")) << "never driven";
    }
}

TEST_F(Preview, TheLabelNamesThePoseAndPreviousAndNextWrap) {
    const nlohmann::json first = Section();
    EXPECT_EQ(first["label"], "1/20 SetAnimatorTo_Idle");
    EXPECT_EQ(first["count"], 20);
    preview->Previous();
    EXPECT_EQ(Section()["label"], "20/20 Trigger_Blend_Reaction_Happy");
    preview->Next();
    // From 20 the first Next wraps to 1 and the second reaches 2.
    preview->Next();
    EXPECT_EQ(Section()["operation"], "SetAnimatorTo_Idle_HoldingBag");
    preview->Select(10);
    const nlohmann::json phone = Section();
    EXPECT_EQ(phone["label"], "11/20 SetAnimatorTo_CheckOut_Wait_04_UsePhone");
    EXPECT_EQ(phone["index"], 11);
    EXPECT_EQ(phone["props"], nlohmann::json::array({"MobilePhone"}));
    EXPECT_EQ(preview->label->text(), "11/20 SetAnimatorTo_CheckOut_Wait_04_UsePhone");
}

TEST_F(Preview, PlayAllHoldsEachPoseTwoSecondsThenStopsAtTheFirst) {
    eng::PlayDriver driver(game.engine());
    preview->PlayAll();
    EXPECT_EQ(Section()["index"], 1);
    driver.Wait(2.1);
    EXPECT_EQ(Section()["index"], 2);
    // 18 s more make 20.1 s in all, which is ten changes: pose 11. The odd 0.1 s keeps each check
    // clear of the moment of a change.
    driver.Wait(2 * 9);
    EXPECT_EQ(Section()["operation"], "SetAnimatorTo_CheckOut_Wait_04_UsePhone");
    EXPECT_EQ(Section()["playingAll"], true);
    // At 40.1 s all 20 poses have had their 2 s, so the run has ended and the stage is back at
    // pose 1.
    driver.Wait(2 * 10);
    EXPECT_EQ(Section()["playingAll"], false);
    EXPECT_EQ(Section()["index"], 1);
    preview->PlayAll();
    preview->Next();
    driver.Wait(3);
    EXPECT_EQ(Section()["index"], 2) << "a choice of the player stops Play All";
}

TEST_F(Preview, MaleBringsAMaleCustomerInThePoseShown) {
    preview->Select(15);  // paying
    // A Ref tests false once its object is destroyed, where a plain pointer would be left
    // dangling.
    eng::Ref<eng::GameObject> female = preview->changer->gameObject();
    preview->SetGender(Gender::Male);
    game.engine().Step(1 / 60.f);
    EXPECT_FALSE(female) << "one customer on the stage";
    ASSERT_NE(preview->changer.Get(), nullptr);
    EXPECT_EQ(preview->changer->gender, Gender::Male);
    EXPECT_FLOAT_EQ(Animator()->GetFloat("Gender"), 1.f);
    EXPECT_EQ(Section()["gender"], "Male");
    // PaymentObj belongs to the pose chosen before the change, so the pose was applied again to
    // the new customer.
    EXPECT_EQ(Section()["props"], nlohmann::json::array({"PaymentObj"}));
}

}  // namespace
}  // namespace garmora
