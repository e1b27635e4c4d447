// The street's pedestrians: how the pool deals its templates and spawn points, when they start
// walking, how one walker takes another's place, the day end and the new day, and the pools that
// cannot be built or are no larger than the walkers.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/Snapshot.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "store_operation/characters/Character.h"
#include "store_operation/customers/SpawnPosition.h"
#include "store_operation/day/DayController.h"
#include "store_operation/pedestrians/PedestrianController.h"
#include "store_operation/pedestrians/PedestrianSettings.h"
#include "store_operation/pedestrians/PedestriansPoolManager.h"
#include "store_operation/pedestrians/StreetScene.h"
#include "player_stock/store/StoreLayout.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// Exercises the street in two ways: the StreetPool fixture hands a bare pool its catalogue and
// spawn points and calls the build itself, while the cases that boot the whole game let simulated
// time drive the walkers. Both look at the pool object directly; the booted cases also read the
// "pedestrians" part of the state snapshot and hold the two views against each other. Time passes
// as a case steps the engine or waits through a PlayDriver, so an expectation about a delay rests
// on the steps before it. The closing cases check settings text and sidewalk points without
// watching anyone walk.
nlohmann::json Street(eng::Engine& e) { return e.GetModule<eng::StateSnapshot>()->Take()["pedestrians"]; }

// A pool of the game's own templates built in a bare engine, over spawn points made for the case.
class StreetPool : public ::testing::Test {
protected:
    // The animation module is fetched first because loading the character table needs its
    // controllers. A failed ASSERT here makes gtest skip the test body, so the cases can use pool
    // and table without checking them again.
    void SetUp() override {
        game.Open();
        auto* anim = eng::anim::Animation(game.engine());
        ASSERT_NE(anim, nullptr);
        CharacterTableLoad load = LoadCharacterTable(eng::AssetsDir(), anim->controllers());
        ASSERT_TRUE(load.ok());
        table = std::move(load.table);
        pool = game.engine().CreateObject("Pool")->AddComponent<PedestriansPoolManager>();
        // A frame passes before the case supplies templates or spawn points, so the build under
        // test is the one the case asks for by calling ActivatePedestrians.
        game.engine().Step(1 / 60.f);
    }
    // Gives each point its own x (0, 1, 2 and so on), which lets positions tell them apart. The
    // fixture's list and the pool's list are filled in the same order, so the pool's choice can be
    // checked by index. A second call would add to both lists.
    void Spawns(int n) {
        for (int i = 0; i < n; ++i) {
            auto* go = game.engine().CreateObject("Spawn" + std::to_string(i));
            go->transform()->setPosition({static_cast<float>(i), 0, -4.5f});
            spawns.push_back(go->AddComponent<SpawnPosition>());
            pool->spawnPositions.emplace_back(spawns.back());
        }
        game.engine().Step(1 / 60.f);
    }
    // Gives null when the pooled object is gone or has no controller. The index itself is not
    // checked, so a case asserts the pool's size before calling this.
    PedestrianController* At(int i) {
        eng::GameObject* go = pool->pedestriansPool[static_cast<std::size_t>(i)].Get();
        return go ? go->GetComponent<PedestrianController>() : nullptr;
    }

    GameplayGame game;
    // The catalogue is handed this table's address, so the table must stay in place for the whole
    // test body; a local in SetUp would leave that pointer dangling.
    CharacterTable table;
    PedestriansPoolManager* pool = nullptr;
    std::vector<SpawnPosition*> spawns;
};

