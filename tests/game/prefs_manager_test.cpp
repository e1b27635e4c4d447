// The preference layer on the gameplay scene: first-run values, the currency setters and their
// counters, licences and cashier name keys, and the first-run wipe of the save files.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/MoneyText.h"
#include "player_stock/products/ProductCatalogue.h"
#include "progression/economy/CashDisplayController.h"
#include "progression/economy/EnergyDisplayController.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;
using Value = eng::Preferences::Value;

// The type of the value is part of the check: two variants are equal only if they hold the same
// alternative, so an expected int 0 does not match a stored float 0.
struct FirstRunCase {
    const char* key;
    Value value;
};

// Every key a new install's first run writes, with its value (the small store stands both starter
// units; initialCash 500, initialEnergy 20 and a look
// sensitivity of 1 are the scene's values).
// The real seconds of the boot's one frame.
const float kOneFrame = static_cast<float>(1.0 / 60.0);

// The form of each literal picks the expected type: 0 is an int, 0.f a float, and the cashier name
// is wrapped in std::string so that the variant holds text. Change the form only together with the
// setter that writes the key, or the row fails although the number is the same.
const std::vector<FirstRunCase> kFirstRun = {
    {"playerCash", 500.f}, {"playerTutOrderCash", 0.f}, {"numOfInstRacks", 2}, {"numOfInstDecor", 0},
    {"numOfInstStorageRacks", 1}, {"numOfInstBoxes", 0}, {"isStoreOpen", 0}, {"isPrefsDataDeleted", 0},
    {"currentDay", 1}, {"energy", 20}, {"currentExpansion", 0}, {"currentStorageExpansion", 0},
    {"TutorialCompleted", 0}, {"TutorialStepCounter", 0}, {"LicenseTutPref", 0}, {"music", 1}, {"haptics", 1},
    {"sfx", 1}, {"shopLevel", 1}, {"playerXP", 0}, {"customersServed", 0}, {"customersToLevelUp", 5},
    {"cameraLookSensitivity", 9.f}, {"graphics", 2}, {"deliveryPosIndex", 0}, {"storage", 0},
    {"cashierLicense", 0}, {"cashierHired", 0}, {"cashierHiredOnRew", 0}, {"lastCashierHiredOnRew", 0},
    {"cashierRemTime", 0.f}, {"cashierHiredId", 0}, {"cashierSpawnedPosId", 0},
    {"hiredCashierName", std::string("John")}, {"savedCashierInst", 0}, {"rewardedCashierId", 0},
    {"coQueueLicense", 0}, {"coQueue", 5}, {"currentFloorTexture", 0}, {"currentWallTexture", 0},
    {"currentBuildVersion", AppVersion()}, {"levelUpRewardFetched", 0}, {"numOfPurchasedLicenses", 1},
    {"isStoreNameOnRewarded", 0}, {"isRewardedCashierON", 0}, {"isBlackFridayON", 0}, {"shopLvlForBF", 5},
    {"cashierCOCount", 10}, {"playerCOCount", 5}, {"blackFridayPopUpShown", 0}, {"isTipBox", 0},
    {"tipAmount", 0.f}, {"showCashierHirePopUp", 0}, {"cashierCostCash", 780.f}, {"cashierCostEnergy", 5},
    {"sessionCount", 1}, {"userPlayTime", kOneFrame}, {"isFirstFSold", 0}, {"isSecondFSold", 0},
    {"camSensitivityUpdated", 1}, {"isOpenShopBtn", 0}, {"rewardedCashierShopLevel", 0}, {"playerLanguage", 0},
    {"is3DCashEnergy", 0}, {"is3DInteriorDesign", 0}, {"BoxesStackType", 0}, {"BoxesStackClaimedLT", 0},
    {"BoxesStackClaimedDay", 0}, {"isInGameAdsActive", 0},
    // Written through the cash and energy setters, so the starting amounts count as earned.
    {"levelCashSpent", 0.f}, {"levelCashEarned", 500.f}, {"levelEnergySpent", 0}, {"levelEnergyEarned", 20},
    {"levelRewardedCount", 0}, {"levelInterCount", 0}, {"dayCashSpent", 0.f}, {"dayCashEarned", 500.f},
    {"dayEnergySpent", 0}, {"dayEnergyEarned", 20}, {"dayRewardedCount", 0}, {"dayInterCount", 0},
    // The first start counts its session; the pause of Leave banks the one frame played.
    {"levelPlayTime", kOneFrame}, {"dayPlayTime", kOneFrame},
    // A new install runs both economy variants.
    {"isSmallStoreActive", 1}, {"isNewLicensesActive", 1},
};

