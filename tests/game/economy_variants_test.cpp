// The economy variants: the once-per-install assignment, the migration of saves from builds
// that kept no version (a kill at any point multiplies once), the furniture-index flag, the
// small store and the new licences, the new economy one start after the remote switch, and the
// table's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/persist/Preferences.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/ProductCatalogue.h"
#include "progression/boughtable/Boughtable.h"
#include "progression/economy/EconomyManager.h"
#include "progression/economy/EconomyScene.h"
#include "progression/economy/EconomySettings.h"
#include "progression/economy/SmallStoreTestManager.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionManager.h"
#include "engine/render/MeshRenderer.h"
#include "player_stock/interior/StoreInteriorManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/StoreUIManager.h"
#include "foundation/ui/UICanvases.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/licenses/LicenseCard.h"
#include "progression/licenses/LicenseCards.h"
#include "progression/licenses/LicenseManager.h"
#include "progression/objectives/ProgressionObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

namespace fs = std::filesystem;
using testsupport::GameplayGame;

// The shipped content with economy.json's top-level values replaced, for the length of a test.
class EconomyAssets {
public:
    explicit EconomyAssets(const nlohmann::json& changes) {
        const fs::path source = GARMORA_SOURCE_ASSETS;
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "economy") fs::create_directory_symlink(entry.path(), dir_.path() / entry.path().filename());
        nlohmann::json economy = nlohmann::json::parse(std::ifstream(source / kEconomySettingsFile));
        // A merge patch replaces just the keys it names and merges nested objects, so
        // {"economyMultiplier": 10} leaves the rest of the table as it was. A null value would
        // remove its key.
        economy.merge_patch(changes);
        // This must be a real directory: writing through a link would overwrite the source
        // economy.json.
        fs::create_directories(dir_.path() / "economy");
        std::ofstream(dir_.path() / kEconomySettingsFile) << economy.dump(2);
        // The environment belongs to the whole process, so two of these objects must not be alive
        // at once.
        setenv("GARMORA_ASSETS_DIR", dir_.path().c_str(), 1);
    }
    // The body runs before dir_ is destroyed, so the variable stops naming the directory before
    // its owner goes away.
    ~EconomyAssets() { unsetenv("GARMORA_ASSETS_DIR"); }

private:
    testsupport::TempDir dir_;
};

nlohmann::json Economy(GameplayGame& game) { return EconomyState(game.engine()); }

// Counts in the shared analytics record, which is not tied to one game object. Call
// ClearAnalytics() first to count the reports of a single start.
int Reports(const std::string& name) {
    int n = 0;
    for (const auto& r : GameplayGame::Analytics())
        if (r.service == "gameEvents" && r.name == name) ++n;
    return n;
}

// ---- assignment

struct AssignmentCase {
    const char* what;
    bool existingSave;   // "playerCash" stored
    int storedSmall;     // -1: no key
    int storedLicences;  // -1: no key
    // The values both flags must have after the first start, and again after the restart.
    int small, licences;
    int reports;  // SmallStore + NewLicenses reports at the first start
};

class Assignment : public ::testing::TestWithParam<AssignmentCase> {};

TEST_P(Assignment, WritesAMissingKeyOnceAndNeverChangesAStoredOne) {
    const AssignmentCase& c = GetParam();
    GameplayGame game;
    // The game is opened without its gameplay scene, so the preferences below are in place before
    // the start that reads them.
    game.NewInstallVariants().Open();
    if (c.existingSave) eng::Prefs().SetFloat("playerCash", 80.f);
    // A stored 0 is a real choice and is written; -1 leaves the key out, which is what asks for an
    // assignment.
    if (c.storedSmall >= 0) eng::Prefs().SetInt("isSmallStoreActive", c.storedSmall);
    if (c.storedLicences >= 0) eng::Prefs().SetInt("isNewLicensesActive", c.storedLicences);
    eng::Prefs().Save();
    game.engine().LoadScene(kGameplayScene);
    game.engine().Step(1.f / 60.f);
    EXPECT_EQ(PrefsManager::isSmallStoreActive(), c.small) << c.what;
    EXPECT_EQ(PrefsManager::isNewLicensesActive(), c.licences) << c.what;
    EXPECT_EQ(Reports("SmallStore") + Reports("NewLicenses"), c.reports) << c.what;

    // Drops the reports of the first start, so the count after the restart shows only what the
    // second one sent.
    GameplayGame::ClearAnalytics();
    game.Restart();
    EXPECT_EQ(PrefsManager::isSmallStoreActive(), c.small) << c.what;
    EXPECT_EQ(PrefsManager::isNewLicensesActive(), c.licences) << c.what;
    EXPECT_EQ(Reports("SmallStore") + Reports("NewLicenses"), 0) << c.what << ": assigned once";
}

