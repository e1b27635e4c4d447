// The tourist bus on its two paths (the tyre ramp, hidden only at the end of the way out) and
// the tourists: their acts in a shuffled order kept while enabled, the 8 s idle cycle, the idle
// blend and the one prop drawn at random.
#include <gtest/gtest.h>

#include <set>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/WaypointPath.h"
#include "progression/events/BlackFridayManager.h"
#include "progression/events/TouristBusController.h"
#include "store_operation/tourists/TouristAnimatorController.h"
#include "store_operation/tourists/TouristPropsManager.h"
#include "support/TempDir.h"

using namespace garmora;

namespace {

// A bare engine without the game's scene: the tests build the few objects they need and wire them
// by hand, then move time in steps of 0.01 s.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions o;
        o.dataDir = dir.path();
        engine = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine);
    }
    void Run(float s) { engine->StepSeconds(s, 0.01f); }
    // Declared before the engine so that it is destroyed after it; the engine's data folder still
    // exists while the engine shuts down.
    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
};

class Bus : public Headless {
protected:
    void SetUp() override {
        // The base has to run first, as it creates the engine that the objects below are made in.
        Headless::SetUp();
        manager = engine->CreateObject("BlackFridayManager")->AddComponent<BlackFridayManager>();
        auto path = [&](const char* name, std::vector<eng::Vec3> pts) {
            auto* p = engine->CreateObject(name)->AddComponent<eng::WaypointPath>();
            p->points = std::move(pts);
            return p;
        };
        bus = engine->CreateObject("TouristBus");
        follower = bus->AddComponent<eng::PathFollower>();
        controller = bus->AddComponent<TouristBusController>();
        controller->blackFridayManager = manager;
        controller->busSplineMove = follower;
        // The way in ends at the origin, where the way out begins, so the bus can change paths
        // there without a jump.
        controller->pathToStore = path("In", {{40, 0, 0}, {0, 0, 0}});
        controller->pathFromStore = path("Out", {{0, 0, 0}, {-40, 0, 0}});
        tyre = engine->CreateObject("Tyre", bus->transform());
        controller->busTires.push_back(tyre);
        manager->touristBusGO = bus;
        manager->touristBusController = controller;
        // One step lets the new components start before a test gives the first order to drive.
        engine->Step(0.01f);
    }
    BlackFridayManager* manager = nullptr;
    eng::GameObject* bus = nullptr;
    eng::PathFollower* follower = nullptr;
    TouristBusController* controller = nullptr;
    eng::GameObject* tyre = nullptr;
};

// The ramp takes 2.25 s to reach 100, so 1.125 s should give 50. One 0.01 s step is worth about
// 0.44 on an even ramp, hence the tolerances.
TEST_F(Bus, TyresRampToHalfSpeedAtHalfTimeAndFullAt2_25Seconds) {
    controller->DriveToStore();
    Run(1.125f);
    EXPECT_NEAR(controller->currentRotationSpeed, 50.f, 1.f);
    Run(1.125f);
    EXPECT_NEAR(controller->currentRotationSpeed, 100.f, 0.5f);
    // Past the end of the ramp the speed must be exactly 100, which shows that it stops rising
    // there.
    Run(0.1f);
    EXPECT_FLOAT_EQ(controller->currentRotationSpeed, 100.f);
    EXPECT_NE(tyre->transform()->localRotation(), eng::kIdentityQuat);
    // Brings the total to 5.35 s, beyond the arrival.
    Run(3.f);
    EXPECT_EQ(controller->currentRotationSpeed, 0.f) << "arrived: the tyres stop dead";
    EXPECT_TRUE(bus->activeSelf()) << "the way in ends with the bus standing";
}

TEST_F(Bus, OnlyTheWayOutHidesTheBusAtItsEnd) {
    controller->DriveFromStore();
    // The hide handler is in place as soon as the way out begins, not just when the bus gets to
    // its end.
    EXPECT_TRUE(controller->HidesAtEnd());
    // Called back before the way out ends, the bus drives in again without the hide handler.
    Run(1.f);
    // Turning back must take that handler off. Left on, it would hide the bus on arriving at the
    // store.
    controller->DriveToStore();
    EXPECT_FALSE(controller->HidesAtEnd());
    Run(manager->settings.busReachTime + 0.2f);
    EXPECT_TRUE(bus->activeSelf());
    controller->DriveFromStore();
    // The two runs end 0.2 s before and 0.2 s after the leave time, so the bus is seen up to the
    // end of its path and gone right after it.
    Run(manager->settings.busLeaveTime - 0.2f);
    EXPECT_TRUE(bus->activeSelf());
    Run(0.4f);
    EXPECT_FALSE(bus->activeSelf());
    EXPECT_FALSE(controller->HidesAtEnd()) << "the handler goes with the bus";
}

class Tourist : public Headless {
protected:
    // The phone is attached before the first step, so the controller has it when its first act
    // begins. That act may be the selfie, which needs it at once.
    TouristAnimatorController* Make() {
        eng::GameObject* go = engine->CreateObject("Tourist");
        phone = engine->CreateObject("MobilePhone", go->transform());
        auto* t = go->AddComponent<TouristAnimatorController>();
        t->mobilePhone = phone;
        return t;
    }
    eng::GameObject* phone = nullptr;
};