// Tries int, then float, and takes what is left as text. The type goes in front of the number
// because a failure can be a difference of type alone, such as int 0 against float 0.000000.
std::string Show(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    return "string '" + std::get<std::string>(v) + "'";
}

// Runs a whole first session, ends it, and compares the stored file with kFirstRun row by row.
// Leave has to come before the read, because the play time rows expect the frame that is banked on
// leaving.
TEST(FirstRun, WritesEveryKeyWithItsTypeAndValueAndTheStoreKeepsThem) {
    GameplayGame game;
    // The variants are set up before Boot because the first start is what writes them. The last
    // row of kFirstRun and the licence count further down both rely on the new-install variants.
    game.NewInstallVariants().Boot();
    game.Leave();
    // Read back from storage by a fresh store, as the next run would.
    eng::Preferences stored(game.File("prefs.sqlite"));
    // A missing key ends the test, since the next line would otherwise read through the end
    // iterator. A wrong value only marks a failure, so one run lists all the rows that differ up
    // to that point.
    for (const auto& c : kFirstRun) {
        auto it = stored.values().find(c.key);
        ASSERT_NE(it, stored.values().end()) << c.key;
        EXPECT_EQ(it->second, c.value) << c.key << ": " << Show(it->second) << ", wanted " << Show(c.value);
    }
    // One key per licence of the small store's licence table (the new licences): licence 0
    // owned, every other one not, and none past the last.
    const CatalogueLoad table = LoadProductCatalogue();
    // Checked before the set is used, because the next line dereferences what FindSet returns. The
    // licence count comes from the table, so adding a licence there needs no change here.
    ASSERT_TRUE(table.ok() && table.catalogue.FindSet("newLicenses"));
    const int licences = static_cast<int>(table.catalogue.FindSet("newLicenses")->licenses.size());
    ASSERT_GT(licences, 1);
    for (int i = 0; i < licences; ++i) {
        const std::string key = "productLicenses" + std::to_string(i);
        ASSERT_TRUE(stored.HasKey(key)) << key;
        // The fallback of -1 is neither of the two expected values, so a fallback cannot pass for
        // a licence that is stored as not owned.
        EXPECT_EQ(stored.GetInt(key, -1), i == 0 ? 1 : 0) << key;
    }
    // Indexes run from 0 to licences - 1, so this is the first key past the last licence.
    EXPECT_FALSE(stored.HasKey("productLicenses" + std::to_string(licences)));
    // Keys whose owners write them later are not written at start-up.
    for (const char* key : {"adRevenue", "netPanelFetched", "shopLvlForAdTimer", "shopLvlAdTimerThreshold",
                            "showRateUs", "interAdTimerOnRewarded", "isNewEconomyActive", "hasUserConsent",
                            "showAppOpenAd", "bannerPos"})
        EXPECT_FALSE(stored.HasKey(key)) << key;
}

