// The level-up pop-up on the booted gameplay scene: the reward by level and reward set, "No
// Thanks", the doubled reward (its count-up, grants and reports), what each level shows as
// unlocked, the switch that skips the reward, the level events, one reward per opening, a
// level-up while it is open, Keep Playing; and the unlock lists' content checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/products/ProductCatalogue.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/level/LevelUpCards.h"
#include "progression/level/LevelUpScene.h"
#include "progression/level/LevelUpTable.h"
#include "progression/level/ShopLevelController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "engine/ads/LocalAdNetwork.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using Prefs = std::vector<std::pair<std::string, int>>;

// Each test calls Boot, then LevelUpNow, then reads the outcome through the panel's fields, a
// snapshot, the stored prefs or the analytics records. Boot has to come first, because driver_ and
// panel are null until it has run. Tests that loop over cases call Boot again for each one, on the
// same game_.
class LevelUp : public ::testing::Test {
protected:
    // A game one checkout short of level `level`, with prefs written before it wakes.
    void Boot(int level, Prefs prefs = {}) {
        prefs.emplace_back("TutorialCompleted", 1);
        prefs.emplace_back("shopLevel", level - 1);
        // A level takes 5 points, and this leaves the total one below the threshold. For level 2
        // that is 1 * 5 - 1 = 4, for level 7 it is 29, so a single ServeCustomer crosses it.
        prefs.emplace_back("playerXP", (level - 1) * 5 - 1);
        game_.BootWithPrefs(prefs);
        driver_ = std::make_unique<eng::PlayDriver>(game_.engine());
        // Looked up again on every Boot, so that later cases in a loop work on the pop-up of the
        // game just booted and not on an earlier one.
        panel = ReferenceManager::Instance()->UICanvases->levelUpCanvas;
        ASSERT_NE(panel, nullptr);
        // Drops what the boot itself recorded. Events and SourceTypes therefore count only what
        // happens from here on, which the exact comparisons in the tests rely on.
        testsupport::GameplayGame::ClearAnalytics();
    }
    // The checkout that levels up, then the pop-up's opening.
    void LevelUpNow() {
        ReferenceManager::Instance()->shopLevelController->ServeCustomer();
        // The checkout only starts the opening; the wait lets it play through, so tests can tap
        // buttons and read texts straight after this returns.
        driver_->Wait(0.6);
    }
    // Takes a new snapshot on every call, so two calls can show different states. Keep the result
    // in a variable when several checks must look at the same moment.
    nlohmann::json Snap() { return game_.engine().GetModule<eng::StateSnapshot>()->Take()["levelUp"]; }
    // Whole cents let the tests compare cash exactly with integers. A reward of 50 shows up as a
    // difference of 5000.
    long long CashCents() { return eng::ToCents(PrefsManager::playerCash()); }
    // Returns the records of that name in the order they were recorded. They are pointers and not
    // copies, so read them before the game records or clears anything more.
    std::vector<const eng::svc::AnalyticsRecord*> Events(const std::string& name) {
        std::vector<const eng::svc::AnalyticsRecord*> out;
        for (const eng::svc::AnalyticsRecord& e : testsupport::GameplayGame::Analytics())
            if (e.name == name) out.push_back(&e);
        return out;
    }
    // Gives the first value stored under the key, or an empty string when there is none. A missing
    // parameter and an empty one look the same to the caller.
    static std::string Param(const eng::svc::AnalyticsRecord& e, const std::string& key) {
        for (const auto& [k, v] : e.params)
            if (k == key) return v;
        return "";
    }
    // Joins each currency report into "type/source/offer", in recorded order. The length of the
    // list matters as much as its text, since a reward reported twice would add an entry and fail
    // the comparison.
    std::vector<std::string> SourceTypes() {
        std::vector<std::string> out;
        for (const eng::svc::AnalyticsRecord* e : Events("CurrencySource"))
            out.push_back(Param(*e, "SourceType") + "/" + Param(*e, "Source") + "/" + Param(*e, "OfferID"));
        return out;
    }

    // Declared before driver_ on purpose: members are destroyed in reverse order, so the driver
    // goes before the game whose engine it was given.
    testsupport::GameplayGame game_;
    std::unique_ptr<eng::PlayDriver> driver_;
    // Not owned here; it is the canvas registered with the ReferenceManager.
    LevelUpCanvas* panel = nullptr;
};