// Each missing key is filled and reported on its own. In the last row the small store is already
// stored as 1 and stays so, while the missing licences key becomes 0 because the save is old,
// which makes one report.
INSTANTIATE_TEST_SUITE_P(Variants, Assignment,
                         ::testing::Values(AssignmentCase{"new install", false, -1, -1, 1, 1, 2},
                                           AssignmentCase{"save from before the variants", true, -1, -1, 0, 0, 2},
                                           AssignmentCase{"new install, both stored off", false, 0, 0, 0, 0, 0},
                                           AssignmentCase{"old save, small store stored on", true, 1, -1, 1, 0, 1}));

// ---- migration

class Migration : public ::testing::Test {
protected:
    // Members are built in order, so the changed assets are in place before the game exists, and
    // they are destroyed after it. Keep assets above game.
    EconomyAssets assets{{{"economyMultiplier", 10}}};
    GameplayGame game;

    // A save of a build that kept no version: $100, licences 0 and 2 owned, licence 2's file with
    // the player's prices 1.5 and 0.
    void WriteOldSave() {
        // Writes no currentBuildVersion, which is what makes the save an old one. Licence 2 gets a
        // price file, while licence 0 is owned without one. The game is closed at the end, so the
        // caller's Restart() begins from what is on disk.
        game.Open();
        eng::Prefs().SetFloat("playerCash", 100.f);
        eng::Prefs().SetInt("productLicenses0", 1);
        eng::Prefs().SetInt("productLicenses2", 1);
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().SetInt("isPrefsDataDeleted", 0);
        eng::Prefs().Save();
        game.WriteFile("LicensesData_2.json",
                       R"({"myLicenseNum":2,"products":[{"userPrice":1.5},{"userPrice":0},{},{},{},{}]})");
        game.Close();
    }
    // Reads the file and not the loaded licences, so it shows the prices that the next start would
    // find.
    std::vector<float> SavedPrices() {
        const nlohmann::json file = nlohmann::json::parse(game.ReadFile("LicensesData_2.json"));
        return {file["products"][0]["userPrice"].get<float>(), file["products"][1]["userPrice"].get<float>()};
    }
    // With the multiplier 10, $100 becomes 1000 and the price 1.5 becomes 15, while 0 stays 0. A
    // second pass would show as 10000 and 150, so these values prove exactly one.
    void ExpectMigratedOnce() {
        EXPECT_EQ(PrefsManager::playerCash(), 1000.f);
        EXPECT_EQ(PrefsManager::licenseTut(), 1);
        EXPECT_EQ(SavedPrices(), (std::vector<float>{15.f, 0.f}));
        EXPECT_EQ(PrefsManager::currentBuildVersion(), AppVersion());
    }
    // The hook is static and would otherwise carry over into the tests that follow.
    void TearDown() override { EconomyManager::stopAt = nullptr; }
};

TEST_F(Migration, MultipliesCashAndOwnedLicencePricesOnceAndSkipsTheLicenceTutorial) {
    WriteOldSave();
    game.Restart();
    ExpectMigratedOnce();
    EXPECT_EQ(Economy(game)["migrated"], true);
    EXPECT_EQ(PrefsManager::isSmallStoreActive(), 0) << "an older save plays the big store";
    // The version is stored by now, so this start must leave cash and prices alone and report no
    // migration.
    game.Restart();
    ExpectMigratedOnce();
    EXPECT_EQ(Economy(game)["migrated"], false);
}