// Open gives a preference store without loading the scene, so no first-run value has been written
// and the getters answer from their own defaults. These differ in places from what a first run
// stores: absent cash reads 0 and not 500, an absent shop level 0 and not 1, and an absent build
// version is empty.
TEST(FirstRun, GettersOfAbsentKeysGiveTheirDefaults) {
    GameplayGame game;
    game.Open();
    EXPECT_EQ(PrefsManager::currentDay(), 1);
    EXPECT_EQ(PrefsManager::shopLvlForAdTimer(), 2);
    EXPECT_EQ(PrefsManager::adShowTimerThresholdSL(), 120);
    EXPECT_EQ(PrefsManager::interAdTimerOnRewarded(), 40);
    EXPECT_EQ(PrefsManager::shopLvlForBlackFriday(), 5);
    EXPECT_EQ(PrefsManager::cashierCOCount(), 10);
    EXPECT_EQ(PrefsManager::playerCOCount(), 5);
    EXPECT_EQ(PrefsManager::showAppOpenAd(), 1);
    EXPECT_EQ(PrefsManager::hiredCashierName(), "John");
    EXPECT_EQ(PrefsManager::currentBuildVersion(), "");
    EXPECT_EQ(PrefsManager::playerCash(), 0.f);
    EXPECT_EQ(PrefsManager::shopLevel(), 0);
}

// Starting level one sends three events. The filter keeps just these names, so their order among
// themselves is checked while unrelated events may come in between.
TEST(FirstRun, ReportsTheStartOfLevelOneOnce) {
    GameplayGame game;
    game.Boot();
    std::vector<std::string> names;
    std::string body;
    for (const auto& e : GameplayGame::Analytics())
        if (e.name == "level_started" || e.name == "Progression" || e.name == "Level") {
            names.push_back(e.name);
            if (e.name == "level_started") body = e.body;
        }
    EXPECT_EQ(names, (std::vector<std::string>{"level_started", "Progression", "Level"}));
    EXPECT_EQ(body, R"({"1":"1"})");
    // The second half needs Analytics to hold only what was sent since the restart; an event kept
    // from the first run would fail it.
    game.Restart();
    for (const auto& e : GameplayGame::Analytics()) EXPECT_NE(e.name, "level_started");
}

// Gives the saved state values that a first run would not write, restarts, and expects them all
// back. A first run repeated by mistake would show as 500 cash, music 1, shop level 1 and licence
// 3 not owned.
TEST(SecondStart, ChangesNothingThatWasSavedAndKeepsTheSaveFiles) {
    GameplayGame game;
    game.NewInstallVariants().Boot();
    PrefsManager::setPlayerCash(42.5f);
    PrefsManager::setIsMusicOn(0);  // a key present with 0 stays 0
    PrefsManager::setShopLevel(7);
    PrefsManager::SetLicenseAt(3, 1);
    eng::Prefs().Save();
    // Read after the cash was set, so it includes whatever that call counted. Comparing with it
    // after the restart shows that loading a balance is not counted as earning it a second time.
    const float earned = PrefsManager::levelCashEarned();
    // Both files are written by hand, so that their survival does not depend on what the first
    // session happened to save.
    game.WriteFile(SaveData::kFurnitureFile, R"({"furnitureDataList":[]})");
    game.WriteFile(SaveData::LicenseFileName(0), R"({"products":[{},{},{},{},{},{}]})");

    game.Restart();
    EXPECT_EQ(PrefsManager::playerCash(), 42.5f);
    EXPECT_EQ(PrefsManager::isMusicOn(), 0);
    EXPECT_EQ(PrefsManager::shopLevel(), 7);
    EXPECT_EQ(PrefsManager::GetLicenseAt(3), 1);
    EXPECT_EQ(PrefsManager::levelCashEarned(), earned);
    EXPECT_EQ(PrefsManager::isPrefsDataDeleted(), 0);
    EXPECT_TRUE(game.Exists(SaveData::kFurnitureFile));
    EXPECT_TRUE(game.Exists(SaveData::LicenseFileName(0)));
    // Assigned once: a returning player keeps the variants of the first start.
    EXPECT_EQ(PrefsManager::isSmallStoreActive(), 1);
}

