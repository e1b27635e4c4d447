// The delivery truck on its two waypoint paths: travel times, start and end events, the path
// swap and the tyre spin.
#include <gtest/gtest.h>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/WaypointPath.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/delivery/TruckController.h"
#include "support/TempDir.h"

using namespace garmora;

namespace {

// Builds a truck by hand in a bare engine. The delivery controller supplies the travel times, the
// path follower moves the truck, and the fixture counts the follower's end events.
class Truck : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions o;
        o.dataDir = dir.path();
        engine = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine);
        times = engine->CreateObject("DeliveryController")->AddComponent<DeliveryController>();
        auto path = [&](const char* name, std::vector<eng::Vec3> pts) {
            auto* p = engine->CreateObject(name)->AddComponent<eng::WaypointPath>();
            p->points = std::move(pts);
            return p;
        };
        in = path("In", {{-20, 0, 0}, {0, 0, 0}});
        // The way out runs along z while the way in runs along x, so a position shows which path
        // the truck has been on.
        out = path("Out", {{0, 0, 0}, {0, 0, 30}});
        auto* go = engine->CreateObject("Truck");
        follower = go->AddComponent<eng::PathFollower>();
        truck = go->AddComponent<TruckController>();
        truck->truckSplineMove = follower;
        truck->pathToStore = in;
        truck->pathFromStore = out;
        truck->deliveryController = times;
        tyre = engine->CreateObject("Tyre", go->transform());
        truck->truckTires.push_back(tyre);
        // Counts every arrival on either path; a test sets the count to 0 before the drive it
        // measures.
        follower->onEnd.Subscribe(this, [this] { ++ends; });
        engine->Step(0.01f);
    }
    void Run(float s) { engine->StepSeconds(s, 0.01f); }
    eng::Vec3 At() const { return truck->transform()->position(); }

    // Comes before the engine so that the folder outlives it: members are destroyed in reverse
    // order.
    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    DeliveryController* times = nullptr;
    eng::WaypointPath* in = nullptr;
    eng::WaypointPath* out = nullptr;
    eng::PathFollower* follower = nullptr;
    TruckController* truck = nullptr;
    eng::GameObject* tyre = nullptr;
    int ends = 0;
};

}  // namespace

TEST_F(Truck, ReachesTheStoreAtItsTravelTimeAndReportsTheEndOnce) {
    struct Case {
        bool instant;
        float travel;
    };
    // The second case starts with the truck already at the store. Its x must be below 0 again
    // before arrival, which shows that a new drive begins at the start of the path.
    for (Case c : {Case{false, 5.f}, Case{true, 1.f}}) {
        ends = 0;
        truck->DriveToStore(c.instant);
        // The checks stand 0.1 s before and after the travel time, so the arrival is held to a
        // window of 0.2 s.
        Run(c.travel - 0.1f);
        EXPECT_EQ(ends, 0) << c.travel;
        EXPECT_LT(At().x, -0.01f);
        Run(0.2f);
        EXPECT_EQ(ends, 1) << c.travel;
        EXPECT_NEAR(At().x, 0.f, 1e-3f);
        // The truck now stands at the last point for 2 s; an end reported on every frame there
        // would raise the count.
        Run(2.f);
        EXPECT_EQ(ends, 1) << "the end is reported once";
    }
}

TEST_F(Truck, LeavesAlongTheWayOutAndASwapStartsTheNewPath) {
    // Distinct times, so that each drive is seen to take its own.
    times->truckLeaveTime = 7.f;
    times->truckLeaveTimeInstant = 3.f;
    struct Case {
        bool instant;
        float travel;
    };
    for (Case c : {Case{true, 3.f}, Case{false, 7.f}}) {
        truck->DriveToStore(false);
        // Well short of the 5 s way in, so the swap happens with that drive still running.
        Run(2.f);
        ends = 0;
        truck->DriveFromStore(c.instant);  // the way out, from the middle of the way in
        EXPECT_EQ(follower->path(), out);
        EXPECT_NEAR(At().z, 0.f, 1e-3f);
        Run(c.travel - 0.1f);
        EXPECT_EQ(ends, 0) << c.travel;
        Run(0.2f);
        // A single end in the whole time: the abandoned way in must not report one of its own.
        EXPECT_EQ(ends, 1) << c.travel;
        EXPECT_NEAR(At().z, 30.f, 1e-3f);
    }
}

TEST_F(Truck, TyresSpeedUpOver2_25SecondsAndStopDeadOnArrival) {
    // Fixed here because the checks depend on it: 1.125 s is half the ramp, 3.125 s is past it
    // with the truck still moving, and 5.125 s is after the arrival.
    times->truckReachTime = 5.f;
    truck->DriveToStore(false);
    Run(1.125f);
    EXPECT_NEAR(truck->currentRotationSpeed, 50.f, 2.f);
    Run(2.f);
    EXPECT_FLOAT_EQ(truck->currentRotationSpeed, 100.f);
    EXPECT_NE(tyre->transform()->localRotation(), eng::kIdentityQuat);
    Run(2.f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(truck->currentRotationSpeed, 0.f);
    EXPECT_FALSE(truck->isRotating);

    // A 1 s move ends before full spin.
    float before = 0;
    follower->onEnd.Subscribe(&before, [&] { before = -1; });
    // The tyres have stopped, so the ramp begins again from rest. At 0.95 s it is still inside its
    // 2.25 s, which puts the speed between 0 and 100.
    truck->DriveToStore(true);
    Run(0.95f);
    before = truck->currentRotationSpeed;
    EXPECT_GT(before, 0.f);
    EXPECT_LT(before, 100.f);
    // Crosses the 1 s mark. The tyres stop on arrival even though the ramp was not finished.
    Run(0.1f);
    EXPECT_EQ(truck->currentRotationSpeed, 0.f);
}
