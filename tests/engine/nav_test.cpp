#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <fstream>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/nav/WaypointPath.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/SaveHealth.h"

namespace {

using namespace eng;

class PathFollowerTest : public ::testing::Test {
protected:
    PathFollowerTest() : engine_(Options()) { InstallHeadlessModules(engine_); }
    ~PathFollowerTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    EngineOptions Options() {
        dir_ = std::filesystem::temp_directory_path() /
               ("garmora_nav_" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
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

// ---------------------------------------------------------------- navigation mesh and agents

// A 20 x 20 m floor split by a wall along x = -10..6 at z = 0: the way from south to north goes
// round its east end (x 6..10).
class NavTest : public PathFollowerTest {
protected:
    void SetUp() override {
        nav_ = engine_.GetModule<NavMeshModule>();
        ASSERT_NE(nav_, nullptr);
        nav_->AddFloorBox({0, -0.5f, 0}, {20, 1, 20});
        nav_->AddObstacleBox({-2, 1, 0}, {16, 2, 0.4f});
        ASSERT_TRUE(nav_->Build());
    }
    NavMeshAgent* Walker(const Vec3& at) {
        GameObject* go = engine_.CreateObject("Customer");
        go->transform()->setPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    NavMeshModule* nav_ = nullptr;
};

TEST_F(NavTest, AgentWalksRoundTheWallToItsDestination) {
    NavMeshAgent* a = Walker({0, 0, -5});
    a->speed = 4.f;
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    engine_.Step(1.f / 50);
    EXPECT_FALSE(a->pathPending());
    ASSERT_TRUE(a->hasPath());
    EXPECT_TRUE(a->pathComplete());
    const float first = a->remainingDistance();
    EXPECT_GT(first, 16.f);  // round the end of the wall, not through it
    float last = first;
    bool crossedInTheGap = true;
    const bool arrived = engine_.StepUntil(
        [&] {
            const Vec3 p = a->transform()->position();
            if (std::abs(p.z) < 0.2f && p.x < 6.f) crossedInTheGap = false;
            EXPECT_LE(a->remainingDistance(), last + 1e-3f);
            last = a->remainingDistance();
            return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance;
        },
        400, 1.f / 50);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(crossedInTheGap);
    EXPECT_NEAR(glm::distance(a->transform()->position(), Vec3(0, 0, 5)), 0.5f, 0.05f);
    // About the path's length at 4 m/s.
    EXPECT_NEAR(engine_.time().timeAsDouble, first / 4.f, 0.2f);
    // It stays there.
    const Vec3 held = a->transform()->position();
    engine_.StepSeconds(1.f, 1.f / 50);
    EXPECT_EQ(a->transform()->position(), held);
}

TEST_F(NavTest, StoppingWarpingAndRefusals) {
    NavMeshAgent* a = Walker({0, 0, -5});
    ASSERT_TRUE(a->SetDestination({8, 0, -5}));
    engine_.Step(1.f / 50);
    a->isStopped = true;
    const Vec3 held = a->transform()->position();
    engine_.StepSeconds(1.f, 1.f / 50);
    EXPECT_EQ(a->transform()->position(), held);
    EXPECT_TRUE(a->hasPath());
    a->isStopped = false;
    engine_.StepSeconds(0.5f, 1.f / 50);
    EXPECT_GT(a->transform()->position().x, held.x + 1.f);

    // A warp lands on the mesh and drops the path; off the mesh it is refused.
    ASSERT_TRUE(a->Warp({-4, 0.6f, 4}));
    EXPECT_NEAR(a->transform()->position().y, 0.f, 0.1f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->Warp({50, 0, 50}));
    EXPECT_FALSE(a->SetDestination({NAN, 0, 0}));

    // A point inside the wall samples to the mesh beside it, an agent radius off.
    Vec3 on;
    ASSERT_TRUE(nav_->SamplePosition({-2, 0, 0}, &on, 2.f));
    EXPECT_GE(std::abs(on.z), 0.2f + 0.25f);
}

TEST_F(NavTest, UnreachableGoalEndsAtTheNearestReachablePoint) {
    // A second floor 10 m away, not joined to the first.
    nav_->AddFloorBox({0, -0.5f, 25}, {6, 1, 6});
    ASSERT_TRUE(nav_->Build());
    std::vector<Vec3> corners;
    bool complete = true;
    ASSERT_TRUE(nav_->CalculatePath({8, 0, 8}, {0, 0, 25}, corners, &complete));
    EXPECT_FALSE(complete);
    EXPECT_LT(corners.back().z, 10.f);
    ASSERT_TRUE(nav_->CalculatePath({8, 0, 8}, {-8, 0, 8}, corners, &complete));
    EXPECT_TRUE(complete);
    EXPECT_EQ(corners.size(), 2u);  // a straight line across the open floor
}

// A box lying on the floor across an agent's way, square and turned, there before the agent
// starts or put down while it walks: the agent goes round it, never closer than its radius, and
// still arrives.
TEST_F(NavTest, AgentsWalkRoundABoxLyingOnTheFloor) {
    struct Case {
        float yaw;
        bool putDownWhileWalking;
    };
    for (const Case& c : {Case{0.f, false}, Case{35.f, false}, Case{90.f, true}, Case{-20.f, true}}) {
        SCOPED_TRACE(testing::Message() << "box turned " << c.yaw << (c.putDownWhileWalking ? ", put down midway" : ""));
        GameObject* boxGo = engine_.CreateObject("Box");
        boxGo->transform()->setPosition({-3.f, 0.2f, -5.f});
        boxGo->transform()->setEulerAngles({0.f, c.yaw, 0.f});
        auto* box = boxGo->AddComponent<NavMeshObstacle>();
        box->size = {0.6f, 0.4f, 0.45f};
        box->setEnabled(!c.putDownWhileWalking);
        NavMeshAgent* a = Walker({-8.f, 0.f, -5.f});
        a->speed = 2.f;
        ASSERT_TRUE(a->SetDestination({2.f, 0.f, -5.f}));
        engine_.StepSeconds(0.5f, 1.f / 50);
        box->setEnabled(true);
        const ObstacleFootprint footprint = ObstacleFootprint::Of(*box);
        float nearest = 1e9f;
        const bool arrived = engine_.StepUntil(
            [&] {
                const Vec3 p = a->transform()->position();
                for (float m = 0.f; m < 1.f; m += 0.01f)
                    if (footprint.Contains(p, m)) {
                        nearest = std::min(nearest, m);
                        break;
                    }
                return !a->pathPending() && a->remainingDistance() < 0.05f;
            },
            600, 1.f / 50);
        EXPECT_TRUE(arrived);
        EXPECT_GE(nearest, nav_->settings.agentRadius - 0.02f) << "the agent walked into the box";
        const Vec3 end = a->transform()->position();
        EXPECT_LT(glm::distance(Vec3(end.x, 0.f, end.z), Vec3(2.f, 0.f, -5.f)), 0.06f);
        engine_.Destroy(a->gameObject());
        engine_.Destroy(boxGo);
        engine_.Step(1.f / 50);
    }
    // A goal beside the box is still reached, and once the box is gone the way is straight again.
    GameObject* boxGo = engine_.CreateObject("Box");
    boxGo->transform()->setPosition({-3.f, 0.2f, -5.f});
    auto* box = boxGo->AddComponent<NavMeshObstacle>();
    box->size = {0.6f, 0.4f, 0.45f};
    std::vector<Vec3> corners;
    bool complete = false;
    ASSERT_TRUE(nav_->CalculatePath({-8.f, 0.f, -5.f}, {-3.f, 0.f, -5.4f}, corners, &complete));
    EXPECT_TRUE(complete);
    EXPECT_NEAR(corners.back().z, -5.4f, 0.05f);
    box->setEnabled(false);
    ASSERT_TRUE(nav_->CalculatePath({-8.f, 0.f, -5.f}, {2.f, 0.f, -5.f}, corners, &complete));
    EXPECT_EQ(corners.size(), 2u);
}

TEST_F(PathFollowerTest, NavigationNeedsAFloor) {
    auto* nav = engine_.GetModule<NavMeshModule>();
    EXPECT_FALSE(nav->Build());
    GameObject* go = engine_.CreateObject("Customer");
    EXPECT_FALSE(go->AddComponent<NavMeshAgent>()->SetDestination({1, 0, 1}));
    // Built from the scene's box colliders: the floor layer walked on, the rack layer avoided.
    GameObject* floor = engine_.CreateObject("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({10, 1, 10});
    GameObject* rack = engine_.CreateObject("Rack");
    rack->setLayer(6);
    rack->transform()->setPosition({0, 1, 0});
    rack->AddComponent<BoxCollider>()->setSize({2, 2, 2});
    nav->AddBoxCollidersOnLayers(LayerMask::Of(0), LayerMask::Of(6));
    ASSERT_TRUE(nav->Build());
    Vec3 on;
    ASSERT_TRUE(nav->SamplePosition({0, 0, 0}, &on, 3.f));
    EXPECT_GE(std::max(std::abs(on.x), std::abs(on.z)), 1.2f);
}

}  // namespace

// ---------------------------------------------------------------- the kept mesh

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::filesystem::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

bool LoggedContaining(const std::string& text) {
    for (const auto& l : Log::Captured())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(NavTest, TheBuiltMeshIsKeptAndLoadedWhileItsInputsStay) {
    const std::string name = nav_->CacheFileName();
    ASSERT_TRUE(std::filesystem::exists(dir_ / name));
    EXPECT_FALSE(nav_->loadedFromCache());
    std::vector<Vec3> built, loaded;
    ASSERT_TRUE(nav_->CalculatePath({0, 0, -5}, {0, 0, 5}, built));
    const std::size_t polys = nav_->polygonCount();

    ASSERT_TRUE(nav_->Build());
    EXPECT_TRUE(nav_->loadedFromCache());
    EXPECT_EQ(nav_->polygonCount(), polys);
    ASSERT_TRUE(nav_->CalculatePath({0, 0, -5}, {0, 0, 5}, loaded));
    EXPECT_EQ(loaded, built);

    // Another layout is another file, and the first one stays: a start builds the bare store and
    // then the store with its furniture, and the next start finds both.
    nav_->AddObstacleBox({5, 1, 5}, {1, 2, 1});
    ASSERT_TRUE(nav_->Build());
    EXPECT_FALSE(nav_->loadedFromCache());
    EXPECT_NE(nav_->CacheFileName(), name);
    EXPECT_TRUE(std::filesystem::exists(dir_ / nav_->CacheFileName()));
    EXPECT_TRUE(std::filesystem::exists(dir_ / name));
    nav_->ClearSources();
    nav_->AddFloorBox({0, -0.5f, 0}, {20, 1, 20});
    nav_->AddObstacleBox({-2, 1, 0}, {16, 2, 0.4f});
    ASSERT_EQ(nav_->CacheFileName(), name) << "mirror the fixture's boxes here";
    ASSERT_TRUE(nav_->Build());
    EXPECT_TRUE(nav_->loadedFromCache());

    // Four newer layouts later the first one goes.
    for (int i = 0; i < 4; ++i) {
        nav_->AddObstacleBox({-5, 1, -5 + 2.f * static_cast<float>(i)}, {1, 2, 1});
        ASSERT_TRUE(nav_->Build());
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / name));
    EXPECT_TRUE(std::filesystem::exists(dir_ / nav_->CacheFileName()));
}

TEST_F(NavTest, ABrokenKeptMeshIsBuiltAgainWithOneLogLine) {
    const std::filesystem::path file = dir_ / nav_->CacheFileName();
    const std::string good = ReadAll(file);
    ASSERT_GT(good.size(), 64u);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5a);
    std::string otherHash = good;
    otherHash[8] = static_cast<char>(otherHash[8] ^ 1);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 7)},
        {"a flipped byte", flipped},
        {"another layout's mesh under this name", otherHash},
        {"not a mesh", std::string(200, 'x')},
    };
    for (const auto& [what, bytes] : cases) {
        WriteAll(file, bytes);
        Log::ClearCaptured();
        ASSERT_TRUE(nav_->Build()) << what;
        EXPECT_FALSE(nav_->loadedFromCache()) << what;
        EXPECT_TRUE(LoggedContaining("is unreadable; building it")) << what;
        EXPECT_EQ(ReadAll(file), good) << what << ": replaced by the mesh built again";
        std::vector<Vec3> corners;
        EXPECT_TRUE(nav_->CalculatePath({0, 0, -5}, {0, 0, 5}, corners)) << what;
    }
}

// The kept mesh is derived data: one that cannot be written is used from memory, in one line, and
// does not count as a save that failed.
TEST_F(NavTest, AMeshThatCannotBeKeptIsUsedFromMemoryWithOneLine) {
    const std::filesystem::path file = dir_ / nav_->CacheFileName();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    SaveHealth::Reset();
    Log::ClearCaptured();
    ASSERT_TRUE(nav_->Build());
    std::vector<LogLine> lines;
    for (const auto& l : Log::Captured())
        if (l.text.rfind("navigation: ", 0) == 0) lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning) << "written where the player sees it";
    EXPECT_NE(lines[0].text.find("no cached mesh; building it for 1 floor and 1 obstacle boxes; it is used from memory "
                            "only, since it cannot be kept: rename failed: Is a directory"),
              std::string::npos)
        << lines[0].text;
    EXPECT_FALSE(SaveHealth::Failed());
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "left as it is";
    std::vector<Vec3> corners;
    EXPECT_TRUE(nav_->CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
}

// ---------------------------------------------------------------- the mesh built ahead

namespace {

// The fixture's floor and wall, and a pillar that a layout about to be made adds.
NavMeshSources WithPillar(const NavMeshSettings& settings, float pillarX) {
    NavMeshSources s;
    s.settings = settings;
    s.floors.push_back({{0, -0.5f, 0}, {20, 1, 20}, kIdentityQuat});
    s.obstacles.push_back({{-2, 1, 0}, {16, 2, 0.4f}, kIdentityQuat});
    s.obstacles.push_back({{pillarX, 1, 5}, {1, 2, 1}, kIdentityQuat});
    return s;
}

void AddSources(NavMeshModule& nav, const NavMeshSources& s) {
    nav.ClearSources();
    for (const auto& b : s.floors) nav.AddFloorBox(b.center, b.size, b.rotation);
    for (const auto& b : s.obstacles) nav.AddObstacleBox(b.center, b.size, b.rotation);
}

}  // namespace

// A Build takes the mesh built ahead only for exactly its sources; one asked for just before is
// waited for when the worker has begun it, else built there. What it takes is the mesh it would
// have built, and is kept as a build is.
TEST_F(NavTest, AMeshBuiltAheadIsTakenForExactlyItsSourcesAndIsTheMeshBuiltThere) {
    struct Case {
        const char* what;
        float pillarX, agentRadius;
        bool waitFirst;
        int taken;  // -1: either
    };
    const Case cases[] = {
        {"the same boxes, built by then", 5.f, 0.3f, true, 1},
        {"the same boxes, asked for just before", 5.f, 0.3f, false, -1},
        {"the pillar a centimetre over", 5.01f, 0.3f, true, 0},
        {"another agent radius", 5.f, 0.35f, true, 0},
    };
    for (const Case& c : cases) {
        nav_->settings.agentRadius = 0.3f;
        for (const auto& f : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(f.path());
        nav_->Prebuild(WithPillar(nav_->settings, 5.f));
        if (c.waitFirst) nav_->WaitForPrebuilds();
        nav_->settings.agentRadius = c.agentRadius;
        AddSources(*nav_, WithPillar(nav_->settings, c.pillarX));
        Log::ClearCaptured();
        ASSERT_TRUE(nav_->Build()) << c.what;
        if (c.taken >= 0) EXPECT_EQ(nav_->usedPrebuilt(), c.taken == 1) << c.what;
        EXPECT_FALSE(nav_->loadedFromCache()) << c.what;
        EXPECT_EQ(LoggedContaining("the mesh built ahead for 1 floor and 2 obstacle boxes is used"), nav_->usedPrebuilt())
            << c.what;
        const std::uint32_t sum = nav_->meshChecksum();
        const std::size_t polys = nav_->polygonCount();
        std::vector<Vec3> first, again;
        ASSERT_TRUE(nav_->CalculatePath({-6, 0, 8}, {8, 0, -8}, first)) << c.what;
        engine_.data().Flush();  // one built ahead is kept by the data folder's writer
        const std::filesystem::path kept = dir_ / nav_->CacheFileName();
        ASSERT_TRUE(std::filesystem::exists(kept)) << c.what;
        // Built here with nothing kept: the same mesh.
        std::filesystem::remove(kept);
        ASSERT_TRUE(nav_->Build()) << c.what;
        EXPECT_FALSE(nav_->usedPrebuilt()) << c.what << ": taken once";
        EXPECT_FALSE(nav_->loadedFromCache()) << c.what;
        EXPECT_EQ(nav_->meshChecksum(), sum) << c.what;
        EXPECT_EQ(nav_->polygonCount(), polys) << c.what;
        ASSERT_TRUE(nav_->CalculatePath({-6, 0, 8}, {8, 0, -8}, again)) << c.what;
        EXPECT_EQ(again, first) << c.what;
    }
}

// One built ahead that cannot be kept is used from memory, said in one warning once the writer
// has tried, and does not count as a save that failed.
TEST_F(NavTest, AMeshBuiltAheadThatCannotBeKeptIsUsedFromMemory) {
    const NavMeshSources ahead = WithPillar(nav_->settings, 5.f);
    nav_->Prebuild(ahead);
    nav_->WaitForPrebuilds();
    AddSources(*nav_, ahead);
    const std::filesystem::path file = dir_ / nav_->CacheFileName();
    std::filesystem::create_directory(file);
    SaveHealth::Reset();
    Log::ClearCaptured();
    ASSERT_TRUE(nav_->Build());
    EXPECT_TRUE(nav_->usedPrebuilt());
    EXPECT_FALSE(engine_.data().Flush());
    EXPECT_TRUE(LoggedContaining("navigation: the mesh built ahead for 1 floor and 2 obstacle boxes is used; it is used "
                                 "from memory only, since it cannot be kept: rename failed: Is a directory"));
    EXPECT_FALSE(SaveHealth::Failed());
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "left as it is";
    std::vector<Vec3> corners;
    EXPECT_TRUE(nav_->CalculatePath({-6, 0, 8}, {8, 0, -8}, corners));
}

// The colliders of a layout not yet made: a wing switched on, a wall (and what it holds) off,
// collected before the change, are those collected after it, in the same order.
TEST_F(NavTest, CollidersAreCollectedAsTheLayoutWillStand) {
    constexpr int kFloor = 3, kObstacle = 4;
    auto box = [this](const char* name, Transform* parent, const Vec3& at, const Vec3& size, int layer) {
        GameObject* go = engine_.CreateObject(name, parent);
        go->transform()->setPosition(at);
        go->setLayer(layer);
        go->AddComponent<BoxCollider>()->setSize(size);
        return go;
    };
    box("Floor", nullptr, {0, -0.5f, 0}, {20, 1, 20}, kFloor);
    GameObject* wall = box("Wall", nullptr, {10, 1, 0}, {0.2f, 2, 20}, kObstacle);
    box("WallTrim", wall->transform(), {10, 2, 0}, {0.3f, 0.1f, 20}, kObstacle);
    GameObject* wing = engine_.CreateObject("Wing");
    box("WingFloor", wing->transform(), {15, -0.5f, 0}, {10, 1, 20}, kFloor);
    box("WingShelf", wing->transform(), {15, 1, 5}, {2, 2, 1}, kObstacle);
    box("Counter", nullptr, {0, 1, 5}, {2, 1, 1}, kObstacle);
    box("Sensor", nullptr, {0, 1, -5}, {1, 1, 1}, kObstacle)->GetComponent<BoxCollider>()->setIsTrigger(true);
    wing->SetActive(false);
    const LayerMask floors = LayerMask::Of(kFloor), obstacles = LayerMask::Of(kObstacle);

    const NavMeshSources now = nav_->CollectBoxColliders(floors, obstacles);
    const NavMeshSources ahead = nav_->CollectBoxColliders(floors, obstacles, {{wing, true}, {wall, false}});
    EXPECT_EQ(now.floors.size(), 1u);
    EXPECT_EQ(now.obstacles.size(), 3u);
    wing->SetActive(true);
    wall->SetActive(false);
    const NavMeshSources after = nav_->CollectBoxColliders(floors, obstacles);
    EXPECT_EQ(after.floors.size(), 2u);
    EXPECT_EQ(after.obstacles.size(), 2u) << "the shelf and the counter";
    EXPECT_TRUE(ahead == after);
    EXPECT_FALSE(now == after);
}

// The worker goes with the module: a build under way is given up, those queued are dropped.
TEST(NavPrebuild, TheWorkerStopsWithTheModule) {
    const auto dir = std::filesystem::temp_directory_path() / ("garmora_nav_stop_" + std::to_string(std::random_device{}()));
    {
        EngineOptions o;
        o.dataDir = dir;
        Engine engine(o);
        InstallHeadlessModules(engine);
        NavMeshModule& nav = *engine.GetModule<NavMeshModule>();
        for (int i = 0; i < 3; ++i) {
            NavMeshSources s;
            s.settings = nav.settings;
            s.floors.push_back({{0, -0.5f, 0}, {120.f + static_cast<float>(i), 1, 120}, kIdentityQuat});
            for (int k = 0; k < 40; ++k)
                s.obstacles.push_back({{-50.f + 2.5f * static_cast<float>(k), 1, 0}, {1, 2, 1}, kIdentityQuat});
            nav.Prebuild(std::move(s));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    SUCCEED() << "the module went with its worker";
}
