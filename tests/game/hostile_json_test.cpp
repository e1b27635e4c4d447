// Hostile JSON in every save loader and every content table: deep nesting, huge files, wrong
// shapes, numbers that do not fit, and a fuzz of mutated valid files. Nothing crashes (the suite
// also runs under ASan and UBSan), saves load as their safe value and a parse error names the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/CanvasFile.h"
#include "engine/localization/Localization.h"
#include "engine/persist/TextFile.h"
#include "foundation/audio/SoundTable.h"
#include "foundation/saves/SaveData.h"
#include "foundation/saves/SaveWrappers.h"
#include "engine/persist/JsonListParts.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// Feeds broken JSON to the save loaders and content parsers through two tables of small wrappers,
// so one loop can drive readers with different signatures. The save tests write a text under the
// loader's file name, call the loader, then look at its result, the captured log and where the
// file ended up. The content tests pass the text straight to the parser and look at its error
// lines. Both fuzz tests start from valid text, mutate it with a fixed seed and ask only that the
// reader returns. Log capture and the log switch are shared by the process, so tests clear or
// restore them.
struct SaveKind {
    std::string file;
    // Loads the file; true when it gave its safe value (an empty list or no record).
    std::function<bool(SaveData&)> loadsAsSafeValue;
};

// The list is built on first use and keeps its order, which the fuzz test needs because it pairs
// kinds with valid texts by index. The licence entry asks for number 2 from the file named for 2;
// the two must agree.
const std::vector<SaveKind>& SaveKinds() {
    static const std::vector<SaveKind> kinds = {
        {SaveData::kFurnitureFile, [](SaveData& s) { return s.LoadFromJsonFurniture().empty(); }},
        {SaveData::kStorageFurnitureFile, [](SaveData& s) { return s.LoadFromJsonStorageFurniture().empty(); }},
        {SaveData::kDecorFile, [](SaveData& s) { return s.LoadFromJsonDecor().empty(); }},
        {SaveData::kBoxesFile, [](SaveData& s) { return s.LoadFromJsonBoxes().empty(); }},
        {SaveData::kProgressionObjectiveFile, [](SaveData& s) { return s.LoadFromJsonProgressionObjective().empty(); }},
        {SaveData::kCOCustomersFile, [](SaveData& s) { return !s.GetCOCustomersFromJson().has_value(); }},
        {SaveData::kDayTimeFile, [](SaveData& s) { return !s.GetDayTimeDataFromJson().has_value(); }},
        {SaveData::kDeliveryFile, [](SaveData& s) { return !s.GetDeliveryDataFromJson().has_value(); }},
        {SaveData::kDayEndStatsFile, [](SaveData& s) { return !s.GetDayEndStatsDataFromJson().has_value(); }},
        {SaveData::kStoreInteriorFile, [](SaveData& s) { return !s.GetStoreInteriorDataFromJson().has_value(); }},
        {SaveData::LicenseFileName(2), [](SaveData& s) { return !s.GetLicenseDataFromJsonAt(2).has_value(); }},
    };
    return kinds;
}

// A wrapper around one reader that reduces its result to error lines, so tables with different
// load types can share the same checks.
struct ContentTable {
    std::string asset;  // under assets/
    // Parses the text; the error lines (empty when it was accepted).
    std::function<std::vector<std::string>(const std::string& text, const std::string& name)> parse;
};