// Save files without any preferences stand for a wiped store, so the next start is a first run and
// must not load the old progress.
TEST(FirstRun, DeletesEverySaveFileLeftFromAWipedPreferenceStore) {
    GameplayGame game;
    const std::vector<std::string> files = {
        SaveData::kFurnitureFile,     SaveData::kStorageFurnitureFile, SaveData::kDecorFile,
        SaveData::kBoxesFile,         SaveData::kDeliveryFile,         SaveData::kStoreInteriorFile,
        SaveData::kDayTimeFile,       SaveData::kDayEndStatsFile,      SaveData::kCOCustomersFile,
        SaveData::kProgressionObjectiveFile, SaveData::LicenseFileName(0), SaveData::LicenseFileName(1)};
    // The content "{}" serves as a mark: a file that the start deletes and seeds again exists
    // afterwards but no longer reads "{}", which tells it from one that was left alone.
    for (const auto& f : files) game.WriteFile(f, "{}");
    // A file that is not in the list shows that the wipe goes by file and does not empty the
    // folder.
    game.WriteFile("notes.txt", "kept");
    game.Boot();
    for (const auto& f : files) {
        // The fresh morning writes a new day's statistics at once, and the starter units and the
        // store's own looks are seeded.
        if (f == SaveData::kDayEndStatsFile || f == SaveData::kFurnitureFile || f == SaveData::kStorageFurnitureFile ||
            f == SaveData::kStoreInteriorFile)
            EXPECT_NE(game.ReadFile(f), "{}") << f;
        else
            EXPECT_FALSE(game.Exists(f)) << f;
    }
    EXPECT_TRUE(game.Exists("notes.txt"));
}

// A store that already holds cash counts as a returning player even though most first-run keys are
// absent. The saved sensitivity of 3 is replaced by 9 on this start, while the 7 set later
// survives a restart, so the replacement must not depend on the sensitivity value alone.
TEST(FirstRun, ReturningPlayerWithoutSensitivityKeyGetsTheDefaultOnceAndNoVariants) {
    GameplayGame game;
    game.Open();
    eng::Prefs().SetFloat("playerCash", 10.f);
    eng::Prefs().SetFloat("cameraLookSensitivity", 3.f);
    eng::Prefs().Save();
    // The scene is loaded by hand because the keys must be in the store after Open and before the
    // scene starts. The single step then runs its first frame.
    game.engine().LoadScene(kGameplayScene);
    game.engine().Step(1.f / 60.f);
    EXPECT_EQ(PrefsManager::cameraLookSensitivity(), 9.f);
    EXPECT_EQ(PrefsManager::playerCash(), 10.f);
    EXPECT_EQ(PrefsManager::isSmallStoreActive(), 0);
    EXPECT_EQ(PrefsManager::isNewLicensesActive(), 0);
    EXPECT_EQ(PrefsManager::currentBuildVersion(), AppVersion());

    PrefsManager::setCameraLookSensitivity(7.f);
    game.Restart();
    EXPECT_EQ(PrefsManager::cameraLookSensitivity(), 7.f);
}

// ---- currencies

struct CashCase {
    // The balance before the call, the value passed, the balance expected afterwards, and what the
    // call alone should add to the earned and spent counters.
    float start, set, stored, earned, spent;
};

class CashSetter : public ::testing::TestWithParam<CashCase> {};

