// The progression goals: the queue kept in its file, the rebuild that drops met goals, the
// level-up's fixed order, the purchases that advance it, and the line that shows the head.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/store/ServiceLicenseCard.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/licenses/LicenseCard.h"
#include "progression/objectives/GoalsScene.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/objectives/ObjectiveTexts.h"
#include "progression/objectives/ProgressionObjectiveController.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;
using Prefs = std::vector<std::pair<std::string, int>>;
using T = ProgressionObjectiveType;

// Builds the goal file's text by hand from (number, type) pairs, keeping their order. {{4, 0}, {2,
// 1}} becomes two entries, the first with key 4 and ProgressionObjectiveValue 0, the second with
// key 2 and value 1. An empty list gives a valid file with an empty array.
std::string QueueFile(const std::vector<std::pair<int, int>>& goals) {
    std::string out = R"({"progressionObjectivesDataList":[)";
    // The comma goes before each entry but the first, so the array has no trailing comma at any
    // length.
    for (std::size_t i = 0; i < goals.size(); ++i)
        out += (i ? "," : "") + std::string(R"({"key":)") + std::to_string(goals[i].first) +
               R"(,"ProgressionObjectiveValue":)" + std::to_string(goals[i].second) + "}";
    return out + "]}";
}

// Fixture for the goal queue. StartWith plants a goal file and boots on it, Bind fetches the
// pointers, Snap reads the queue and Listen records announcements. Table tests call StartWith once
// per case, so a pointer kept from one case is stale in the next.
class Goals : public ::testing::Test {
protected:
    // An earlier game whose goal file holds `file`, started again past the tutorial with `prefs`.
    void StartWith(const std::string& file, Prefs prefs = {}) {
        // Without the reset, the assignment below would construct the new game while the old one
        // still exists.
        games.reset();  // each case in a folder of its own
        games = std::make_unique<GameplayGame>();
        GameplayGame& game = *games;
        // The game is booted twice on purpose: the first run is left before the goal file is
        // written, and the second start is the one that reads it back into the queue.
        game.Boot();
        game.Leave();
        game.WriteFile(SaveData::kProgressionObjectiveFile, file);
        // The tutorial prefs go in front, so a case's own prefs follow them in the list and a case
        // only names what it is about.
        prefs.insert(prefs.begin(), {{"TutorialCompleted", 1}, {"LicenseTutPref", 1}});
        game.BootWithPrefs(prefs);
        Bind();
    }
    // Has to run again after each boot, because the pointers and the driver belong to the running
    // game. A failed ASSERT here returns from Bind alone, not from the test that called it.
    void Bind() {
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        goals = refs->progressionObjController;
        ASSERT_NE(goals, nullptr);
        driver = std::make_unique<eng::PlayDriver>(game().engine());
    }
    nlohmann::json Snap() { return ObjectivesSnapshot(game().engine()); }
    // Reads the label on screen, which can differ from the goal text in Snap: an urgent line may
    // hold the label while the goal waits behind it.
    std::string Line() const { return refs->ObjectiveController->objectiveTxt->text(); }
    // The typed announcements heard from now on.
    void Listen() {
        heard.clear();
        // The event passes the type first and the number second, while heard stores (number,
        // type), the same order as the queue's own pairs.
        ProgressionObjectiveController::onObjectiveUpdatedWithType.Subscribe(
            this, [this](T type, int n) { heard.emplace_back(n, type); });
    }
    // The event is static and the subscribed lambda captures this, so leaving it subscribed would
    // let a later test call into a destroyed fixture.
    void TearDown() override { ProgressionObjectiveController::onObjectiveUpdatedWithType.Unsubscribe(this); }

    GameplayGame& game() { return *games; }

    // Declared before driver, so when the fixture is destroyed the driver goes first and the
    // engine it was built on goes after it.
    std::unique_ptr<GameplayGame> games;
    ReferenceManager* refs = nullptr;
    ProgressionObjectiveController* goals = nullptr;
    std::unique_ptr<eng::PlayDriver> driver;
    std::vector<ProgressionObjectiveKVP> heard;
};

// The snapshot names a goal's type in words where the file stores a number, so expected goals are
// written in the snapshot's form.
nlohmann::json Goal(int number, const char* type) { return {{"number", number}, {"type", type}}; }