TEST_F(Tourist, ActsPlayInTheOrderDrawnAtEnableAndTheIdleCycleLasts8Seconds) {
    using Act = TouristAnimatorController::Act;
    TouristAnimatorController* t = Make();
    engine->Step(0.01f);
    // Copied after the first step, when the order has been drawn, and kept for comparison at the
    // end.
    const std::vector<Act> order = t->actionSequence;
    ASSERT_EQ(std::set<Act>(order.begin(), order.end()).size(), 3u);
    // If the selfie comes first the phone may already be out; with another act in front it must be
    // hidden.
    EXPECT_FALSE(phone->activeSelf() && order.front() != Act::Selfie) << "the phone shows only for the selfie";
    // Each act's start: the talk and the selfie take 2 s, the idle cycle 8 s.
    auto length = [](Act a) { return a == Act::IdleCycle ? 8.f : 2.f; };
    // Adds up the acts ahead of the idle cycle. If both others come first it starts at 4 s; if it
    // leads, at 0.
    float idleStart = 0;
    for (Act a : order) {
        if (a == Act::IdleCycle) break;
        idleStart += length(a);
    }
    // Half a second into the cycle. The checks then fall at 0.5, 2.5, 4.5 and 6.5 s, inside the
    // four idle types of 2 s each, and the loop leaves at 8.5 s, past the end.
    Run(idleStart + 0.5f);
    for (float target : {1.f, 2.f, 3.f, 4.f}) {
        // The current act is a position in the drawn order, not an act itself, so it is looked up
        // there.
        EXPECT_EQ(order[static_cast<std::size_t>(t->currentAct)], Act::IdleCycle);
        EXPECT_FLOAT_EQ(t->targetIdleType, target);
        EXPECT_FALSE(phone->activeSelf());
        Run(2.f);
    }
    EXPECT_NE(order[static_cast<std::size_t>(t->currentAct)], Act::IdleCycle) << "the cycle is over after 8 s";
    // Twelve seconds make a whole round, 8 + 2 + 2, so the sequence has started over by now and
    // would show a new shuffle.
    Run(12.f);
    EXPECT_EQ(t->actionSequence, order) << "the order holds while enabled";
}

TEST_F(Tourist, TheSelfieShowsThePhoneForItsWait) {
    using Act = TouristAnimatorController::Act;
    TouristAnimatorController* t = Make();
    engine->Step(0.01f);
    float selfieStart = 0;
    for (Act a : t->actionSequence) {
        if (a == Act::Selfie) break;
        selfieStart += a == Act::IdleCycle ? 8.f : 2.f;
    }
    Run(selfieStart + 0.1f);
    EXPECT_TRUE(phone->activeSelf());
    // Now 2.1 s after the selfie began, just past its 2 s. Another act follows even if the selfie
    // was last in the order.
    Run(2.f);
    EXPECT_FALSE(phone->activeSelf());
}

TEST(TouristBlend, MovesTowardTheTargetByTheStepOverItsDuration) {
    struct Case {
        float current, target, duration, dt, expected;
    };
    // The move is the gap times dt over the duration: from 1 to 4 in 0.02 s of 1 s it is 3 x 0.02
    // = 0.06. A dt longer than the duration stops at the target, and a duration of 0 goes straight
    // there.
    const Case cases[] = {{1.f, 4.f, 1.f, 0.02f, 1.06f}, {1.f, 2.f, 1.f, 0.5f, 1.5f}, {2.f, 1.f, 1.f, 0.25f, 1.75f},
                          {1.f, 3.f, 1.f, 2.f, 3.f}, {1.f, 3.f, 0.f, 0.02f, 3.f}};
    for (const Case& c : cases) {
        // Made without an engine or object, as the blend works on the controller's own fields.
        TouristAnimatorController t;
        t.currentIdleType = c.current;
        t.targetIdleType = c.target;
        t.idleTransitionDuration = c.duration;
        t.BlendIdle(c.dt);
        EXPECT_NEAR(t.currentIdleType, c.expected, 1e-5f) << c.current << " to " << c.target << " over " << c.dt;
    }
}

TEST_F(Headless, APropManagerShowsOneDrawnPropAndHidesThemAll) {
    eng::GameObject* go = engine->CreateObject("Shopper");
    auto* props = go->AddComponent<TouristPropsManager>();
    for (const char* n : {"TouristCamera", "TouristMap", "Backpack"}) props->props.push_back(engine->CreateObject(n, go->transform()));
    std::set<std::string> drawn;
    // With even draws, the chance that one of three props is missing after 60 tries is under one
    // in a billion, so the check for all three below is steady although the draw is random.
    for (int i = 0; i < 60; ++i) {
        props->ActivateARandomProp();
        int shown = 0;
        for (eng::GameObject* p : props->props) shown += p->activeSelf() ? 1 : 0;
        // Exactly one, so the prop from the previous draw has to be hidden when the next is shown.
        ASSERT_EQ(shown, 1);
        EXPECT_EQ(props->ShownProp(), props->props[static_cast<std::size_t>(props->randomIndex)]->name());
        drawn.insert(props->ShownProp());
    }
    EXPECT_EQ(drawn.size(), 3u);
    props->DeActivateAllProps();
    EXPECT_EQ(props->ShownProp(), "");
}

}  // namespace
