// The JSON save store: file names and texts, key order of loaded lists, guarded and immediate
// saves, blank, unreadable and list-less files, single-record reads over a constructed record,
// failed writes and deletes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "foundation/saves/SaveData.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// Opens a fresh game for each test and puts a SaveData component into it. The tests write through
// the store and read the files back as text, or write the files themselves and load them through
// the store.
class SaveStore : public ::testing::Test {
protected:
    void SetUp() override {
        game.Open();
        store = game.engine().CreateObject("SaveData")->AddComponent<SaveData>();
        // Drops what the start of the game logged, since some tests expect the log to be empty or
        // count its lines.
        eng::Log::ClearCaptured();
    }
    // The other values follow from the key, so a record that ends up under the wrong key shows:
    // Furniture(7) has prefab index 70 and 7 stored products in its one rack.
    static FurnitureData Furniture(int key) {
        FurnitureData f;
        f.myKey = key;
        f.furniturePrefabIndexInFurnitureManager = key * 10;
        f.rackComponentsForSaving.resize(1);
        f.rackComponentsForSaving[0].numOfStoredProducts = key;
        return f;
    }
    // Gives the keys in the order of the list, without sorting, so that a test can check the order
    // itself.
    static std::vector<int> Keys(const auto& list) {
        std::vector<int> out;
        for (const auto& [k, v] : list) out.push_back(k);
        return out;
    }
    GameplayGame game;
    // The engine's object holds the component; this is a plain pointer that the fixture does not
    // delete.
    SaveData* store = nullptr;
};

TEST_F(SaveStore, KeyedListsComeBackSortedByKeyExceptObjectivesWhichKeepFileOrder) {
    // Saved as 7, 2, 5 and loaded as 2, 5, 7. The value must move with its key, so the first
    // record has index 20 and the last 7 stored products.
    store->SaveIntoJsonFurniture({{7, Furniture(7)}, {2, Furniture(2)}, {5, Furniture(5)}});
    auto furniture = store->LoadFromJsonFurniture();
    EXPECT_EQ(Keys(furniture), (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(furniture[0].second.furniturePrefabIndexInFurnitureManager, 20);
    EXPECT_EQ(furniture[2].second.rackComponentsForSaving.at(0).numOfStoredProducts, 7);

    store->SaveIntoJsonBoxes({{9, {}}, {1, {}}});
    EXPECT_EQ(Keys(store->LoadFromJsonBoxes()), (std::vector<int>{1, 9}));
    DecorData d;
    // Keys are compared as signed numbers, so -1 comes before 3.
    store->SaveIntoJsonDecor({{3, d}, {-1, d}});
    EXPECT_EQ(Keys(store->LoadFromJsonDecor()), (std::vector<int>{-1, 3}));

    using T = ProgressionObjectiveType;
    // The same 7, 2, 5 as above, but here the order carries meaning and has to survive both the
    // save and the load.
    store->SaveIntoJsonProgressionObjective({{7, T::cashierAvailable}, {2, T::licenseAvailable}, {5, T::none}});
    auto objectives = store->LoadFromJsonProgressionObjective();
    EXPECT_EQ(Keys(objectives), (std::vector<int>{7, 2, 5}));
    EXPECT_EQ(objectives[0].second, T::cashierAvailable);
    // The objective is stored as its enumerator's number: 4, 0 and 7 here. Reordering or inserting
    // enumerators would therefore change what existing saves mean.
    EXPECT_EQ(game.ReadFile(SaveData::kProgressionObjectiveFile),
              R"({"progressionObjectivesDataList":[{"key":7,"ProgressionObjectiveValue":4},)"
              R"({"key":2,"ProgressionObjectiveValue":0},{"key":5,"ProgressionObjectiveValue":7}]})");
}

TEST_F(SaveStore, FileTextsUseTheRecordFieldsInOrder) {
    DecorData d;
    d.decorPrefabIndexInDecorManager = 2;
    d.myKey = 4;
    // Whole floats are written with a decimal part, so -2 becomes -2.0. The rotation was not set
    // and shows its default, the identity with w at 1.
    d.decorPosition = eng::Vec3{1.5f, 0, -2};
    store->SaveIntoJsonDecor({{4, d}});
    EXPECT_EQ(game.ReadFile(SaveData::kDecorFile),
              R"({"decorDataList":[{"key":4,"decorDataValue":{"decorPrefabIndexInDecorManager":2,"myKey":4,)"
              R"("decorPosition":{"x":1.5,"y":0.0,"z":-2.0},"decorRotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}}}]})");

    DayTimeData t;
    // The float 12.1 must come out as 12.1. Widened to a double before printing, it would show its
    // rounding error in further digits.
    t.SetDayTimeData(DayState::activeCheckoutFilled, 12.1f, 2);
    store->SaveIntoJsonDayTime(t);
    EXPECT_EQ(game.ReadFile(SaveData::kDayTimeFile), R"({"dayState":1,"timeOfDay":12.1,"noOfCustomersAtCheckout":2})");

    // This record has no key of its own in the file; the customers stand directly in the list,
    // each with two lists of product numbers.
    store->SaveIntoJsonCOCustomers({COCData{3, {0, 1}, {2, 2}}});
    EXPECT_EQ(game.ReadFile(SaveData::kCOCustomersFile),
              R"({"cocList":[{"customerIndex":3,"boughtProductsIndices":[0,1],"boughtProductsLicenseNos":[2,2]}]})");

    // Storage furniture and store furniture from the same list give the same text.
    KeyedList<FurnitureData> list{{1, Furniture(1)}};
    // Both files use the same list name and record layout, so only the file name tells the two
    // kinds apart.
    store->SaveIntoJsonFurniture(list);
    store->SaveIntoJsonStorageFurniture(list);
    EXPECT_EQ(game.ReadFile(SaveData::kFurnitureFile), game.ReadFile(SaveData::kStorageFurnitureFile));
}

