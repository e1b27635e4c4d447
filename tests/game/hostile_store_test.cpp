// Hostile preference stores at the gameplay start: a store another process holds or the user
// cannot read stops the start and changes nothing; a damaged, emptied or wiped store starts a
// first run that keeps the earlier save files aside; a store that cannot be written lets play go
// on and says so. In no case is a save file deleted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "engine/persist/SaveHealth.h"
#include "foundation/state/PrefsManager.h"
#include "support/GameplayGame.h"
#include "support/RawStore.h"

namespace {

using garmora::PrefsManager;
using testsupport::GameplayGame;
using testsupport::RawStore;
namespace fs = std::filesystem;

const std::map<std::string, std::string> kSaves = {
    {"DeliveryData.json", R"({"boughtableBoxesQuantity":[2]})"},
    // A running day with nobody at the checkout: a restored start writes it back as it is.
    {"DayTimeData.json", R"({"dayState":0,"timeOfDay":12.5,"noOfCustomersAtCheckout":0})"},
    {"LicensesData_1.json", R"({"myLicenseNum":1,"isUnLocked":true,"products":[{},{},{},{},{},{}]})"},
};

enum class Outcome { Refused, FirstRunSavesAside, PlaysReportingSaves, Plays };

struct StoreCase {
    const char* name;
    std::function<void(const fs::path& store)> spoil;
    Outcome outcome;
    float cash = 777.f;  // after the start: kept, or the first-run amount of an emptied store
    bool needsNonRoot = false;
};

// A store of an earlier game: a player with cash 777 and the first run done.
void EarlierGame(GameplayGame& game) {
    game.Boot();
    PrefsManager::setPlayerCash(777.f);
    game.Leave();
    for (const auto& [name, text] : kSaves) game.WriteFile(name, text);
}

// Where each save file now is: in the one aside folder (a first run writes fresh files in place),
// else in place; its bytes unchanged.
std::string FindSaves(const fs::path& dir, bool& inPlace, fs::path& aside) {
    std::string problems;
    inPlace = true;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_directory() && e.path().filename().string().rfind("corrupt-", 0) == 0) aside = e.path();
    for (const auto& [name, text] : kSaves) {
        fs::path at = dir / name;
        if (!aside.empty() && fs::exists(aside / name)) {
            inPlace = false;
            at = aside / name;
        }
        std::ifstream in(at, std::ios::binary);
        const std::string got((std::istreambuf_iterator<char>(in)), {});
        if (got != text) problems += name + std::string(" lost or changed; ");
    }
    return problems;
}

class HostileStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(HostileStore, NeverCostsASaveFile) {
    const StoreCase& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "file modes do not bind root";
    GameplayGame game;
    EarlierGame(game);
    const fs::path store = game.File("prefs.sqlite");
    c.spoil(store);

    game.Open();
    if (c.outcome == Outcome::Refused) {
        try {
            game.engine().prefs();
            ADD_FAILURE() << "the start went on";
        } catch (const eng::PreferencesUnavailable& e) {
            EXPECT_NE(std::string(e.what()).find(store.string()), std::string::npos) << e.what();
        }
        ::chmod(store.c_str(), 0644);
        bool inPlace;
        fs::path aside;
        EXPECT_EQ(FindSaves(game.dir(), inPlace, aside), "");
        EXPECT_TRUE(inPlace && aside.empty()) << "nothing was moved";
        return;
    }