TEST_F(Migration, AKillAtAnyStepMultipliesOnceAtTheNextStart) {
    // Each round writes a new old save and cuts the migration at one step number, then lets a
    // later start finish the work.
    for (int step : {0, 1, -1}) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        WriteOldSave();
        // step is captured by value. The hook answers true only for this round's number, which
        // plays the kill.
        EconomyManager::stopAt = [step](int at) { return at == step; };
        game.Restart();
        game.Close();
        // The hook has to go before the next start, or that one would be cut at the same step.
        EconomyManager::stopAt = nullptr;
        game.Restart();
        ExpectMigratedOnce();
        // One more start catches a migration that finished but did not record that it had.
        game.Restart();
        ExpectMigratedOnce();
        game.Close();
        // All rounds share one game object, so its directory is emptied, after Close(), to keep
        // one round's files out of the next.
        fs::remove_all(game.dir());
        fs::create_directories(game.dir());
    }
}

// ---- furniture-index flag

struct FlagCase {
    const char* what;
    bool flagKey, existingSave;
    const char* version;
    // Written into economy.json for this case; the running build's number is compared with it.
    int versionCodeOfCheck;
    bool flag;
};

class FurnitureFlag : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FurnitureFlag, IsSetOnlyForSavesThatNeedTheIndexCorrection) {
    const FlagCase& c = GetParam();
    // Declared before the game, so that the game reads the changed table and is destroyed first.
    EconomyAssets assets{{{"versionCodeOfCheck", c.versionCodeOfCheck}}};
    GameplayGame game;
    game.Open();
    // The key is written only when the case wants it, so the other cases start with no record of a
    // correction.
    if (c.flagKey) eng::Prefs().SetInt("isGameUpdated", 1);
    if (c.existingSave) eng::Prefs().SetFloat("playerCash", 10.f);
    eng::Prefs().SetString("currentBuildVersion", c.version);
    eng::Prefs().Save();
    game.engine().LoadScene(kGameplayScene);
    // No frame is stepped after the scene loads, so the flag has to be set during the load itself.
    EXPECT_EQ(GameConstants::isGameUpdated, c.flag) << c.what;
}

// Taken from the running build, so the last two cases stay on either side of the limit whatever
// its number is. AppBuildId() must hold a value here.
const int kBuildId = *AppBuildId();
// The limit itself counts as new enough: a check at kBuildId leaves the flag off, and one at
// kBuildId + 1 turns it on. The three rows above use 100 and differ by the key and the saved
// version.
INSTANTIATE_TEST_SUITE_P(Variants, FurnitureFlag,
                         ::testing::Values(FlagCase{"already corrected", true, true, "", 100, false},
                                           FlagCase{"saved by 1.12", false, true, "1.12", 100, false},
                                           FlagCase{"an existing save", false, true, "1.10", 100, true},
                                           FlagCase{"new install, build at the check", false, false, "", kBuildId, false},
                                           FlagCase{"new install, build below the check", false, false, "", kBuildId + 1, true}));

// ---- the variants applied

TEST(SmallStore, OffIgnoresTheNewLicencesFlag) {
    GameplayGame game;
    game.NewInstallVariants().BootWithPrefs({{"isSmallStoreActive", 0}, {"isNewLicensesActive", 1}, {"TutorialCompleted", 1}});
    const nlohmann::json economy = Economy(game);
    EXPECT_EQ(economy["smallStore"], false);
    // The preference holds 1, yet the game reports false: the new licences count only together
    // with the small store.
    EXPECT_EQ(economy["newLicenses"], false);
    EXPECT_EQ(economy["licenceSet"], "standard");
    EXPECT_EQ(economy["licencePrices"].size(), 10u);
    EXPECT_EQ(game.engine().Find("SmallStoreRightWall"), nullptr);
}