// Each record kind's file, byte for byte: every field has its own value, so swapping, renaming
// or dropping one changes the text.
TEST_F(SaveStore, EveryRecordKindWritesItsFieldsInDeclarationOrder) {
    // Six flags share two values, so they are set in alternation: empty, open and storage
    // furniture are true and the ones between them false. Swapping two neighbours then changes the
    // text.
    BoxData b;
    b.boxPrefabIndexInBoxesManager = 1;
    b.myKey = 2;
    b.boxPosition = eng::Vec3{3.5f, 0.25f, -4};
    b.boxRotation.x = 0.1f;
    b.boxRotation.y = 0.2f;
    b.boxRotation.z = 0.3f;
    b.boxRotation.w = 0.4f;
    b.numOfItems = 5;
    b.productLicenseNum = 6;
    b.productIndexInLicense = 7;
    b.furniturePrefabIndexInFurnitureCatalogue = 8;
    b.boxOccupiedTillIndex = 9;
    // The product type is written as its number, 2 for shoes, so the enumerator values are part of
    // the save format.
    b.storableProductType = ProductType::shoes;
    b.isBoxEmpty = true;
    b.isBoxOpen = true;
    b.isStorageFurnitureBox = true;
    store->SaveIntoJsonBoxes({{2, b}});
    EXPECT_EQ(game.ReadFile(SaveData::kBoxesFile), R"({"boxesDataList":[{"key":2,"boxDataValue":{"boxPrefabIndexInBoxesManager":1,"myKey":2,"boxPosition":{"x":3.5,)"
              R"("y":0.25,"z":-4.0},"boxRotation":{"x":0.1,"y":0.2,"z":0.3,"w":0.4},"numOfItems":5,"productLicenseNum":6,)"
              R"("productIndexInLicense":7,"furniturePrefabIndexInFurnitureCatalogue":8,"boxOccupiedTillIndex":9,)"
              R"("storableProductType":2,"isBoxEmpty":true,"isBoxCanReceiveItemBack":false,"isBoxOpen":true,)"
              R"("isRackedBox":false,"isStorageFurnitureBox":true,"isDecorBox":false}}]})");

    // The lists run in step, two entries each, so one position describes one order across all of
    // them. The times are floats and gain a decimal part, 55.0, while counts and indices stay
    // whole.
    DeliveryData d;
    d.savedClockTimeString = "2026-12-26T10:00:00.0000000+00:00";
    d.deliveryCount = 2;
    d.deliveryTime = 75.5f;
    d.boughtableIndices = {3, 0};
    d.boughtableLicenseNos = {1, -1};
    d.boughtableBoxesQuantity = {4, 1};
    d.boughtableDeliveryTimes = {55, 20};
    d.boughtableDeliveryCounts = {0, 1};
    d.isFurniture = {false, true};
    d.isStorageFurniture = {false, false};
    d.isDecor = {true, false};
    store->SaveIntoJsonDeliveryData(d);
    EXPECT_EQ(game.ReadFile(SaveData::kDeliveryFile), R"({"savedClockTimeString":"2026-12-26T10:00:00.0000000+00:00","deliveryCount":2,"deliveryTime":75.5,)"
              R"("boughtableIndices":[3,0],"boughtableLicenseNos":[1,-1],"boughtableBoxesQuantity":[4,1],"boughtableDeliveryTimes":[55.0,)"
              R"(20.0],"boughtableDeliveryCounts":[0,1],"isFurniture":[false,true],"isStorageFurniture":[false,)"
              R"(false],"isDecor":[true,false]})");

    // Starts from the helper with key 3, which accounts for the 30 and the 3 stored products in
    // the text although neither is set below.
    FurnitureData f = Furniture(3);
    f.furniturePrefabIndexInStorageManager = 4;
    f.furniturePosition = eng::Vec3{1, 2, 3};
    // A reference into the vector, valid only as long as no rack is added or removed; the fields
    // below are written straight into the record that is saved.
    RackComponentsForSaving& r = f.rackComponentsForSaving[0];
    r.storageRackCapacity = 12;
    r.storedProductPrefabLicenseNum = 2;
    r.storedProductPrefabIndexInLicense = 1;
    r.occupiedIndices = {0, 1};
    r.unOccupiedIndices = {2};
    r.storedBoxesIndicesInBoxManager = {5};
    r.boxProductPrefabLicenseNum = {6};
    r.boxProductPrefabIndexInLicense = {7};
    r.numOfBoxProducts = {8};
    r.isRacked = {true};
    r.isSavedBox = {false};
    r.boxKeys = {9};
    r.numOfStoredBoxes = 1;
    store->SaveIntoJsonFurniture({{3, f}});
    // The text also holds rack and storageRack, which are not set here; they are written as an
    // object with instance number 0.
    EXPECT_EQ(game.ReadFile(SaveData::kFurnitureFile), R"({"furnitureDataList":[{"key":3,"furnitureDataValue":{"furniturePrefabIndexInFurnitureManager":30,)"
              R"("furniturePrefabIndexInStorageManager":4,"rackComponentsForSaving":[{"storageRackCapacity":12,)"
              R"("rack":{"instanceID":0},"storedProductPrefabLicenseNum":2,"storedProductPrefabIndexInLicense":1,)"
              R"("numOfStoredProducts":3,"storageRack":{"instanceID":0},"occupiedIndices":[0,1],"unOccupiedIndices":[2],)"
              R"("storedBoxesIndicesInBoxManager":[5],"boxProductPrefabLicenseNum":[6],"boxProductPrefabIndexInLicense":[7],)"
              R"("numOfBoxProducts":[8],"isRacked":[true],"isSavedBox":[false],"boxKeys":[9],"numOfStoredBoxes":1}],)"
              R"("myKey":3,"furniturePosition":{"x":1.0,"y":2.0,"z":3.0},"furnitureRotation":{"x":0.0,"y":0.0,)"
              R"("z":0.0,"w":1.0}}}]})");

    // The values go in by position, so this line depends on the order in which the fields are
    // declared. The cash of 500 appears as 500.0 because that field is a float.
    DayEndStatsData stats{14, 500, 72.5f, 3.25f};
    store->SaveIntoJsonDayEndStats(&stats);
    EXPECT_EQ(game.ReadFile(SaveData::kDayEndStatsFile), R"({"daysServedCustomers":14,"daysStartCash":500.0,"supplyCash":72.5,"otherCostsCash":3.25})");

    StoreInteriorData interior{{0, 2}, {1}};
    store->SaveIntoJsonStoreInterior(&interior);
    EXPECT_EQ(game.ReadFile(SaveData::kStoreInteriorFile), R"({"unlockedFloorTextures":[0,2],"unlockedWallTextures":[1]})");

    LicenseData l;
    l.myLicenseNum = 1;
    l.myNumOfProducts = 1;
    l.licensePrice = 250;
    l.reqShopLevel = 2;
    l.isUnLocked = true;
    // emplace_back gives a reference to the new product, so the values set next land in the
    // licence itself.
    ProductLicense& entry = l.products.emplace_back();
    entry.productIdentity.Icon = "striped-tee";
    entry.productsID = ProductID::t_shirts_1;
    entry.perBoxPrice = 90;
    entry.marketPrice = 9.5f;
    entry.unitPrice = 7.5f;
    entry.userPrice = 8.25f;
    entry.hasUserSetPrice = true;
    entry.spentEnergyForSetPrice = 2;
    entry.isClaimedAsGift = true;
    store->SaveIntoJsonLicense(&l);
    // Product prices are floats, so 90 becomes 90.0, while the licence's own price stays a whole
    // 250. The product reference is written as null, and the product's ID as its number, 61.
    EXPECT_EQ(game.ReadFile(SaveData::LicenseFileName(1)), R"({"myLicenseNum":1,"myNumOfProducts":1,"licensePrice":250,"reqShopLevel":2,"isUnLocked":true,)"
              R"("products":[{"productIdentity":{"Icon":"striped-tee"},"product":null,"productsID":61,"perBoxPrice":90.0,)"
              R"("marketPrice":9.5,"unitPrice":7.5,"userPrice":8.25,"hasUserSetPrice":true,"spentEnergyForSetPrice":2,)"
              R"("isClaimedAsGift":true}]})");
}

