// Damaged files at the start. A save file that is cut short, of another shape, or holds a record
// that cannot be taken (a number past its field's range, a key twice) is moved aside whole, with
// one line naming it and the reason, and the game starts without it. A content file that is cut
// short, nests a value 100,000 deep or holds a key twice stops the start naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "foundation/saves/SaveData.h"
#include "foundation/saves/SaveWrappers.h"
#include "foundation/startup/ReferenceManager.h"
#include "scene/ContentCheck.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;
namespace fs = std::filesystem;

// A day running at 12:30 with nobody at the checkout: the start restores it, and with it the
// day's statistics.
const std::string kRunningDay = R"({"dayState":0,"timeOfDay":12.5,"noOfCustomersAtCheckout":0})";

struct SaveKind {
    std::string file;
    std::string label;  // in the line "Failed to parse LABEL: ..."
    std::string valid;  // one record, as the game writes it
    // Loads the file once the game has started; null when the start itself loads it.
    std::function<void(SaveData&)> load;
};

template <class Wrapper, class Pair, class T>
std::string OneRecordList(std::vector<Pair> Wrapper::*list, T value) {
    Wrapper w;
    (w.*list).emplace_back(3, value);
    return eng::json::ToText(w);
}

const std::vector<SaveKind>& SaveKinds() {
    static const std::vector<SaveKind> kinds = {
        {SaveData::kFurnitureFile, "FurnitureSaveData",
         OneRecordList(&FurnitureDataWrapper::furnitureDataList, FurnitureData{}), nullptr},
        {SaveData::kStorageFurnitureFile, "StorageFurnitureSaveData",
         OneRecordList(&StorageFurnitureDataWrapper::furnitureDataList, FurnitureData{}), nullptr},
        {SaveData::kDecorFile, "DecorSaveData", OneRecordList(&DecorDataWrapper::decorDataList, DecorData{}), nullptr},
        {SaveData::kBoxesFile, "BoxesSaveData", OneRecordList(&BoxDataWrapper::boxesDataList, BoxData{}), nullptr},
        {SaveData::kDayTimeFile, "DayTimeData", kRunningDay, nullptr},
        {SaveData::kDayEndStatsFile, "DayEndStatsData", eng::json::ToText(DayEndStatsData{}), nullptr},
        {SaveData::kDeliveryFile, "DeliveryData", eng::json::ToText(DeliveryData{}), nullptr},
        {SaveData::kProgressionObjectiveFile, "ProgressionObjectiveSaveData",
         OneRecordList(&ProgressionObjectiveWrapper::progressionObjectivesDataList, ProgressionObjectiveType{}),
         [](SaveData& s) { s.LoadFromJsonProgressionObjective(); }},
        {SaveData::kCOCustomersFile, "COCData", eng::json::ToText(COCDataListWrapper{{COCData{}}}),
         [](SaveData& s) { s.GetCOCustomersFromJson(); }},
        {SaveData::kStoreInteriorFile, "StoreInteriorData", eng::json::ToText(StoreInteriorData{}),
         [](SaveData& s) { s.GetStoreInteriorDataFromJson(); }},
    };
    return kinds;
}

bool IsList(const std::string& text) { return text.find("\":[{") != std::string::npos; }

// The name of the first key of the text's top object.
std::string FirstKey(const std::string& text) { return text.substr(2, text.find('"', 2) - 2); }

// Where the first record starts: the list's first element, else the top object.
std::size_t FirstRecord(const std::string& text) { return IsList(text) ? text.find("[{") + 1 : 0; }

struct Damage {
    const char* name;
    std::function<std::string(const std::string& valid)> spoil;
};

const Damage kDamages[] = {
    {"Truncated", [](const std::string& v) { return v.substr(0, v.size() / 2); }},
    {"AnArray", [](const std::string&) { return std::string("[1,2,3]"); }},
    {"Null", [](const std::string&) { return std::string("null"); }},
    {"ListIsAnObject",
     [](const std::string& v) {
         return IsList(v) ? "{\"" + FirstKey(v) + "\":{}}" : std::string("[{}]");
     }},
    // The record's first key holds a number too large for any field.
    {"NumberPastItsRange",
     [](const std::string& v) {
         std::string t = v;
         const std::size_t at = FirstRecord(t);
         return t.insert(at + 1, "\"" + FirstKey(t.substr(at)) + "\":1e300,");
     }},
    // The record's first key comes twice (the first time null, which alone would be no fault).
    {"DuplicateKey",
     [](const std::string& v) {
         std::string t = v;
         const std::size_t at = FirstRecord(t);
         return t.insert(at + 1, "\"" + FirstKey(t.substr(at)) + "\":null,");
     }},
};