TEST(LevelUpReward, GrowsWithTheLevelUpToItsCaps) {
    // Set 0 fits 50 cash and 2 energy for each level gained: level 6 gives 5 * 50 = 250 and 5 * 2
    // = 10, and level 12 gives no more. Set 1 starts at 50 and adds 5 cash a level, so level 7
    // gives 75. Its energy has already stopped at 5 on level 6, so the two caps are reached at
    // different levels.
    const struct {
        int set, level, cash, energy;
    } cases[] = {
        {0, 2, 50, 2}, {0, 6, 250, 10}, {0, 12, 250, 10},  // the default set (0 on a first run)
        {1, 2, 50, 1}, {1, 6, 70, 5},   {1, 7, 75, 5},    {1, 12, 75, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelUpCanvas::CashReward(c.level, c.set), c.cash) << "set " << c.set << " level " << c.level;
        EXPECT_EQ(LevelUpCanvas::EnergyReward(c.level, c.set), c.energy) << "set " << c.set << " level " << c.level;
    }
}

// The pop-up a player sees at a level-up, and what each reward set shows on it.
TEST_F(LevelUp, OpensOnTheRewardPanelWithTheLevelsReward) {
    // The expected texts carry the formatting too: a plus sign before each reward, and a level
    // padded to two digits. Level 12 in set 0 shows the capped reward.
    const struct {
        int set, level;
        const char *cash, *energy, *levelText;
    } cases[] = {{0, 2, "+50", "+2", "02"}, {0, 12, "+250", "+10", "12"}, {1, 7, "+75", "+5", "07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The reward set comes from the stored levelUpRewardFetched value, so it has to be in the
        // prefs before the game wakes.
        Boot(c.level, {{"levelUpRewardFetched", c.set}});
        LevelUpNow();
        EXPECT_TRUE(driver_->ShowsTextOrName(c.cash));
        EXPECT_EQ(panel->cashRewText->text(), c.cash);
        EXPECT_EQ(panel->energyRewText->text(), c.energy);
        EXPECT_EQ(panel->levelNumText->text(), c.levelText);
        EXPECT_TRUE(driver_->ShowsTextOrName("2x"));
        EXPECT_TRUE(driver_->ShowsTextOrName("No Thanks"));
        EXPECT_EQ(Snap()["panel"], "reward");
    }
}

// No Thanks pays the 1x reward once, switches to the unlock panel, and Keep Playing closes it.
// A second tap while the panels switch pays nothing more.
TEST_F(LevelUp, NoThanksPaysOnceAndKeepPlayingCloses) {
    Boot(2);
    // The starting amounts are read after the boot and before the checkout, so the checks below
    // measure the change and do not depend on what a new game starts with.
    const long long cash = CashCents();
    const int energy = PrefsManager::energy();
    LevelUpNow();
    ASSERT_TRUE(driver_->Click("No Thanks"));
    driver_->Frames(3);
    // Calls the handler directly, which gets past anything the button itself might do to stop a
    // second tap. The handler has to refuse the second payment on its own.
    panel->OnMissRewardClicked();  // the button is still on screen while it shrinks
    EXPECT_EQ(CashCents(), cash + 5000);
    EXPECT_EQ(PrefsManager::energy(), energy + 2);
    // One entry in all, although cash and energy were both paid and the handler ran twice. The
    // doubled reward differs: it leaves two entries.
    EXPECT_EQ(SourceTypes(), std::vector<std::string>{"InGameAward/LevelUpAward/LevelUpReward"});
    ASSERT_EQ(driver_->WaitUntilShown("Keep Playing", 3), eng::PlayDriver::WaitOutcome::Shown);
    EXPECT_EQ(Snap()["panel"], "unlock");
    // The whole array is compared, so an extra row or a different order fails as well.
    EXPECT_EQ(Snap()["rows"], nlohmann::json::array({"New License Available!", "Checkout Unlock Available!",
                                                     "Checkout Update Available!"}));
    ASSERT_TRUE(driver_->Click("Keep Playing"));
    driver_->Wait(0.6);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(Snap()["open"], false);
    // Compared with the same starting amount as before, which shows that closing the pop-up adds
    // no second payment.
    EXPECT_EQ(CashCents(), cash + 5000);
    EXPECT_TRUE(driver_->ShowsTextOrName("Store")) << "the game's interface is back";
    EXPECT_TRUE(driver_->ShowsTextOrName("Level 02"));
}

// The ad's grant: both numbers count up to twice the reward, then the doubled reward is paid
// with one report each; the unlock panel follows the cash by 0.5 s.
TEST_F(LevelUp, TheDoubledRewardCountsUpAndPaysTwice) {
    Boot(2);
    const long long cash = CashCents();
    const int energy = PrefsManager::energy();
    LevelUpNow();
    // No ad runs in this test, so the kind that a tap on 2x would have set is put in place by hand
    // before the grant handler is called.
    AdRewardDispatcher::RewardAdType = RewardedAdType::LevelUpDoubleReward;  // as the ad's grant finds it
    panel->OnDoubleRewardClaimed();
    // Both ways to take the reward are shut as soon as the claim is made, before the count-up has
    // finished and before anything is paid.
    EXPECT_FALSE(panel->missRewardBttn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->reward2xBttn->interactable);
    driver_->Frames(2);
    // Read two frames in, while the number is still climbing. It must have left its opening text
    // and still be below the final 100.
    const std::string midway = panel->cashRewText->text();
    EXPECT_NE(midway, "+50");
    EXPECT_LT(std::stoi(midway), 100) << "counts up, not at once";
    // Long enough for the count-up to end and the payment to be made, yet short of the switch to
    // the unlock panel, so the reward texts can still be read.
    driver_->Wait(0.3);
    EXPECT_EQ(panel->cashRewText->text(), "100");
    EXPECT_EQ(panel->energyRewText->text(), "4");
    // Twice the level 2 reward: 2 * 50 = 100 cash, which is 10000 cents, and 2 * 2 = 4 energy.
    EXPECT_EQ(CashCents(), cash + 10000);
    EXPECT_EQ(PrefsManager::energy(), energy + 4);
    const std::vector<std::string> twice(2, "RewardedVideo/LevelUpDoubleReward/DoubleLevelUpReward");
    EXPECT_EQ(SourceTypes(), twice);
    EXPECT_EQ(Snap()["doubled"], true);
    EXPECT_EQ(Snap()["cash"], 50) << "the snapshot keeps the 1x reward";

    // The reward is already paid here. Neither another grant nor a No Thanks may pay again, so the
    // amounts and the report list are checked once more below, after the panels have switched.
    panel->OnDoubleRewardClaimed();  // a late second grant
    panel->OnMissRewardClicked();
    ASSERT_EQ(driver_->WaitUntilShown("Keep Playing", 3), eng::PlayDriver::WaitOutcome::Shown);
    EXPECT_EQ(CashCents(), cash + 10000);
    EXPECT_EQ(PrefsManager::energy(), energy + 4);
    EXPECT_EQ(SourceTypes(), twice);
}

// 2x plays the rewarded ad of the level-up kind; its grant, through the dispatcher, doubles the
// reward.
TEST_F(LevelUp, TwoXPlaysTheAdWhoseGrantDoublesTheReward) {
    Boot(2);
    auto* network = game_.engine().GetModule<eng::ads::LocalAdNetwork>();
    // The tap on 2x needs a rewarded ad that is ready, so the engine is stepped until the network
    // reports one. If none turns up within the limit the test stops here and not at a confusing
    // later check.
    ASSERT_TRUE(game_.engine().StepUntil([&] { return network->IsReady(eng::ads::Format::Rewarded); }, 400, 0.05f));
    const long long cash = CashCents();
    LevelUpNow();
    // Has to be set before the tap, because it decides how the next ad goes: this one is watched
    // and earns its reward.
    network->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    ASSERT_TRUE(driver_->Click("2x"));
    // The tap stores the kind of reward before the ad is over. The dispatcher needs it to pass the
    // grant on to this pop-up.
    EXPECT_EQ(AdRewardDispatcher::RewardAdType, RewardedAdType::LevelUpDoubleReward);
    EXPECT_EQ(CashCents(), cash) << "nothing before the ad is watched";
    // The ad is waited out with WaitReal; the Wait after it covers the count-up and the payment.
    driver_->WaitReal(5.5);  // the ad plays out and closes; the grant comes the frame after
    driver_->Wait(0.8);
    EXPECT_EQ(CashCents(), cash + 10000);
    EXPECT_TRUE(panel->doubled);
    EXPECT_EQ(SourceTypes(), std::vector<std::string>(2, "RewardedVideo/LevelUpDoubleReward/DoubleLevelUpReward"));
    ASSERT_EQ(driver_->WaitUntilShown("Keep Playing", 3), eng::PlayDriver::WaitOutcome::Shown);
}

// One level with its starting prefs and the full content expected on the unlock panel. Rows and
// cards are compared as whole ordered lists, so add entries in the order the panel shows them.
// licenseIndex is 0 when the level opens no licence, but keeps its number when the licence is
// already owned.
struct UnlockCase {
    const char* name;
    int level;
    Prefs prefs;
    std::vector<std::string> rows;
    std::vector<std::pair<std::string, std::string>> cards;  // card, title
    int licenseIndex;
};

TEST_F(LevelUp, TheUnlockPanelShowsWhatTheLevelOpens) {
    const std::string none = "Keep going to gain rewards!";
    // Expansion titles run one ahead of their list numbers: store expansion 1 is titled "Store
    // Expansion 2". Counter updates keep theirs, so update 1 is "Checkout Update 1". Owned items
    // differ too: an owned product licence or a bought expansion loses its row, while the storage
    // and cashier licences still show.
    const std::vector<UnlockCase> cases = {
        {"nothing at level 11", 11, {}, {none}, {{"mainCard_keepPlaying", "Keep Playing"}}, 0},
        {"licence 1, the counter licence and update 1 at level 2", 2, {},
         {"New License Available!", "Checkout Unlock Available!", "Checkout Update Available!"},
         {{"mainCard_License", "Street Style"},
          {"mainCard_CounterUpdate", "Checkout Update 1"},
          {"mainCard_CounterLicense", "Checkout Counter"}},
         1},
        {"owned licence: no row, number kept", 8, {{"productLicenses4", 1}}, {none},
         {{"mainCard_keepPlaying", "Keep Playing"}}, 4},
        {"storage licence owned still shows", 3, {{"storage", 1}}, {"Storage License Available!"},
         {{"mainCard_StorageLicense", "Storage Room"}}, 0},
        {"cashier licence owned still shows, storage expansion 1 offered", 5, {{"cashierLicense", 1}},
         {"Storage Expansion Available!", "Cashier License Available!"},
         {{"mainCard_StorageExpansion", "Storage Expansion 2"}, {"mainCard_CashierLicense", "Cashier"}}, 0},
        {"licence 2, expansion 1, counter update 2", 4, {},
         {"New License Available!", "New Expansion Available!", "Checkout Update Available!"},
         {{"mainCard_License", "Bags & Scents"},
          {"mainCard_Expansion", "Store Expansion 2"},
          {"mainCard_CounterUpdate", "Checkout Update 2"}},
         2},
        {"expansion 1 bought: no row", 4, {{"currentExpansion", 1}}, {"New License Available!", "Checkout Update Available!"},
         {{"mainCard_License", "Bags & Scents"}, {"mainCard_CounterUpdate", "Checkout Update 2"}}, 2},
    };
    BackendCall::isShowLvlUpRewardPanel = false;
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(c.level, c.prefs);
        BackendCall::isShowLvlUpRewardPanel = false;  // the boot reset it
        LevelUpNow();
        // Held once, so the panel, rows and cards are all checked against the same moment.
        const nlohmann::json snap = Snap();
        EXPECT_EQ(snap["panel"], "unlock");
        EXPECT_EQ(snap["rows"], nlohmann::json(c.rows));
        nlohmann::json cards = nlohmann::json::array();
        // The two inner pairs each begin with a string, so the JSON library builds an object with
        // the keys card and title, not a nested array.
        for (const auto& [card, title] : c.cards) cards.push_back({{"card", card}, {"title", title}});
        EXPECT_EQ(snap["cards"], cards);
        for (const auto& [card, title] : c.cards)
            if (card == "mainCard_CounterLicense" || card == "mainCard_StorageLicense") {  // a picture, not a blank card
                const MainCard* shown = card == "mainCard_CounterLicense" ? panel->mainCard_CounterLicense : panel->mainCard_StorageLicense;
                EXPECT_EQ(shown->cardImg->sprite, card == "mainCard_CounterLicense" ? "levelup/counter-update-1" : "store/display-storage-boxes");
            } else if (card == "mainCard_CounterUpdate") {  // the counter with update n's queue, and the floor sign
                // The update number is taken from the last character of the title: "Checkout
                // Update 2" leads to "levelup/counter-update-2". This holds for single-digit
                // updates only.
                EXPECT_EQ(panel->counterUpdate_MainImg->sprite, "levelup/counter-update-" + title.substr(title.size() - 1));
                EXPECT_EQ(panel->counterUpdate_FeetSignImg->sprite, "levelup/feet-sign");
            }
        EXPECT_EQ(panel->currentLicenseIndex, c.licenseIndex);
        // The panel shows the step from the old level to the new one, both with two digits. For
        // level 2 that is "01" and "02".
        EXPECT_EQ(panel->levelNumTextCurrent->text(), LevelUpCanvas::TwoDigits(c.level - 1));
        EXPECT_EQ(panel->levelNumTextNew->text(), LevelUpCanvas::TwoDigits(c.level));
        for (const std::string& row : c.rows) EXPECT_TRUE(driver_->ShowsTextOrName(row)) << row;
    }
}

