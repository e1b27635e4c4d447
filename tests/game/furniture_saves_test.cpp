// Furniture saves: the first-run seeding of the starter units, which saved record goes to which
// unit at a later start (by the two sale marks), the rest rebuilt from their templates, the
// one-time template-index migration, and when the file is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/persist/Preferences.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// A minimal record in which x is the one coordinate set. Tests pass the key as x, so a unit's
// position shows which record it received. One empty rack entry is added so that the unit's rack
// has a slot to read.
FurnitureData Record(int key, int templateIndex, float x) {
    FurnitureData d;
    d.myKey = key;
    d.furniturePrefabIndexInFurnitureManager = templateIndex;
    d.furniturePosition.x = x;
    d.rackComponentsForSaving.resize(1);
    return d;
}

// Reads the keys from disk in file order, so it shows what has really been written and not what
// the save list holds.
std::vector<int> FileKeys(testsupport::GameplayGame& game) {
    std::vector<int> out;
    eng::json::Json j = eng::json::Json::parse(game.ReadFile(SaveData::kFurnitureFile));
    for (const auto& e : j["furnitureDataList"]) out.push_back(e["key"].get<int>());
    return out;
}

// The key each present unit stands under: first, second, then the others in list order.
struct Placed {
    int first = 0, second = 0;  // 0: the unit stays away
    std::vector<int> others;
    // The defaulted comparison includes the order of others, so two extra pieces loaded in the
    // wrong order count as a mismatch.
    bool operator==(const Placed&) const = default;
};
// GoogleTest finds this overload by argument lookup and uses it in failure messages; without it
// the struct would be printed as raw bytes.
void PrintTo(const Placed& p, std::ostream* os) {
    *os << "first " << p.first << ", second " << p.second << ", others [";
    for (int k : p.others) *os << k << " ";
    *os << "]";
}

class FurnitureSaves : public testsupport::StockPlay {
protected:
    FurnitureManager& fm() { return *refs->FurnitureManager; }
    // Built from the session list, not from which objects are active, so a unit that is visible
    // but missing from the list counts as away. The two starter units are recognised by pointer
    // and the rest go to others. Empty entries are skipped.
    Placed Present() {
        Placed p;
        for (const auto& f : fm().sessionFurnitureList) {
            if (!f) continue;
            const int key = f->furnitureDataKVP.first;
            if (f.Get() == fm().firstFurniture) p.first = key;
            else if (f.Get() == fm().secondFurniture) p.second = key;
            else p.others.push_back(key);
        }
        return p;
    }
};

// Seeding counts one unit, sets both first-run flags and writes the file at once, with no pause.
// The second unit gets no record, which is why its place is 0.
TEST_F(FurnitureSaves, TheFirstRunSeedsTheStarterUnitUnderKeyOneAndWritesTheFile) {
    EXPECT_EQ(PrefsManager::numOfInstRacks(), 1);
    EXPECT_EQ(eng::Prefs().GetInt(GameConstants::isFirstRackSavedPref, 0), 1);
    EXPECT_EQ(eng::Prefs().GetInt(GameConstants::isGameUpdatedPrefForFirstFurniture, 0), 1);
    EXPECT_EQ(FileKeys(game), (std::vector<int>{1}));
    EXPECT_EQ(Present(), (Placed{1, 0, {}}));
}

// One start of the game: the sale marks and saved keys it finds, and the units that must be
// present afterwards.
struct LoadCase {
    // The marks of the first and the second unit, 1 meaning sold.
    int a, b;
    std::vector<int> keys;
    Placed want;
};

class FurnitureLoad : public FurnitureSaves, public ::testing::WithParamInterface<LoadCase> {};