struct SaveCase {
    const SaveKind* kind;
    const Damage* damage;
};

std::vector<SaveCase> SaveCases() {
    std::vector<SaveCase> cases;
    for (const SaveKind& kind : SaveKinds())
        for (const Damage& damage : kDamages) cases.push_back({&kind, &damage});
    return cases;
}

class DamagedSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(DamagedSave, IsMovedAsideWholeWithALineAndTheGameStarts) {
    const SaveKind& kind = *GetParam().kind;
    const std::string damaged = GetParam().damage->spoil(kind.valid);
    ASSERT_NE(damaged, kind.valid);
    GameplayGame game;
    game.Boot();  // an earlier game past the tutorial, whose deliveries are restored at a start
    eng::Prefs().SetInt("TutorialCompleted", 1);
    eng::Prefs().SetInt("FirstDeliveryOrdered", 1);
    game.Leave();
    if (kind.file != SaveData::kDayTimeFile) game.WriteFile(SaveData::kDayTimeFile, kRunningDay);
    game.WriteFile(kind.file, damaged);
    eng::Log::ClearCaptured();

    game.Boot();
    ASSERT_NE(ReferenceManager::Instance(), nullptr) << "the game started";
    if (kind.load) kind.load(*SaveData::Instance());
    for (int i = 0; i < 90; ++i) game.engine().Step(1.f / 60.f);  // past the deliveries' restore at 1 s
    game.Leave();  // every manager saves what it holds