TEST_F(SaveStore, GuardedSaveOfAnEmptyListKeepsTheOldFileTheImmediateSaveWritesAnEmptyArray) {
    // The notes about a refused or finished save are looked for below, so debug output is on for
    // this test.
    store->isDebug = true;
    store->SaveIntoJsonFurniture({{1, Furniture(1)}});
    const std::string before = game.ReadFile(SaveData::kFurnitureFile);
    // An empty list is refused here so that a save made before anything is loaded cannot wipe good
    // data. The file has to stay the same, byte for byte.
    store->SaveIntoJsonFurniture({});
    EXPECT_EQ(game.ReadFile(SaveData::kFurnitureFile), before);
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : Furniture data list is null or empty. Aborting save."));

    // The immediate save takes an empty list at its word and writes it. A caller that has really
    // removed the last piece of furniture needs this form, as the guarded one would leave the old
    // pieces in the file.
    store->SaveIntoJsonFurnitureInstantly({});
    EXPECT_EQ(game.ReadFile(SaveData::kFurnitureFile), R"({"furnitureDataList":[]})");
    // An empty array is a valid file and loads as an empty list.
    EXPECT_TRUE(store->LoadFromJsonFurniture().empty());
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : Saved Furniture JSON file to location: " + game.dir().string()));

    store->SaveIntoJsonDecorInstantly({});
    store->SaveIntoJsonStorageFurnitureInstantly({});
    EXPECT_EQ(game.ReadFile(SaveData::kDecorFile), R"({"decorDataList":[]})");
    EXPECT_EQ(game.ReadFile(SaveData::kStorageFurnitureFile), R"({"furnitureDataList":[]})");
}