TEST(SmallStore, ANewInstallOpensOnTheSmallStoreWithTheNewLicencesOwningTheFirst) {
    GameplayGame game;
    game.NewInstallVariants().BootWithPrefs({{"TutorialCompleted", 1}});
    const nlohmann::json economy = Economy(game);
    EXPECT_EQ(economy["smallStore"], true);
    EXPECT_EQ(economy["licenceSet"], "newLicenses");
    EXPECT_EQ(economy["licencePrices"][1], 250);
    EXPECT_NE(game.engine().Find("SmallStoreRightWall"), nullptr);
    // Every new licence has its key: the first owned, the rest not.
    EXPECT_EQ(PrefsManager::GetLicenseAt(0), 1);
    // Licences are numbered from 0, so the set of 13 ends at 12 and there must be no key for 13.
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(PrefsManager::GetLicenseAt(n), 0) << n;
    EXPECT_FALSE(eng::Prefs().HasKey("productLicenses13"));
    FurnitureManager* furniture = ReferenceManager::Instance()->FurnitureManager;
    ASSERT_NE(furniture->secondFurniture, nullptr);
    EXPECT_TRUE(furniture->secondFurniture->gameObject()->activeSelf()) << "the small store stands both starter units";
}

TEST(NewEconomy, ARemoteSwitchTakesEffectAtTheNextStart) {
    GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}});
    FurnitureManager* furniture = ReferenceManager::Instance()->FurnitureManager;
    // Copied as a number, because the restart below replaces the prefabs it is read from.
    const float oldRail = furniture->allFurniturePrefabs[0]->unitPrice;
    PrefsManager::setIsNewEconomyActive(1);  // as the remote mirror writes it during play
    // The stored switch is already 1, but the running game keeps the economy it started with,
    // prices included.
    EXPECT_EQ(Economy(game)["newEconomy"], false);
    EXPECT_EQ(Economy(game)["licencePrices"][1], 250);

    game.Restart();
    EXPECT_EQ(Economy(game)["newEconomy"], true);
    EXPECT_EQ(Economy(game)["licencePrices"], nlohmann::json::parse("[0, 300, 700, 1200, 1700, 2200, 2800, 3500, 4100, 4700]"));
    // Fetched again, since the references taken before the restart belong to the earlier scene.
    ReferenceManager* refs = ReferenceManager::Instance();
    EXPECT_EQ(refs->expansionManager->expansionCards[0]->expansionPrice, 600);
    const Furniture* rail = refs->FurnitureManager->allFurniturePrefabs[0];
    EXPECT_EQ(rail->unitPrice, 200.f);
    // The price is held both on the piece and on its boughtable, and the two must change together.
    EXPECT_EQ(rail->boughtable->perBoxPrice, 200.f);
    EXPECT_NE(rail->unitPrice, oldRail);
}

// A save made in the old economy loads the same pieces in the new one: the catalogue lists keep
// their length and order, only the prices differ.
TEST(NewEconomy, AnOldEconomySaveLoadsTheSamePieces) {
    GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}});
    // Asks for the manager on each call, so the same lambda works before and after the restart.
    // The list keeps its order, so a reordered catalogue fails as well as a shorter one.
    auto ids = [] {
        std::vector<std::string> out;
        for (const Furniture* t : ReferenceManager::Instance()->FurnitureManager->allFurniturePrefabs) out.push_back(t->contentId);
        return out;
    };
    const std::vector<std::string> before = ids();
    // Leaving comes before the read, so the file holds the pieces of the old-economy game.
    game.Leave();
    const std::string saved = game.ReadFile(SaveData::kFurnitureFile);
    ASSERT_FALSE(saved.empty());
    game.Open();
    eng::Prefs().SetInt("isNewEconomyActive", 1);
    eng::Prefs().Save();
    game.Restart();
    EXPECT_EQ(Economy(game)["newEconomy"], true);
    EXPECT_EQ(ids(), before);
    // Compared as parsed JSON, so spacing and the order of keys do not matter, but the pieces and
    // their order do.
    const nlohmann::json furniture = nlohmann::json::parse(game.ReadFile(SaveData::kFurnitureFile));
    EXPECT_EQ(furniture, nlohmann::json::parse(saved)) << "the starter unit loads as the same piece";
}