// With the reward switched off the pop-up opens on the unlock panel and pays nothing.
TEST_F(LevelUp, SwitchedOffTheRewardIsSkipped) {
    Boot(2);
    // Must come after Boot, which resets the switch, and before the level-up, when the pop-up
    // chooses its first panel.
    BackendCall::isShowLvlUpRewardPanel = false;
    const long long cash = CashCents();
    const int energy = PrefsManager::energy();
    LevelUpNow();
    EXPECT_EQ(Snap()["panel"], "unlock");
    EXPECT_FALSE(driver_->ShowsTextOrName("No Thanks"));
    // A grant that arrives although no reward was offered. The unchanged cash and energy and the
    // empty report list below show that it pays nothing.
    panel->OnDoubleRewardClaimed();
    ASSERT_TRUE(driver_->Click("Keep Playing"));
    driver_->Wait(0.6);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(CashCents(), cash);
    EXPECT_EQ(PrefsManager::energy(), energy);
    EXPECT_TRUE(Events("CurrencySource").empty());
}

// Reaching level 7: the design, JSON and progression events of the unlock panel.
TEST_F(LevelUp, LevelSevensEvents) {
    // The checkout in LevelUpNow serves one more customer, so 104 becomes the 105 at the end of
    // "Level_Up_7_105".
    Boot(7, {{"customersServed", 104}});
    driver_->Frames(1);
    LevelUpNow();
    std::vector<std::string> design;
    for (const eng::svc::AnalyticsRecord& e : testsupport::GameplayGame::Analytics())
        if (e.kind == "design") design.push_back(e.name);
    // Only the reward panel has been reported so far. The Level_Up event must wait until the
    // player leaves that panel.
    EXPECT_EQ(design, std::vector<std::string>{"RewardPanelShown_ShopLevel_7"});
    ASSERT_TRUE(driver_->Click("No Thanks"));
    // The list is rebuilt from every record since the boot, so the second comparison expects the
    // first event again, followed by the new one.
    design.clear();
    for (const eng::svc::AnalyticsRecord& e : testsupport::GameplayGame::Analytics())
        if (e.kind == "design") design.push_back(e.name);
    EXPECT_EQ(design, (std::vector<std::string>{"RewardPanelShown_ShopLevel_7", "Level_Up_7_105"}));
    // A fatal check, because the next line reads element 0 and would run past the end of an empty
    // list.
    ASSERT_EQ(Events("level_completed").size(), 1u);
    EXPECT_EQ(Events("level_completed")[0]->body, R"({"7":"7"})");
    ASSERT_EQ(Events("level_started").size(), 1u);
    EXPECT_EQ(Events("level_started")[0]->body, R"({"8":"8"})");
    std::vector<std::string> progression;
    for (const eng::svc::AnalyticsRecord* e : Events("Progression")) progression.push_back(Param(*e, "Status") + " " + Param(*e, "Stage"));
    // These events pair the level reached with the one after it, 7 and then 8. The "Level" events
    // further down name 7 both times, so the two kinds cannot share one expected list.
    EXPECT_EQ(progression, (std::vector<std::string>{"Completed 7", "Started 8"}));
    std::vector<std::string> levels;
    for (const eng::svc::AnalyticsRecord* e : Events("Level"))
        levels.push_back(Param(*e, "Status") + " " + Param(*e, "LevelCount"));
    EXPECT_EQ(levels, (std::vector<std::string>{"Completed 7", "Started 7"})) << "both carry the new level";
}