TEST_F(SaveStore, AFailedWriteLeavesTheOldFileWholeAndIsReportedAlsoForImmediateSaves) {
    store->SaveIntoJsonFurniture({{1, Furniture(1)}});
    const std::string before = game.ReadFile(SaveData::kFurnitureFile);
    struct Case {
        const char* line;
        std::function<void()> save;
    };
    // One case for each way of saving. The guarded save needs a record, or it would stop before
    // reaching the write; the immediate one can use an empty list.
    const std::vector<Case> cases = {
        {"Error while saving Furniture JSON file: ", [&] { store->SaveIntoJsonFurniture({{2, Furniture(2)}}); }},
        {"Error while saving Furniture JSON file: ", [&] { store->SaveIntoJsonFurnitureInstantly({}); }},
    };
    for (const auto& c : cases) {
        eng::Log::ClearCaptured();
        // Armed anew in each round, because it applies to the next write only. The log is cleared
        // first, so the line found belongs to this round's save.
        game.engine().data().FailNextWriteAfter(5);
        c.save();
        EXPECT_EQ(game.ReadFile(SaveData::kFurnitureFile), before) << "reading waits for the writes of play";
        EXPECT_TRUE(GameplayGame::Logged(std::string("SAVE-DATA : ") + c.line + "write failed")) << c.line;
    }
    game.engine().data().FailNextWriteAfter(0);
    // There is no earlier file here, so a failed write must leave none behind. The list is empty
    // and a write is still tried, unlike the guarded furniture save.
    store->SaveIntoJsonCOCustomers({});
    // Nothing below reads a file through the game, which would wait for the writes, so the pending
    // one has to be finished before the log and the folder are checked.
    game.engine().data().Flush();
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : Error while saving COCustomers JSON file: "));
    EXPECT_FALSE(game.Exists(SaveData::kCOCustomersFile));
}