const std::vector<ContentTable>& ContentTables() {
    static const std::vector<ContentTable> tables = {
        {"products/licenses.json", [](const std::string& t, const std::string& n) { return ParseProductCatalogue(t, n).errors; }},
        {"layout/store.json", [](const std::string& t, const std::string& n) { return ParseStoreLayout(t, n).errors; }},
        {"furniture/furniture.json",
         [](const std::string& t, const std::string& n) {
             // A fresh result for each call, because the parser adds to the object it is given and
             // errors from an earlier text must not carry over.
             FurnitureCatalogueLoad load;
             ParseFurnitureTable(t, n, load);
             return load.errors;
         }},
        {"decor/decor.json",
         [](const std::string& t, const std::string& n) {
             FurnitureCatalogueLoad load;
             ParseDecorTable(t, n, load);
             return load.errors;
         }},
        {"sounds/effects.json", [](const std::string& t, const std::string& n) { return ParseSoundTable(t, n).errors; }},
        {"ui/gameplay_canvas.json", [](const std::string& t, const std::string& n) { return eng::ui::ParseCanvasFile(t, n).errors; }},
        {"ui/store_canvas.json", [](const std::string& t, const std::string& n) { return eng::ui::ParseCanvasFile(t, n).errors; }},
        {"localization/en.json",
         [](const std::string& t, const std::string& n) {
             // LoadText answers only yes or no, so the error line is made up here, with the name
             // in front as the shared check on the first error expects.
             eng::loc::Localization loc;
             return loc.LoadText(t, n) ? std::vector<std::string>{} : std::vector<std::string>{n + ": refused"};
         }},
    };
    return tables;
}

// The brackets are balanced and a second member follows, so depth is the only unusual thing about
// the text: Deep(2) gives {"a":[[]],"b":1}.
std::string Deep(int depth) {
    return "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"b\":1}";
}

// The tests compare these labels as strings to pick out special cases, so a renamed label must be
// renamed there too. The list is static, which means the 100 MB string is built once and stays in
// memory.
const std::vector<std::pair<const char*, std::string>>& HostileTexts() {
    static const std::vector<std::pair<const char*, std::string>> texts = {
        {"nested 10000 deep", Deep(10000)},
        {"100 MB", "{\"a\":\"" + std::string(100u << 20, 'x') + "\"}"},
        {"an array", "[1,2,3]"},
        {"a number", "42"},
        {"lists of the wrong kind",
         R"({"furnitureDataList":[7],"decorDataList":"x","boxesDataList":{},"progressionObjectivesDataList":[[]],)"
         R"("cocList":[1],"products":5,"boughtableBoxesQuantity":"x"})"},
        {"NaN and Infinity", R"({"timeOfDay":NaN,"deliveryTime":Infinity})"},
        {"bytes that are not UTF-8", "{\"a\":\"\xff\xfe\"}"},
    };
    return texts;
}

class HostileJson : public ::testing::Test {
protected:
    void SetUp() override {
        game.Open();
        // The component needs an engine to live in, so the game is opened first.
        store = game.engine().CreateObject("SaveData")->AddComponent<SaveData>();
    }
    GameplayGame game;
    SaveData* store = nullptr;
};

TEST_F(HostileJson, EverySaveLoaderGivesItsSafeValueAndNamesTheFile) {
    // The 100 MB text is written once and moved under each file name in turn.
    const auto big = game.File("big.json");
    for (const SaveKind& kind : SaveKinds()) {
        for (const auto& [what, text] : HostileTexts()) {
            // Cleared for each text, so that a message found below comes from this load and not an
            // earlier one.
            eng::Log::ClearCaptured();
            // The limit is 67,108,864 bytes. Only the 100 MB text exceeds it.
            const bool huge = text.size() > (64u << 20);
            // True on the first pass only; after that the file has been moved back to this name at
            // the end of the previous huge case.
            if (huge && !std::filesystem::exists(big)) game.WriteFile("big.json", text);
            if (huge) std::filesystem::rename(big, game.File(kind.file));
            else game.WriteFile(kind.file, text);
            const bool safe = kind.loadsAsSafeValue(*store);
            // Well-formed text of another shape may read as a record of constructor values.
            if (std::string(what) != "lists of the wrong kind") EXPECT_TRUE(safe) << kind.file << ": " << what;
            if (std::string(what) == "nested 10000 deep" || std::string(what) == "100 MB") {
                // Messages name the file without its extension: "DayTimeData.json" is looked for
                // as "DayTimeData".
                const std::string stem = kind.file.substr(0, kind.file.find('.'));
                EXPECT_TRUE(GameplayGame::Logged("Failed to parse " + stem)) << kind.file << ": " << what;
            }
            // Keeps log lines short whatever the input, so a loader cannot copy a huge text into
            // its message.
            for (const auto& l : eng::Log::Captured()) EXPECT_LT(l.text.size(), 400u) << kind.file << ": " << what;
            if (huge) {
                // A keyed list file that cannot be read is moved aside whole: take it back from there.
                std::filesystem::path at = game.File(kind.file);
                for (const auto& entry : std::filesystem::directory_iterator(game.dir()))
                    if (entry.path().filename().string().starts_with(kind.file + ".corrupt-")) at = entry.path();
                // This has to come before the clean-up below, which deletes files with ".corrupt-"
                // in their name and would take the big text with them.
                std::filesystem::rename(at, big);
            }
            // Leaves no set-aside copy behind, so the search in the next huge case cannot pick up
            // an old one.
            for (const auto& entry : std::filesystem::directory_iterator(game.dir()))
                if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                    std::filesystem::remove(entry.path());
        }
    }
}