// A level-up while the pop-up is open (during the last one's wait) builds it afresh for the new
// level: its reward can be taken again and the pop-up closed. A doubled reward still counting
// is paid in full first.
TEST_F(LevelUp, ASecondLevelUpWhileOpenBuildsAfresh) {
    Boot(2);
    const long long cash = CashCents();
    LevelUpNow();
    panel->OnDoubleRewardClaimed();
    // A single frame starts the count-up without letting it finish, so the next level-up meets a
    // doubled reward that has not been paid.
    driver_->Frames(1);
    PrefsManager::setShopLevel(3);  // as the next level-up stores it
    // Opens the pop-up directly. With no checkout in between, any change in cash comes from the
    // pop-up alone.
    panel->ShowPanelOnLevelUp();
    // Checked before another frame runs, so the outstanding payment has to be made inside
    // ShowPanelOnLevelUp itself.
    EXPECT_EQ(CashCents(), cash + 10000) << "the counting reward is paid in full";
    driver_->Wait(0.6);
    EXPECT_EQ(Snap()["panel"], "reward");
    EXPECT_EQ(panel->levelNumText->text(), "03");
    EXPECT_EQ(panel->cashRewText->text(), "+100");
    // The claim above hid this button and disabled 2x. Both must be back, or the player could not
    // take the new reward.
    EXPECT_TRUE(panel->missRewardBttn->gameObject()->activeInHierarchy());
    EXPECT_TRUE(panel->reward2xBttn->interactable);
    ASSERT_TRUE(driver_->Click("No Thanks"));
    // The first reward doubled is 2 * 50 = 100, and level 3 pays 100 once, so the total gain is
    // 200, or 20000 cents.
    EXPECT_EQ(CashCents(), cash + 20000);
    ASSERT_EQ(driver_->WaitUntilShown("Keep Playing", 3), eng::PlayDriver::WaitOutcome::Shown);
    // Only what level 3 opens; the three rows of level 2 must not be left over.
    EXPECT_EQ(Snap()["rows"], nlohmann::json::array({"Storage License Available!"}));
    ASSERT_TRUE(driver_->Click("Keep Playing"));
    driver_->Wait(0.6);
    EXPECT_FALSE(panel->IsOpen());
}