// One damaged or blank file and the log line expected from loading it. The file name also selects
// which loader the test calls.
struct BadFileCase {
    const char* file;
    const char* text;
    const char* line;  // always written, or empty for a line only with isDebug
};

class BadKeyedFile : public SaveStore, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadKeyedFile, LoadsAsAnEmptyList) {
    const BadFileCase c = GetParam();
    game.WriteFile(c.file, c.text);
    const std::string f = c.file;
    // Starts at a value that cannot pass, so a file name that matches none of the loaders below
    // fails instead of counting as empty.
    std::size_t n = 99;
    // f is a std::string so that the names are compared by their text; two char pointers would be
    // compared by address.
    if (f == SaveData::kFurnitureFile) n = store->LoadFromJsonFurniture().size();
    if (f == SaveData::kStorageFurnitureFile) n = store->LoadFromJsonStorageFurniture().size();
    if (f == SaveData::kDecorFile) n = store->LoadFromJsonDecor().size();
    if (f == SaveData::kBoxesFile) n = store->LoadFromJsonBoxes().size();
    if (f == SaveData::kProgressionObjectiveFile) n = store->LoadFromJsonProgressionObjective().size();
    EXPECT_EQ(n, 0u);
    const std::vector<std::string> names = game.engine().data().List();
    const std::string aside = f + ".corrupt-";
    auto asideName = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return n.starts_with(aside); });
    // Looks at the first character only: an empty line means the load has to stay silent.
    if (*c.line) {
        // An unreadable file is moved out of the way of the next write, whole.
        EXPECT_TRUE(GameplayGame::Logged(c.line)) << c.file << " " << c.text;
        EXPECT_TRUE(GameplayGame::Logged("; moved aside as " + aside)) << c.text;
        EXPECT_FALSE(game.Exists(c.file));
        // The name is dereferenced next, so the test must stop here if no file was moved aside.
        ASSERT_NE(asideName, names.end()) << c.text;
        EXPECT_EQ(game.ReadFile(*asideName), c.text);
    } else {
        // A blank file or one without its list is no damage: nothing is logged without isDebug,
        // the file stays in place and no copy is set aside.
        EXPECT_TRUE(eng::Log::Captured().empty());
        EXPECT_TRUE(game.Exists(c.file));
        EXPECT_EQ(asideName, names.end());
    }
}