// The small store's own starting licences: on the standard set its licences 0 and 1 are the
// small store's (the tees and the bags it is laid out for), with their products, cards, first box
// and the licence tutorial's price; a big-store save keeps the standard ones, and the new set
// replaces every licence.
TEST(SmallStore, ItsTwoStartingLicencesReplaceTheStandardOnes) {
    struct Case {
        const char* name;
        int smallStore, newLicenses;
        const char* licence0;
        const char* licence1;
        const char* licence2;
        const char* firstProduct;
    };
    // The first and third rows share licences 0 and 1 and part at licence 2, which shows whether
    // two records or the whole set were replaced.
    const Case cases[] = {
        {"small store, standard set", 1, 0, "Tee Classics", "Handbag Boutique", "Bags & Scents", "Crew Neck Tee"},
        {"big-store save", 0, 0, "Everyday Basics", "Street Style", "Bags & Scents", "White Basic Tee"},
        {"small store, new set", 1, 1, "Tee Classics", "Handbag Boutique", "Women's Formal", "Crew Neck Tee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayGame game;
        game.NewInstallVariants().BootWithPrefs(
            {{"isSmallStoreActive", c.smallStore}, {"isNewLicensesActive", c.newLicenses}, {"TutorialCompleted", 1}});
        ReferenceManager* refs = ReferenceManager::Instance();
        LicenseManager* licences = refs->LicenseManager;
        EXPECT_EQ(licences->LicenseName(licences->GetLicenseAt(0)), c.licence0);
        EXPECT_EQ(licences->LicenseName(licences->GetLicenseAt(1)), c.licence1);
        EXPECT_EQ(licences->LicenseName(licences->GetLicenseAt(2)), c.licence2);
        // A replaced record must carry the number of its place in the list, because saved keys and
        // files are named by that number.
        for (int n = 0; n < 3; ++n) EXPECT_EQ(licences->GetLicenseAt(n)->myLicenseNum, n);
        const Product* first = refs->ProductsManager->GetProduct(0, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->productName, c.firstProduct);
        // Compares pointers and not names: a product still tied to the standard record would fail
        // even if the titles matched.
        EXPECT_EQ(first->myLicense, licences->GetLicenseAt(0));
        EXPECT_EQ(refs->ProductsManager->productsList[1].LicenseProducts.size(),
                  licences->GetLicenseAt(1)->products.size());
        const LicenseCard* card = refs->StoreUIManager->licenseStoreUI->allLicenseCards.at(1);
        EXPECT_EQ(card->licenseData, licences->GetLicenseAt(1));
        EXPECT_EQ(card->licenseTitleTxt->text(), c.licence1);
        const LevelUpCanvas* levelUp = refs->UICanvases->levelUpCanvas;
        EXPECT_EQ(levelUp->licenseCardTitles.at(1), c.licence1) << "the level-up panel's unlock card";
        EXPECT_EQ(levelUp->licenseCardTitles.at(2), c.licence2);
        EXPECT_EQ(refs->TutorialController->firstBoxProduct->productName, c.firstProduct);
        // 250 is the price of licence 1, the first one a player has to buy.
        EXPECT_EQ(refs->TutorialController->firstLicensePrice, 250);
        EXPECT_EQ(LicensesState()["owned"], nlohmann::json::array({0}));
        // The registry's reset reaches the replaced records as well.
        if (const SmallStoreTestManager* small = game.engine().FindObjectOfType<SmallStoreTestManager>(true);
            small->license_0_A) {
            // Dirties the record by hand, so the checks after the reset can tell a cleared value
            // from one that was never set. The block is skipped when the manager holds no such
            // licence.
            small->license_0_A->products[0].hasUserSetPrice = true;
            small->license_0_A->isUnLocked = true;
            licences->ResetLicenses();
            EXPECT_FALSE(small->license_0_A->products[0].hasUserSetPrice);
            EXPECT_FALSE(small->license_0_A->isUnLocked);
        }
    }
}

TEST(SmallStore, ItsExpansionCardsShowTheirOwnPicturesAtTheCardsPrices) {
    for (const int small : {1, 0}) {
        SCOPED_TRACE(small);
        GameplayGame game;
        game.NewInstallVariants().BootWithPrefs({{"isSmallStoreActive", small}, {"TutorialCompleted", 1}});
        const std::vector<ExpansionCard*>& cards = ReferenceManager::Instance()->expansionManager->expansionCards;
        ASSERT_EQ(cards.size(), 3u);
        // Both stores charge the same; only the pictures differ.
        const int prices[] = {500, 1500, 3000};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Pictures count from 1 and cards from 0, so card 0 of the small store shows
            // store/small-expansion-1.
            const std::string picture = (small ? "store/small-expansion-" : "store/expansion-") + std::to_string(i + 1);
            EXPECT_EQ(cards[i]->picture, picture);
            // The field alone is not enough: the image on the card must have been given the
            // picture too.
            EXPECT_EQ(cards[i]->expansionImg->sprite, picture);
            EXPECT_EQ(cards[i]->expansionPrice, prices[i]);
        }
    }
}