// ---- content

LicenseSet Licences(std::vector<int> levels) {
    LicenseSet set;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        LicenseRecord l;
        l.licenseNum = static_cast<int>(n);
        l.reqShopLevel = levels[n];
        set.licenses.push_back(l);
    }
    return set;
}

// Builds a level-up document that parses without errors when lists is empty. The extra text lands
// between two fields, so it must be whole fields ending in a comma. The one-letter terms are keys
// that the localization check looks up later.
std::string Doc(const std::string& lists) {
    return R"({"licAvailableLevels": [2, 4, 6], "availableLicensesList": [1, 2, 3],
      "storeExpansionAvailableLevels": [], "availableStoreExpansionsList": [],
      "storageExpansionAvailableLvls": [], "availableStorageExpansionsList": [],
      "cocUpdateAvailableLvls": [7], "availableCocUpdateList": [1],
      "checkOutCounterUnlockLevel": 5, "cashierUnlockLevel": 6, "storageUnlockLevel": 3,
      "allCountersMainSprites": ["levelup/counter-update-1"], "allCountersFeetSignSprites": ["levelup/feet-sign"],)" +
           lists + R"(
      "rowTerms": {"license": "a", "storeExpansion": "b", "storageExpansion": "c", "counter": "d", "cashier": "e",
                   "storage": "f", "counterUpdate": "g", "none": "h"},
      "cardTitles": {"mainCard_Expansion": "a", "mainCard_StorageExpansion": "b", "mainCard_CounterUpdate": "c",
                     "mainCard_CounterLicense": "d", "mainCard_CashierLicense": "e", "mainCard_StorageLicense": "f",
                     "mainCard_keepPlaying": "g"},
      "cardPictures": {"mainCard_CounterLicense": "p", "mainCard_CashierLicense": "q", "mainCard_StorageLicense": "r"}})";
}