// White space, an empty object and an object without the expected list are the silent cases.
// Broken text, an array at the top and a record whose key is text instead of a number are reported
// and moved aside.
INSTANTIATE_TEST_SUITE_P(
    Files, BadKeyedFile,
    ::testing::Values(BadFileCase{"FurnitureSaveData.json", "  \n", ""},
                      BadFileCase{"FurnitureSaveData.json", "{}", ""},
                      BadFileCase{"FurnitureSaveData.json", "[1,2]",
                                  "SAVE-DATA : Failed to parse FurnitureSaveData: the text is not a JSON object; "
                                  "moved aside as "},
                      BadFileCase{"FurnitureSaveData.json", "not json", "SAVE-DATA : Failed to parse FurnitureSaveData: "},
                      BadFileCase{"FurnitureSaveData.json", R"({"furnitureDataList":[{"key":"x"}]})",
                                  "SAVE-DATA : Failed to parse FurnitureSaveData: "},
                      BadFileCase{"StorageFurnitureSaveData.json", "{", "SAVE-DATA : Failed to parse StorageFurnitureSaveData: "},
                      BadFileCase{"DecorSaveData.json", "", ""},
                      BadFileCase{"DecorSaveData.json", "{oops", "SAVE-DATA : Failed to parse DecorSaveData: "},
                      BadFileCase{"BoxesSaveData.json", "\t", ""},
                      BadFileCase{"BoxesSaveData.json", "garbage", "SAVE-DATA : Failed to parse BoxesSaveData: "},
                      BadFileCase{"ProgressionObjectiveSaveData.json", "{\"x\":1}", ""},
                      BadFileCase{"ProgressionObjectiveSaveData.json", "]", "SAVE-DATA : Failed to parse ProgressionObjectiveSaveData: "}));

// One record of the wrong shape does not cost the others: they load, and the file as it was
// stays aside whatever the next save writes.
TEST_F(SaveStore, ABadRecordIsLeftOutTheGoodOnesLoadAndTheFileStaysAsideThroughTheNextSave) {
    // Four entries: 4 and 1 are good, the one with key 2 has text where a number belongs, and the
    // bare 7 is no record at all. Loading should give 1 and 4, sorted.
    const std::string text =
        R"({"boxesDataList":[{"key":4,"boxDataValue":{"myKey":4,"numOfItems":3}},)"
        R"({"key":2,"boxDataValue":{"myKey":"two"}},7,{"key":1,"boxDataValue":{"myKey":1,"isBoxOpen":true}}]})";
    game.WriteFile(SaveData::kBoxesFile, text);
    const KeyedList<BoxData> list = store->LoadFromJsonBoxes();
    // The next two lines index into the list, so a wrong number of records has to end the test
    // here.
    ASSERT_EQ(Keys(list), (std::vector<int>{1, 4}));
    EXPECT_TRUE(list[0].second.isBoxOpen);
    EXPECT_EQ(list[1].second.numOfItems, 3);
    // Two entries are bad, yet the file is reported once, not once for each.
    int lines = 0;
    for (const auto& l : eng::Log::Captured()) lines += l.text.find("SAVE-DATA : Failed to parse BoxesSaveData") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // This save writes under the ordinary name. The damaged original has another name by now and
    // must not be touched by it.
    store->SaveIntoJsonBoxes(list);
    std::string aside;
    for (const std::string& n : game.engine().data().List())
        if (n.starts_with("BoxesSaveData.json.corrupt-")) aside = n;
    ASSERT_FALSE(aside.empty());
    // The text set aside is the whole original, bad entries included, so nothing of it is lost
    // when the two good records are saved again.
    EXPECT_EQ(game.ReadFile(aside), text);
    EXPECT_EQ(Keys(store->LoadFromJsonBoxes()), (std::vector<int>{1, 4}));
}

