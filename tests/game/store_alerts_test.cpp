// The store alerts: red dots on the Store button, the store canvas's tabs and the goal's own page
// button, shown a second after the goal is announced with the canvas closed, hidden under an
// urgent line, and ended for good when the marked button is pressed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/storage/StorageDoorInteractable.h"
#include "player_stock/storage/StorageManager.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/alerts/AlertsScene.h"
#include "progression/alerts/StoreAlertManager.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/objectives/ProgressionObjectiveController.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;
using T = ProgressionObjectiveType;
using Names = std::vector<std::string>;

// Boots the gameplay scene, announces goals through the objective event, clicks and waits as a
// player would, then reads the dots, the armed buttons and the current alert from one JSON
// snapshot. Tests on the fixture call Ready first, since it fills the pointers and the driver that
// the other steps use. Waits are chosen around the one-second delay: 1.1 s or more to see dots,
// 0.9 s to see none yet. A watched alert is stored in the preferences as 1 under its key, which
// ends it. Expected dot names stand in alphabetical order, and the comparisons depend on that
// order.
const Names kExpansionDots = {"licensesTabBttnIndicator", "storeBttnIndicator", "storeExpansionsBttnIndicator"};

class Alerts : public ::testing::Test {
protected:
    // A player past both tutorials (or not past the licence one), the store open and the start's
    // own announcements over.
    void Ready(int licenseTut = 1, std::vector<std::pair<std::string, int>> prefs = {}) {
        // The two tutorial entries go in front of the caller's, so a test passes only what it
        // needs on top of them.
        prefs.insert(prefs.begin(), {{"TutorialCompleted", 1}, {"LicenseTutPref", licenseTut}});
        game.BootWithPrefs(prefs);
        // Can be looked up only once the boot has built the scene. The checks after it need a void
        // function, so Ready hands its results over in the fixture's fields.
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        alerts = refs->storeAlertManager;
        ASSERT_NE(alerts, nullptr);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs->OpenCloseStore->OpenStore(true);
        // Longer than the one-second delay, so that a dot seen later comes from the test's own
        // announcement.
        driver->Wait(1.5);
    }
    // Raises the static event instead of calling the alert manager, so the tests also cover its
    // subscription.
    static void Announce(T type, int number) { ProgressionObjectiveController::onObjectiveUpdatedWithType.Invoke(type, number); }
    nlohmann::json Snap() { return AlertsSnapshot(game.engine()); }
    Names Dots() { return Snap()["dots"].get<Names>(); }
    void OpenStoreCanvas() {
        ASSERT_TRUE(driver->Click("Store"));
        driver->WaitReal(0.6);
    }
    // Lets one frame pass and no more, so that the caller's waits count from the close itself. A
    // longer wait here would use up part of the delay being measured.
    void CloseStoreCanvas() {
        ASSERT_TRUE(driver->Click("Close"));
        driver->Frames(1);
    }

    // Declared before the driver, which works on this game's engine: members are destroyed in
    // reverse order, so the driver goes first.
    GameplayGame game;
    ReferenceManager* refs = nullptr;
    StoreAlertManager* alerts = nullptr;
    std::unique_ptr<eng::PlayDriver> driver;
};

// The same strings name the saved preferences, so a change of format would make alerts already
// watched show again. A number of -1 keeps its minus after the underscore.
TEST(AlertKeys, TypeNameAndNumberWithItsSign) {
    EXPECT_EQ(StoreAlertManager::GetAlertKey(T::storeExpansionAvailable, 2), "alert_storeExpansionAvailable_2");
    EXPECT_EQ(StoreAlertManager::GetAlertKey(T::none, -1), "alert_none_-1");
    EXPECT_EQ(StoreAlertManager::GetAlertKey(T::licenseAvailable, 0), "alert_licenseAvailable_0");
}