// The floor and wall looks reach the small store's own walls (its right wall, which the big store
// has not) as they reach the others.
TEST(SmallStore, ItsWallsTakeTheChosenLook) {
    GameplayGame game;
    game.NewInstallVariants().BootWithPrefs({{"TutorialCompleted", 1}});
    StoreInteriorManager* interior = ReferenceManager::Instance()->storeInteriorManager;
    eng::GameObject* wall = game.engine().Find("SmallStoreRightWall");
    ASSERT_NE(wall, nullptr);
    auto* renderer = wall->GetComponent<eng::MeshRenderer>();
    // The list holds wrappers, so Get() is used to compare the renderer itself. Being listed is
    // what lets a look reach this wall.
    const auto listed = std::find_if(interior->allWallsMRs.begin(), interior->allWallsMRs.end(),
                                     [&](const auto& r) { return r.Get() == renderer; });
    EXPECT_NE(listed, interior->allWallsMRs.end());
    interior->ShowWallPreview(3);  // Red Brick
    EXPECT_EQ(renderer->sharedMaterial()->texture, "brick");
    // LeftWall serves as the reference: both walls must end with the same colour, not just the
    // texture.
    EXPECT_EQ(game.engine().Find("LeftWall")->GetComponent<eng::MeshRenderer>()->sharedMaterial()->color,
              renderer->sharedMaterial()->color);
}

// The licence goal of the new set names the licence to buy; the standard set's its number.
TEST(SmallStore, TheLicenceGoalNamesTheNewSetsLicence) {
    struct Case {
        int newLicenses;
        int licence;
        const char* text;
    };
    // The standard text shows the number one higher than the index, so licence 1 reads as 2. The
    // new set puts the licence's name in the same place.
    for (const Case c : {Case{1, 1, "Purchase license number Handbag Boutique from store"},
                         Case{1, 12, "Purchase license number Hats & Caps from store"},
                         Case{0, 1, "Purchase license number 2 from store"}}) {
        SCOPED_TRACE(c.licence);
        GameplayGame game;
        game.NewInstallVariants().BootWithPrefs(
            {{"isSmallStoreActive", 1}, {"isNewLicensesActive", c.newLicenses}, {"TutorialCompleted", 1}});
        ProgressionObjectiveController* goals = ReferenceManager::Instance()->progressionObjController;
        if (c.newLicenses) {
            // The two lists run side by side: the last licence, 12, opens at level 24.
            EXPECT_EQ(goals->licAvailableLevels.back(), 24);
            EXPECT_EQ(goals->availableLicensesList.back(), 12);
        }
        // Replaces the whole goal list with one pair, so the goal under test is the current one
        // whatever the player's level.
        goals->objectiveTypesAndNumbersKVPs = {{c.licence, ProgressionObjectiveType::licenseAvailable}};
        // The text is left in currentProgressionObjectiveText, which has to be refreshed by this
        // call before it is read.
        goals->GetCurrentObjectiveText();
        EXPECT_EQ(goals->currentProgressionObjectiveText, c.text);
    }
}