// A sold unit claims no record. With marks 1, 0 and keys 2, 3 the first unit stays away, key 2
// goes to the second unit, and key 3 is rebuilt as an extra piece. With marks 0, 1 and keys 1, 3
// the first unit takes key 1 and key 3 is the extra one.
TEST_P(FurnitureLoad, EachSavedRecordGoesToItsUnitByTheSaleMarks) {
    const LoadCase c = GetParam();
    // A normal start does not use the second unit, so one is made from template 0 and installed as
    // such, with its flag, before the load.
    Furniture* second = fm().makeFurniture(0);
    ASSERT_NE(second, nullptr);
    fm().isSecondFurniture = true;
    fm().secondFurniture = second;
    // The boot has already listed the starter unit. Leaving it there would mix the result of that
    // load with the one tested here.
    fm().sessionFurnitureList.clear();
    // Active at the start, so that in the rows with the first unit sold the load itself has to
    // hide it.
    fm().firstFurniture->gameObject()->SetActive(true);
    PrefsManager::setFirstFurnitureSold(c.a);
    PrefsManager::setSecondFurnitureSold(c.b);
    KeyedList<FurnitureData> saved;
    for (int k : c.keys) saved.emplace_back(k, Record(k, 0, static_cast<float>(k)));
    SaveData::Instance()->SaveIntoJsonFurnitureInstantly(saved);
    // The load reads from storage, so the records just handed over must be written out first.
    game.engine().data().Flush();
    fm().LoadFurnitureData();
    EXPECT_EQ(Present(), c.want);
    EXPECT_EQ(fm().firstFurniture->gameObject()->activeSelf(), c.want.first != 0);
    EXPECT_EQ(second->gameObject()->activeSelf(), c.want.second != 0);
    // Each unit stands where its record says.
    for (const auto& f : fm().sessionFurnitureList)
        EXPECT_FLOAT_EQ(f->transform()->position().x, static_cast<float>(f->furnitureDataKVP.first));
}

INSTANTIATE_TEST_SUITE_P(
    Marks, FurnitureLoad,
    ::testing::Values(LoadCase{0, 0, {1, 2, 3}, {1, 2, {3}}}, LoadCase{1, 0, {2, 3}, {0, 2, {3}}},
                      LoadCase{0, 1, {1, 3}, {1, 0, {3}}}, LoadCase{1, 1, {3, 4}, {0, 0, {3, 4}}},
                      LoadCase{1, 1, {}, {0, 0, {}}},
                      // With one record the second unit has none: it stays away.
                      LoadCase{0, 0, {1}, {1, 0, {}}}));

// With the flag set, the old index 4 under key 1 becomes 2 and the flag is cleared by the load.
// With it unset, 4 is kept as a real index. A migration that ran again would change such a record
// at every start.
TEST_F(FurnitureSaves, AnOldFirstUnitIndexIsRewrittenOnceWhileTheMigrationFlagIsSet) {
    for (const bool flag : {true, false}) {
        // The flag is static and outlives the fixture. Both passes end with it false, so later
        // tests do not inherit a pending migration.
        GameConstants::isGameUpdated = flag;
        fm().sessionFurnitureList.clear();
        SaveData::Instance()->SaveIntoJsonFurnitureInstantly({{1, Record(1, 4, 0.f)}});
        game.engine().data().Flush();
        fm().LoadFurnitureData();
        const auto it = std::find_if(fm().furnitureDataListForSaving.begin(), fm().furnitureDataListForSaving.end(),
                                     [](const auto& e) { return e.first == 1; });
        ASSERT_NE(it, fm().furnitureDataListForSaving.end());
        EXPECT_EQ(it->second.furniturePrefabIndexInFurnitureManager, flag ? 2 : 4) << flag;
        EXPECT_FALSE(GameConstants::isGameUpdated);
    }
}