TEST_F(Alerts, BeforeTheLicenceTutorialTheGoalIsCurrentButNoDotShows) {
    Ready(0);
    Announce(T::storeExpansionAvailable, 2);
    // Waits past the delay, since an empty list sooner would prove nothing.
    driver->Wait(1.5);
    const nlohmann::json s = Snap();
    EXPECT_EQ(s["current"], (nlohmann::json{{"type", "storeExpansionAvailable"}, {"number", 2},
                                            {"key", "alert_storeExpansionAvailable_2"}}));
    EXPECT_EQ(s["dots"], nlohmann::json::array());
    EXPECT_EQ(s["armed"], nlohmann::json::array());
}

TEST_F(Alerts, AGoalAnnouncedWithTheStoreOpenShowsItsDotsOneSecondAfterItCloses) {
    Ready();
    OpenStoreCanvas();
    Announce(T::storeExpansionAvailable, 2);
    // Twice the delay with the canvas open: the time spent there does not count, and the second
    // starts at the close.
    driver->Wait(2.0);
    EXPECT_TRUE(Dots().empty());
    CloseStoreCanvas();
    driver->Wait(0.9);
    EXPECT_TRUE(Dots().empty());
    // Brings the time since the close to 0.9 + 0.2 = 1.1 s, so the dots must appear between the
    // two checks.
    driver->Wait(0.2);
    EXPECT_EQ(Dots(), kExpansionDots);
    // The braces build an array of one name, not a plain string, which matches the array form of
    // the snapshot.
    EXPECT_EQ(Snap()["armed"], nlohmann::json{"storeExpansionsBttn"});
}

TEST_F(Alerts, AnUrgentLineHidesTheDotsAndTheNextCloseAfterItBringsThemBack) {
    Ready();
    Announce(T::counterAvailable, -1);
    driver->Wait(1.1);
    EXPECT_EQ(Dots(), (Names{"servicesTabBttnIndicator", "storeBttnIndicator"}));
    ObjectiveController* line = refs->ObjectiveController;
    line->UpdateObjective("Serve the customers still in the store.", ObjectiveType::urgent, true);
    // Checked with no frame in between: the urgent line hides the dots at once.
    EXPECT_TRUE(Dots().empty());
    alerts->OnStoreClosed();  // still urgent: nothing comes back
    driver->Wait(1.5);
    EXPECT_TRUE(Dots().empty());
    line->UpdateObjective("Back to it", ObjectiveType::objective, true);
    // Called directly, as the canvas was not opened in this test; the dots then wait out the usual
    // second.
    alerts->OnStoreClosed();
    driver->Wait(1.1);
    EXPECT_EQ(Dots(), (Names{"servicesTabBttnIndicator", "storeBttnIndicator"}));
    EXPECT_EQ(eng::Prefs().GetInt("alert_counterAvailable_-1", 0), 0) << "hiding is not watching";
}

TEST_F(Alerts, TheLicencesTabHidesItsDotUntilAnotherTabAndTheMarkedButtonEndsTheAlertForGood) {
    Ready();
    Announce(T::storeExpansionAvailable, 2);
    driver->Wait(1.1);
    OpenStoreCanvas();
    ASSERT_TRUE(driver->Click("Licenses"));
    driver->Frames(2);
    // Just the tab's own dot goes while its page is shown. The Store and Expansions dots stay,
    // because the marked button has not been pressed yet.
    EXPECT_EQ(Dots(), (Names{"storeBttnIndicator", "storeExpansionsBttnIndicator"}));
    EXPECT_EQ(Snap()["tabDotHeld"], true);
    ASSERT_TRUE(driver->Click("Services"));
    driver->Frames(2);
    EXPECT_EQ(Dots(), kExpansionDots);
    ASSERT_TRUE(driver->Click("Licenses"));
    driver->Frames(2);
    // Pressing the marked button is what counts as watching; visiting the tab twice did not end
    // the alert.
    ASSERT_TRUE(driver->Click("Expansions"));
    driver->Frames(2);
    const nlohmann::json s = Snap();
    EXPECT_EQ(s["dots"], nlohmann::json::array());
    EXPECT_EQ(s["armed"], nlohmann::json::array());
    EXPECT_EQ(s["current"], nullptr);
    EXPECT_EQ(s["tabDotHeld"], false);
    EXPECT_EQ(eng::Prefs().GetInt("alert_storeExpansionAvailable_2", 0), 1);

    // Watched for good: the same goal announced again leaves the alert as it is.
    CloseStoreCanvas();
    Announce(T::storeExpansionAvailable, 2);
    driver->Wait(1.5);
    EXPECT_TRUE(Dots().empty());
    EXPECT_EQ(Snap()["current"], nullptr);
    // The key follows the last announcement even when that goal is already watched, so a filled
    // key does not mean an alert is live.
    EXPECT_EQ(Snap()["alertKey"], "alert_storeExpansionAvailable_2");
}