TEST_P(CashSetter, ClampsAtZeroCountsTheChangeAndRefreshesTheTopBar) {
    const CashCase c = GetParam();
    GameplayGame game;
    game.Boot();
    PrefsManager::setPlayerCash(c.start);
    // Setting the start balance goes through the counting setter as well: moving from a first-run
    // balance of 500 to 100 adds 400 to the spent counters. They are zeroed after it, so that only
    // the call under test is measured.
    PrefsManager::setLevelCashEarned(0);
    PrefsManager::setLevelCashSpent(0);
    PrefsManager::setDayCashEarned(0);
    PrefsManager::setDayCashSpent(0);
    auto* display = ReferenceManager::Instance()->CashDisplayController;

    // The change is counted from the clamped value. From 100 to -30 the balance becomes 0 and 100
    // is spent, not 130.
    PrefsManager::setPlayerCash(c.set);

    EXPECT_EQ(PrefsManager::playerCash(), c.stored);
    EXPECT_FLOAT_EQ(PrefsManager::levelCashEarned(), c.earned);
    EXPECT_FLOAT_EQ(PrefsManager::dayCashEarned(), c.earned);
    EXPECT_FLOAT_EQ(PrefsManager::levelCashSpent(), c.spent);
    EXPECT_FLOAT_EQ(PrefsManager::dayCashSpent(), c.spent);
    EXPECT_EQ(display->cashBeforeUpdate, c.start);
    EXPECT_EQ(display->allCashDisplayTxts[0]->text(), MoneyText(c.stored, "$"));
    // The display gets the signed change, for example 50.25 from 100 to 150.25, and -100 when -30
    // is clamped to 0.
    EXPECT_FLOAT_EQ(display->cashPhulantruValue, c.stored - c.start);  // the change refreshed
    // Handed to the writer at once: committed once it is drained.
    ASSERT_TRUE(eng::Prefs().Flush());
    // A second store on the same file sees only what has reached the disk, so the value cannot
    // come from the memory of the first one.
    eng::Preferences stored(game.File("prefs.sqlite"));
    EXPECT_EQ(stored.GetFloat("playerCash"), c.stored);
}

// The rows cover a rise, a fall, a value below zero and no change at all, where neither counter
// may move.
INSTANTIATE_TEST_SUITE_P(Cases, CashSetter,
                         ::testing::Values(CashCase{100, 150.25f, 150.25f, 50.25f, 0},
                                           CashCase{100, 40, 40, 0, 60},
                                           CashCase{100, -30, 0, 0, 100},  // negative: 0, the old value spent
                                           CashCase{100, 100, 100, 0, 0}));

struct EnergyCase {
    int start, set, stored, earned, spent;
};

class EnergySetter : public ::testing::TestWithParam<EnergyCase> {};

// Follows the cash test in whole numbers, so the counters are compared exactly. The start value is
// again set before the counters are cleared, because setting it counts too.
TEST_P(EnergySetter, ClampsAtZeroCountsTheChangeAndRefreshesTheTopBar) {
    const EnergyCase c = GetParam();
    GameplayGame game;
    game.Boot();
    PrefsManager::setEnergy(c.start);
    // The four setters share one signature, which lets the list hold them as plain function
    // pointers.
    for (auto set : {PrefsManager::setLevelEnergyEarned, PrefsManager::setLevelEnergySpent,
                     PrefsManager::setDayEnergyEarned, PrefsManager::setDayEnergySpent})
        set(0);
    auto* display = ReferenceManager::Instance()->EnergyDisplayController;

    PrefsManager::setEnergy(c.set);

    EXPECT_EQ(PrefsManager::energy(), c.stored);
    EXPECT_EQ(PrefsManager::levelEnergyEarned(), c.earned);
    EXPECT_EQ(PrefsManager::dayEnergyEarned(), c.earned);
    EXPECT_EQ(PrefsManager::levelEnergySpent(), c.spent);
    EXPECT_EQ(PrefsManager::dayEnergySpent(), c.spent);
    EXPECT_EQ(display->energyBeforeUpdate, c.start);
    EXPECT_EQ(display->allCashDisplayTxts[0]->text(), std::to_string(c.stored));
}

// In the third row -5 is clamped to 0, so the energy spent is 10 and not 15.
INSTANTIATE_TEST_SUITE_P(Cases, EnergySetter,
                         ::testing::Values(EnergyCase{10, 25, 25, 15, 0}, EnergyCase{10, 3, 3, 0, 7},
                                           EnergyCase{10, -5, 0, 0, 10}, EnergyCase{10, 10, 10, 0, 0}));