// With 10 pedestrians, 4 points and 3 templates the two cycles run independently: pedestrian 5
// stands at point 1 (5 % 4) and wears the same template as pedestrian 2 (5 % 3).
TEST_F(StreetPool, TenOverFourSpawnPointsAndThreeTemplatesAreDealtInCreationOrder) {
    Spawns(4);
    // Three templates: the two of the table and a third in the first one's clothes.
    CharacterTemplate third = *table.OfKind(CharacterKind::Pedestrian)[0];
    // The copy needs a name of its own, or the set of the first three template names would hold
    // two entries instead of three.
    third.name = "PedestrianThird";
    pool->pedestriansCatalog.table = &table;
    pool->pedestriansCatalog.pedestrianPrefabs = table.OfKind(CharacterKind::Pedestrian);
    pool->pedestriansCatalog.pedestrianPrefabs.push_back(&third);
    pool->ActivatePedestrians();
    ASSERT_EQ(pool->pedestriansPool.size(), 10u);
    std::set<std::string> firstThree;
    for (int i = 0; i < 10; ++i) {
        PedestrianController* p = At(i);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->gameObject()->name(), "Pedestrian_" + std::to_string(i));
        EXPECT_EQ(p->spawnPosition.Get(), spawns[static_cast<std::size_t>(i % 4)]) << i;
        EXPECT_FALSE(p->gameObject()->activeSelf()) << "pooled, not walking yet: " << i;
        const std::string tpl = p->GetComponent<Character>()->templateName;
        // The shuffle leaves the order of the templates open, so no name is expected at a given
        // index. The first three are only required to differ, and from index 3 on each must repeat
        // the one dealt at i % 3.
        if (i < 3) firstThree.insert(tpl);
        else EXPECT_EQ(tpl, At(i % 3)->GetComponent<Character>()->templateName) << i;
    }
    EXPECT_EQ(firstThree.size(), 3u) << "the shuffled templates in turn";
    EXPECT_EQ(At(0)->transform()->position(), spawns[0]->InitialPosition());
}