    game.engine().LoadScene(garmora::kGameplayScene);
    game.engine().Step(1.f / 60.f);
    game.engine().data().Flush();  // what the start wrote is on disk
    bool inPlace;
    fs::path aside;
    EXPECT_EQ(FindSaves(game.dir(), inPlace, aside), "");
    switch (c.outcome) {
        case Outcome::FirstRunSavesAside:
            EXPECT_FALSE(inPlace) << "the first run moved the saves aside";
            EXPECT_EQ(PrefsManager::playerCash(), c.cash);
            EXPECT_TRUE(GameplayGame::Logged("a first run over earlier save files; moved BoxesSaveData.json, COCData.json, DayEndStatsData.json, DayTimeData.json, "
                                             "DeliveryData.json, FurnitureSaveData.json, LicensesData_1.json, ProgressionObjectiveSaveData.json, "
                                             "StorageFurnitureSaveData.json, StoreInteriorData.json to corrupt-"));
            EXPECT_FALSE(eng::SaveHealth::Failed());
            break;
        case Outcome::PlaysReportingSaves:
            EXPECT_TRUE(inPlace);
            EXPECT_EQ(PrefsManager::playerCash(), c.cash);
            EXPECT_TRUE(eng::SaveHealth::Failed()) << "the failed saves are reported";
            break;
        case Outcome::Plays:
            EXPECT_TRUE(inPlace);
            EXPECT_EQ(PrefsManager::playerCash(), 777.f);
            EXPECT_FALSE(eng::SaveHealth::Failed());
            break;
        case Outcome::Refused: break;
    }
    game.Leave();
    ::chmod(store.c_str(), 0644);
}

const StoreCase kCases[] = {
    {"Mode000", [](const fs::path& s) { ::chmod(s.c_str(), 0); }, Outcome::Refused, 777.f, true},
    {"Empty", [](const fs::path& s) { std::ofstream(s, std::ios::trunc); }, Outcome::FirstRunSavesAside, 500.f},
    {"NotADatabase",
     [](const fs::path& s) { std::ofstream(s, std::ios::trunc) << std::string(4096, 'x'); },
     Outcome::FirstRunSavesAside, 500.f},
    {"NoTable", [](const fs::path& s) { RawStore(s).Exec("DROP TABLE prefs"); }, Outcome::FirstRunSavesAside, 500.f},
    {"NoFirstRunKey",
     [](const fs::path& s) { RawStore(s).Exec("DELETE FROM prefs WHERE key = 'isPrefsDataDeleted'"); },
     Outcome::FirstRunSavesAside},
    {"ReadOnly", [](const fs::path& s) { ::chmod(s.c_str(), 0444); }, Outcome::PlaysReportingSaves, 777.f, true},
    {"InvalidUtf8Row",
     [](const fs::path& s) { RawStore(s).Exec("INSERT INTO prefs VALUES (CAST(X'FF80' AS TEXT), 2, CAST(X'C3' AS TEXT))"); },
     Outcome::Plays},
};

INSTANTIATE_TEST_SUITE_P(Stores, HostileStore, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers a store should never hold load as the key's safe value, each with one line naming it,
// and the start is not taken for a first run.
TEST(HostileStoreNumbers, OutOfRangeValuesLoadAsSafeValues) {
    GameplayGame game;
    EarlierGame(game);
    {
        RawStore raw(game.File("prefs.sqlite"));
        raw.Exec("UPDATE prefs SET value = 9.9e300 WHERE key = 'playerCash'");
        raw.Exec("UPDATE prefs SET value = -5 WHERE key = 'energy'");
        raw.Exec("UPDATE prefs SET value = 99999999999 WHERE key = 'currentDay'");
        raw.Exec("UPDATE prefs SET value = NULL WHERE key = 'dayCashEarned'");
    }
    game.Boot();
    EXPECT_EQ(PrefsManager::playerCash(), 0.f);
    EXPECT_EQ(PrefsManager::energy(), 0);
    EXPECT_EQ(PrefsManager::currentDay(), 1) << "not 1215752191";
    EXPECT_EQ(PrefsManager::dayCashEarned(), 0.f);
    for (const char* key : {"\"playerCash\" holds 9.9e+300", "\"energy\" holds a negative amount",
                            "\"currentDay\" holds 99999999999", "\"dayCashEarned\" holds no number"})
        EXPECT_TRUE(GameplayGame::Logged(key)) << key;
    EXPECT_TRUE(game.Exists("DeliveryData.json")) << "not a first run";
}

}  // namespace