// Two rules of the pause: it writes a record changed in memory, and it skips the write when the
// save list is empty.
TEST_F(FurnitureSaves, AMoveReachesTheFileAtThePauseAndAnEmptyListLeavesTheFileAsItWas) {
    Furniture* unit = fm().firstFurniture;
    unit->transform()->setPosition(unit->transform()->position() + eng::Vec3{0.5f, 0.f, 0.f});
    // Copies the new pose into the save record. The file read next still has the old x, which
    // shows that this step does not write.
    fm().AssignFurnitureDataKVPValue(unit);
    const float x = unit->transform()->position().x;
    eng::json::Json before = eng::json::Json::parse(game.ReadFile(SaveData::kFurnitureFile));
    EXPECT_NE(before["furnitureDataList"][0]["furnitureDataValue"]["furniturePosition"]["x"].get<float>(), x);
    game.engine().SetApplicationPause(true);
    game.engine().SetApplicationPause(false);
    eng::json::Json after = eng::json::Json::parse(game.ReadFile(SaveData::kFurnitureFile));
    EXPECT_FLOAT_EQ(after["furnitureDataList"][0]["furnitureDataValue"]["furniturePosition"]["x"].get<float>(), x);

    const std::string kept = game.ReadFile(SaveData::kFurnitureFile);
    // Removes the one record. The following pause finds nothing to save and leaves the previous
    // file byte for byte the same.
    fm().DeleteFurnitureFromSaveData(unit);
    game.engine().SetApplicationPause(true);
    EXPECT_EQ(game.ReadFile(SaveData::kFurnitureFile), kept);
}

// Position and stock come back together from one record: the rack is filled, the unit moved by
// 0.3, and both must be found again in the new scene.
TEST_F(FurnitureSaves, TheStarterUnitKeepsItsPlaceAndItemsAcrossARestart) {
    Rack* rack = StarterRack();
    std::pair<int, FurnitureData> stock{1, FurnitureData{}};
    // The rack looks up its entry by its own index, so the list has to reach at least that far: an
    // index of 0 needs one entry.
    stock.second.rackComponentsForSaving.resize(static_cast<std::size_t>(rack->rackIndex + 1));
    auto& r = stock.second.rackComponentsForSaving[static_cast<std::size_t>(rack->rackIndex)];
    r.storedProductPrefabIndexInLicense = 2;
    r.numOfStoredProducts = 4;
    rack->InstSavedItemsOnGameStart(stock);  // racks refresh their unit's record as they fill
    const int items = static_cast<int>(rack->storedProducts.size());
    ASSERT_EQ(items, 4);
    const eng::Vec3 at = Starter()->transform()->position() + eng::Vec3{0.3f, 0.f, 0.f};
    Starter()->transform()->setPosition(at);
    // Called after the move, so the record holds the new position. The test makes no pause of its
    // own; the restart has to bring the record to the file.
    fm().AssignFurnitureDataKVPValue(Starter());
    // The driver is tied to the engine being replaced, so it is dropped before the restart and
    // built again after it.
    driver.reset();
    game.Restart();
    driver = std::make_unique<eng::PlayDriver>(game.engine());
    refs = ReferenceManager::Instance();
    driver->Wait(1.0);
    EXPECT_EQ(PrefsManager::numOfInstRacks(), 1) << "a later start seeds nothing";
    EXPECT_NEAR(glm::distance(Starter()->transform()->position(), at), 0.f, 1e-4f);
    EXPECT_EQ(static_cast<int>(StarterRack()->storedProducts.size()), items);
    // The stock was saved as product index 2, so the same entry must come back, not just the same
    // number of items.
    EXPECT_EQ(StarterRack()->FirstItem()->productID, ProductAt(0, 2)->productID);
    EXPECT_EQ(Present(), (Placed{1, 0, {}}));
}

// A locked piece's racks cannot be targeted; a piece taken off the shopping list leaves no rack
// for customers.
TEST_F(FurnitureSaves, APieceLocksItsRacksAndTakesThemOffTheShoppingList) {
    Furniture* unit = Starter();
    Rack* rack = StarterRack();
    unit->SetInteractable(false);
    EXPECT_FALSE(rack->rackInteractableComponent->canInteract);
    unit->SetInteractable(true);
    EXPECT_TRUE(rack->rackInteractableComponent->canInteract);
    unit->UpdateShoppingRacks(true);
    // A reference to the controller's own list, so the second search sees the removal without
    // fetching it again.
    auto& shopped = refs->ShoppingController->filledRacks;
    EXPECT_NE(std::find(shopped.begin(), shopped.end(), rack), shopped.end());
    unit->UpdateShoppingRacks(false);
    EXPECT_EQ(std::find(shopped.begin(), shopped.end(), rack), shopped.end());
}

}  // namespace
}  // namespace garmora