// A plain test takes no CashCase although it shares the suite's name: GoogleTest registers the
// parameterised ones under Cases/CashSetter. Going from an absent balance, read as 0, to 12 still
// counts 12 as earned.
TEST(CashSetter, WorksWithoutARegistry) {
    GameplayGame game;
    game.Open();  // no scene: no registry, no display
    PrefsManager::setPlayerCash(12.f);
    EXPECT_EQ(PrefsManager::playerCash(), 12.f);
    EXPECT_EQ(PrefsManager::levelCashEarned(), 12.f);
}

TEST(CashSetter, AsksForTheLicenceTutorialOnlyWhileItIsNotDone) {
    // Each pass plays a new game, and the two differ only in whether the licence tutorial is
    // marked as done.
    for (int licenseTut : {0, 1}) {
        GameplayGame game;
        game.Boot();
        PrefsManager::setIsStoreOpen(1);
        PrefsManager::setTutorialCompleted(1);
        PrefsManager::setShopLevel(2);
        PrefsManager::setLicenseTut(licenseTut);
        GameConstants::isDayActive = true;
        // These flags are static and belong to no game object. The first pass is expected to raise
        // this one, so it is lowered before each cash change.
        GameConstants::isLicenseTutorial = false;
        // The cash setter is what looks at the conditions, so it comes after all of them.
        PrefsManager::setPlayerCash(250);  // exactly the licence price is enough
        EXPECT_EQ(GameConstants::isLicenseTutorial, licenseTut == 0) << licenseTut;
    }
}

// ---- licences and cashier names

TEST(Licences, UnlockedIndexesStartWithZeroAndListOwnedOnesAscending) {
    GameplayGame game;
    game.Boot();
    EXPECT_EQ(PrefsManager::GetUnlockedLicensesIndexes(), std::vector<int>{0});
    // Licence 0 is switched off and still expected in the list. Licence 4 is set before 2, so the
    // result shows index order and not the order of the calls.
    PrefsManager::SetLicenseAt(0, 0);
    PrefsManager::SetLicenseAt(4, 1);
    PrefsManager::SetLicenseAt(2, 1);
    PrefsManager::SetLicenseAt(99, 1);  // beyond the licence count
    EXPECT_EQ(PrefsManager::GetUnlockedLicensesIndexes(), (std::vector<int>{0, 2, 4}));
}

TEST(CashierNames, IndexAdvancesAndWrapsPerCashier) {
    GameplayGame game;
    game.Open();
    // An absent index reads as 0. With three names the updates give 1, then 2, then back to 0 in
    // place of 3, then 1 again.
    const int expected[] = {1, 2, 0, 1};
    for (int want : expected) {
        PrefsManager::UpdateCashierNameIndexForCashier(7, 3);
        EXPECT_EQ(PrefsManager::GetCashierNameIndexForCashier(7, 3), want);
    }
    // The name of the key last used stays in this static string, so it is checked before cashier 8
    // is asked for. Cashier 8 was never advanced and still reads 0.
    EXPECT_EQ(GameConstants::cashierNameIdPref, "cashierNameIndex7");
    EXPECT_EQ(PrefsManager::GetCashierNameIndexForCashier(8, 3), 0);
}

TEST(DirectKeys, CanBeTestedAndDeleted) {
    GameplayGame game;
    game.Open();
    // Written through the engine's store and looked up through PrefsManager, which shows that both
    // work on the same keys.
    eng::Prefs().SetInt("FirstAd", 1);
    EXPECT_TRUE(PrefsManager::HasKey("FirstAd"));
    PrefsManager::DeleteKey("FirstAd");
    EXPECT_FALSE(PrefsManager::HasKey("FirstAd"));
}

}  // namespace
}  // namespace garmora