TEST(LevelUpContent, ListsThatDisagreeWithTheirTablesStopTheStart) {
    const std::string f = "progression/level_up.json";
    // Agrees with Doc on 5, 6 and the first update at 7. The 9 is a second update that Doc does
    // not offer, and that is accepted: what the document offers is checked against the table, not
    // the reverse.
    const ServicesTabLevels services{5, 6, {7, 9}};
    const struct {
        const char* name;
        std::string doc;
        std::vector<int> licenceLevels;
        int storageLevel;
        std::optional<ServicesTabLevels> services;
        std::string error;  // empty: accepted
    } cases[] = {
        {"agrees", Doc(""), {1, 2, 4, 6}, 3, services, ""},
        {"licence 3 one level early", Doc(""), {1, 2, 4, 5}, 3, services,
         f + ": /licAvailableLevels/2: licence 3 opens at shop level 5, not 6"},
        {"no such licence", Doc(""), {1, 2, 4}, 3, services, f + ": /licAvailableLevels/2: no licence 3"},
        {"storage room at 4", Doc(""), {1, 2, 4, 6}, 4, services,
         f + ": /storageUnlockLevel: the storage room opens at shop level 4, not 3"},
        {"counter licence at 4", Doc(""), {1, 2, 4, 6}, 3, ServicesTabLevels{4, 6, {7, 9}},
         f + ": /checkOutCounterUnlockLevel: the checkout counter licence opens at shop level 4, not 5"},
        {"counter update at 8", Doc(""), {1, 2, 4, 6}, 3, ServicesTabLevels{5, 6, {8}},
         f + ": /cocUpdateAvailableLvls/0: counter update 1 opens at shop level 8, not 7"},
        {"no services tab: not checked", Doc(""), {1, 2, 4, 6}, 3, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each case, because the check below adds its findings to load.errors and
        // they would otherwise pile up.
        LevelUpTableLoad load = ParseLevelUpTable(c.doc, f);
        // The streamed message is evaluated only when the assertion fails, so front() is never
        // called on an empty list.
        ASSERT_TRUE(load.ok()) << load.errors.front();
        CheckLevelUpLocks(load.table, f, Licences(c.licenceLevels), c.storageLevel, c.services, {}, load.errors);
        if (c.error.empty()) {
            EXPECT_TRUE(load.errors.empty()) << load.errors.front();
        } else {
            // Compares the complete list, so each case must yield exactly its one error and no
            // side effects from the value it changes.
            EXPECT_EQ(load.errors, std::vector<std::string>{c.error});
        }
    }
    // The issue's own example against the shipped licences.
    LevelUpTableLoad shipped = ParseLevelUpTable(Doc(""), f);
    // Changed in memory after parsing, so only the comparison with the licences can object. The
    // third entry, index 2, belongs to licence 3.
    shipped.table.licAvailableLevels = {2, 4, 5};
    const CatalogueLoad catalogue = LoadProductCatalogue(GARMORA_SOURCE_ASSETS);
    ASSERT_TRUE(catalogue.ok());
    // Doc lists no expansions, so the levels passed for them have nothing to disagree with, and
    // nullopt leaves out the services checks. That leaves the licence as the only possible error.
    CheckLevelUpLocks(shipped.table, f, *catalogue.catalogue.Standard(), 3, std::nullopt, {{4, 7, 10}, {5, 9}},
                      shipped.errors);
    EXPECT_EQ(shipped.errors, std::vector<std::string>{f + ": /licAvailableLevels/2: licence 3 opens at shop level 6, not 5"});
}

TEST(LevelUpContent, BrokenDocumentsAndTheShippedFile) {
    const std::string f = "f.json";
    // The first document gets its repeated key through Doc's extra text. The second is cut short
    // after one bad list, so it may give further errors; that is why only the first error is
    // compared.
    const struct {
        std::string doc;
        std::string error;
    } cases[] = {
        {Doc(R"( "cocUpdateAvailableLvls": [7, 9],)"), "f.json: not valid JSON: the key \"cocUpdateAvailableLvls\" appears twice in the top object"},
        {R"({"licAvailableLevels": [2, 0]})", "f.json: /licAvailableLevels/1: must be a whole number from 1 to 100"},
    };
    for (const auto& c : cases) {
        const LevelUpTableLoad load = ParseLevelUpTable(c.doc, f);
        ASSERT_FALSE(load.errors.empty());
        EXPECT_EQ(load.errors.front(), c.error);
    }
    // Unequal pairs, an expansion before expansions exist, a missing term.
    LevelUpTableLoad uneven = ParseLevelUpTable(
        R"({"licAvailableLevels": [2, 4], "availableLicensesList": [1]})", f);
    EXPECT_NE(std::find(uneven.errors.begin(), uneven.errors.end(),
                        "f.json: /availableLicensesList: must list one item for each level of licAvailableLevels (2), not 1"),
              uneven.errors.end());
    EXPECT_NE(std::find(uneven.errors.begin(), uneven.errors.end(), "f.json: missing field \"rowTerms\""),
              uneven.errors.end());
    // A counter update offered with no picture for its card.
    std::string twoUpdates = Doc("");
    // 60 is the length of the text being searched for, so change the two together. If the text in
    // Doc changes and is no longer found, replace throws std::out_of_range.
    twoUpdates.replace(twoUpdates.find(R"("cocUpdateAvailableLvls": [7], "availableCocUpdateList": [1])"), 60,
                       R"("cocUpdateAvailableLvls": [7, 9], "availableCocUpdateList": [1, 2])");
    EXPECT_EQ(ParseLevelUpTable(twoUpdates, f).errors,
              (std::vector<std::string>{"f.json: /allCountersMainSprites: no picture for counter update 2",
                                        "f.json: /allCountersFeetSignSprites: no picture for counter update 2"}));
    // Store expansion 1 offered at 8 where the expansions table sells it at 4; storage expansion 3 not sold.
    LevelUpTableLoad expansion = ParseLevelUpTable(Doc(""), f);
    // The lists are filled in after parsing and in matching pairs: the level at index 0 belongs to
    // the item at index 0 of the other list.
    expansion.table.storeExpansionAvailableLevels = {8};
    expansion.table.availableStoreExpansionsList = {1};
    expansion.table.storageExpansionAvailableLvls = {9};
    expansion.table.availableStorageExpansionsList = {3};
    // The table passed in sells store expansion 1 at level 4 and two storage expansions, at 5 and
    // 9. The offer at 8 is therefore too late, and storage expansion 3 lies past the end. The
    // licences agree with Doc, so they add no error.
    CheckLevelUpLocks(expansion.table, f, Licences({1, 2, 4, 6}), 3, std::nullopt, {{4}, {5, 9}}, expansion.errors);
    EXPECT_EQ(expansion.errors,
              (std::vector<std::string>{
                  "f.json: /storeExpansionAvailableLevels/0: store expansion 1 opens at shop level 4, not 8",
                  "f.json: /storageExpansionAvailableLvls/0: no storage expansion 3"}));

    LevelUpTableLoad terms = ParseLevelUpTable(Doc(""), f);
    eng::loc::Localization english;
    // Has every term Doc uses except "h", which only the "none" row refers to, so exactly one
    // error is expected.
    english.LoadText(R"({"code": "en", "terms": {"a": "A", "b": "B", "c": "C", "d": "D", "e": "E", "f": "F", "g": "G"}})",
                     "en.json");
    CheckLevelUpTerms(terms.table, f, english, terms.errors);
    EXPECT_EQ(terms.errors, std::vector<std::string>{"f.json: /rowTerms/none: no term \"h\" in localization/"});

    // The document that ships with the game must load without a single error.
    const LevelUpTableLoad real = LoadLevelUpTable(GARMORA_SOURCE_ASSETS);
    EXPECT_TRUE(real.ok()) << real.errors.front();
}

TEST(LevelUpContent, TheCanvasFileNamesEveryBoundElement) {
    const eng::ui::CanvasFileLoad shipped = eng::ui::LoadCanvasFile(GARMORA_SOURCE_ASSETS, kLevelUpCanvasFile);
    ASSERT_TRUE(shipped.ok());
    EXPECT_TRUE(LevelUpCanvasErrors(*shipped.spec).empty());
    // A file without the keep-playing button, the licence card's title or the row's text.
    const eng::ui::CanvasFileLoad broken = eng::ui::ParseCanvasFile(
        R"({"kind": "canvas", "name": "LevelUpCanvas",
            "templates": [{"kind": "image", "name": "LevelUpCard"}],
            "children": [{"kind": "image", "name": "levelUpPanel", "children": [
              {"kind": "rect", "name": "allCardsParent", "children": [
                {"kind": "image", "name": "mainCard_License", "children": [{"kind": "image", "name": "Image"}]}]}]}]})",
        "ui/level_up_canvas.json");
    ASSERT_TRUE(broken.spec);
    const std::vector<std::string> errors = LevelUpCanvasErrors(*broken.spec);
    // True when some error starts with the file's path and mentions the element; rfind with
    // position 0 matches only at the very start. The rest of the wording is left open.
    const auto names = [&](const std::string& what) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.rfind("ui/level_up_canvas.json: ", 0) == 0 && e.find(what) != std::string::npos;
        });
    };
    EXPECT_TRUE(names("keepPlayingBttn"));
    EXPECT_TRUE(names("mainCard_License/Title"));
    EXPECT_TRUE(names("LevelUpCard.text"));
    // This element is present in the text above, so it must not be reported. It shows that the
    // check looks at each element and does not reject the whole card.
    EXPECT_FALSE(names("mainCard_License/Image"));
}

}  // namespace
}  // namespace garmora
