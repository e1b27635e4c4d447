/*
 * Steps a walker over a flat navigation mesh in frames of 1/60 s and checks how walks along paths
 * and to targets end, what a vanished target causes, which paths count as empty, and how looking
 * at something fades or switches. The fixture builds the engine, floor and walker and hooks a
 * counter to each mover's end callback. A test then starts a walk, steps frames, and reads the
 * counters and the walker's place on the floor. Both movers sit on the same walker, and a customer
 * that loses its target passes from the target mover to the path mover.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointPath.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/lookat/ConditionalLookAt.h"
#include "store_operation/lookat/LookAtIk.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/movers/MoveToTarget.h"
#include "support/TempDir.h"

namespace {

using eng::Vec3;
using garmora::MoveOnPath;
using garmora::MoveToTarget;

// A 20 x 20 m floor and one walker with both movers and a customer controller.
class MoversTest : public ::testing::Test {
protected:
    MoversTest() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        auto* nav = engine_.GetModule<eng::NavMeshModule>();
        // The box is 0.1 thick and centred at -0.05, so its top lies at y = 0, the height the
        // tests' points use.
        nav->AddFloorBox(Vec3{0, -0.05f, 0}, Vec3{20, 0.1f, 20});
        EXPECT_TRUE(nav->Build());
        walker_ = engine_.CreateObject("Walker");
        agent_ = walker_->AddComponent<eng::NavMeshAgent>();
        // Walking times in the tests follow from this speed: 4 m take at least 60 frames.
        agent_->speed = 4;
        onPath_ = walker_->AddComponent<MoveOnPath>();
        toTarget_ = walker_->AddComponent<MoveToTarget>();
        customer_ = walker_->AddComponent<garmora::CustomerController>();
        // Subscribed under `this`, which leaves other keys free for a test that adds a handler of
        // its own.
        onPath_->OnReachEnd.Subscribe(this, [this] { ++pathEnds_; });
        toTarget_->OnReachEnd.Subscribe(this, [this] { ++targetEnds_; });
        engine_.Step(1.f / 60);
        agent_->Warp(Vec3{0, 0, 0});
    }
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }
    eng::GameObject* Point(const std::string& name, eng::GameObject* parent, Vec3 at) {
        // A null parent makes a root object, which is how the tests create paths and single
        // targets.
        auto* p = engine_.CreateObject(name, parent ? parent->transform() : nullptr);
        p->transform()->setPosition(at);
        return p;
    }
    std::vector<std::string> Names(const std::vector<eng::Ref<eng::GameObject>>& points) {
        std::vector<std::string> out;
        for (auto& p : points) out.push_back(p->name());
        return out;
    }
    // Where the walker stands on the floor (the mesh lies a few centimetres above it).
    Vec3 At() const {
        // With the height dropped, the 0.05 tolerances measure only the error across the floor.
        Vec3 p = walker_->transform()->position();
        p.y = 0;
        return p;
    }
    void Frames(int n) {
        // The step is fixed, so 60 frames are one second of game time however fast the test runs.
        for (int i = 0; i < n; ++i) engine_.Step(1.f / 60);
    }

    // Must stay above `engine_`: members are built in declaration order and the engine's options
    // read this directory's path. Destruction runs in reverse, so the engine goes before its
    // directory.
    testsupport::TempDir dir_;
    eng::Engine engine_;
    eng::GameObject* walker_ = nullptr;
    eng::NavMeshAgent* agent_ = nullptr;
    MoveOnPath* onPath_ = nullptr;
    MoveToTarget* toTarget_ = nullptr;
    garmora::CustomerController* customer_ = nullptr;
    int pathEnds_ = 0, targetEnds_ = 0;
};

TEST_F(MoversTest, APathsPointsAreItsActiveDescendantsInHierarchyOrder) {
    auto* path = Point("Path", nullptr, Vec3{0.f});
    auto* a = Point("A", path, Vec3{2, 0, 0});
    Point("A1", a, Vec3{2, 0, 2});
    auto* b = Point("B", path, Vec3{4, 0, 0});
    Point("B1", b, Vec3{4, 0, 2});
    // Only B is switched off, yet B1 must vanish from the list too. A1 directly after A shows that
    // children come before the next sibling.
    b->SetActive(false);
    Point("C", path, Vec3{6, 0, 0});
    EXPECT_EQ(Names(MoveOnPath::PointsOf(path)), (std::vector<std::string>{"A", "A1", "C"}));
}

TEST_F(MoversTest, WalksEndOnceOrLoopForEver) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        bool loop;
        float delay;
        int ends;           // callbacks after walking
        int framesToEnd;    // at least this many frames before the callback (game time of the walk)
    };
    // The first walk is 3 + 3 + 3 = 9 m, so 9 * 60 / 4 = 135 frames. The last is 4 m, 60 frames,
    // plus two waits of 120, so 300. The wait at the final point therefore comes before the
    // callback.
    const std::vector<Case> cases{
        {"three points", {{3, 0, 0}, {3, 0, 3}, {0, 0, 3}}, false, 0, 1, 9 * 60 / 4},
        {"a two-point loop", {{3, 0, 0}, {0, 0, 0}}, true, 0, 0, 0},
        {"a 2 s wait at each of two points", {{2, 0, 0}, {0, 0, 0}}, false, 2, 1, (4 * 60) / 4 + 2 * 2 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pathEnds_ = 0;
        agent_->Warp(Vec3{0, 0, 0});
        auto* path = Point("Path", nullptr, Vec3{0.f});
        for (std::size_t i = 0; i < c.points.size(); ++i) Point("P" + std::to_string(i), path, c.points[i]);
        onPath_->delay = c.delay;
        onPath_->MoveOnThisPath(path, c.loop);
        int frames = 0;
        // The cap of 1200 frames, 20 s, is what ends the looping case, whose callback must not
        // come.
        while (pathEnds_ == 0 && frames < 60 * 20) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(pathEnds_, c.ends);
        if (c.ends) {
            // Only a lower bound, as speeding up and turning may add frames to the walk at full
            // speed.
            EXPECT_GE(frames, c.framesToEnd);
            EXPECT_NEAR(glm::distance(At(), c.points.back()), 0.f, 0.05f);
            EXPECT_FALSE(onPath_->TriggerWalk);
            Frames(100);  // nothing more: the walk is over
            EXPECT_EQ(pathEnds_, c.ends);
            // After a finished walk the index stands one past the last point.
            EXPECT_EQ(onPath_->index, static_cast<int>(c.points.size()));
        }
        // A looping walk does not end by itself, so it is stopped before its points are destroyed.
        onPath_->TriggerWalk = false;
        engine_.Destroy(path);
        Frames(1);
    }
}

TEST_F(MoversTest, AHandlerMayStartTheNextWalkFromTheCallback) {
    auto* first = Point("First", nullptr, Vec3{0.f});
    Point("P", first, Vec3{2, 0, 0});
    auto* second = Point("Second", nullptr, Vec3{0.f});
    Point("Q", second, Vec3{2, 0, 3});
    // `customer_` serves only as a second key beside the fixture's. The handler removes itself
    // while it is being called, otherwise the end of the second walk would start that walk again.
    // The mover must also be done with the first walk before it calls out, or it would wipe the
    // one started here.
    onPath_->OnReachEnd.Subscribe(customer_, [&] {
        onPath_->OnReachEnd.Unsubscribe(customer_);
        onPath_->MoveOnThisPath(second, false);
    });
    onPath_->MoveOnThisPath(first, false);
    Frames(60 * 5);
    // One end for each walk, counted by the fixture's own handler.
    EXPECT_EQ(pathEnds_, 2);
    EXPECT_NEAR(glm::distance(At(), Vec3{2, 0, 3}), 0.f, 0.05f);
}

TEST_F(MoversTest, AMovingTargetIsFollowedAndReachedOnce) {
    auto* slot = Point("QueueSlot", nullptr, Vec3{6, 0, 0});
    toTarget_->MoveToThisTarget(slot, true, customer_);
    // Half a second covers at most 2 of the 6 m, so the target moves while the walker is still on
    // its way.
    Frames(30);
    slot->transform()->setPosition(Vec3{3, 0, 4});  // the queue moves up
    Frames(60 * 4);
    EXPECT_EQ(targetEnds_, 1);
    EXPECT_NEAR(glm::distance(At(), Vec3{3, 0, 4}), 0.f, 0.05f);
    // Standing at a reached target must not report it again.
    Frames(100);
    EXPECT_EQ(targetEnds_, 1);
}

TEST_F(MoversTest, ADestroyedTargetMakesACustomerLeaveOnce) {
    auto* exitPath = Point("LeavePath", nullptr, Vec3{0.f});
    Point("Door", exitPath, Vec3{-5, 0, 0});
    // Set before the target disappears, since this is the path the customer takes out.
    customer_->path_LeaveShop = exitPath;
    auto* rack = Point("BuyPosition", nullptr, Vec3{6, 0, 0});
    toTarget_->MoveToThisTarget(rack, true, customer_);
    // At most 1.33 m of the 6 m are walked, so the target is lost and not reached.
    Frames(20);
    engine_.Destroy(rack);  // the furniture is sold
    Frames(2);
    EXPECT_TRUE(customer_->isLeaving());
    EXPECT_TRUE(toTarget_->leaveOnce);
    EXPECT_FALSE(toTarget_->TriggerMove);
    // Losing a target does not count as reaching it, so no arrival is reported.
    EXPECT_EQ(targetEnds_, 0);
    Frames(60 * 4);
    EXPECT_NEAR(glm::distance(At(), Vec3{-5, 0, 0}), 0.f, 0.05f);  // walked out
    // The way out is walked by the path mover, so its callback fires and not the target's.
    EXPECT_EQ(pathEnds_, 1);

    // Re-enabled (back from the pool), it may leave again.
    walker_->SetActive(false);
    walker_->SetActive(true);
    EXPECT_FALSE(toTarget_->leaveOnce);
}

TEST_F(MoversTest, ANonCustomerGoesIdleWhenItsTargetIsGone) {
    auto* spot = Point("Spot", nullptr, Vec3{6, 0, 0});
    // The walker still has a customer component. Passing false and null is what makes the mover
    // treat it as no customer, so it must stop without leaving.
    toTarget_->MoveToThisTarget(spot, false, nullptr);
    Frames(20);
    engine_.Destroy(spot);
    Frames(2);
    EXPECT_FALSE(toTarget_->TriggerMove);
    EXPECT_FALSE(customer_->isLeaving());
    const Vec3 stood = At();
    Frames(60);
    EXPECT_NEAR(glm::distance(At(), stood), 0.f, 1e-4f);
    EXPECT_EQ(targetEnds_, 0);
}

TEST_F(MoversTest, EmptyPathsAreReported) {
    auto* empty = Point("EmptyPath", nullptr, Vec3{0.f});
    auto* hidden = Point("HiddenOnly", nullptr, Vec3{0.f});
    // The path has a child, but an inactive one gives no point, so it is reported like a path with
    // none.
    Point("Off", hidden, Vec3{1, 0, 0})->SetActive(false);
    auto* good = Point("GoodPath", nullptr, Vec3{0.f});
    Point("P", good, Vec3{1, 0, 0});
    EXPECT_EQ(garmora::ReportEmptyPaths({empty, hidden, good}), (std::vector<std::string>{"EmptyPath", "HiddenOnly"}));
    for (auto* p : {empty, hidden, good}) p->AddComponent<eng::WaypointPath>();
    good->GetComponent<eng::WaypointPath>()->points = {Vec3{1, 0, 0}};
    // These points belong to the component, so the inactive child no longer matters and only
    // EmptyPath is left to report.
    hidden->GetComponent<eng::WaypointPath>()->points = {Vec3{1, 0, 0}};  // points of its own
    EXPECT_EQ(garmora::ReportEmptyWaypointPaths(engine_), (std::vector<std::string>{"EmptyPath"}));
}

// ------------------------------------------------------------------ look-at

TEST_F(MoversTest, LookAtWeightRisesAndFallsOverTwoSecondsAndARiseRestartsAtZero) {
    auto* ik = walker_->AddComponent<garmora::LookAtIk>();
    EXPECT_FALSE(ik->ikActive);  // off until it first rises
    ik->IncreaseLookAtWeight();
    Frames(60);
    // The weight gains 1/120 a frame, so 60 frames give 0.5. The tolerance of 0.02 allows about
    // two frames either way.
    EXPECT_NEAR(ik->currentLookAtWeight, 0.5f, 0.02f);
    // 130 frames in all are more than the 120 a full rise needs, so the exact 1 below also shows
    // that the weight stops there.
    Frames(70);
    EXPECT_FLOAT_EQ(ik->currentLookAtWeight, 1.f);
    ik->DecreaseLookAtWeight();
    Frames(60);
    EXPECT_NEAR(ik->currentLookAtWeight, 0.5f, 0.02f);
    ik->IncreaseLookAtWeight();  // half way down: starts again from 0
    // Continuing from half way would read about 0.5. The small margin leaves room for one frame's
    // gain.
    EXPECT_LE(ik->currentLookAtWeight, 0.01f);
    EXPECT_TRUE(ik->ikActive);
    ik->DecreaseLookAtWeight();
    Frames(130);
    EXPECT_FLOAT_EQ(ik->currentLookAtWeight, 0.f);
    EXPECT_FALSE(ik->ikActive);  // a finished fall switches it off
}

TEST_F(MoversTest, ACashierLooksAtAPlayerInFrontOnly) {
    auto* cashier = walker_;  // faces +Z
    auto* head = engine_.CreateObject("Head", cashier->transform());
    auto* constraint = head->AddComponent<eng::anim::LookAtConstraint>();
    // Starts switched off, so the first true result has to come from the condition.
    constraint->constraintActive = false;
    auto* player = engine_.CreateObject("Player");
    constraint->sources = {{player, 1}};
    auto* cond = cashier->AddComponent<garmora::ConditionalLookAt>();
    cond->lookAtConstraint = constraint;
    cond->cashier = cashier;
    cond->player = player;
    // 0.5 is the cosine of 60 degrees, so 59 degrees (0.515) passes and 61 (0.485) does not.
    cond->minDotThreshold = 0.5f;
    const Vec3 base = cashier->transform()->position();
    // Puts the player at an angle from the cashier's +Z facing, positive towards +X, and gives
    // back the constraint's state a few frames later. The state carries over between calls, so
    // their order matters.
    auto place = [&](float degrees, float distance) {
        const float r = degrees * eng::kDeg2Rad;
        player->transform()->setPosition(base + Vec3{std::sin(r), 0, std::cos(r)} * distance);
        Frames(3);
        return constraint->constraintActive;
    };
    EXPECT_TRUE(place(59, 2));
    EXPECT_FALSE(place(61, 2));
    EXPECT_TRUE(place(-59, 2));
    EXPECT_FALSE(place(180, 2));
    EXPECT_TRUE(place(0, 2));
    EXPECT_TRUE(place(180, 0.09f));  // within 0.1 m: left as it was
    EXPECT_FALSE(place(90, 1));
    // Straight ahead would switch it on at a normal distance. It stays off because the call before
    // left it off, just as the earlier close call behind the cashier stayed on.
    EXPECT_FALSE(place(0, 0.09f));
}

}  // namespace
