#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/WaypointPath.h"

namespace {

using namespace eng;

class PathFollowerTest : public ::testing::Test {
protected:
    PathFollowerTest() : engine_(Options()) { InstallHeadlessModules(engine_); }
    ~PathFollowerTest() override { std::filesystem::remove_all(dir_); }
    EngineOptions Options() {
        dir_ = std::filesystem::temp_directory_path() /
               ("garmora_nav_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        EngineOptions o;
        o.dataDir = dir_;
        return o;
    }
    // A path of child waypoints: an L of 6 m then 4 m.
    WaypointPath* MakePath(const std::string& name, const Vec3& origin) {
        GameObject* go = engine_.CreateObject(name);
        go->transform()->setPosition(origin);
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{0, 0, 6}, Vec3{4, 0, 6}}) {
            GameObject* w = engine_.CreateObject("Waypoint", go->transform());
            w->transform()->setLocalPosition(p);
        }
        return go->AddComponent<WaypointPath>();
    }
    PathFollower* MakeTruck(WaypointPath* path) {
        GameObject* truck = engine_.CreateObject("Truck");
        auto* f = truck->AddComponent<PathFollower>();
        f->SetPath(path);
        f->onStart.Subscribe(this, [this] { ++starts_; });
        f->onEnd.Subscribe(this, [this, f] {
            ++ends_;
            endTime_ = Time::time();
            endPos_ = f->transform()->position();
        });
        return f;
    }

    std::filesystem::path dir_;
    Engine engine_;
    int starts_ = 0, ends_ = 0;
    float endTime_ = -1;
    Vec3 endPos_{0.f};
};

TEST_F(PathFollowerTest, ReachesTheEndAtItsTravelTimeAndSaysSoOnce) {
    struct Case {
        PathTimeMode mode;
        float value;
        PathEase ease;
        float expectedSeconds;
    };
    const Case cases[] = {
        {PathTimeMode::Time, 5.f, PathEase::Linear, 5.f},
        {PathTimeMode::Time, 1.f, PathEase::EaseInOut, 1.f},
        {PathTimeMode::Speed, 2.f, PathEase::Linear, 5.f},  // 10 m at 2 m/s
    };
    for (const Case& c : cases) {
        starts_ = ends_ = 0;
        WaypointPath* path = MakePath("ToStore", {10, 0, 0});
        PathFollower* f = MakeTruck(path);
        f->timeMode = c.mode;
        f->speedValue = c.value;
        f->easing = c.ease;
        const float t0 = Time::time();
        f->StartMove();
        EXPECT_EQ(starts_, 1);
        EXPECT_EQ(f->transform()->position(), Vec3(10, 0, 0));
        engine_.StepSeconds(c.expectedSeconds - 0.05f, 1.f / 50);
        EXPECT_EQ(ends_, 0);
        EXPECT_TRUE(f->isMoving());
        engine_.StepSeconds(1.f, 1.f / 50);
        EXPECT_EQ(ends_, 1);
        EXPECT_NEAR(endTime_ - t0, c.expectedSeconds, 0.021f);
        EXPECT_EQ(endPos_, Vec3(14, 0, 6));
        EXPECT_FLOAT_EQ(f->progress(), 1.f);
        EXPECT_EQ(f->currentPoint(), 2);
        EXPECT_FALSE(f->isMoving());
        engine_.Destroy(f->gameObject());
        engine_.Destroy(path->gameObject());
        engine_.Step(0.02f);
    }
}

TEST_F(PathFollowerTest, MovesAlongTheSegmentsFacingTheWayItGoes) {
    PathFollower* f = MakeTruck(MakePath("ToStore", {0, 0, 0}));
    f->timeMode = PathTimeMode::Time;
    f->speedValue = 10.f;  // 1 m per second
    f->StartMove();
    engine_.StepSeconds(3.f, 1.f / 50);
    EXPECT_NEAR(f->transform()->position().z, 3.f, 0.03f);
    EXPECT_NEAR(glm::dot(f->transform()->forward(), Vec3(0, 0, 1)), 1.f, 1e-4f);
    EXPECT_NEAR(f->progress(), 0.3f, 0.003f);
    EXPECT_EQ(f->currentPoint(), 0);
    engine_.StepSeconds(5.f, 1.f / 50);  // 8 m: 2 m into the second leg
    EXPECT_NEAR(f->transform()->position().x, 2.f, 0.03f);
    EXPECT_NEAR(glm::dot(f->transform()->forward(), Vec3(1, 0, 0)), 1.f, 1e-4f);
    EXPECT_EQ(f->currentPoint(), 1);
    // Time scale 0 holds it; pausing holds it.
    Time::setTimeScale(0);
    const Vec3 held = f->transform()->position();
    engine_.StepSeconds(1.f, 1.f / 50);
    EXPECT_EQ(f->transform()->position(), held);
    Time::setTimeScale(1);
    f->Pause();
    engine_.StepSeconds(1.f, 1.f / 50);
    EXPECT_EQ(f->transform()->position(), held);
    f->Resume();
    engine_.StepSeconds(3.f, 1.f / 50);
    EXPECT_EQ(ends_, 1);
}

TEST_F(PathFollowerTest, SwappingThePathOrTheSpeedMidway) {
    WaypointPath* in = MakePath("ToStore", {0, 0, 0});
    WaypointPath* out = MakePath("FromStore", {0, 0, 20});
    PathFollower* f = MakeTruck(in);
    f->timeMode = PathTimeMode::Time;
    f->speedValue = 4.f;
    f->StartMove();
    engine_.StepSeconds(2.f, 1.f / 50);
    // Halfway, half the time is left: a new travel time of 8 s leaves 4 s.
    f->ChangeSpeed(8.f);
    EXPECT_NEAR(f->progress(), 0.5f, 0.01f);
    engine_.StepSeconds(3.9f, 1.f / 50);
    EXPECT_EQ(ends_, 0);
    engine_.StepSeconds(0.2f, 1.f / 50);
    EXPECT_EQ(ends_, 1);
    // A swap while moving starts over on the new path; the old one's end is never raised.
    f->SetPath(in);
    f->StartMove();
    engine_.StepSeconds(1.f, 1.f / 50);
    f->SetPath(out);
    EXPECT_EQ(starts_, 3);
    EXPECT_EQ(f->transform()->position(), Vec3(0, 0, 20));
    engine_.StepSeconds(9.f, 1.f / 50);
    EXPECT_EQ(ends_, 2);
    EXPECT_EQ(endPos_, Vec3(4, 0, 26));
}

TEST_F(PathFollowerTest, RefusesWhatCannotMove) {
    GameObject* empty = engine_.CreateObject("Empty");
    PathFollower* f = MakeTruck(empty->AddComponent<WaypointPath>());
    f->StartMove();
    EXPECT_EQ(starts_, 0);
    EXPECT_FALSE(f->isMoving());
    f->SetPath(MakePath("ToStore", {0, 0, 0}));
    f->speedValue = 0;
    f->StartMove();
    EXPECT_EQ(starts_, 0);
    // Losing the path mid-move stops it without an end.
    f->speedValue = 1;
    f->StartMove();
    engine_.Destroy(f->path()->gameObject());
    engine_.StepSeconds(1.f);
    EXPECT_FALSE(f->isMoving());
    EXPECT_EQ(ends_, 0);
}

}  // namespace
