/*
 * Runs small headless worlds through the engine and checks what its physics reports: ray, box and
 * sphere queries, body motion, layer filtering, and collision and trigger callbacks. A test builds
 * boxes and bodies through the fixture's helpers, advances the world in steps of 0.02 s, then
 * reads transforms, query hits or the event strings a ContactLog has gathered. The queries are
 * static calls that take no engine, so they answer for the world the fixture holds. Changes to
 * transforms should show in queries at once, while destroyed objects and changed collider settings
 * are given a step first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace {

using namespace eng;

// Seconds per step. The step counts in the tests rest on it: Steps(50) is one second of simulated
// time, Steps(100) two.
constexpr float kStep = 0.02f;

// Counts what the physics module tells an object, in order.
class ContactLog : public Component {
public:
    std::vector<std::string> events;  // "enter:Other", "stay:Other", "exit:Other" (trigger) or "hit..." (collision)
    // Counts the events that start with the prefix; rfind from position 0 can match only at the
    // start. "enter:" counts every entry, "enter:Walker" those of one name, but a name that begins
    // another one would count for both.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Filled only on entering, so entry i belongs to the i-th "hit:" event. The copies let a test
    // look at contacts and velocities after the callback has returned.
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& o) override { events.push_back("enter:" + o.name()); }
    void OnTriggerStay(Collider& o) override { events.push_back("stay:" + o.name()); }
    void OnTriggerExit(Collider& o) override { events.push_back("exit:" + o.name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit:" + c.gameObject->name());
        collisions.push_back(c);
    }
    // Continued contact has a prefix of its own, so Count("hit:") gives the number of landings,
    // not the number of steps spent touching.
    void OnCollisionStay(const Collision& c) override { events.push_back("touch:" + c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { events.push_back("left:" + c.gameObject->name()); }
};

// Holds one engine per test: gtest constructs a new fixture for each, so no object carries over
// from one test to the next.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine_(Options()) { InstallHeadlessModules(engine_); }
    ~PhysicsTest() override { std::filesystem::remove_all(dir_); }

    // Runs inside the constructor's initializer list to make the argument for engine_, and assigns
    // dir_ on the way. That is why dir_ has to be constructed already by then.
    EngineOptions Options() {
        // The fixture's own address is part of the name, so two fixtures alive in one process
        // don't share a folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("garmora_physics_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        EngineOptions o;
        o.dataDir = dir_;
        o.fixedDeltaTime = kStep;
        return o;
    }

    // Position is the centre and size the full edge lengths, so a face lies half a size from the
    // position. Without a call to Body() the box has no Rigidbody and stays where it is put.
    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0, bool trigger = false) {
        GameObject* go = engine_.CreateObject(name);
        go->transform()->setPosition(pos);
        go->setLayer(layer);
        auto* c = go->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return go;
    }
    GameObject* Floor() {
        // The top face is at y = 0 (-0.5 + 1/2), so the resting height of an unturned box is half
        // its own height. The floor reaches 10 m from the origin along x and z.
        GameObject* f = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        f->setTag("Ground");
        return f;
    }
    Rigidbody* Body(GameObject* go, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setIsKinematic(kinematic);
        return rb;
    }
    void Steps(int n) {
        // Each frame is as long as the engine's fixedDeltaTime, which keeps frames and fixed steps
        // at the same pace.
        for (int i = 0; i < n; ++i) engine_.Step(kStep);
    }

    // Must stay declared before engine_: members are constructed in order of declaration, and
    // Options() assigns this one while engine_ is being initialized.
    std::filesystem::path dir_;
    Engine engine_;
};

// ---------------------------------------------------------------- queries

TEST_F(PhysicsTest, RayMaskPassesThroughExcludedLayers) {
    // Along the ray from z = 0 the near faces come in the order Zone 1.25, Glass 2.95, Wall 5.95.
    // No step is run before the queries, so newly made colliders have to be visible to them
    // straight away.
    constexpr int kGlass = 8;
    Box("Glass", {0, 1, 3}, {2, 2, 0.1f}, kGlass);
    Box("Wall", {0, 1, 6}, {2, 2, 0.1f});
    Box("Zone", {0, 1, 1.5f}, {2, 2, 0.5f}, 0, true);

    struct Case {
        LayerMask mask;
        QueryTriggerInteraction triggers;
        const char* expected;
    };
    // Zone is nearest but a trigger, so it is the answer only with Collide. Taking the glass layer
    // out of the mask lets the ray reach the wall, and layer 3 holds nothing, which a null name
    // stands for.
    const Case cases[] = {
        {kAllLayers, QueryTriggerInteraction::Ignore, "Glass"},
        {~LayerMask::Of(kGlass).value, QueryTriggerInteraction::Ignore, "Wall"},
        {LayerMask::Of(kGlass), QueryTriggerInteraction::Ignore, "Glass"},
        {kAllLayers, QueryTriggerInteraction::Collide, "Zone"},
        {LayerMask::Of(3), QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(Vec3{0, 1, 0}, Vec3{0, 0, 1}, &hit, 100.f, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(any);
            continue;
        }
        ASSERT_TRUE(any) << c.expected;
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
    }

    // The nearest hit's geometry, and every hit in order.
    RaycastHit hit;
    // The direction has length 2 on purpose: distance must still be in metres, 3 - 0.05 = 2.95,
    // and not in multiples of the direction, which would give 1.475.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 1, 0}, Vec3{0, 0, 2}, &hit, 100.f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 2.95f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.95f, 1e-3f);
    // The normal faces back towards where the ray came from.
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    auto all = Physics::RaycastAll(Vec3{0, 1, 0}, Vec3{0, 0, 1}, 100.f, kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name(), "Zone");
    EXPECT_EQ(all[2].gameObject()->name(), "Wall");
    // Short of the glass, nothing.
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 1, 0}, Vec3{0, 0, 1}, nullptr, 2.9f, kAllLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    GameObject* crate = Box("Crate", {0, 0, 5}, {1, 1, 1});
    Steps(1);
    // No step follows this move, so the next ray passes only if queries pick up the new transform
    // themselves.
    crate->transform()->setPosition({10, 0, 5});
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
    // Scale is followed too: twice as large, the face is 1 from the centre.
    crate->transform()->setLocalScale({2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{10, 0, 0}, Vec3{0, 0, 1}, &hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    // A changed field, the collider's centre (scaled with the object), from the next step on.
    crate->GetComponent<BoxCollider>()->setCenter({0, 0, 1});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vec3{10, 0, 0}, Vec3{0, 0, 1}, &hit));
    // The centre offset of 1 is doubled by the scale, so the box is centred at z = 5 + 2 = 7, and
    // its face, 1 nearer, is at 6.
    EXPECT_NEAR(hit.distance, 6.f, 1e-3f);
}

// A world that has stood still for a while still takes up each setting changed through its
// setter, and a layer change, at the next step: a ray down the x = 0 line shows each one.
TEST_F(PhysicsTest, SettingsChangedOnAStillWorldAreTakenUpAtTheNextStep) {
    // The ray casts leave this layer out, so moving an object to it should hide the object from
    // them.
    constexpr int kHidden = 8;
    const LayerMask seen = ~LayerMask::Of(kHidden).value;
    GameObject* slab = Box("Slab", {3, 0, 0}, {1, 1, 1});
    GameObject* ball = engine_.CreateObject("Ball");
    ball->transform()->setPosition({0, 0, 6});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->setRadius(0.5f);
    GameObject* pole = engine_.CreateObject("Pole");
    pole->transform()->setPosition({0, 0, 9});
    auto* capsule = pole->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x, across the ray, which therefore meets its side at the
    // radius. Direction 2 is along z and turns an end towards the ray.
    capsule->setDirection(0);
    capsule->setHeight(1.f);
    capsule->setRadius(0.25f);
    Steps(20);

    // Gives the first hit as a name and the distance in whole hundredths, so one string compares
    // both. The ray starts at z = -5: the ball at 6 with radius 0.5 is met after 5 + 6 - 0.5 =
    // 10.5 m, hence "Ball@1050".
    auto firstHit = [&]() -> std::string {
        RaycastHit hit;
        if (!Physics::Raycast(Vec3{0, 0, -5}, Vec3{0, 0, 1}, &hit, 100.f, seen, QueryTriggerInteraction::Ignore))
            return "none";
        return hit.gameObject()->name() + "@" + std::to_string(static_cast<int>(std::lround(hit.distance * 100)));
    };
    EXPECT_EQ(firstHit(), "Ball@1050");
    struct Case {
        const char* change;
        std::function<void()> apply;
        const char* expected;
    };
    // The changes add up, so the order matters. The slab at x = 3 first reaches the ray when it is
    // 7 wide (3 - 3.5 = -0.5) and is met at z = -0.5, a distance of 4.5. As a trigger it is
    // ignored and the ball shows again; with the ball hidden, the pole is met at 5 + 9 - 0.25 =
    // 13.75. Turned along the ray it is met half its height before z = 9: at 13.5 for height 1 and
    // 12.5 for height 3.
    const Case cases[] = {
        {"slab size", [&] { slab->GetComponent<BoxCollider>()->setSize({7, 1, 1}); }, "Slab@450"},
        {"slab centre", [&] { slab->GetComponent<BoxCollider>()->setCenter({0, 0, 2}); }, "Slab@650"},
        {"slab a trigger", [&] { slab->GetComponent<BoxCollider>()->setIsTrigger(true); }, "Ball@1050"},
        {"ball radius", [&] { sphere->setRadius(1.f); }, "Ball@1000"},
        {"ball hidden", [&] { ball->setLayer(kHidden); }, "Pole@1375"},
        {"pole turned along the ray", [&] { capsule->setDirection(2); }, "Pole@1350"},
        {"pole longer", [&] { capsule->setHeight(3.f); }, "Pole@1250"},
    };
    for (const Case& c : cases) {
        c.apply();
        Steps(1);
        EXPECT_EQ(firstHit(), c.expected) << c.change;
    }

    // A body's setting too: a box at rest on the floor, sent upwards without gravity, keeps
    // rising at the speed it was given.
    Floor();
    GameObject* crate = Box("Crate", {-4, 0.5f, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate);
    // The body has to be asleep before the changes below, or the test would not show that they
    // reach a resting body. StepUntil gives up after 300 steps, which are 6 s.
    ASSERT_TRUE(engine_.StepUntil([&] { return rb->IsSleeping(); }, 300, kStep));
    rb->setUseGravity(false);
    rb->setVelocity({0, 1, 0});
    Steps(50);
    // One second at 1 m/s lifts the centre from 0.5 to 1.5. A body that slept on would still be at
    // 0.5.
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f);
}

// A collider deep in a piece (piece, rack, tag, collider) follows every ancestor's move, in
// queries between steps and at steps, also after its branch is hung under another parent.
TEST_F(PhysicsTest, CollidersFollowMovesOfTheirAncestors) {
    GameObject* piece = engine_.CreateObject("Piece");
    GameObject* rack = engine_.CreateObject("Rack", piece->transform());
    GameObject* tag = engine_.CreateObject("Tag", rack->transform());
    GameObject* board = Box("Board", {0, 0, 5}, {1, 1, 1});
    // The board ends up three levels below the piece and keeps its world position, (0, 0, 5).
    board->transform()->SetParent(tag->transform(), true);
    GameObject* trolley = engine_.CreateObject("Trolley");
    Steps(1);
    // Casts 10 m along z. The board is 1 m wide, so this is true only when the start lies within
    // half a metre of the board's centre in x and y.
    auto hitsBoardAt = [](const Vec3& from) {
        RaycastHit hit;
        return Physics::Raycast(from, Vec3{0, 0, 1}, &hit, 10.f) && hit.gameObject()->name() == "Board";
    };
    ASSERT_TRUE(hitsBoardAt({0, 0, 0}));
    piece->transform()->setPosition({3, 0, 0});
    EXPECT_FALSE(hitsBoardAt({0, 0, 0}));
    EXPECT_TRUE(hitsBoardAt({3, 0, 0}));
    // A move in the middle of the chain adds to the piece's: the board is now at (3, 2, 5).
    rack->transform()->setLocalPosition({0, 2, 0});
    Steps(1);
    EXPECT_TRUE(hitsBoardAt({3, 2, 0}));

    // The tag keeps its world pose under the trolley, which stands at the origin. From here on the
    // board's x is 3 plus the trolley's, whatever the piece does.
    tag->transform()->SetParent(trolley->transform(), true);
    piece->transform()->setPosition({-4, 0, 0});  // no longer holds the board
    EXPECT_TRUE(hitsBoardAt({3, 2, 0}));
    trolley->transform()->setPosition({1, 0, 0});
    EXPECT_TRUE(hitsBoardAt({4, 2, 0}));
    Steps(1);
    trolley->transform()->setPosition({2, 0, 0});
    Steps(1);
    EXPECT_TRUE(hitsBoardAt({5, 2, 0}));

    // Out of the world and back: it is found where its parents have taken it meanwhile.
    board->GetComponent<BoxCollider>()->setEnabled(false);
    // Moved while the collider is disabled. Once enabled again it must be found at x = 3 without a
    // step, not at the 5 where it was last in the world.
    trolley->transform()->setPosition({0, 0, 0});
    EXPECT_FALSE(hitsBoardAt({3, 2, 0}));
    board->GetComponent<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(hitsBoardAt({3, 2, 0}));
}

TEST_F(PhysicsTest, OverlapSeesABoxOnlyAfterItArrives) {
    Floor();
    GameObject* box = Box("Parcel", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    Body(box);
    // The probe spans y from -0.05 to 0.45, so it dips into the floor and meets the parcel once
    // its underside has come down to 0.45.
    const Vec3 spot{0, 0.2f, 0}, half{0.3f, 0.25f, 0.3f};
    // Floor and parcel are both on layer 0, so a mask without that layer must find nothing.
    EXPECT_TRUE(Physics::OverlapBox(spot, half, kIdentityQuat, ~LayerMask::Of(0).value).empty());
    ASSERT_TRUE(Physics::OverlapBox(spot, half, kIdentityQuat, LayerMask::Of(0)).size() == 1u);  // the floor only
    int stepsUntilSeen = 0;
    // The limit ends the loop if the parcel never comes; the count of 200 then fails the upper
    // bound below.
    while (stepsUntilSeen < 200) {
        auto found = Physics::OverlapBox(spot, half);
        if (std::find(found.begin(), found.end(), box->GetComponent<Collider>()) != found.end()) break;
        Steps(1);
        ++stepsUntilSeen;
    }
    // A fall of 3.5 m takes about 0.85 s.
    EXPECT_GT(stepsUntilSeen, 30);
    EXPECT_LT(stepsUntilSeen, 60);
    // Oriented: a thin box turned 45 degrees about Y misses what the unturned one touches.
    Box("Post", {2, 0.5f, 0.6f}, {0.2f, 1, 0.2f});
    // The post's near face is at z = 0.5 and the unturned probe reaches 0.7. Turned by 45 degrees,
    // the probe gets no further than about z = 0.24 within the post's width, so it misses.
    EXPECT_EQ(Physics::OverlapBox({2, 0.5f, 0}, {0.1f, 0.1f, 0.7f}, kIdentityQuat, kAllLayers).size(), 1u);
    EXPECT_TRUE(Physics::OverlapBox({2, 0.5f, 0}, {0.1f, 0.1f, 0.7f}, Euler(0, 45, 0), kAllLayers).empty());
    EXPECT_EQ(Physics::OverlapSphere({2, 0.5f, 0.3f}, 0.25f).size(), 1u);
}

TEST_F(PhysicsTest, BoxCastFindsTheGroundBelow) {
    Floor();
    Box("Ghost", {0, 1, 0}, {0.2f, 0.2f, 0.2f}, 5);  // the mask leaves it out
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 1, 0}, {0.3f, 0.3f, 0.3f}, {0, -1, 0}, &hit, Euler(0, 30, 0), 2.f,
                                 ~LayerMask::Of(5).value));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
    // The cast box starts with its underside at 1 - 0.3 = 0.7 above the floor, and that gap is the
    // distance travelled. The turn about Y leaves the height unchanged.
    EXPECT_NEAR(hit.distance, 0.7f, 0.02f);
    EXPECT_NEAR(hit.point.y, 0.f, 0.02f);
    // A reach of 0.5 falls short of the 0.7 gap. No mask is given here, so the ghost that the box
    // surrounds at its start must not count as a hit either.
    EXPECT_FALSE(Physics::BoxCast({0, 1, 0}, {0.3f, 0.3f, 0.3f}, {0, -1, 0}, &hit, kIdentityQuat, 0.5f));
}

TEST_F(PhysicsTest, BadQueriesFindNothing) {
    Floor();
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 5, 0}, Vec3{0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast(Vec3{0, 5, 0}, Vec3{0, -1, 0}, nullptr, -1.f));
    EXPECT_FALSE(Physics::Raycast(Vec3{NAN, 5, 0}, Vec3{0, -1, 0}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.f).empty());
    // The same ray with valid values does hit the floor, which shows that the misses above come
    // from the zero direction, the negative length and the NaN.
    EXPECT_TRUE(Physics::Raycast(Vec3{0, 5, 0}, Vec3{0, -1, 0}));
}

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsTest, BoxDroppedFromThreeMetresRestsOnTheFloorWithinTwoSeconds) {
    GameObject* floor = Floor();
    // The underside starts at 3.5 - 0.5 = 3 m. The fall takes about 0.78 s, which leaves more than
    // a second of the 100 steps to come to rest.
    GameObject* box = Box("Parcel", {0, 3.5f, 0}, {1, 1, 1});
    box->transform()->setRotation(Euler(0, 20, 0));
    auto* log = box->AddComponent<ContactLog>();
    auto* floorLog = floor->AddComponent<ContactLog>();
    Rigidbody* rb = Body(box);
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform()->position().x, 0.f, 0.02f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_NEAR(EulerAngles(box->transform()->rotation()).y, 20.f, 0.5f);
    // One landing, told to both sides, with the floor's tag and a sensible contact.
    EXPECT_EQ(log->Count("hit:"), 1);
    EXPECT_EQ(floorLog->Count("hit:Parcel"), 1);
    // An assertion, not an expectation, because the lines below index the first entry.
    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision& c = log->collisions[0];
    EXPECT_TRUE(c.gameObject->CompareTag("Ground"));
    // The floor is a collider without a Rigidbody, so there is no body to name.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_LT(c.relativeVelocity.y, -5.f);  // about sqrt(2 g 3) downwards
    ASSERT_GT(c.contactCount(), 0);
    // Each side gets the normal pointing from the other object towards itself: up for the box,
    // down for the floor.
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(floorLog->collisions[0].GetContact(0).normal.y, -1.f, 1e-3f);
    EXPECT_EQ(log->Count("left:"), 0);
    // At rest it falls asleep; lifted off through its transform it wakes and leaves the floor.
    EXPECT_TRUE(engine_.StepUntil([&] { return rb->IsSleeping(); }, 200, kStep));
    box->transform()->setPosition({0, 2, 0});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_EQ(log->Count("left:Floor"), 1);
    EXPECT_EQ(floorLog->Count("left:Parcel"), 1);
}

TEST_F(PhysicsTest, BodyFieldsShapeTheMotion) {
    struct Case {
        const char* name;
        void (*setup)(Rigidbody&);
        // All cases start at (0, 10, 0), so the difference from there is the distance moved in one
        // second.
        Vec3 expectedPosAfterOneSecond;
    };
    const Case cases[] = {
        {"no gravity, impulse 2 on 2 kg", [](Rigidbody& r) {
             r.setUseGravity(false);
             r.setMass(2);
             // An impulse is divided by the mass: 2 / 2 kg = 1 m/s, so 1 m after a second.
             r.AddForce({2, 0, 0}, ForceMode::Impulse);
         }, {1, 10, 0}},
        {"no gravity, velocity change", [](Rigidbody& r) {
             r.setUseGravity(false);
             r.setMass(5);
             // A velocity change ignores the mass. Taken as an impulse, 3 on 5 kg would give only
             // 0.6 m.
             r.AddForce({0, 0, 3}, ForceMode::VelocityChange);
         }, {0, 10, 3}},
        {"height frozen", [](Rigidbody& r) {
             // Gravity stays on here; the constraint alone has to hold the height.
             r.setConstraints(kFreezePositionY);
             r.setVelocity({1, 0, 0});
         }, {1, 10, 0}},
        {"kinematic ignores gravity and forces", [](Rigidbody& r) {
             r.setIsKinematic(true);
             r.AddForce({5, 0, 0}, ForceMode::Impulse);
         }, {0, 10, 0}},
        {"free fall", [](Rigidbody&) {}, {0, 10 - 0.5f * 9.81f, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = Box(c.name, {0, 10, 0}, {0.5f, 0.5f, 0.5f});
        Rigidbody* rb = Body(go);
        c.setup(*rb);
        Steps(50);
        const Vec3 moved = go->transform()->position();
        EXPECT_NEAR(moved.x, c.expectedPosAfterOneSecond.x, 0.05f) << c.name;
        // Height gets a wider margin because stepping a fall differs from the formula: adding
        // gravity to the speed before each move gives about 5.00 m in 50 steps, against 4.905.
        EXPECT_NEAR(moved.y, c.expectedPosAfterOneSecond.y, 0.15f) << c.name;
        EXPECT_NEAR(moved.z, c.expectedPosAfterOneSecond.z, 0.05f) << c.name;
        // Every case uses the same spot, so the body is destroyed, and a step run to carry that
        // out, before the next one appears.
        engine_.Destroy(go);
        Steps(1);
    }
}

TEST_F(PhysicsTest, BodiesAddedAndRemovedAtRunTime) {
    Floor();
    GameObject* box = Box("Parcel", {0, 3, 0}, {1, 1, 1});
    Steps(10);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 3.f);  // a static collider stays put
    Rigidbody* rb = Body(box);
    Steps(10);
    EXPECT_LT(box->transform()->position().y, 2.9f);
    // Only the Rigidbody is destroyed; the box and its collider remain.
    engine_.Destroy(rb);
    Steps(1);  // gone at the end of this frame
    const float falling = box->transform()->position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(box->transform()->position().y, falling) << "without its body it stops where it was";
    // A kinematic body moved through its transform pushes a dynamic one in its way.
    GameObject* crate = Box("Crate", {2, 0.5f, 0}, {1, 1, 1});
    Body(crate);
    GameObject* pusher = Box("Pusher", {0.5f, 0.5f, 0}, {1, 1, 1});
    Body(pusher, true);
    Steps(20);
    // The pusher advances 50 * 0.04 = 2 m, to x = 2.5, which puts its right face at 3.0. The
    // crate, half a metre from face to centre, must then be at about 3.5; the 0.5 gap at the start
    // is used up on the way.
    for (int i = 0; i < 50; ++i) {
        pusher->transform()->Translate({0.04f, 0, 0});
        Steps(1);
    }
    EXPECT_GT(crate->transform()->position().x, 3.4f);
}

TEST_F(PhysicsTest, ChildCollidersAreTheBodysShape) {
    Floor();
    // A body with its collider on a child offset 1 m to the side and 0.5 m down.
    GameObject* cart = engine_.CreateObject("Cart");
    cart->transform()->setPosition({0, 3, 0});
    GameObject* wheel = Box("Wheel", {1, 2.5f, 0}, {0.5f, 0.5f, 0.5f});
    wheel->transform()->SetParent(cart->transform());
    // The only support is 1 m to the side of the cart, so without frozen rotation the cart would
    // tip over and the heights below would not hold.
    cart->AddComponent<Rigidbody>()->setConstraints(kFreezeRotation);
    Steps(100);
    EXPECT_NEAR(wheel->transform()->position().y, 0.25f, 0.02f);
    // The wheel rests at half its size, 0.25, and the cart keeps its place 0.5 above it.
    EXPECT_NEAR(cart->transform()->position().y, 0.75f, 0.02f);
    EXPECT_EQ(wheel->GetComponent<Collider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    // Queries name the part that was hit and the body it belongs to.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{1, 5, 0}, Vec3{0, -1, 0}, &hit));
    EXPECT_EQ(hit.collider, wheel->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody(), cart->GetComponent<Rigidbody>());
    // The sphere's lowest point is at 0.15, clear of the floor, so the wheel is the only thing it
    // can find.
    auto found = Physics::OverlapSphere({1, 0.25f, 0}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], wheel->GetComponent<Collider>());
    // A kinematic body moved with MovePosition gets there in the next step, not before.
    Rigidbody* lift = Body(Box("Lift", {-3, 0.5f, 0}, {1, 1, 1}), true);
    Steps(1);
    lift->MovePosition({-3, 2.5f, 0});
    EXPECT_FLOAT_EQ(lift->transform()->position().y, 0.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(lift->transform()->position().y, 2.5f);
    EXPECT_TRUE(Physics::Raycast(Vec3{-3, 5, 0}, Vec3{0, -1, 0}, &hit));
    EXPECT_NEAR(hit.point.y, 3.f, 1e-3f);
}

// Parts that join or leave while the world runs find the body they belong to, and only they
// are looked at again.
TEST_F(PhysicsTest, PartsJoiningAndLeavingFindTheirBody) {
    Floor();
    GameObject* cart = engine_.CreateObject("Cart");
    cart->transform()->setPosition({0, 3, 0});
    Rigidbody* cartBody = cart->AddComponent<Rigidbody>();
    cartBody->setConstraints(kFreezeRotation);
    // Keeps the cart hovering at y = 3 while its parts are exchanged; gravity returns for the
    // landing at the end.
    cartBody->setUseGravity(false);
    Box("Post", {4, 0.5f, 0}, {1, 1, 1});
    // The world has to be running already, so that the wheel joins an existing body.
    Steps(2);
    // A collider joining the body's tree later is its part.
    GameObject* wheel = Box("Wheel", {1, 2.5f, 0}, {0.5f, 0.5f, 0.5f});
    wheel->transform()->SetParent(cart->transform());
    Steps(1);
    // Looks straight down from 5 m above the point and gives the body that was hit. Null means
    // either that nothing was hit or that the collider has no body.
    auto bodyHitAt = [](const Vec3& at) {
        RaycastHit hit;
        return Physics::Raycast(at + Vec3{0, 5, 0}, Vec3{0, -1, 0}, &hit) ? hit.rigidbody() : nullptr;
    };
    Collider* wheelCollider = wheel->GetComponent<Collider>();
    EXPECT_EQ(wheelCollider->attachedRigidbody(), cartBody);
    EXPECT_EQ(bodyHitAt(wheel->transform()->position()), cartBody);
    // Given a body of its own, it moves with that one...
    Rigidbody* wheelBody = Body(wheel, true);
    Steps(1);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), wheelBody);
    EXPECT_EQ(bodyHitAt(wheel->transform()->position()), wheelBody);
    // ...and goes back to the cart when it loses it.
    engine_.Destroy(wheelBody);
    // The body goes at the end of the first frame; the second step gives the collider time to be
    // attached to the cart again.
    Steps(2);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), cartBody);
    EXPECT_EQ(bodyHitAt(wheel->transform()->position()), cartBody);
    // The cart falls onto the floor on its wheel; the static post never moved.
    cartBody->setUseGravity(true);
    Steps(100);
    EXPECT_NEAR(wheel->transform()->position().y, 0.25f, 0.02f);
    EXPECT_EQ(bodyHitAt({4, 0.5f, 0}), nullptr);
    RaycastHit post;
    // A null body alone would also fit a post that had vanished. This ray shows it still stands,
    // with its top at 0.5 + 0.5 = 1.
    ASSERT_TRUE(Physics::Raycast(Vec3{4, 5, 0}, Vec3{0, -1, 0}, &post));
    EXPECT_NEAR(post.point.y, 1.f, 1e-3f);
}

TEST_F(PhysicsTest, LayerCollisionMatrixLetsLayersPassThrough) {
    constexpr int kGhost = 9, kGround = 10;
    Physics::SetLayerName(kGhost, "Ghost");
    Physics::SetLayerName(kGround, "Ground");
    EXPECT_EQ(LayerMask::NameToLayer("Ghost"), kGhost);
    EXPECT_EQ(LayerMask::LayerToName(kGround), "Ground");
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    // The unknown name must add no bit: its index is -1 and cannot be shifted into a mask.
    EXPECT_EQ(LayerMask::GetMask({"Ghost", "Ground", "Nowhere"}).value, (1u << kGhost) | (1u << kGround));
    Physics::IgnoreLayerCollision(kGhost, kGround);
    // Asked with the layers swapped, since ignoring a pair has to work in both directions.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, kGhost));

    // Floor() would put it on layer 0, where the ignored pair doesn't apply.
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kGround);
    GameObject* ghost = Box("Ghost", {0, 2, 0}, {1, 1, 1}, kGhost);
    GameObject* solid = Box("Solid", {3, 2, 0}, {1, 1, 1});
    // Between two bodies as well: on a crate of the ground layer the ghost falls through, the
    // solid one lands on top.
    GameObject* crate = Box("Crate", {6, 0.5f, 0}, {1, 1, 1}, kGround);
    GameObject* ghost2 = Box("Ghost2", {6, 3, 0}, {0.5f, 0.5f, 0.5f}, kGhost);
    GameObject* solid2 = Box("Solid2", {6, 5, 0}, {0.5f, 0.5f, 0.5f});
    for (GameObject* g : {ghost, solid, crate, ghost2, solid2}) Body(g);
    Steps(100);
    // The floor's underside is at y = -1, so a centre below that has gone right through and is not
    // merely sunk in.
    EXPECT_LT(ghost->transform()->position().y, -1.f);
    EXPECT_LT(ghost2->transform()->position().y, -1.f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    // The crate's top is at 1.0 and half the box's height is 0.25.
    EXPECT_NEAR(solid2->transform()->position().y, 1.25f, 0.03f);
}

TEST_F(PhysicsTest, SameSceneStepsTheSameEveryTime) {
    // Builds the same pile, lets it settle for 120 steps and returns the final positions, floor
    // first. It then destroys everything and runs a step, so that the next run begins without
    // leftovers in the same engine.
    auto run = [this] {
        std::vector<Vec3> out;
        std::vector<GameObject*> made;
        made.push_back(Floor());
        for (int i = 0; i < 8; ++i) {
            // The boxes are staggered and turned so that they knock against each other: number 4
            // starts at x = 0.3, y = 5.4, z = 0. Such a heap makes small differences in solving
            // order show.
            GameObject* b = Box("B" + std::to_string(i), {0.3f * (i % 3), 1.f + 1.1f * i, 0.2f * (i % 2)}, {1, 1, 1});
            b->transform()->setRotation(Euler(10.f * i, 7.f * i, 0));
            Body(b);
            made.push_back(b);
        }
        Steps(120);
        for (GameObject* g : made) out.push_back(g->transform()->position());
        for (GameObject* g : made) engine_.Destroy(g);
        Steps(1);
        return out;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, without a margin: the two runs must agree to the last bit, not just come
    // close.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

// ---------------------------------------------------------------- triggers

class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        zone_ = Box("Zone", {0, 1, 5}, {2, 2, 2}, 0, true);
        zoneLog_ = zone_->AddComponent<ContactLog>();
        walker_ = Box("Walker", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
        walkerLog_ = walker_->AddComponent<ContactLog>();
        Body(walker_, true);
    }
    // Moves the walker 0.1 m forward per step.
    void Walk(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Moved before the step, so that the step already sees the new place.
            walker_->transform()->Translate({0, 0, 0.1f});
            Steps(1);
        }
    }
    GameObject* zone_ = nullptr;
    GameObject* walker_ = nullptr;
    ContactLog* zoneLog_ = nullptr;
    ContactLog* walkerLog_ = nullptr;
};

TEST_F(TriggerTest, ReportsEnterThenExitOnceEach) {
    // Ends at z = 10. The zone spans 4 to 6 and the walker reaches 0.25 to each side, so they
    // overlap from about z = 3.75 to 6.25, roughly 25 steps, well above the 10 stays asked for.
    Walk(100);
    for (ContactLog* log : {zoneLog_, walkerLog_}) {
        EXPECT_EQ(log->Count("enter:"), 1);
        EXPECT_EQ(log->Count("exit:"), 1);
        EXPECT_GT(log->Count("stay:"), 10);
        // A trigger pair must not raise collision callbacks as well.
        EXPECT_EQ(log->Count("hit:"), 0);
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->events.front().rfind("enter:", 0), 0u);
        EXPECT_EQ(log->events.back().rfind("exit:", 0), 0u);
    }
    EXPECT_EQ(zoneLog_->events.front(), "enter:Walker");
    EXPECT_EQ(walkerLog_->events.front(), "enter:Zone");
}

TEST_F(TriggerTest, LeavingTheWorldInsideATriggerRaisesExit) {
    struct Case {
        const char* how;
        void (*leave)(Engine&, GameObject*);
    };
    const Case cases[] = {
        {"destroyed", [](Engine& e, GameObject* g) { e.Destroy(g); }},
        {"deactivated", [](Engine&, GameObject* g) { g->SetActive(false); }},
        {"collider disabled", [](Engine&, GameObject* g) { g->GetComponent<Collider>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        GameObject* visitor = Box("Visitor", {0, 1, 5}, {0.5f, 0.5f, 0.5f});
        Body(visitor, true);
        // The raw pointer can't be used to ask whether the object still exists. This reference
        // tests false once it is destroyed, so the clean-up below destroys only a visitor that was
        // deactivated or lost its collider.
        Ref<GameObject> alive(visitor);
        // The zone and its log are shared by all cases, so events of the previous visitor would
        // spoil the counts.
        zoneLog_->events.clear();
        Steps(3);
        ASSERT_EQ(zoneLog_->Count("enter:Visitor"), 1) << c.how;
        c.leave(engine_, visitor);
        Steps(5);
        EXPECT_EQ(zoneLog_->Count("exit:Visitor"), 1) << c.how;
        // The exit has to be the last word: no stay may follow it in the remaining steps.
        EXPECT_EQ(zoneLog_->events.back(), "exit:Visitor") << c.how;
        if (alive) engine_.Destroy(alive.Get());
        Steps(1);
        // Destroying a visitor that has already left must not raise a second exit.
        EXPECT_EQ(zoneLog_->Count("exit:Visitor"), 1) << c.how;
    }
}

TEST_F(TriggerTest, TriggerOnAFallingBodysChildTellsTheBodyToo) {
    // A dynamic body whose child carries a trigger, falling through the zone.
    GameObject* body = Box("Faller", {0, 6, 5}, {0.4f, 0.4f, 0.4f});
    auto* bodyLog = body->AddComponent<ContactLog>();
    GameObject* sensor = Box("Sensor", {0, 6, 5}, {0.2f, 0.2f, 0.2f}, 0, true);
    sensor->transform()->SetParent(body->transform());
    Body(body);
    zoneLog_->events.clear();
    // No floor is built here, so in 2 s the body falls right through the zone, which spans y from
    // 0 to 2, and out below it.
    Steps(100);
    EXPECT_LT(body->transform()->position().y, -1.f);
    // The sensor and the zone are both triggers, and such a pair is reported too.
    EXPECT_EQ(zoneLog_->Count("enter:Sensor"), 1);
    EXPECT_EQ(zoneLog_->Count("exit:Sensor"), 1);
    EXPECT_EQ(zoneLog_->Count("enter:Faller"), 1);
    EXPECT_EQ(bodyLog->Count("enter:Zone"), 2);  // as the body's part and through its sensor
    EXPECT_EQ(bodyLog->Count("exit:Zone"), 2);
}

TEST_F(TriggerTest, SwitchingToSolidEndsTheTriggerPair) {
    Walk(50);  // the walker is inside
    ASSERT_EQ(zoneLog_->Count("enter:"), 1);
    // Nothing moves here: the change of the flag alone must end the pair, although the two shapes
    // still overlap.
    zone_->GetComponent<Collider>()->setIsTrigger(false);
    Steps(2);
    EXPECT_EQ(zoneLog_->Count("exit:Walker"), 1);
    // A kinematic body and a static solid do not collide: no collision callbacks either.
    EXPECT_EQ(zoneLog_->Count("hit:"), 0);
    RaycastHit hit;
    // Triggers are ignored, so a hit on the zone shows that it is now solid. Its face at z = 4
    // comes before the walker inside it, whose face is at 4.75.
    ASSERT_TRUE(Physics::Raycast(Vec3{0, 1, 2}, Vec3{0, 0, 1}, &hit, 10.f, kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "Zone");
}

}  // namespace