// A list long enough to be read in parts on the workers: a bad record deep in it is dropped
// alone, the others load in key order, and the file is moved aside before anything writes it.
TEST_F(HostileJson, ABadRecordDeepInALongListCostsOnlyThatRecord) {
    KeyedList<BoxData> boxes;
    // The fields vary with the key, so a record that came back under another's key would differ in
    // its text.
    for (int k = 1; k <= 1500; ++k) {
        BoxData d;
        d.myKey = k;
        d.numOfItems = k % 12;
        d.boxPosition = Vector3Data(eng::Vec3{0.13f * k, 0.2f, 0.071f * k});
        boxes.emplace_back(k, d);
    }
    BoxDataWrapper file;
    for (const auto& [key, d] : boxes) file.boxesDataList.emplace_back(key, d);
    std::string text = eng::json::ToText(file);
    // Guards the point of the test: a shorter list might not be split into parts at all.
    ASSERT_GT(text.size(), 4 * eng::json::kMinListPartBytes);
    // This is the exact text the writer produces for record 1200, field order included. If the
    // writer changes, the search fails at the assertion below instead of leaving the file
    // undamaged.
    const std::string record = "{\"key\":1200,\"boxDataValue\":{\"boxPrefabIndexInBoxesManager\":0,\"myKey\":1200,";
    const std::size_t at = text.find(record);
    ASSERT_NE(at, std::string::npos);
    // The text stays well-formed JSON; only the type of one field changes, from a number to a
    // string.
    text.replace(at, record.size(), "{\"key\":1200,\"boxDataValue\":{\"boxPrefabIndexInBoxesManager\":\"x\",\"myKey\":1200,");
    game.WriteFile(SaveData::kBoxesFile, text);
    eng::Log::ClearCaptured();
    const KeyedList<BoxData> back = store->LoadFromJsonBoxes();
    ASSERT_EQ(back.size(), 1499u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        // Record 1200 is missing, so positions shift by one from there: index 1198 holds key 1199,
        // index 1199 holds key 1201 and the last index, 1498, holds key 1500.
        const int key = static_cast<int>(i) + (i < 1199 ? 1 : 2);
        ASSERT_EQ(back[i].first, key);
        // Records are compared through their JSON text. Key k was built at index k - 1 of the
        // original list.
        ASSERT_EQ(eng::json::ToText(back[i].second), eng::json::ToText(boxes[static_cast<std::size_t>(key - 1)].second));
    }
    EXPECT_TRUE(GameplayGame::Logged("Failed to parse BoxesSaveData: \"boxPrefabIndexInBoxesManager\" must be a number, "
                                     "but is a string; moved aside as BoxesSaveData.json.corrupt-"));
    EXPECT_FALSE(game.engine().data().Exists(SaveData::kBoxesFile));
}