TEST_F(Alerts, AWatchedGoalLeavesThePreviousAlertCurrentAndShowsNothing) {
    Ready();
    Announce(T::counterUpdateAvailable, 1);
    // Written before the announcement to stand for an alert watched earlier.
    eng::Prefs().SetInt("alert_licenseAvailable_3", 1);
    Announce(T::licenseAvailable, 3);
    alerts->ShowAlert();  // stops at the watched key
    driver->Wait(1.5);
    const nlohmann::json s = Snap();
    // The current alert and the key part ways here: the first stays with the counter update, the
    // second moves on to the licence.
    EXPECT_EQ(s["current"]["key"], "alert_counterUpdateAvailable_1");
    EXPECT_EQ(s["alertKey"], "alert_licenseAvailable_3");
    EXPECT_EQ(s["dots"], (Names{"counterUpdatesBttnIndicator", "licensesTabBttnIndicator", "storeBttnIndicator"}))
        << "only the first announcement's setup ran";
}

TEST_F(Alerts, WatchingAnExpansionWhileTheCounterUpdateDotShowsKeepsTheTabAndStoreDots) {
    Ready();
    Announce(T::counterUpdateAvailable, 1);
    driver->Wait(1.1);
    Announce(T::storeExpansionAvailable, 2);
    driver->Wait(1.1);
    // Watches the current alert, the expansion. Its own page dot goes, but the tab and Store dots
    // are shared with the counter update, whose dot still shows.
    alerts->OnAlertWatched();
    EXPECT_EQ(Dots(), (Names{"counterUpdatesBttnIndicator", "licensesTabBttnIndicator", "storeBttnIndicator"}));
    EXPECT_EQ(eng::Prefs().GetInt("alert_storeExpansionAvailable_2", 0), 1);
}

TEST_F(Alerts, TheStorageDoorsServicesShortcutFollowsTheStorageLicenceAlert) {
    Ready();
    Announce(T::storageAvailable, -1);
    driver->Wait(1.1);
    // Must hold first, or the empty list after the shortcut would say nothing.
    ASSERT_EQ(Dots(), (Names{"servicesTabBttnIndicator", "storeBttnIndicator"}));
    ASSERT_NE(refs->StorageManager, nullptr);
    ASSERT_NE(refs->StorageManager->storageDoorInteractable, nullptr);
    refs->StorageManager->storageDoorInteractable->OpenServicesPanel();
    EXPECT_TRUE(Dots().empty());
    EXPECT_EQ(eng::Prefs().GetInt("alert_storageAvailable_-1", 0), 1);
}

TEST_F(Alerts, BuyingTheExpansionFromItsSignsPopUpFollowsItsAlert) {
    Ready(1, {{"currentExpansion", 0}, {"shopLevel", 4}});
    PrefsManager::setPlayerCash(1200.f);
    Announce(T::storeExpansionAvailable, 1);
    driver->Wait(1.1);
    ASSERT_EQ(Dots(), kExpansionDots);
    ExpansionManager::expansionPopUpActive = true;  // bought at the sign, not on the Expansions page
    // The first card, at index 0, belongs to goal number 1.
    refs->expansionManager->expansionCards.at(0)->OnExpansionBuyClicked();
    EXPECT_TRUE(Dots().empty());
    EXPECT_EQ(eng::Prefs().GetInt("alert_storeExpansionAvailable_1", 0), 1);
}

}  // namespace
}  // namespace garmora