TEST_F(SaveStore, DebugLinesOfBlankAndListlessFiles) {
    // Blank, list-less and missing files load as empty lists without a word otherwise; with
    // isDebug each of the three has its own line.
    store->isDebug = true;
    game.WriteFile(SaveData::kFurnitureFile, " ");
    store->LoadFromJsonFurniture();
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : FurnitureSaveData is empty. Returning an empty list."));
    game.WriteFile(SaveData::kFurnitureFile, "{}");
    store->LoadFromJsonFurniture();
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : FurnitureSaveData contains invalid data. Returning an empty list."));
    // Removed from the disk directly, not through the store, so the store meets a missing file as
    // it would on a first start.
    std::remove(game.File(SaveData::kFurnitureFile).c_str());
    store->LoadFromJsonFurniture();
    store->LoadFromJsonDecor();
    store->LoadFromJsonProgressionObjective();
    // The wording is not uniform: the furniture line gives the name without .json, the decor and
    // objective lines with it. The decor and objective files were never written in this test.
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : FurnitureSaveData not found."));
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : DecorSaveData.json not found."));
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : ProgressionObjectiveSaveData.json not found."));
}

// The result is an optional, so a caller can tell a saved empty checkout, which gives an empty
// list, from having no usable record, which gives no value.
TEST_F(SaveStore, CheckoutCustomersDistinguishAnEmptyListFromNoList) {
    EXPECT_FALSE(store->GetCOCustomersFromJson().has_value());  // missing
    // In turn: a blank file, an object without the list, a list name that holds a number, and text
    // that is not JSON. None of them may pass for an empty checkout.
    for (const char* text : {"", "{}", R"({"cocList":5})", "junk"}) {
        game.WriteFile(SaveData::kCOCustomersFile, text);
        EXPECT_FALSE(store->GetCOCustomersFromJson().has_value()) << text;
    }
    game.WriteFile(SaveData::kCOCustomersFile, R"({"cocList":[]})");
    auto list = store->GetCOCustomersFromJson();
    // Needed before the optional is dereferenced; reading one without a value is undefined.
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
}

TEST_F(SaveStore, SingleRecordsReadOverANewRecord) {
    // A missing key keeps the constructor's value.
    game.WriteFile(SaveData::kDayTimeFile, R"({"dayState":3,"timeOfDay":20.5})");
    // The number 3 loads as endedCheckoutFilled. The customer count is not in the file and so
    // stays 0.
    auto day = store->GetDayTimeDataFromJson();
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(day->dayState, DayState::endedCheckoutFilled);
    EXPECT_EQ(day->timeOfDay, 20.5f);
    EXPECT_EQ(day->noOfCustomersAtCheckout, 0);

    game.WriteFile(SaveData::kDeliveryFile, R"({"deliveryCount":2})");
    auto delivery = store->GetDeliveryDataFromJson();
    ASSERT_TRUE(delivery.has_value());
    EXPECT_EQ(delivery->deliveryCount, 2);
    EXPECT_TRUE(delivery->boughtableIndices.empty());

    // For a single record an empty object is enough and gives a record of defaults, whereas the
    // keyed lists treat the same text as invalid.
    game.WriteFile(SaveData::kStoreInteriorFile, "{}");
    ASSERT_TRUE(store->GetStoreInteriorDataFromJson().has_value());

    // Missing, blank and unreadable files give no record.
    struct Case {
        const char* file;
        const char* text;  // null: no file
    };
    for (const Case& c : {Case{"DayTimeData.json", nullptr}, Case{"DayTimeData.json", " "}, Case{"DayTimeData.json", "{x"},
                          Case{"DayEndStatsData.json", nullptr}, Case{"DayEndStatsData.json", ""},
                          Case{"DayEndStatsData.json", "[]"}, Case{"StoreInteriorData.json", "no"},
                          Case{"DeliveryData.json", "  "}, Case{"LicensesData_3.json", "{]"}}) {
        // Earlier writes leave files behind, the day time file above among them, so a case with no
        // text would otherwise find one and load it.
        std::remove(game.File(c.file).c_str());
        if (c.text) game.WriteFile(c.file, c.text);
        const std::string f = c.file;
        // Starts as true, so a file name that reaches none of the loaders below fails the case.
        bool some = true;
        if (f == SaveData::kDayTimeFile) some = store->GetDayTimeDataFromJson().has_value();
        if (f == SaveData::kDayEndStatsFile) some = store->GetDayEndStatsDataFromJson().has_value();
        if (f == SaveData::kStoreInteriorFile) some = store->GetStoreInteriorDataFromJson().has_value();
        if (f == SaveData::kDeliveryFile) some = store->GetDeliveryDataFromJson().has_value();
        // A licence has no fixed file name; its number is part of the name and is passed to the
        // loader, here 3.
        if (f == "LicensesData_3.json") some = store->GetLicenseDataFromJsonAt(3).has_value();
        EXPECT_FALSE(some) << c.file << " " << (c.text ? c.text : "(none)");
    }
}