TEST_F(HostileJson, NumbersThatDoNotFitRefuseTheRecordAndTheFileIsKeptAside) {
    // 1e300 is a valid double but too large for a float, and 99999999999 does not fit in 32 bits.
    // The message names timeOfDay, the first of the two in the text.
    const std::string text = R"({"dayState":1,"timeOfDay":1e300,"noOfCustomersAtCheckout":99999999999})";
    game.WriteFile(SaveData::kDayTimeFile, text);
    eng::Log::ClearCaptured();
    EXPECT_FALSE(store->GetDayTimeDataFromJson()) << "no day with a clock nobody wrote";
    EXPECT_TRUE(GameplayGame::Logged("Failed to parse DayTimeData: \"timeOfDay\" holds 1e+300 (out of range); "
                                     "moved aside as DayTimeData.json.corrupt-"));
    EXPECT_FALSE(game.engine().data().Exists(SaveData::kDayTimeFile));

    // The licence number inside a file chooses where it is saved again: a record for another
    // licence, or one whose number does not fit, is not taken for this one.
    for (const char* text : {R"({"myLicenseNum":5,"licensePrice":10})", R"({"myLicenseNum":1e308})"}) {
        game.WriteFile(SaveData::LicenseFileName(2), text);
        const auto licence = store->GetLicenseDataFromJsonAt(2);
        // Either answer will do here, no record or one numbered 2. What must not come back is a
        // record carrying another number.
        EXPECT_TRUE(!licence || licence->myLicenseNum == 2) << text;
    }
    // Written again because the loop above may have moved the file away. This time the refusal,
    // its message and the move are each checked.
    game.WriteFile(SaveData::LicenseFileName(2), R"({"myLicenseNum":5})");
    eng::Log::ClearCaptured();
    EXPECT_FALSE(store->GetLicenseDataFromJsonAt(2));
    EXPECT_TRUE(GameplayGame::Logged("LicensesData_2.json: it holds licence 5, not 2; moved aside as LicensesData_2.json.corrupt-"));
    EXPECT_FALSE(game.Exists(SaveData::LicenseFileName(2))) << "no later save replaces it";
}

TEST(HostileContent, EveryContentTableRefusesWithTheFileNamed) {
    for (const ContentTable& table : ContentTables()) {
        for (const auto& [what, text] : HostileTexts()) {
            // The parser runs before the exceptions below are considered, so the skipped texts
            // still test that it returns.
            const std::vector<std::string> errors = table.parse(text, "hostile.json");
            // A language file may hold any keys; bytes that are not UTF-8 may be refused or not.
            if (std::string(what) == "bytes that are not UTF-8") continue;
            if (table.asset == "localization/en.json" && std::string(what) == "lists of the wrong kind") continue;
            // Stops the test on an empty list, because the next line reads the first error.
            ASSERT_FALSE(errors.empty()) << table.asset << ": " << what;
            // Searching backwards from position 0 finds the name only at the very start. The name
            // passed in is not the table's own, so a parser with a fixed file name would fail.
            EXPECT_EQ(errors.front().rfind("hostile.json", 0), 0u) << errors.front();
            for (const std::string& e : errors) EXPECT_LT(e.size(), 400u) << table.asset << ": " << what;
        }
    }
}

// Mutations of a valid text: flipped and inserted bytes, cut and doubled spans, numbers made huge.
std::string Mutate(std::string text, std::mt19937& rng) {
    static const std::string kBytes = "{}[]\":,-+.eE0123456789 \\tnul\x80\xff";
    // Makes one to four edits. An erase can empty the text, and the loop then ends, since a
    // remainder by a size of zero is undefined.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = rng() % text.size();
        switch (rng() % 6) {
            case 0: text[at] = kBytes[rng() % kBytes.size()]; break;
            case 1: text.insert(at, 1, kBytes[rng() % kBytes.size()]); break;
            // Removes up to 16 bytes; near the end of the text erase takes what is left.
            case 2: text.erase(at, 1 + rng() % 16); break;
            case 3: text.insert(at, text.substr(at, 1 + rng() % 64)); break;
            case 4: text.insert(at, rng() % 2 ? "99999999999" : "1e400"); break;
            // Adds 1 to 300 opening brackets or braces with nothing to close them, which tests
            // nesting and a cut-off text together.
            default: text.insert(at, std::string(1 + rng() % 300, rng() % 2 ? '[' : '{')); break;
        }
    }
    return text;
}