TEST_F(StreetPool, NoTemplateOrNoSpawnPointBuildsNoPoolAndSaysSoOnce) {
    // Templates are supplied and Spawns is not called, so the lack of a spawn point is what stops
    // the build.
    pool->pedestriansCatalog.table = &table;
    pool->pedestriansCatalog.pedestrianPrefabs = table.OfKind(CharacterKind::Pedestrian);
    eng::Log::ClearCaptured();
    pool->ActivatePedestrians();
    // The second call meets the same empty list and must stay quiet; the count of exactly one line
    // below proves it.
    pool->ActivatePedestrians();
    EXPECT_TRUE(pool->pedestriansPool.empty());
    int lines = 0;
    for (const auto& l : eng::Log::Captured())
        if (l.text.find("pedestrians: no street spawn point; the street stays empty") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    // Five seconds is longer than a start delay, so a walker counted without a pool behind it
    // would show up here.
    game.engine().Step(5.f);
    EXPECT_EQ(pool->activePedestrians, 0);
}

// A pool no larger than the walkers: only an activation made is counted, so the one pedestrian
// walks, and walks again after each end, instead of the count running ahead and the street
// stopping for the day.
TEST(Pedestrians, APoolOfOneCountsOnlyTheWalkerItHas) {
    GameplayGame game;
    game.Boot();
    auto* pool = ReferenceManager::Instance()->PedestriansPoolManager;
    // Boot has already set up the street with the usual number, so the total is changed and the
    // pool activated again before any time passes.
    pool->totalPooledPedestrians = 1;
    pool->ActivatePedestrians();
    eng::PlayDriver driver(game.engine());
    // Two start delays take at most 3 + 3 = 6 seconds, so after 8 the second activation has had
    // its chance and the count must still be 1.
    driver.Wait(8);
    EXPECT_EQ(Street(game.engine())["counted"], 1);
    EXPECT_EQ(Street(game.engine())["walking"], nlohmann::json::array({"Pedestrian_0"}));
    // Polls every half second for at most 100 seconds and stops at the first finished walk. The
    // ASSERT after it turns a walker that never arrives into a failure.
    for (int i = 0; i < 200 && pool->walksDone == 0; ++i) driver.Wait(0.5);
    ASSERT_EQ(pool->walksDone, 1);
    // A tenth of a second is far below the shortest start delay, so the replacement has to come
    // straight from the end of the walk.
    driver.Wait(0.1);
    EXPECT_EQ(Street(game.engine())["counted"], 1);
    EXPECT_EQ(Street(game.engine())["walking"], nlohmann::json::array({"Pedestrian_0"})) << "it walks again";
}

TEST(Pedestrians, TheFirstTwoStartOneToThreeSecondsApartAndNoThirdEverJoins) {
    GameplayGame game;
    game.Boot();
    auto* pool = ReferenceManager::Instance()->PedestriansPoolManager;
    ASSERT_EQ(pool->pedestriansPool.size(), 10u);
    // Minus one means "not seen yet". The clock t adds up only the steps made in this loop.
    double first = -1, second = -1, t = 0;
    int most = 0;
    const float step = 1 / 30.f;
    // 300 seconds at 30 frames each, 9000 frames in all, long enough for walkers to be replaced
    // many times.
    for (int frame = 0; frame < 300 * 30; ++frame) {
        game.engine().Step(step);
        t += step;
        // Counts the objects that are really active instead of trusting the pool's own counter,
        // which is checked separately below. The null test skips a reference whose object is gone.
        const int walking = static_cast<int>(std::count_if(pool->pedestriansPool.begin(), pool->pedestriansPool.end(),
                                                           [](const auto& p) { return p && p->activeSelf(); }));
        if (walking >= 1 && first < 0) first = t;
        if (walking >= 2 && second < 0) second = t;
        most = std::max(most, walking);
        ASSERT_LE(pool->activePedestrians, 2) << "at " << t << " s";
    }
    // A start is noticed at the end of the frame it happens in, so a time can read up to one frame
    // late but not early. That is why the first start gets slack only at the top, while the gap
    // between two such readings gets it on both sides.
    EXPECT_GE(first, 1.0);
    EXPECT_LE(first, 3.0 + step);
    EXPECT_GE(second - first, 1.0 - step);
    EXPECT_LE(second - first, 3.0 + step);
    EXPECT_EQ(most, 2);
    EXPECT_GT(pool->walksDone, 10) << "walkers were replaced all along";
}

TEST(Pedestrians, WhenTheFirstWalkerEndsTheThirdInPoolOrderTakesItsPlace) {
    GameplayGame game;
    game.Boot();
    auto* pool = ReferenceManager::Instance()->PedestriansPoolManager;
    eng::PlayDriver driver(game.engine());
    // Seven seconds covers two delays of at most 3 seconds each, so both walkers are out.
    driver.Wait(7);
    ASSERT_EQ(Street(game.engine())["walking"], nlohmann::json::array({"Pedestrian_0", "Pedestrian_1"}));
    eng::GameObject* first = pool->pedestriansPool[0].Get();
    // Waits in steps of a tenth of a second, up to 40 seconds, so the street is read right after
    // the first walk ends and before another change can blur the picture.
    for (int i = 0; i < 400 && first->activeSelf(); ++i) driver.Wait(0.1);
    ASSERT_FALSE(first->activeSelf());
    const nlohmann::json street = Street(game.engine());
    EXPECT_EQ(street["walking"], nlohmann::json::array({"Pedestrian_1", "Pedestrian_2"}));
    EXPECT_EQ(street["counted"], 2);
    // Pool indexes 0, 1 and 2 have been used, so the next one in line is 3.
    EXPECT_EQ(street["next"], 3);
    EXPECT_EQ(street["walksDone"], 1);
    // It went back to a spawn point of the street, with that point's sidewalk path.
    auto* done = first->GetComponent<PedestrianController>();
    ASSERT_NE(done->spawnPosition.Get(), nullptr);
    EXPECT_EQ(done->path_PedsWalk.Get(), done->spawnPosition->pathToShop.Get());
    EXPECT_EQ(first->transform()->position(), done->spawnPosition->InitialPosition());
}

TEST(Pedestrians, TheDayEndEmptiesTheStreetAndTheNewDayFillsItWithFreshPeople) {
    GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}});
    ReferenceManager* refs = ReferenceManager::Instance();
    auto* pool = refs->PedestriansPoolManager;
    eng::PlayDriver driver(game.engine());
    driver.Wait(7);
    ASSERT_EQ(pool->activePedestrians, 2);
    refs->DayController->StartDay();
    // Puts the clock just short of midnight, so the one-second wait carries it over the end of the
    // day.
    refs->DayController->timeOfDay = 23.99f;
    driver.Wait(1);
    ASSERT_TRUE(GameConstants::isDayEnded);
    // Held as a Ref because the object is destroyed later in the case: the Ref then tests false,
    // where a raw pointer could not tell.
    eng::Ref<eng::GameObject> old = pool->pedestriansPool[0];
    // The day's end does not pull walkers off the street. They finish their walks, and a minute is
    // enough for both.
    driver.Wait(60);
    EXPECT_EQ(Street(game.engine())["walking"], nlohmann::json::array()) << "finished walkers are not replaced";
    refs->DayController->DayEndPressed();
    refs->DayController->StartNewDay();
    // One frame passes between starting the new day and looking for the old pool's object, and by
    // then the ten new pedestrians must be there too.
    game.engine().Step(1 / 60.f);
    EXPECT_FALSE(old) << "the old pool was destroyed";
    EXPECT_EQ(pool->pedestriansPool.size(), 10u);
    driver.Wait(7);
    const nlohmann::json street = Street(game.engine());
    EXPECT_EQ(street["counted"], 2);
    EXPECT_EQ(street["walking"].size(), 2u);
    // Both of yesterday's walkers finished, so a zero here shows that the tally starts over with
    // the new pool.
    EXPECT_EQ(street["walksDone"], 0);
}