TEST_F(SaveStore, ALicenceFilePerNumberAndMissingRecordsWriteNothing) {
    LicenseData licence;
    licence.myLicenseNum = 3;
    licence.isUnLocked = true;
    // Two products, with the price set on the second, so the check below also shows that the
    // products keep their places.
    licence.products.resize(2);
    licence.products[1].userPrice = 4.5f;
    // The save is given no number: the 3 in the file name comes from the record's myLicenseNum.
    // Loading and deleting take the number as an argument.
    store->SaveIntoJsonLicense(&licence);
    EXPECT_TRUE(game.Exists("LicensesData_3.json"));
    auto back = store->GetLicenseDataFromJsonAt(3);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->isUnLocked);
    EXPECT_EQ(back->products.at(1).userPrice, 4.5f);
    store->DeleteLicenseAt(3);
    EXPECT_FALSE(game.Exists("LicensesData_3.json"));

    store->isDebug = true;
    // These saves take pointers, and null means there is nothing to save: each logs its line with
    // isDebug on and returns without writing.
    store->SaveIntoJsonLicense(nullptr);
    store->SaveIntoJsonDayEndStats(nullptr);
    store->SaveIntoJsonStoreInterior(nullptr);
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : LicenseData is null. Aborting save."));
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : DayEndStatsData is null. Aborting save."));
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : StoreInteriorData is null. Aborting save."));
    // The licence file was deleted above, so any name with .json in it would have come from one of
    // the null saves.
    for (const std::string& f : game.engine().data().List()) EXPECT_EQ(f.find(".json"), std::string::npos) << f;
}

TEST_F(SaveStore, DeletingMissingFilesIsSilentAndDeletesSayWhatWent) {
    store->isDebug = true;
    // None of these files exists. Deleting them must log nothing, even with isDebug on, so a reset
    // can call the deletes without checking first.
    store->DeleteFurnitureData();
    store->DeleteLicenseAt(0);
    store->DeleteCOCustomersData();
    EXPECT_TRUE(eng::Log::Captured().empty());
    // Boxes have no guard against an empty list: this save creates a file, and the delete below
    // needs one to report. The furniture save would have refused the same call.
    store->SaveIntoJsonBoxes({});
    // Clears the line left by the save, so that what is captured from here on comes from the
    // delete.
    eng::Log::ClearCaptured();
    store->DeleteBoxesData();
    EXPECT_FALSE(game.Exists(SaveData::kBoxesFile));
    EXPECT_TRUE(GameplayGame::Logged("SAVE-DATA : Deleted Boxes JSON file at location: " +
                                     game.File(SaveData::kBoxesFile).string()));
}

}  // namespace
}  // namespace garmora