int FuzzRuns() {
    const char* env = std::getenv("GARMORA_FUZZ_RUNS");
    // Unset gives 1500 runs. Text that is not a number reads as 0 and is raised to 1, so the fuzz
    // tests do not pass by running nothing.
    return env ? std::max(1, std::atoi(env)) : 1500;
}

TEST_F(HostileJson, FuzzedSaveFilesNeverCrashALoader) {
    // Valid files of every kind, as the game writes them.
    store->SaveIntoJsonFurniture({{3, FurnitureData{}}, {1, FurnitureData{}}});
    store->SaveIntoJsonStorageFurniture({{2, FurnitureData{}}});
    store->SaveIntoJsonDecor({{4, DecorData{}}});
    store->SaveIntoJsonBoxes({{5, BoxData{}}});
    store->SaveIntoJsonProgressionObjective({{7, ProgressionObjectiveType{}}});
    store->SaveIntoJsonCOCustomers({COCData{}});
    store->SaveIntoJsonDayTime(DayTimeData{});
    store->SaveIntoJsonDeliveryData(DeliveryData{});
    DayEndStatsData stats;
    store->SaveIntoJsonDayEndStats(&stats);
    StoreInteriorData interior;
    store->SaveIntoJsonStoreInterior(&interior);
    LicenseData licence;
    // The number decides the file name, so it must be 2 for the read below to find the file.
    licence.myLicenseNum = 2;
    // Two products give the mutations nested records to damage.
    licence.products.resize(2);
    store->SaveIntoJsonLicense(&licence);
    std::vector<std::string> valid;
    for (const SaveKind& kind : SaveKinds()) {
        valid.push_back(game.ReadFile(kind.file));
        // An empty text would pass through Mutate unchanged and the fuzzing would test nothing.
        ASSERT_FALSE(valid.back().empty()) << kind.file;
    }
    eng::Log::SetEnabled(false);  // thousands of expected lines
    // The seed is fixed, so a crash can be reached again by running the same test with the same
    // number of runs.
    std::mt19937 rng(20261226);
    const int runs = FuzzRuns();
    for (int i = 0; i < runs; ++i)
        for (std::size_t k = 0; k < SaveKinds().size(); ++k) {
            // A new file each time: rewriting one in place makes the file system flush it.
            std::filesystem::remove(game.File(SaveKinds()[k].file));
            game.WriteFile(SaveKinds()[k].file, Mutate(valid[k], rng));
            // The result is ignored: a mutated file may still be valid, so either answer is right
            // as long as the loader returns.
            SaveKinds()[k].loadsAsSafeValue(*store);
        }
    eng::Log::SetEnabled(true);
}

TEST(HostileContent, FuzzedContentTablesNeverCrashAReader) {
    std::mt19937 rng(1226);
    const int runs = FuzzRuns();
    for (const ContentTable& table : ContentTables()) {
        const auto valid = eng::ReadTextFile(std::filesystem::path(GARMORA_SOURCE_ASSETS) / table.asset);
        ASSERT_TRUE(valid) << table.asset;
        // Shows that the starting text is accepted, so the mutants begin close to valid and get
        // past the parser's first checks.
        ASSERT_TRUE(table.parse(*valid, table.asset).empty()) << "the real table is valid: " << table.asset;
        // Switched off only after the assertions, because a failed one leaves the test at once and
        // would keep logging off for later tests.
        eng::Log::SetEnabled(false);
        // One generator runs on through the tables, so the mutants a table gets depend on its
        // place in the list and on the run count.
        for (int i = 0; i < runs; ++i) table.parse(Mutate(*valid, rng), table.asset);
        eng::Log::SetEnabled(true);
    }
}

}  // namespace
}  // namespace garmora