// Each case boots on a saved queue and prefs that say what is already owned. The rebuild compares
// the two, drops what is met and words the first goal left. With nothing left the default text
// shows and the current goal reads as number -1 of type none.
TEST_F(Goals, TheRebuildDropsMetHeadsAndWordsTheFirstUnmetOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> file;
        Prefs prefs;
        const char* text;
        nlohmann::json current;
        std::size_t left;
    };
    // The pairs are (number, type), with -1 for goals that have no number. Shown numbers differ by
    // type: licences and both kinds of expansion are shown one higher, so store expansion 2 reads
    // as 3, while a counter update keeps its number. The two coQueue rows sit on either side of a
    // boundary: at 6 the goal of 2 stays, at 7 it is met.
    const Case cases[] = {
        {"owned licence dropped, expansion 2 shown as 3", {{4, 0}, {2, 1}}, {{"productLicenses4", 1}, {"currentExpansion", 1}},
         "Purchase store expansion number 3 from store", Goal(2, "storeExpansionAvailable"), 1},
        {"all met", {{4, 0}, {2, 1}, {-1, 2}}, {{"productLicenses4", 1}, {"currentExpansion", 2}, {"coQueueLicense", 1}},
         "Keep playing to level up!", Goal(-1, "none"), 0},
        {"counter update shown as it is", {{2, 3}}, {{"coQueue", 6}}, "Update cash counter number 2 from store",
         Goal(2, "counterUpdateAvailable"), 1},
        {"counter update met at 7", {{2, 3}}, {{"coQueue", 7}}, "Keep playing to level up!", Goal(-1, "none"), 0},
        {"licence shown + 1", {{3, 0}}, {}, "Purchase license number 4 from store", Goal(3, "licenseAvailable"), 1},
        {"counter licence", {{-1, 2}}, {}, "Purchase counter license from store", Goal(-1, "counterAvailable"), 1},
        {"cashier licence", {{-1, 4}}, {}, "Purchase cashier license from store", Goal(-1, "cashierAvailable"), 1},
        {"storage licence", {{-1, 5}}, {}, "Purchase storage license from store", Goal(-1, "storageAvailable"), 1},
        {"storage expansion + 1", {{1, 6}}, {{"storage", 1}}, "Purchase storage expansion number 2 from store",
         Goal(1, "storageExpansionAvailable"), 1},
        {"none and unknown types dropped", {{-1, 7}, {3, 42}, {-1, 4}}, {}, "Purchase cashier license from store",
         Goal(-1, "cashierAvailable"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(QueueFile(c.file), c.prefs);
        // One snapshot serves the three checks, so text, head and queue length describe the same
        // moment.
        const nlohmann::json s = Snap();
        EXPECT_EQ(s["text"], c.text);
        EXPECT_EQ(s["current"], c.current);
        EXPECT_EQ(s["queue"].size(), c.left);
    }
}

// Covers the two delays between a saved queue and the player: the start's announcement after one
// second, then the urgent line that keeps the label until the store is opened.
TEST_F(Goals, AfterARestartTheSavedOrderComesBackAndTheHeadShowsOneSecondLater) {
    StartWith(QueueFile({{5, 0}, {2, 1}}));
    EXPECT_EQ(Snap()["queue"], (nlohmann::json{Goal(5, "licenseAvailable"), Goal(2, "storeExpansionAvailable")}))
        << "in file order, not sorted";
    Listen();
    // The waits of 0.9 and 0.2 seconds bracket the one-second mark: nothing is heard at 0.9, and
    // the head has been announced by 1.1.
    driver->Wait(0.9);
    EXPECT_TRUE(heard.empty());
    driver->Wait(0.2);
    // Two goals are queued but just the head is announced.
    EXPECT_EQ(heard, (std::vector<ProgressionObjectiveKVP>{{5, T::licenseAvailable}}));
    EXPECT_EQ(Line(), "Open the store with the sign at the entrance.") << "held back by the urgent line";
    // Opening the store ticks the urgent line off; the toggle's end announces the goal again.
    refs->OpenCloseStore->OpenStore(true);
    driver->WaitReal(1.6);
    // The head is licence 5, worded one higher as 6.
    EXPECT_EQ(Line(), "Purchase license number 6 from store");
}

// Puts each kind of goal on one level, so a single level-up shows the whole order: licence, store
// expansion, storage expansion, counter, cashier, storage licence, counter update. This is not the
// order of the type numbers: 6 comes before 2, and 3 comes last.
TEST_F(Goals, ALevelUpAppendsItsGoalsInTheFixedOrderAndTheFileHasThemAtOnce) {
    struct Case {
        int storage;
        const char* file;
    };
    // Level 9 is in every list; the storage expansion waits for the storage room, the storage
    // licence goes once it is bought.
    const Case cases[] = {
        {1, R"({"progressionObjectivesDataList":[{"key":21,"ProgressionObjectiveValue":0},{"key":22,"ProgressionObjectiveValue":1},)"
            R"({"key":23,"ProgressionObjectiveValue":6},{"key":-1,"ProgressionObjectiveValue":2},)"
            R"({"key":-1,"ProgressionObjectiveValue":4},{"key":24,"ProgressionObjectiveValue":3}]})"},
        {0, R"({"progressionObjectivesDataList":[{"key":21,"ProgressionObjectiveValue":0},{"key":22,"ProgressionObjectiveValue":1},)"
            R"({"key":-1,"ProgressionObjectiveValue":2},{"key":-1,"ProgressionObjectiveValue":4},)"
            R"({"key":-1,"ProgressionObjectiveValue":5},{"key":24,"ProgressionObjectiveValue":3}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage);
        // Starting from an empty queue, whatever the file holds afterwards came from the level-up.
        StartWith(QueueFile({}), {{"storage", c.storage}, {"shopLevel", 9}});
        // The level list and the number list are read side by side. Level 9 stands at index 1, so
        // goal 21 is added, while 20 belongs to level 2 and stays out.
        goals->licAvailableLevels = {2, 9};
        goals->availableLicensesList = {20, 21};
        goals->storeExpansionAvailableLevels = {9};
        goals->availableStoreExpansionsList = {22};
        goals->storageExpansionAvailableLvls = {9};
        goals->availableStorageExpansionsList = {23};
        goals->cocUpdateAvailableLvls = {9};
        goals->availableCounterUpdatesList = {24};
        goals->checkOutCounterUnlockLevel = goals->cashierUnlockLevel = goals->storageUnlockLevel = 9;
        Listen();
        // Invoking the event directly stands in for the level-up screen, so no experience has to
        // be earned first.
        LevelUpCanvas::onLevelUpShow.Invoke();
        // Checked with no wait in between: the announcement comes during the event itself, and it
        // is for the head alone although six goals were added.
        EXPECT_EQ(heard, (std::vector<ProgressionObjectiveKVP>{{21, T::licenseAvailable}}));
        // A comparison of the whole text, so field order and the absence of spaces count as well
        // as the goals.
        EXPECT_EQ(game().ReadFile(SaveData::kProgressionObjectiveFile), c.file);
        // A crash right after the level-up keeps its goals.
        game().Close();
        // Booting the same game object, not StartWith, means the test writes no goal file here,
        // and what comes back is what the level-up saved.
        game().Boot();
        Bind();
        // Both cases give six goals, since the storage expansion and the storage licence replace
        // each other. None is met yet, so the rebuild keeps them all.
        EXPECT_EQ(Snap()["queue"].size(), 6u);
        EXPECT_EQ(Snap()["current"], Goal(21, "licenseAvailable"));
    }
}

// A purchase event carries a number and a type. It moves the queue when its type fits the head's,
// and the rebuild then decides from the stored progress whether the head goes.
TEST_F(Goals, APurchaseAdvancesOnlyAMatchingHeadAndTheRebuildDropsWhatItMet) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> file;
        Prefs prefs;
        std::function<void()> buy;
        bool announced;
        nlohmann::json current;
    };
    // Expansion 3 is bought under head 2 twice. With the stored count at 1 the head is announced
    // again and stays; with the count set to 3 it is covered and the cashier goal moves up.
    // Licence 4 goes although the case sets no pref for it, and the counter goal goes although 7
    // is not its -1.
    const Case cases[] = {
        {"cashier under a licence head", {{4, 0}, {-1, 4}}, {},
         [] { HireCashierLicenseCard::onCashierLicensePurchased.Invoke(-1, T::cashierAvailable); }, false,
         Goal(4, "licenseAvailable")},
        {"licence 4 bought", {{4, 0}, {-1, 4}}, {}, [] { LicenseCard::onLicensePurchased.Invoke(4, T::licenseAvailable); },
         true, Goal(-1, "cashierAvailable")},
        {"expansion 3 under head 2, not yet covered", {{2, 1}, {-1, 4}}, {{"currentExpansion", 1}},
         [] { ExpansionCard::onStoreExpansionPurchased.Invoke(3, T::storeExpansionAvailable); }, true,
         Goal(2, "storeExpansionAvailable")},
        {"expansion 3 under head 2, the count now covers it", {{2, 1}, {-1, 4}}, {{"currentExpansion", 1}},
         [] {
             PrefsManager::setCurrentExpansionNum(3);  // the card stores its count before it tells
             ExpansionCard::onStoreExpansionPurchased.Invoke(3, T::storeExpansionAvailable);
         },
         true,
         Goal(-1, "cashierAvailable")},
        {"counter removed whatever the number", {{-1, 2}, {-1, 4}}, {},
         [] { COQueueLicenseCard::onCOCLicensePurchased.Invoke(7, T::counterAvailable); }, true,
         Goal(-1, "cashierAvailable")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(QueueFile(c.file), c.prefs);
        driver->Wait(1.1);  // past the start's announcement
        // Subscribing after the wait keeps the start's own announcement out of heard, so anything
        // recorded comes from the purchase.
        Listen();
        c.buy();
        EXPECT_EQ(!heard.empty(), c.announced);
        EXPECT_EQ(Snap()["current"], c.current);
    }
}

TEST_F(Goals, TheNewLicenceSetNamesItsLicencesAndAHeadOutsideItsListShowsTheNumber) {
    // Licence 0 is stored as not owned, so the rebuild keeps this goal at the head.
    StartWith(QueueFile({{0, 0}}), {{"isNewLicensesActive", 1}, {"productLicenses0", 0}});
    goals->license_inst = "Purchase the {0} license from store";
    // Names are looked up one below the goal's number: goal 2 takes index 1, Sport. Goal 0 would
    // need index -1, so the text falls back to the number plus one, which is 1.
    goals->newLicensesNames = {"Denim", "Sport"};
    goals->GetCurrentObjectiveText();
    EXPECT_EQ(goals->currentProgressionObjectiveText, "Purchase the 1 license from store") << "a hand-edited head 0";
    // The queue is replaced in memory, and the text has to be asked for again because it was
    // composed for the earlier head.
    goals->objectiveTypesAndNumbersKVPs = {{2, T::licenseAvailable}};
    goals->GetCurrentObjectiveText();
    EXPECT_EQ(goals->currentProgressionObjectiveText, "Purchase the Sport license from store");
}

TEST(GoalTexts, TheShippedTextsAreTheGameOwnAndANumberedOneNeedsItsSlot) {
    const ObjectiveTextsLoad shipped = LoadObjectiveTexts();
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty error list.
    ASSERT_TRUE(shipped.ok()) << shipped.errors.front();
    const ObjectiveTexts& t = shipped.texts;
    EXPECT_FALSE(t.debug);
    EXPECT_EQ(t.default_inst, "Keep playing to level up!");
    EXPECT_EQ(t.license_inst, "Purchase license number {0} from store");
    EXPECT_EQ(t.storeExpansion_inst, "Purchase store expansion number {0} from store");
    EXPECT_EQ(t.counterLicense_inst, "Purchase counter license from store");
    EXPECT_EQ(t.counterUpdate_inst, "Update cash counter number {0} from store");
    EXPECT_EQ(t.cashierLicense_inst, "Purchase cashier license from store");
    EXPECT_EQ(t.storageLicense_inst, "Purchase storage license from store");
    EXPECT_EQ(t.storageExpansion_inst, "Purchase storage expansion number {0} from store");

    // Holds every text but storeExpansion. Each case below adds that field or leaves it out, so a
    // case has a single thing wrong and expects a single error.
    const std::string texts =
        R"("default": "a", "license": "{0}", "counterLicense": "c", "counterUpdate": "{0}",)"
        R"("cashierLicense": "e", "storageLicense": "f", "storageExpansion": "{0}")";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"debug": false, "texts": {)" + texts + R"(, "storeExpansion": "Buy the next expansion"}})",
         R"(progression/objectives.json: /texts/storeExpansion: needs "{0}")"},
        {R"({"debug": false, "texts": {)" + texts + "}}", R"(progression/objectives.json: /texts: missing field "storeExpansion")"},
        {R"({"debug": 1, "texts": {)" + texts + R"(, "storeExpansion": "{0}"}})",
         "progression/objectives.json: /debug: must be true or false"},
    };
    for (const auto& [file, error] : cases) {
        const ObjectiveTextsLoad load = ParseObjectiveTexts(file, kObjectiveTextsFile);
        // Has to stop the test on a mismatch, because the next line reads the first error and an
        // empty list has none.
        ASSERT_EQ(load.errors.size(), 1u) << file;
        EXPECT_EQ(load.errors.front(), error);
    }
}

}  // namespace
}  // namespace garmora