// ---- the table

TEST(EconomyTable, ThePriceListsMustCoverEveryLicenceAndCard) {
    const CatalogueLoad catalogue = LoadProductCatalogue(GARMORA_SOURCE_ASSETS);
    ASSERT_TRUE(catalogue.ok());
    EconomySettingsLoad load = LoadEconomySettings(GARMORA_SOURCE_ASSETS);
    ASSERT_TRUE(load.ok()) << load.errors.front();
    std::vector<std::string> errors;
    // The 3 is the number of store expansions, as the messages below show. The source table must
    // pass before the edits that follow can mean anything.
    CheckEconomyAgainst(load.settings, catalogue.catalogue, 3, 2, 2, errors);
    EXPECT_EQ(errors, std::vector<std::string>{});

    // Two entries are broken at once, to show that the check goes on after the first error and
    // reports them in order.
    load.settings.smallStore.license_1_B_Index = 2;
    load.settings.smallStore.expansionsCardSprites.pop_back();
    errors.clear();
    CheckEconomyAgainst(load.settings, catalogue.catalogue, 3, 2, 2, errors);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "economy/economy.json: /smallStore/license_1_B_Index: is 2, but licence 1 of set \"smallStore\" is numbered 1",
                          "economy/economy.json: /smallStore/expansionsCardSprites: 2 pictures for 3 store expansions",
                      }));
    // Cleared to defaults so that only the set's name is wrong. One error is expected: with no
    // such set there is nothing to compare the index with.
    load.settings.smallStore = {};
    load.settings.smallStore.licenseSet = "none";
    errors.clear();
    CheckEconomyAgainst(load.settings, catalogue.catalogue, 3, 2, 2, errors);
    EXPECT_EQ(errors, std::vector<std::string>{"economy/economy.json: /smallStore/licenseSet: no set \"none\" in products/licenses.json"});
    // Loads the table again to undo the small store edits, which would add errors of their own.
    load = LoadEconomySettings(GARMORA_SOURCE_ASSETS);

    // Cut to 10 prices, enough for the standard set but not for the 13 licences of the new one.
    // The extra expansion price makes 4 for 3 cards, so a list that is too long is reported too.
    load.settings.newEconomy.licencePrices.resize(10);
    load.settings.newEconomy.expansionPrices.push_back(9000);
    errors.clear();
    CheckEconomyAgainst(load.settings, catalogue.catalogue, 3, 2, 2, errors);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "economy/economy.json: /newEconomy/licencePrices: 10 prices for 13 licences",
                          "economy/economy.json: /newEconomy/expansionPrices: 4 prices for 3 store expansions",
                      }));
}

TEST(EconomyTable, ABadFieldNamesItsPointer) {
    const EconomySettingsLoad load = ParseEconomySettings(
        R"({"economyMultiplier": 0, "versionCodeOfCheck": 1, "smallStoreDebug": "no", "openStoreBtnDebug": false,
            "newLicensesDebug": false, "newEconomyDebug": false, "smallStore": {}, "newLicences": {}, "newEconomy": {}})",
        "economy/economy.json");
    // The empty sections may add errors of their own, so only a minimum is required. It must stop
    // the test here, as the next lines read the first two entries.
    ASSERT_GE(load.errors.size(), 2u);
    // 0 is a whole number but below the minimum of 1, and "no" is a string where a boolean is
    // needed. Each message gives the file, then the path to the field.
    EXPECT_EQ(load.errors[0], "economy/economy.json: /economyMultiplier: must be a whole number of at least 1");
    EXPECT_EQ(load.errors[1], "economy/economy.json: /smallStoreDebug: must be true or false");
}

}  // namespace
}  // namespace garmora
