/*
 * Checks the animation module by stepping a headless engine and reading back transforms,
 * parameters and logged events. The fixture swaps in a small set of clips and a controller whose
 * poses are constant, so the height of one head node tells which clip, or which mix of clips, is
 * playing. Further tests use a three-joint arm for the IK solver and the IK pass, and a look-at
 * constraint on the fixture's head. The loading tests need no engine: they feed altered controller
 * documents to a library and compare its errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipEvents.h"
#include "engine/anim/Ik.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Engine.h"
#include "support/TempDir.h"

namespace {

using eng::Vec3;
using eng::anim::Animator;
using eng::json::Json;

// Stores the integer of each "Clack" event, so a test can check both how often the event fired and
// what it carried.
class EventLog : public eng::Component, public eng::anim::ClipEventReceiver {
public:
    EventLog() {
        OnClipEvent("Clack", [this](int n) { calls.push_back(n); });
    }
    std::vector<int> calls;
};

// Reaches the left hand to a goal and looks at a point, each frame.
class Reacher : public eng::Component, public eng::anim::AnimatorIkReceiver {
public:
    Vec3 goal{0.f}, lookAt{0.f};
    float handWeight = 0, lookWeight = 0;
    void OnAnimatorIK() override {
        auto* a = GetComponent<Animator>();
        a->SetIKPositionWeight(eng::anim::IkGoal::LeftHand, handWeight);
        a->SetIKPosition(eng::anim::IkGoal::LeftHand, goal);
        // The second argument is the clamp: at 0.5 the head may turn up to 90 degrees from
        // straight ahead, which the IK pass test relies on.
        a->SetLookAtWeight(lookWeight, 0.5f);
        a->SetLookAtPosition(lookAt);
    }
};

// Each clip holds the head at its own fixed height (1.6, 1.5, 1.3 and 2), so a blended height can
// be worked out by hand. All last 1 s, which makes normalized time equal to seconds at speed 1.
// Wave alone does not loop, and its event sits at the middle.
constexpr const char* kClips = R"({"clips": [
  {"name": "Idle", "loop": true, "length": 1, "tracks": [{"node": "Head", "position": [[0, 0, 1.6, 0]]}]},
  {"name": "Walk", "loop": true, "length": 1, "tracks": [{"node": "Head", "position": [[0, 0, 1.5, 0]]}]},
  {"name": "Run", "loop": true, "length": 1, "tracks": [{"node": "Head", "position": [[0, 0, 1.3, 0]]}]},
  {"name": "Wave", "length": 1, "tracks": [{"node": "Head", "position": [[0, 0, 2, 0]]}],
   "events": [{"time": 0.5, "function": "Clack", "int": 3}]}
]})";

// Idle <-> Walk (a blend of walk and run by "Speed") on "MoveState"; any state -> Wave on
// "Trigger_Wave"; Wave -> Idle at its end, or early (fading out for 0.5 s) on "Trigger_Stop".
constexpr const char* kController = R"({"name": "Person", "entry": "Idle",
  "parameters": [{"name": "MoveState", "type": "int"}, {"name": "Speed", "type": "float"},
                 {"name": "Trigger_Wave", "type": "trigger"}, {"name": "Trigger_Stop", "type": "trigger"},
                 {"name": "Happy", "type": "bool", "default": true}],
  "states": [{"name": "Idle", "clip": "Idle"},
             {"name": "Walk", "blend": {"parameter": "Speed", "motions": [[0, "Walk"], [1, "Run"]]}},
             {"name": "Wave", "clip": "Wave"}],
  "transitions": [{"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [{"parameter": "MoveState", "is": "==", "value": 1}]},
                  {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "MoveState", "is": "==", "value": 0}]},
                  {"from": "*", "to": "Wave", "duration": 0, "conditions": [{"parameter": "Trigger_Wave"}]},
                  {"from": "Wave", "to": "Idle", "duration": 0.5, "conditions": [{"parameter": "Trigger_Stop"}]},
                  {"from": "Wave", "to": "Idle", "duration": 0.1, "exitTime": 1}]})";

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        auto* m = engine_.GetModule<eng::anim::AnimationModule>();
        m->clips() = {};  // the fixture's own clips and controllers only
        m->controllers() = {};
        // Clips go in first because loading a controller looks up its clip names in this library.
        m->clips().LoadDocument(Json::parse(kClips), "clips.json");
        m->controllers().LoadDocument(Json::parse(kController), "person.json", m->clips());
        // The same graph under a second name, so the swap test can expect the state to carry over.
        auto fast = Json::parse(kController);
        fast["name"] = "PersonFast";
        m->controllers().LoadDocument(fast, "person_fast.json", m->clips());
        EXPECT_EQ(m->errors(), std::vector<std::string>{});
        body_ = engine_.CreateObject("Body");
        // The clips' tracks address their node by the name "Head", so this child must keep that
        // name.
        head_ = engine_.CreateObject("Head", body_->transform());
        log_ = body_->AddComponent<EventLog>();
        animator_ = body_->AddComponent<Animator>();
        EXPECT_TRUE(animator_->SetController("Person"));
    }
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }
    float HeadY() const { return head_->transform()->localPosition().y; }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine_.Step(dt);
    }

    // Must stay declared before engine_: members are built in declaration order, and Options()
    // reads this folder's path while engine_ is being constructed. Destruction runs in reverse, so
    // the folder outlives the engine.
    testsupport::TempDir dir_;
    eng::Engine engine_;
    eng::GameObject* body_ = nullptr;
    eng::GameObject* head_ = nullptr;
    EventLog* log_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveStatesWithCrossFadesAndBlends) {
    Frames(3, 0.05f);
    EXPECT_EQ(animator_->currentState(), "Idle");
    EXPECT_NEAR(HeadY(), 1.6f, 1e-4f);

    animator_->SetInteger("MoveState", 1);
    // Halfway between the thresholds 0 and 1, so the blend gives (1.5 + 1.3) / 2 = 1.4.
    animator_->SetFloat("Speed", 0.5f);
    Frames(3, 0.05f);  // 0.1 s into a 0.2 s fade: half idle, half the walk/run blend
    EXPECT_EQ(animator_->currentState(), "Walk");
    EXPECT_TRUE(animator_->IsInTransition());
    EXPECT_NEAR(HeadY(), 0.5f * 1.6f + 0.5f * 1.4f, 1e-3f);
    // Another 0.2 s takes the fade past its 0.2 s end, leaving the walk/run blend alone.
    Frames(4, 0.05f);
    EXPECT_FALSE(animator_->IsInTransition());
    EXPECT_NEAR(HeadY(), 1.4f, 1e-4f);
    // A blend parameter acts within the state, so the next frame shows the pure run height with no
    // cross-fade.
    animator_->SetFloat("Speed", 1.f);
    Frames(1, 0.05f);
    EXPECT_NEAR(HeadY(), 1.3f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
    animator_->SetTrigger("Trigger_Wave");
    Frames(2, 0.05f);
    EXPECT_EQ(animator_->currentState(), "Wave");
    EXPECT_FALSE(animator_->GetBool("Trigger_Wave"));
    // 2 s covers the 1 s clip and the 0.1 s fade that its exit time starts. A trigger still set
    // would send the animator back into Wave and log a second 3.
    Frames(40, 0.05f);  // Wave ends and returns to Idle; the trigger does not fire again
    EXPECT_EQ(animator_->currentState(), "Idle");
    EXPECT_EQ(log_->calls, std::vector<int>{3});

    // A trigger no transition tests stays set until one does.
    animator_->SetTrigger("Trigger_Stop");
    // The animator is in Idle here, and the one transition that tests Trigger_Stop leaves Wave, so
    // no frame can consume it.
    Frames(10, 0.05f);
    EXPECT_TRUE(animator_->GetBool("Trigger_Stop"));
    animator_->ResetTrigger("Trigger_Stop");
    EXPECT_FALSE(animator_->GetBool("Trigger_Stop"));
}

TEST_F(AnimatorTest, AnEventFiresOncePerPassWhateverTheStepAndWhileFadingOut) {
    struct Case {
        const char* name;
        float dt;
        float stopAfter;  // seconds into the wave when Trigger_Stop fades it out; < 0: never
        float timeScale;
        int calls;
    };
    // The event is at 0.5 s. Steps of 0.3 s go from 0.3 to 0.6 and never land on it, so it must
    // fire on being crossed. A fade begun at 0.3 s lasts until 0.8 s, so the event falls while
    // Wave is on its way out. At time scale 0 the clip never gets there.
    const std::vector<Case> cases{
        {"1/60 s steps", 1.f / 60, -1, 1, 1},
        {"0.3 s steps", 0.3f, -1, 1, 1},
        {"fading out from 0.3 s", 1.f / 60, 0.3f, 1, 1},
        {"fading out, 0.3 s steps", 0.3f, 0.3f, 1, 1},
        {"time scale 0", 1.f / 60, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->calls.clear();
        eng::Time::setTimeScale(c.timeScale);
        animator_->SetTrigger("Trigger_Wave");
        // This step is left out of t, which therefore counts from the entry into Wave.
        engine_.Step(c.dt);  // the trigger takes the animator into Wave
        float t = 0;
        bool stopped = false;
        for (int i = 0; i < static_cast<int>(2.f / c.dt); ++i) {
            engine_.Step(c.dt);
            t += c.dt;
            // The tolerance absorbs rounding in the summed steps: eighteen steps of 1/60 may add
            // up to slightly less than 0.3 and would otherwise delay the stop by a frame.
            if (c.stopAfter >= 0 && !stopped && t >= c.stopAfter - 1e-4f) {
                animator_->SetTrigger("Trigger_Stop");
                stopped = true;
            }
        }
        EXPECT_EQ(static_cast<int>(log_->calls.size()), c.calls);
        // The time scale is global, so it is restored before the frames below, which need running
        // time, and before other tests.
        eng::Time::setTimeScale(1);
        animator_->ResetTrigger("Trigger_Wave");
        animator_->ResetTrigger("Trigger_Stop");
        // 2 s is enough for a Wave still playing to end and fade out, so the next case starts from
        // Idle.
        Frames(60, 1.f / 30);
    }
}

TEST_F(AnimatorTest, SwappingTheControllerKeepsParametersAndTheState) {
    animator_->SetInteger("MoveState", 1);
    animator_->SetFloat("Speed", 0.75f);
    // The opposite of the parameter's default, so a swap that reset parameters would show.
    animator_->SetBool("Happy", false);
    // 0.5 s, well past the 0.2 s fade, so the swap happens in a settled Walk.
    Frames(10, 0.05f);
    ASSERT_EQ(animator_->currentState(), "Walk");
    // No frame runs between this reading and the comparison, so the time must match exactly, not
    // just closely.
    const double at = animator_->normalizedTime();
    ASSERT_TRUE(animator_->SetController("PersonFast"));
    EXPECT_EQ(animator_->controller()->name, "PersonFast");
    EXPECT_EQ(animator_->GetInteger("MoveState"), 1);
    EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 0.75f);
    EXPECT_FALSE(animator_->GetBool("Happy"));
    EXPECT_EQ(animator_->currentState(), "Walk");
    EXPECT_DOUBLE_EQ(animator_->normalizedTime(), at);
    // A failed lookup reports false and leaves the current controller in place.
    EXPECT_FALSE(animator_->SetController("Nobody"));
    EXPECT_EQ(animator_->controller()->name, "PersonFast");
}

TEST_F(AnimatorTest, PlaybackSpeedScalesStateTime) {
    animator_->speed = 2;
    animator_->SetTrigger("Trigger_Wave");
    // This frame only enters Wave. The five after it advance 5 * 0.05 * 2 = 0.5 s of the 1 s clip,
    // and at speed 2 the state's length is 1 / 2 = 0.5 s.
    Frames(1, 0.05f);
    Frames(5, 0.05f);
    EXPECT_NEAR(animator_->normalizedTime(), 0.5, 1e-4);
    EXPECT_NEAR(animator_->currentStateLength(), 0.5f, 1e-5f);
}

// ------------------------------------------------------------------ IK

// An arm along +X from a shoulder at the origin: upper arm 0.3 m, forearm 0.25 m.
struct Arm {
    eng::GameObject* root;
    eng::Transform *upper, *lower, *hand, *head;
};

// Offsets are local to each parent, so the unrotated hand lies at 0.3 + 0.25 = 0.55 m along X,
// which is also the arm's longest reach. The shortest is 0.05 m, the difference of the two bones.
Arm MakeArm(eng::Engine& e) {
    Arm a{};
    a.root = e.CreateObject("Rig");
    a.upper = e.CreateObject("LeftUpperArm", a.root->transform())->transform();
    a.lower = e.CreateObject("LeftLowerArm", a.upper)->transform();
    a.hand = e.CreateObject("LeftHand", a.lower)->transform();
    a.head = e.CreateObject("Head", a.root->transform())->transform();
    a.lower->setLocalPosition(Vec3{0.3f, 0, 0});
    a.hand->setLocalPosition(Vec3{0.25f, 0, 0});
    a.head->setLocalPosition(Vec3{0, 0.5f, 0});
    return a;
}

TEST_F(AnimatorTest, TwoBoneIkBringsTheHandToReachableGoalsAndStretchesTowardOthers) {
    Arm arm = MakeArm(engine_);
    struct Case {
        Vec3 goal;
        float weight;
        Vec3 expect;
    };
    // The first two goals lie about 0.3 m and 0.45 m from the shoulder, within reach. The third
    // expects the midpoint of the straight hand (0.55, 0, 0) and its goal. The last is 2 m away,
    // so the hand ends 0.55 m up the same line.
    const std::vector<Case> cases{
        {{0.2f, 0.2f, 0.1f}, 1, {0.2f, 0.2f, 0.1f}},
        {{0.0f, -0.4f, 0.2f}, 1, {0.0f, -0.4f, 0.2f}},
        {{0.3f, 0.0f, 0.3f}, 0.5f, {0.425f, 0.0f, 0.15f}},  // half way from the straight arm
        {{0.0f, 2.0f, 0.0f}, 1, {0.0f, 0.55f, 0.0f}},       // out of reach: straight at it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goal.x << " " << c.goal.y << " " << c.goal.z);
        // The arm is shared by the cases and each solve leaves it turned, so both joints are reset
        // first.
        arm.upper->setLocalRotation(eng::kIdentityQuat);
        arm.lower->setLocalRotation(eng::Euler(0, -10, 0));  // a slight bend sets the elbow's plane
        // The partial case starts fully straight, so its unsolved hand is exactly at (0.55, 0, 0).
        if (c.weight < 1) arm.lower->setLocalRotation(eng::kIdentityQuat);
        eng::anim::SolveTwoBone(*arm.upper, *arm.lower, *arm.hand, c.goal, c.weight, eng::kIdentityQuat, 0,
                                Vec3{0, 1, 0});
        const Vec3 at = arm.hand->position();
        if (c.weight < 1) {
            // At partial weight just the distance from the shoulder is compared, about 0.451 m,
            // not the exact point.
            EXPECT_NEAR(glm::distance(at, Vec3{0.f}), glm::distance(c.expect, Vec3{0.f}), 2e-3f);
        } else {
            EXPECT_NEAR(glm::distance(at, c.expect), 0.f, 2e-3f);
        }
        EXPECT_NEAR(glm::distance(arm.lower->position(), arm.upper->position()), 0.3f, 1e-4f);  // bones keep their length
    }
}

TEST_F(AnimatorTest, TheIkPassTurnsTheHeadWithinItsClampAndReachesTheHand) {
    Arm arm = MakeArm(engine_);
    arm.lower->setLocalRotation(eng::Euler(0, -20, 0));
    auto* animator = arm.root->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("Person"));
    auto* reach = arm.root->AddComponent<Reacher>();
    // About 0.37 m from the shoulder, so full weight can bring the hand right onto it.
    reach->goal = Vec3{0.1f, -0.3f, 0.2f};
    reach->handWeight = 1;
    reach->lookAt = Vec3{5, 1.6f, 0};  // at the animated head's height, 90 degrees to the right: within a 0.5 clamp
    reach->lookWeight = 1;
    // The Idle clip moves this rig's head from 0.5 to 1.6, the height of the look points, which
    // keeps each turn purely horizontal.
    Frames(2, 0.05f);
    EXPECT_NEAR(glm::distance(arm.hand->position(), reach->goal), 0.f, 2e-3f);
    EXPECT_NEAR(glm::dot(arm.head->forward(), Vec3{1, 0, 0}), 1.f, 1e-3f);
    EXPECT_FLOAT_EQ(animator->appliedLookAtWeight(), 1.f);

    reach->lookAt = Vec3{0, 1.6f, -5};  // straight behind: the clamp stops the turn at 90 degrees
    Frames(1, 0.05f);
    // A zero dot product means 90 degrees from +Z on either side; a target straight behind is
    // equally far both ways, so the side is left open.
    EXPECT_NEAR(glm::dot(arm.head->forward(), Vec3{0, 0, 1}), 0.f, 1e-3f);

    reach->lookWeight = 0.5f;  // half the turn towards the right
    reach->lookAt = Vec3{5, 1.6f, 0};
    // The clip keys the head's position but not its rotation, so the previous turn would remain
    // and the half weight would start from there.
    arm.head->setLocalRotation(eng::kIdentityQuat);
    Frames(1, 0.05f);
    // Half of the 90 degree turn is 45 degrees, the direction midway between +Z and +X.
    EXPECT_NEAR(glm::dot(arm.head->forward(), glm::normalize(Vec3{1, 0, 1})), 1.f, 1e-3f);
}

TEST_F(AnimatorTest, ALookAtConstraintTurnsTowardItsWeightedSourcesOnlyWhileActive) {
    auto* a = engine_.CreateObject("A");
    auto* b = engine_.CreateObject("B");
    a->transform()->setPosition(Vec3{4, 1.6f, 0});  // at the animated head's height
    b->transform()->setPosition(Vec3{0, 1.6f, 4});
    auto* c = head_->AddComponent<eng::anim::LookAtConstraint>();
    c->sources = {{a, 1}, {b, 1}};
    Frames(1, 0.05f);
    // With equal weights the two sources average to (2, 1.6, 2), which from the head at (0, 1.6,
    // 0) is 45 degrees between +X and +Z.
    EXPECT_NEAR(glm::dot(head_->transform()->forward(), glm::normalize(Vec3{1, 0, 1})), 1.f, 1e-3f);

    // A weight of 0 takes the source out, leaving A straight along +X.
    c->sources[1].weight = 0;
    Frames(1, 0.05f);
    EXPECT_NEAR(glm::dot(head_->transform()->forward(), Vec3{1, 0, 0}), 1.f, 1e-3f);

    c->constraintActive = false;
    // Reset by hand, so a head still facing +Z after the frame shows that the inactive constraint
    // did not turn it.
    head_->transform()->setLocalRotation(eng::kIdentityQuat);
    Frames(1, 0.05f);
    EXPECT_NEAR(glm::dot(head_->transform()->forward(), Vec3{0, 0, 1}), 1.f, 1e-3f);
}

// ------------------------------------------------------------------ loading

TEST(AnimatorControllerLoad, RefusesMissingClipsParametersAndStatesWithTheirPath) {
    eng::anim::ClipLibrary clips;
    clips.LoadDocument(Json::parse(kClips), "clips.json");
    struct Case {
        const char* patch;  // JSON merge patch over the controller
        const char* error;
    };
    const std::vector<Case> cases{
        {R"({"states": [{"name": "Idle", "clip": "Idel"}]})", "c.json: states[0].clip: no clip \"Idel\""},
        {R"({"states": [{"name": "Walk", "blend": {"parameter": "Pace", "motions": [[0, "Walk"]]}}]})",
         "c.json: states[0].blend.parameter: no parameter \"Pace\""},
        {R"({"states": [{"name": "Walk", "blend": {"parameter": "MoveState", "motions": [[0, "Walk"]]}}]})",
         "c.json: states[0].blend.parameter: blends by a float parameter, not \"MoveState\""},
        {R"({"states": [{"name": "Walk", "blend": {"parameter": "Speed", "motions": [[1, "Walk"], [0, "Run"]]}}]})",
         "c.json: states[0].blend.motions[1][0]: thresholds must rise"},
        {R"({"transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Trigger_Wave"}]}]})",
         "c.json: transitions[0].to: no state \"Jump\""},
        {R"({"transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "is": "==", "value": 1}]}]})",
         "c.json: transitions[0].conditions[0].is: must be \">\" or \"<\" for a float"},
        {R"({"transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Trigger_Run"}]}]})",
         "c.json: transitions[0].conditions[0].parameter: no parameter \"Trigger_Run\""},
        {R"({"transitions": [{"from": "Idle", "to": "Walk"}]})", "c.json: transitions[0]: has neither conditions nor an exit time"},
        {R"({"parameters": [{"name": "Speed", "type": "double"}]})", "c.json: parameters[0].type: unknown type \"double\" (float, int, bool or trigger)"},
        {R"({"entry": "Nap"})", "c.json: entry: no state \"Nap\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        Json doc = Json::parse(kController);
        // A merge patch replaces arrays whole, so a patched list holds just the entries given and
        // its errors start at index 0.
        doc.merge_patch(Json::parse(c.patch));
        eng::anim::ControllerLibrary lib;
        lib.LoadDocument(doc, "c.json", clips);
        ASSERT_FALSE(lib.errors().empty());
        // Cutting a list down can break other references too, such as transitions to states that
        // are gone, so only the first error is compared.
        EXPECT_EQ(lib.errors().front(), c.error);
        // A document with errors is not registered, even though its name is valid.
        EXPECT_EQ(lib.Find("Person"), nullptr);
    }
}

TEST(AnimatorControllerLoad, FindsRigNodesTheClipsNeedAndUnreachableStates) {
    eng::anim::ClipLibrary clips;
    clips.LoadDocument(Json::parse(kClips), "clips.json");
    eng::anim::ControllerLibrary lib;
    Json doc = Json::parse(kController);
    // No transition leads to this state, not even the one from any state, which goes to Wave.
    doc["states"].push_back(Json::parse(R"({"name": "Lost", "clip": "Idle"})"));
    lib.LoadDocument(doc, "c.json", clips);
    auto c = lib.Find("Person");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->UnreachableStates(), std::vector<std::string>{"Lost"});
    EXPECT_EQ(eng::anim::MissingRigNodes(*c, {"Head"}, "female"), std::vector<std::string>{});
    // Every state's clip keys "Head", yet one message is expected: a missing node is reported
    // once, at the first state that needs it.
    EXPECT_EQ(eng::anim::MissingRigNodes(*c, {"Neck"}, "female"),
              std::vector<std::string>{"c.json: states[0].clip: clip \"Idle\" keys node \"Head\", which rig \"female\" lacks"});
}

}  // namespace
