// The store's layout table and the store built from it: broken documents are refused with the
// file and JSON path named, the real layout loads, the built store has its named places, its
// walls and door stop bodies, customers can walk from the street to the racks, and the view from
// the player's start shows floor, walls, counter and door.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Setup.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/WaypointPath.h"
#include "engine/persist/JsonRecord.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreBuilder.h"
#include "player_stock/store/StoreLayout.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace {

using garmora::GameLayers;
using garmora::StoreLayout;
using Json = eng::json::Json;
using eng::Vec3;

// ---- the loader

Json Obj(const char* kind, const char* name, Json extra = Json::object()) {
    // The three base fields go in first and extra is laid over them, so a caller can add fields or
    // replace a default: an extra holding "position" would move the object away from the origin.
    // The loader demands a name for an object, which is why both kind and name are fixed arguments
    // here.
    Json o = {{"kind", kind}, {"name", name}, {"position", {0, 0, 0}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) o[it.key()] = it.value();
    return o;
}

// The smallest store the loader accepts: one of each place the game needs.
Json MinimalLayout() {
    // Shared look and size for the floor, counter and door. These kinds are refused without a size
    // or without a material or colour, while the point-like kinds below need neither.
    const Json box = {{"size", {1, 1, 1}}, {"color", {0.5, 0.5, 0.5}}};
    // The order matters: the broken cases below reach objects by index. Counting from 0, the floor
    // is 0, the sun 3, the player start 4, the second truck point in 9, the customer spawn 14, the
    // exit point 16, the pedestrian spawn 17, its two path points 18 and 19, and the storage area
    // 21. An object inserted in the middle shifts the later indexes, and both the edits and the
    // expected messages must follow.
    Json objects = Json::array({
        Obj("floor", "Floor", box), Obj("counter", "Counter", box), Obj("door", "Door", box),
        Obj("sun", "Sun"), Obj("playerStart", "Start"), Obj("stockTableSpot", "Table"),
        Obj("counterSpot", "Till"), Obj("dropPoint", "Drop1"), Obj("truckInPoint", "In1"),
        Obj("truckInPoint", "In2"), Obj("truckOutPoint", "Out1"), Obj("truckOutPoint", "Out2"),
        Obj("rackSlot", "Rack1"), Obj("customerEntrance", "Entrance"),
        Obj("customerSpawn", "Spawn", {{"pathToShop", "In"}}), Obj("customerPathPoint", "InDoor", {{"path", "In"}}),
        Obj("customerExitPoint", "OutStreet", {{"path", "Out"}}),
        Obj("pedestrianSpawn", "Walker", {{"pathToShop", "Kerb"}}),
        Obj("pedestrianPathPoint", "Kerb1", {{"path", "Kerb"}}), Obj("pedestrianPathPoint", "Kerb2", {{"path", "Kerb"}}),
        Obj("shopFloorArea", "ShopArea", {{"size", {1, 1, 1}}}),
        Obj("storageArea", "StorageArea", {{"size", {1, 1, 1}}}),
    });
    // Json::array is spelled out so that the single material stays a list with one entry. Its
    // "wood" is used by none of the objects, which carry plain colours; it is there for the cases
    // that break or look up a material.
    return {{"materials", Json::array({{{"name", "wood"}, {"color", {0.6, 0.4, 0.2}}}})}, {"objects", objects}};
}

// One way to spoil the minimal layout, with the complaint it must cause. Each case should break
// one thing only, so that the expected message can be traced to that edit.
struct BrokenCase {
    // Becomes the suffix of the test's name through the lambda at the end of the suite, so it must
    // be unique and hold only letters, digits and underscores.
    const char* what;
    // Receives the whole document by reference and may even replace it. NotJson assigns the text
    // "{" to it, which is then dumped as a valid JSON string; that is why it expects "must be an
    // object" and not a syntax error.
    std::function<void(Json&)> breakIt;
    // Searched for as a part of an error, so a case may leave out the file name in front, as
    // TwoCounters does.
    const char* message;
};

// Holds no state of its own; it only gives the tests below access to their BrokenCase through
// GetParam.
class StoreLayoutLoaderTest : public ::testing::TestWithParam<BrokenCase> {};

// The baseline for the broken cases: if the unspoiled document did not load, a refusal further
// down would prove nothing about the edit.
TEST(StoreLayoutLoader, MinimalLayoutLoadsWithNoErrors) {
    auto load = garmora::ParseStoreLayout(MinimalLayout().dump(), "test.json");
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // the empty error list of a good load.
    EXPECT_TRUE(load.ok()) << load.errors.front();
    ASSERT_EQ(load.layout.objects.size(), 22u);
    // Neither object has a "layer" field, so the index can only come from a default chosen by its
    // kind.
    EXPECT_EQ(load.layout.objects[0].layerIndex, GameLayers::kGround);   // floors default to Ground
    EXPECT_EQ(load.layout.objects[1].layerIndex, GameLayers::kFurniture);  // counters to Furniture
}

TEST_P(StoreLayoutLoaderTest, RefusesWithFileAndPath) {
    // A fresh document for each case, so an edit can't leak into the next one.
    Json doc = MinimalLayout();
    GetParam().breakIt(doc);
    // The edited document is turned back into text, so the loader goes through its full path from
    // parsing to checking, just as with a file.
    auto load = garmora::ParseStoreLayout(doc.dump(), "test.json");
    ASSERT_FALSE(load.ok());
    bool found = false;
    // Any error in the list may match, not just the first, because one edit can cause several.
    // Giving the floor an unknown kind, for instance, also leaves the store without a floor.
    for (const auto& e : load.errors) found = found || e.find(GetParam().message) != std::string::npos;
    EXPECT_TRUE(found) << "expected: " << GetParam().message << "\nfirst error: " << load.errors.front();
}

// Indexes in the messages are those after the edit. Erasing object 19 leaves the pedestrian spawn
// at 17, so the message names objects[17], and "found 1" counts the path point left at 18. An
// object pushed at the end lands at 22, since the minimal layout fills 0 to 21.
INSTANTIATE_TEST_SUITE_P(
    BrokenDocuments, StoreLayoutLoaderTest,
    ::testing::Values(
        BrokenCase{"NightLayerNotAGameLayer", [](Json& d) { d["sun"] = {{"floorNightLayer", "Night"}}; },
                   "test.json: /sun/floorNightLayer: \"Night\" is not a game layer"},
        BrokenCase{"DayLayerNotWalkable", [](Json& d) { d["sun"] = {{"floorDayLayer", "Furniture"}}; },
                   "test.json: /sun/floorDayLayer: \"Furniture\" is not a walkable layer"},
        BrokenCase{"ShadowAboveOne", [](Json& d) { d["sun"] = {{"shadowStrengthNight", 1.5}}; },
                   "test.json: /sun/shadowStrengthNight: must be a number from 0 to 1"},
        BrokenCase{"NightSkyWithoutGround",
                   [](Json& d) {
                       // The day colours are complete and the night has two of its three, so the
                       // night's ground colour is the one thing lacking.
                       d["sky"] = {{"top", {0, 0, 1}}, {"horizon", {0, 0, 1}}, {"ground", {0, 0, 1}},
                                   {"night", {{"top", {0, 0, 0}}, {"horizon", {0, 0, 0}}}}};
                   },
                   "test.json: sky.night: missing field \"ground\""},
        BrokenCase{"NoPedestrianSpawn", [](Json& d) { d["objects"].erase(17); },
                   "test.json: objects: needs at least one pedestrianSpawn"},
        BrokenCase{"SidewalkOfOnePoint", [](Json& d) { d["objects"].erase(19); },
                   "test.json: objects[17].pathToShop: path \"Kerb\" needs two pedestrianPathPoints or more, found 1"},
        BrokenCase{"SpawnWithoutItsPath", [](Json& d) { d["objects"][14]["pathToShop"] = "Nowhere"; },
                   "test.json: objects[14].pathToShop: no customerPathPoint on path \"Nowhere\""},
        BrokenCase{"NoWayOut", [](Json& d) { d["objects"].erase(16); },
                   "test.json: objects: needs at least one customerExitPoint"},
        BrokenCase{"SpawnAtNoEntrance", [](Json& d) { d["objects"][14]["entrance"] = "D"; },
                   "test.json: objects[14].entrance: must be \"A\", \"B\" or \"C\", not \"D\""},
        BrokenCase{"UnknownKind", [](Json& d) { d["objects"][0]["kind"] = "tabel"; },
                   "test.json: objects[0].kind: unknown kind \"tabel\""},
        BrokenCase{"MissingName", [](Json& d) { d["objects"][3].erase("name"); },
                   "test.json: objects[3]: missing field \"name\""},
        BrokenCase{"DuplicateName", [](Json& d) { d["objects"][4]["name"] = "Floor"; },
                   "test.json: objects[4].name: name \"Floor\" is given twice"},
        BrokenCase{"UnknownField", [](Json& d) { d["objects"][0]["colour"] = {1, 1, 1}; },
                   "test.json: objects[0]: unknown field \"colour\""},
        BrokenCase{"UnknownLayer", [](Json& d) { d["objects"][1]["layer"] = "Walls"; },
                   "test.json: objects[1].layer: unknown layer \"Walls\""},
        BrokenCase{"FlatSize", [](Json& d) { d["objects"][0]["size"] = {1, 0, 1}; },
                   "test.json: objects[0].size[1]: must be three numbers above 0"},
        BrokenCase{"MissingSize", [](Json& d) { d["objects"][2].erase("size"); },
                   "test.json: objects[2]: missing field \"size\""},
        BrokenCase{"ColourOutOfRange", [](Json& d) { d["objects"][0]["color"] = {1.5, 0, 0}; },
                   "test.json: objects[0].color[0]: must be three or four numbers from 0 to 1"},
        BrokenCase{"NoLook", [](Json& d) { d["objects"][0].erase("color"); },
                   "test.json: objects[0]: missing field \"material\" or \"color\""},
        BrokenCase{"UnknownMaterial",
                   [](Json& d) {
                       // The colour is removed first so that the object's look rests on the
                       // material name alone. The document knows only "wood", so "marble" finds
                       // nothing.
                       d["objects"][0].erase("color");
                       d["objects"][0]["material"] = "marble";
                   },
                   "test.json: objects[0].material: no material named \"marble\""},
        BrokenCase{"MaterialWithoutColour", [](Json& d) { d["materials"][0].erase("color"); },
                   "test.json: materials[0]: missing field \"color\""},
        BrokenCase{"PositionNotThreeNumbers", [](Json& d) { d["objects"][5]["position"] = {1, 2}; },
                   "test.json: objects[5].position: must be three numbers [x, y, z]"},
        BrokenCase{"NoPlayerStart", [](Json& d) { d["objects"].erase(4); },
                   "test.json: objects: needs exactly one playerStart of the first store, found 0"},
        BrokenCase{"TwoCounters",
                   [](Json& d) { d["objects"].push_back(Obj("counter", "Counter2", {{"size", {1, 1, 1}}, {"color", {1, 1, 1}}})); },
                   "needs exactly one counter of the first store, found 2"},
        BrokenCase{"OneTruckPointIn", [](Json& d) { d["objects"].erase(9); },
                   "test.json: objects: needs at least two of truckInPoint"},
        BrokenCase{"WallOpensWithMissingExpansion",
                   [](Json& d) {
                       // The wall itself is complete, with size and colour. Only its link fails:
                       // it waits for expansion 2, and the minimal layout has no expansion area at
                       // all.
                       d["objects"].push_back(
                           Obj("wall", "Wall", {{"size", {1, 1, 1}}, {"color", {1, 1, 1}}, {"opensWithExpansion", 2}}));
                   },
                   "test.json: objects[22].opensWithExpansion: no expansionArea with expansion 2"},
        BrokenCase{"LabelWithoutText", [](Json& d) { d["objects"].push_back(Obj("label", "Sign")); },
                   "test.json: objects[22]: missing field \"text\""},
        BrokenCase{"NotJson", [](Json& d) { d = "{"; }, "test.json: must be an object"},
        BrokenCase{"NoObjects", [](Json& d) { d.erase("objects"); }, "test.json: objects: missing"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(StoreLayoutLoader, BadSyntaxAndEveryErrorOfOnePass) {
    // Text cut off inside an array can't be parsed, so there is no document to check further and
    // exactly one error is expected.
    auto bad = garmora::ParseStoreLayout("{ \"objects\": [", "test.json");
    // Fatal on a mismatch, because the next line reads the first error.
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_NE(bad.errors[0].find("test.json: not valid JSON"), std::string::npos);

    // Two separate mistakes in two objects, to show that the loader goes on checking after the
    // first one and reports them together.
    Json doc = MinimalLayout();
    doc["objects"][0]["kind"] = "tabel";
    doc["objects"][1]["layer"] = "Walls";
    auto load = garmora::ParseStoreLayout(doc.dump(), "test.json");
    // The unknown kind, the unknown layer and the floor the store now lacks.
    EXPECT_EQ(load.errors.size(), 3u);
}

TEST(StoreLayoutLoader, RealLayoutLoadsWithNoErrors) {
    auto load = garmora::LoadStoreLayout();
    // Each error becomes a failure of its own, so a single run lists everything wrong in the real
    // layout instead of stopping at the first.
    for (const auto& e : load.errors) ADD_FAILURE() << e;
    EXPECT_FALSE(load.layout.objects.empty());
}

TEST(StoreLayoutLoader, MissingFileIsNamed) {
    // The test writes nothing into this directory, so the layout file can't be found under it. The
    // error must then name the file by its path within the folder it was given.
    testsupport::TempDir dir;
    auto errors = garmora::StoreLayoutErrors(dir.path());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("layout/store.json: cannot be read"), std::string::npos);
}

// ---- the built store

class BuiltStoreTest : public ::testing::Test {
protected:
    // The store exists only once the game has booted, so the lookup comes second. A fatal failure
    // here makes the test framework skip the test's body, which is why the tests use store_
    // without checking it again.
    void SetUp() override {
        game_.Boot();
        store_ = StoreLayout::Find();
        ASSERT_NE(store_, nullptr);
    }
    eng::Engine& e() { return game_.engine(); }
    testsupport::GameplayGame game_;
    // Points into the running game and is not owned by the fixture; it is of use only while game_
    // is up.
    StoreLayout* store_ = nullptr;
};

TEST_F(BuiltStoreTest, NamedPlacesAreThereByFieldAndByName) {
    // Looked up by name, because code that searches for an object breaks when the layout renames
    // it, even if the store's own fields are still filled.
    for (const char* name : {"PlayerStart", "StockTablePos", "CounterSpot", "CheckOutCounter", "StorageDoor",
                             "DeliveryPos1", "DeliveryPos4", "TruckPathToStore", "TruckPathFromStore", "RackSlot1",
                             "CustomerEntrance1", "CustomerSpawn1", "ShopFloorArea", "StorageArea"})
        EXPECT_NE(e().Find(name), nullptr) << name;
    // Pointers are compared, not positions: the field must refer to the very object that carries
    // the name, not to another one at the same spot.
    EXPECT_EQ(store_->playerStart, e().Find("PlayerStart")->transform());
    EXPECT_EQ(store_->storageDoor, e().Find("StorageDoor"));
    // Fatal, because the first and the last of the four are indexed below. Checking both ends also
    // shows that the list keeps the numbering of the names.
    ASSERT_EQ(store_->deliveryPositions.size(), 4u);
    EXPECT_EQ(store_->deliveryPositions[0], e().Find("DeliveryPos1")->transform());
    EXPECT_EQ(store_->deliveryPositions[3], e().Find("DeliveryPos4")->transform());
    EXPECT_GE(store_->rackSlots.size(), 4u);
    EXPECT_FALSE(store_->customerSpawns.empty());
    EXPECT_FALSE(store_->interiorLights.empty());
    // Layer names and the constants in code are two tables that must agree, or a layout that names
    // a layer would put objects on a different one than the code tests for.
    EXPECT_EQ(eng::LayerMask::NameToLayer("Ground"), GameLayers::kGround);
    EXPECT_EQ(eng::LayerMask::NameToLayer("Furniture"), GameLayers::kFurniture);
    EXPECT_EQ(e().Find("ShopFloor")->tag(), "Ground");

    // Three expansions: each one's closing wall is built and listed, its floor held back in its group.
    ASSERT_EQ(store_->expansionWalls.size(), 3u);
    ASSERT_EQ(store_->expansionWalls[0].size(), 1u);
    EXPECT_EQ(store_->expansionWalls[0][0]->name(), "RightWall");
    EXPECT_EQ(store_->expansionWalls[1][0]->name(), "Expansion1RightWall");
    // Find must not see this floor yet: it belongs to an expansion that has not been opened.
    EXPECT_EQ(e().Find("Expansion1Floor"), nullptr);
    ASSERT_EQ(store_->expansionAreas.size(), 3u);
    ASSERT_EQ(store_->expansionGroups.size(), 3u);
    ASSERT_EQ(store_->storageExpansionAreas.size(), 2u);
    EXPECT_EQ(store_->storageExpansionWalls[0][0]->name(), "StorageRightWall");
    ASSERT_EQ(store_->expansionSigns.size(), 3u);
}

TEST_F(BuiltStoreTest, TruckComesAlongTheStreetToTheStoreFrontAndLeaves) {
    // Both lists run in driving order, so the last point in is where the truck stops and the first
    // point out is where it starts again.
    const auto in = store_->pathToStore->WorldPoints();
    const auto out = store_->pathFromStore->WorldPoints();
    ASSERT_GE(in.size(), 2u);
    ASSERT_GE(out.size(), 2u);
    // The two paths are separate lists and nothing but the layout joins them; a gap here would
    // show as the truck jumping when it turns from one to the other.
    EXPECT_LT(glm::distance(in.back(), out.front()), 0.01f);  // leaves from where it stopped
    EXPECT_GT(glm::distance(in.front(), in.back()), 30.f);    // comes from far off
    // It stops in front of the drop points.
    EXPECT_LT(std::abs(in.back().x - store_->deliveryPositions[0]->position().x), 4.f);
    // The front of the store lies near z = 0 with the rooms at positive z, so each point with
    // negative z is outside.
    for (const Vec3& p : in) EXPECT_LT(p.z, 0.f) << "the truck drives in the street";
}

TEST_F(BuiltStoreTest, EveryDropPointHasGroundBelowIt) {
    for (auto* drop : store_->deliveryPositions) {
        eng::RaycastHit hit;
        // The ray goes straight down and the mask lets it hit only the Ground layer, so furniture
        // or another body under the point doesn't count. The check is fatal: the first drop point
        // without ground ends the test.
        ASSERT_TRUE(eng::Physics::Raycast(drop->position(), {0, -1, 0}, &hit, eng::kInfiniteDistance,
                                          GameLayers::Mask(GameLayers::kGround)))
            << drop->gameObject()->name();
        EXPECT_LT(drop->position().z, 0.f) << "drop points are in front of the store";
    }
}

// A ball's starting place and push, and a test of where its centre may end up.
struct PushCase {
    const char* what;
    Vec3 from;
    Vec3 velocity;
    std::function<bool(const Vec3&)> stopped;
};

TEST_F(BuiltStoreTest, WallsDoorAndCounterStopABodyPushedIntoThem) {
    // Unhindered, a ball would cover 12 units, 8 a second for 90 steps of 1/60 s. From x = -6 it
    // would reach -18, so an end above -7.9 means that the left wall held it. The limits apply to
    // the ball's centre, which stays about its radius of 0.3 away from the surface it touches.
    const PushCase cases[] = {
        {"left wall", {-6.f, 1.f, 6.f}, {-8.f, 0, 0}, [](const Vec3& p) { return p.x > -7.9f; }},
        {"front wall from the street", {-4.f, 1.f, -1.5f}, {0, 0, 8.f}, [](const Vec3& p) { return p.z < -0.1f; }},
        {"closed storage door", {5.f, 1.f, 8.5f}, {0, 0, 8.f}, [](const Vec3& p) { return p.z < 9.94f; }},
        {"counter", {-2.5f, 0.6f, 4.5f}, {-8.f, 0, 0}, [](const Vec3& p) { return p.x > -4.05f; }},
    };
    for (const auto& c : cases) {
        auto* body = e().CreateObject(std::string("Ball ") + c.what);
        // On the player's layer, so the walls are tested against the collisions that the player
        // has.
        body->setLayer(GameLayers::kPlayer);
        body->transform()->setPosition(c.from);
        body->AddComponent<eng::SphereCollider>()->setRadius(0.3f);
        auto* rb = body->AddComponent<eng::Rigidbody>();
        // Without spin the ball can't roll along or up what it hits, which keeps the end position
        // a plain result of the push.
        rb->setConstraints(eng::kFreezeRotation);
        e().Step(1 / 60.f);
        rb->setVelocity(c.velocity);
        for (int i = 0; i < 90; ++i) {
            // Contact takes away speed, so the sideways push is set again before each step. The
            // vertical speed is passed through unchanged, which leaves falling to the physics.
            rb->setVelocity({c.velocity.x, rb->velocity().y, c.velocity.z});  // keeps pushing
            e().Step(1 / 60.f);
        }
        const Vec3 p = body->transform()->position();
        EXPECT_TRUE(c.stopped(p)) << c.what << ": ended at " << p.x << ", " << p.y << ", " << p.z;
        // The ball is removed and a step is run before the next case creates its own, so that the
        // cases don't meet each other's bodies.
        e().Destroy(body);
        e().Step(1 / 60.f);
    }
}

TEST(StoreNavigation, AStartBuildsItOnceAndTheNextStartLoadsIt) {
    // Counts the captured log lines that begin with "navigation: " and also contain "building it".
    // The log is the only place where a build can be told from a load by number, so changing that
    // wording means changing this count.
    auto builds = [] {
        int n = 0;
        for (const auto& l : eng::Log::Captured())
            if (l.text.rfind("navigation: ", 0) == 0 && l.text.find("building it") != std::string::npos) ++n;
        return n;
    };
    eng::Log::ClearCaptured();
    testsupport::GameplayGame game;
    game.Boot();
    // Built once, with the saved pieces already in place.
    EXPECT_EQ(builds(), 1);
    // Emptied between the two starts; otherwise the build of the first start would be counted
    // again for the second.
    eng::Log::ClearCaptured();
    game.Restart();
    // Fetched after the restart, so that what it reports is about the second start.
    auto* nav = eng::NavMeshModule::Current();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->built());
    EXPECT_TRUE(nav->loadedFromCache());
    EXPECT_EQ(builds(), 0) << "the next start built it again";
}

TEST_F(BuiltStoreTest, CustomersCanWalkFromTheStreetToEveryRackSlotAndTheCounterButNotIntoTheClosedStorage) {
    auto* nav = eng::NavMeshModule::Current();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->built());
    // The walks inside the store begin at this entrance. The loop over spawns and entrances shows
    // that it can be reached from the street, so the two parts together cover the whole way.
    const Vec3 entrance = store_->customerEntrances[0]->position();
    std::vector<Vec3> corners;
    bool complete = false;
    // Every spawn and entrance, every rack slot and the counter are joined: the mesh's cell size
    // (from the customers' radius) leaves no gap closed.
    for (auto* from : store_->customerSpawns) {
        for (auto* to : store_->customerEntrances) {
            // Two results are checked: that a path was found, and that it goes all the way. A path
            // which stops short of its goal has corners too, but is not complete.
            ASSERT_TRUE(nav->CalculatePath(from->position(), to->position(), corners, &complete));
            EXPECT_TRUE(complete) << from->gameObject()->name() << " to " << to->gameObject()->name();
        }
    }
    for (auto* slot : store_->rackSlots) {
        ASSERT_TRUE(nav->CalculatePath(entrance, slot->position(), corners, &complete));
        EXPECT_TRUE(complete) << slot->gameObject()->name();
    }
    // The counter's own position is inside a solid piece of furniture, so the goal is the nearest
    // point of the mesh within 2 units of it.
    Vec3 atCounter;
    ASSERT_TRUE(nav->SamplePosition(store_->checkOutCounter->transform()->position(), &atCounter, 2.f));
    ASSERT_TRUE(nav->CalculatePath(entrance, atCounter, corners, &complete));
    EXPECT_TRUE(complete) << "the counter";
    // The goal is lowered by 1 from the area's position, towards the floor. The return value is
    // left unread because only completeness matters, and complete still holds true from the
    // counter, so the false below must come from this call.
    nav->CalculatePath(entrance, store_->storageArea->position() - Vec3{0, 1, 0}, corners, &complete);
    EXPECT_FALSE(complete) << "the storage door is closed";
}

// ---- the look

TEST(StoreView, FromThePlayerStartFloorWallsCounterAndDoorShowTheirColours) {
    // Declared before the engine, so it is destroyed after it and the engine has its data folder
    // for as long as it lives.
    testsupport::TempDir dir;
    eng::EngineOptions o;
    o.dataDir = dir.path();
    eng::Engine engine(o);
    // The modules must be installed before the render system can be fetched from the engine. The
    // viewport is set before the camera is used, so projection and picture have the same 320 by
    // 180 shape.
    eng::InstallHeadlessModules(engine);
    engine.GetModule<eng::RenderSystem>()->SetViewportSize(320, 180);
    // Only the store is built, without booting the game, so the test has to bring a camera of its
    // own.
    StoreLayout* store = garmora::BuildStore(engine);
    ASSERT_NE(store, nullptr);
    auto* camObject = engine.CreateObject("Camera");
    camObject->setTag("MainCamera");
    camObject->transform()->setPosition(store->playerStart->position() + Vec3{0, 1.6f, 0});
    // The tilt is multiplied on the right, so the 5 degrees turn about the start's own side axis
    // whichever way the start faces.
    camObject->transform()->setRotation(store->playerStart->rotation() * eng::Euler(5.f, 0.f, 0.f));
    auto* cam = camObject->AddComponent<eng::Camera>();
    // One frame, so that the new objects are up to date before the picture is taken.
    engine.Step(1 / 60.f);

    eng::gl::ScreenshotCapture capture;
    const eng::gl::Image img = capture.Render(engine);
    ASSERT_FALSE(img.rgba.empty()) << capture.error();
    struct Rgb {
        int r, g, b;
    };
    // Gives the colour of the pixel where a world point lands. Screen y counts from the bottom and
    // image rows from the top, so y is flipped: in a picture 180 high, screen y 0 becomes row 179.
    auto at = [&](const Vec3& world) {
        const Vec3 s = cam->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = img.height - 1 - static_cast<int>(s.y);
        // Not fatal, because a fatal check can't be used in a lambda that returns a value. The
        // clamp on the next line keeps the read inside the picture even when this check has
        // failed.
        EXPECT_TRUE(s.z > 0 && x >= 0 && x < img.width && y >= 0 && y < img.height) << "not in view";
        const std::uint8_t* p = img.At(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
        return Rgb{p[0], p[1], p[2]};
    };
    const Rgb door = at(engine.Find("StorageDoor")->transform()->position());
    // Channels are compared with each other rather than with fixed values, since the light changes
    // the brightness of a surface more than the balance of its colours.
    EXPECT_GT(door.b, door.r + 40) << "the door is steel blue";
    // The pixel shows whichever surface is nearest on that line of sight, so the aim is moved from
    // the counter's position towards its side and a little down.
    const Rgb counter = at(engine.Find("CheckOutCounter")->transform()->position() + Vec3{0.46f, -0.1f, 0});
    EXPECT_GT(counter.r, counter.b + 25) << "the counter is dark wood";
    EXPECT_LT(counter.g, 120);
    const Rgb floor = at({1.f, 0.f, 5.f});
    EXPECT_GT(floor.r, floor.b + 40) << "the shop floor is warm";
    EXPECT_GT(floor.g, 140);
    // At 9:00 the sun shines from the back of the store, so the back wall stands in soft shade.
    const Rgb wall = at({-1.f, 1.5f, 9.9f});
    EXPECT_GT(wall.b, 80) << "the back wall is off-white";
    // Red and blue must be close together, which makes the wall nearly grey; the bound above keeps
    // a black pixel from passing as such.
    EXPECT_LT(std::abs(wall.r - wall.b), 45);
}

}  // namespace