// Each document breaks one kind of rule: a limit against another field (3 walkers from a pool of
// 2), an order (a delay from 4 to 3), a number's type, and a missing field.
TEST(PedestrianSettingsFile, RefusesWithThePointerAndReason) {
    const struct {
        const char* doc;
        const char* error;
    } cases[] = {
        {R"({"totalPooledPedestrians": 2, "maxActivePedestrians": 3, "minDelay": 1, "maxDelay": 3, "walkSpeed": 1,
             "walkStyleShuffle_Delay": 4, "walkStyleChange_Time": 0.6})",
         "p.json: /maxActivePedestrians: must be at most totalPooledPedestrians (2)"},
        {R"({"totalPooledPedestrians": 10, "maxActivePedestrians": 2, "minDelay": 4, "maxDelay": 3, "walkSpeed": 1,
             "walkStyleShuffle_Delay": 4, "walkStyleChange_Time": 0.6})",
         "p.json: /minDelay: must be at most maxDelay"},
        {R"({"totalPooledPedestrians": 10.5, "maxActivePedestrians": 2, "minDelay": 1, "maxDelay": 3, "walkSpeed": 1,
             "walkStyleShuffle_Delay": 4, "walkStyleChange_Time": 0.6})",
         "p.json: /totalPooledPedestrians: must be a whole number from 0 to 100, not 10.5"},
        {R"({"totalPooledPedestrians": 10, "maxActivePedestrians": 2, "minDelay": 1, "maxDelay": 3})",
         "p.json: missing field \"walkSpeed\""},
    };
    for (const auto& c : cases) {
        const PedestrianSettingsLoad load = ParsePedestrianSettings(c.doc, "p.json");
        // Searches the whole list because one document can earn several errors; the last one lacks
        // three fields, and only the walkSpeed message is asked for.
        EXPECT_NE(std::find(load.errors.begin(), load.errors.end(), c.error), load.errors.end())
            << c.error << "\nfirst: " << (load.errors.empty() ? "" : load.errors.front());
    }
    // The real settings must load, which rules out a parser that simply refuses everything.
    EXPECT_TRUE(LoadPedestrianSettings(eng::AssetsDir()).ok());
}

}  // namespace
}  // namespace garmora

namespace garmora {
namespace {

TEST(Sidewalk, EveryPointStandsOnTheMeshAndOneOffItIsNamed) {
    testsupport::GameplayGame game;
    game.Boot();
    StoreLayout* store = StoreLayout::Find();
    ASSERT_NE(store, nullptr);
    // The untouched layout has to give an empty list first, so the single name found later can
    // only come from the point moved below.
    EXPECT_EQ(OffMeshSidewalkPoints(*store), std::vector<std::string>{});
    eng::GameObject* point = game.engine().Find("KerbWestbound2");
    ASSERT_NE(point, nullptr);
    point->transform()->setPosition({-6, 0, -40});  // far beyond the road
    // Drops the lines logged so far, so the message found below was written by the second check.
    eng::Log::ClearCaptured();
    EXPECT_EQ(OffMeshSidewalkPoints(*store), std::vector<std::string>{"KerbWestbound2"});
    bool logged = false;
    for (const auto& l : eng::Log::Captured())
        logged = logged || l.text.find("pedestrians: KerbWestbound2 at (-6, 0, -40) is off the navigation mesh") !=
                               std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace garmora