    fs::path aside;
    for (const auto& e : fs::directory_iterator(game.dir()))
        if (e.path().filename().string().starts_with(kind.file + ".corrupt-")) aside = e.path();
    ASSERT_FALSE(aside.empty()) << damaged;
    EXPECT_EQ(*eng::ReadTextFile(aside), damaged);
    const std::string line = "SAVE-DATA : Failed to parse " + kind.label + ": ";
    int lines = 0;
    for (const auto& l : eng::Log::Captured())
        if (l.text.find(line) != std::string::npos) {
            ++lines;
            EXPECT_NE(l.text.find("; moved aside as " + aside.filename().string()), std::string::npos) << l.text;
        }
    EXPECT_EQ(lines, 1) << damaged;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSave, ::testing::ValuesIn(SaveCases()), [](const auto& info) {
    std::string name = info.param.kind->label + info.param.damage->name;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

// The reasons of the lines, for the faults the reader tells apart.
TEST(DamagedSaveLines, SayWhatIsWrong) {
    GameplayGame game;
    game.Open();
    SaveData* store = game.engine().CreateObject("SaveData")->AddComponent<SaveData>();
    const std::pair<std::string, std::string> cases[] = {
        {R"({"boxesDataList":{}})", "\"boxesDataList\" is not an array"},
        {R"([{"key":1}])", "the text is not a JSON object"},
        {R"({"boxesDataList":[],"boxesDataList":[{"key":1,"boxDataValue":{}}]})", "\"boxesDataList\" appears twice"},
        {R"({"boxesDataList":[{"key":1,"boxDataValue":{"numOfItems":2,"numOfItems":3}}]})",
         "\"numOfItems\" appears twice"},
        {R"({"boxesDataList":[{"key":1,"boxDataValue":{"k\u0065y2":1,"key2":1}}]})", "\"key2\" appears twice"},
        {R"({"boxesDataList":[{"key":99999999999,"boxDataValue":{}}]})", "\"key\" holds 99999999999 (out of range)"},
    };
    for (const auto& [text, reason] : cases) {
        game.WriteFile(SaveData::kBoxesFile, text);
        eng::Log::ClearCaptured();
        EXPECT_TRUE(store->LoadFromJsonBoxes().empty()) << text;
        EXPECT_TRUE(GameplayGame::Logged("Failed to parse BoxesSaveData: " + reason +
                                         "; moved aside as BoxesSaveData.json.corrupt-"))
            << text;
    }
    // An empty object, or a list of nothing, is no damage: nothing to keep.
    for (const char* text : {"{}", R"({"boxesDataList":null})", R"({"boxesDataList":[]})"}) {
        game.WriteFile(SaveData::kBoxesFile, text);
        EXPECT_TRUE(store->LoadFromJsonBoxes().empty()) << text;
        EXPECT_TRUE(game.engine().data().Exists(SaveData::kBoxesFile)) << text;
    }
}

// A second "savedClockTimeString" once delivered every order at once: now the record is refused.
TEST(DamagedSaveLines, ADeliveryFileWithAKeyTwiceIsNotTakenAtAll) {
    GameplayGame game;
    game.Open();
    SaveData* store = game.engine().CreateObject("SaveData")->AddComponent<SaveData>();
    const std::string text = R"({"savedClockTimeString":"2026-12-27 10:00:00","savedClockTimeString":""})";
    game.WriteFile(SaveData::kDeliveryFile, text);
    EXPECT_FALSE(store->GetDeliveryDataFromJson());
    EXPECT_TRUE(
        GameplayGame::Logged("Failed to parse DeliveryData: \"savedClockTimeString\" appears twice; moved aside"));
}

// ---------------------------------------------------------------- content

std::vector<std::string> ContentFiles(const fs::path& assets) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(assets))
        if (e.path().extension() == ".json") files.push_back(fs::relative(e.path(), assets).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

struct ContentDamage {
    const char* name;
    std::function<std::string(const std::string& valid)> spoil;
    const char* said;  // in the error that names the file; null: the file named is enough
};

const ContentDamage kContentDamages[] = {
    {"nested 100,000 deep",
     [](const std::string& v) {
         std::string t = v;
         return t.insert(t.find('{') + 1, "\"deep\":" + std::string(100000, '[') + std::string(100000, ']') + ",");
     },
     "nested deeper than 128"},
    {"truncated", [](const std::string& v) { return v.substr(0, v.size() / 2); }, nullptr},
    {"a key twice",
     [](const std::string& v) {
         std::string t = v;
         const std::size_t open = t.find('"', t.find('{'));
         const std::string key = t.substr(open, t.find('"', open + 1) - open + 1);
         return t.insert(t.find('{') + 1, key + ":0,");
     },
     "appears twice"},
};

TEST(DamagedContent, EveryContentFileStopsTheStartNamingItself) {
    testsupport::TempDir assets;
    fs::copy(GARMORA_SOURCE_ASSETS, assets.path(), fs::copy_options::recursive);
    ASSERT_TRUE(ContentErrors(assets.path()).empty()) << "the real content is whole";
    const std::vector<std::string> files = ContentFiles(assets.path());
    ASSERT_GT(files.size(), 30u);
    for (const std::string& file : files) {
        const fs::path path = assets.path() / file;
        const std::string valid = *eng::ReadTextFile(path);
        for (const ContentDamage& damage : kContentDamages) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << damage.spoil(valid);
            const std::vector<std::string> errors = ContentErrors(assets.path());
            const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
                return e.find(file + ":") != std::string::npos &&
                       (!damage.said || e.find(damage.said) != std::string::npos);
            });
            EXPECT_TRUE(named) << file << ", " << damage.name << ":\n"
                               << (errors.empty() ? std::string("no error") : errors.front());
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << valid;
    }
}

TEST(DamagedContent, TheGameExitsWithOneWithoutStarting) {
    testsupport::TempDir assets, data;
    fs::copy(GARMORA_SOURCE_ASSETS, assets.path(), fs::copy_options::recursive);
    std::ofstream(assets.path() / "ui" / "pause_panel.json", std::ios::trunc)
        << "{\"kind\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string cmd = "GARMORA_ASSETS_DIR=" + assets.path().string() + " " + GARMORA_BINARY +
                            " --headless --frames 5 --data-dir " + data.path().string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("garmora: ui/pause_panel.json: not valid JSON (values are nested deeper than 128 levels)"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(data.path() / "prefs.sqlite")) << "nothing was started";
}

}  // namespace
}  // namespace garmora
