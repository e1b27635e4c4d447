// The licence-purchase tutorial in the gameplay scene: the gate's conditions, its hands from the
// store button to Street Style's buy button, a day end while it runs and a purchase of another
// licence.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/licenses/LicenseCard.h"
#include "progression/licenses/LicenseData.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "scene/GameScenes.h"
#include "scene/TutorialPointers.h"
#include "store_operation/day/DayController.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

class LicenceTutorial : public ::testing::Test {
protected:
    // A completed first-time tutorial at shop level `level` with `cash`, the store open and the
    // day running; nothing asked of the gate yet.
    void Boot(int level, float cash) {
        driver.reset();
        owned = std::make_unique<testsupport::GameplayGame>();
        testsupport::GameplayGame& game = *owned;
        game.Open();
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().SetInt("shopLevel", level);
        eng::Prefs().SetFloat("playerCash", cash);
        eng::Prefs().SetString("currentBuildVersion", "1.13");  // not a save from before versions
        eng::Prefs().Save();
        game.engine().LoadScene(kGameplayScene);
        game.engine().Step(1.f / 60.f);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        driver->Frames(30);
        refs = ReferenceManager::Instance();
        tutorial = refs->TutorialController;
        eng::Prefs().SetInt("isStoreOpen", 1);
        GameConstants::isDayActive = true;
        GameConstants::isDayEnded = false;
    }
    void TearDown() override { GameConstants::isLicenseTutorial = false; }
    std::vector<std::string> Pointers() {
        std::vector<std::string> out;
        for (eng::GameObject* p : VisiblePointers(owned->engine())) out.push_back(p->name());
        return out;
    }
    LicenseCard* Card(int licence) {
        for (LicenseCard* c : refs->StoreUIManager->licenseStoreUI->allLicenseCards)
            if (c && c->licenseData && c->licenseData->myLicenseNum == licence) return c;
        return nullptr;
    }

    std::unique_ptr<testsupport::GameplayGame> owned;
    std::unique_ptr<eng::PlayDriver> driver;
    ReferenceManager* refs = nullptr;
    TutorialController* tutorial = nullptr;
};

// Each condition of the gate, failing alone, keeps the tutorial off; level 2 with exactly $250
// starts it. Owning the licence already marks it done for good.
TEST_F(LicenceTutorial, TheGateStartsItOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* breaks;
        bool starts;
        int licenseTutAfter;
    };
    for (const Case c : {Case{"nothing", true, 0}, Case{"done", false, 1}, Case{"owned", false, 1},
                         Case{"closed", false, 0}, Case{"noDay", false, 0}, Case{"mainTut", false, 0},
                         Case{"level1", false, 0}, Case{"cash", false, 0}, Case{"dayEnded", false, 0}}) {
        const std::string what = c.breaks;
        SCOPED_TRACE(what);
        Boot(what == "level1" ? 1 : 2, what == "cash" ? 249.99f : 250.f);
        ASSERT_FALSE(GameConstants::isLicenseTutorial);
        if (what == "done") eng::Prefs().SetInt("LicenseTutPref", 1);
        if (what == "owned") eng::Prefs().SetInt("productLicenses1", 1);
        if (what == "closed") eng::Prefs().SetInt("isStoreOpen", 0);
        if (what == "noDay") GameConstants::isDayActive = false;
        if (what == "mainTut") eng::Prefs().SetInt("TutorialCompleted", 0);
        if (what == "dayEnded") GameConstants::isDayEnded = true;
        tutorial->TriggerLicensePurchaseTutorial();
        EXPECT_EQ(GameConstants::isLicenseTutorial, c.starts);
        EXPECT_EQ(PrefsManager::licenseTut(), c.licenseTutAfter);
        if (c.starts) EXPECT_EQ(Pointers(), std::vector<std::string>{"storeBtnHand"});
        GameConstants::isLicenseTutorial = false;
    }
}

// The hands lead, one at a time, from the store button to the licences tab and to Street Style's
// buy button; another tab points back to the licences tab. The purchase ends the tutorial.
TEST_F(LicenceTutorial, TheHandsLeadToStreetStylesBuyButton) {
    Boot(2, 250);
    tutorial->TriggerLicensePurchaseTutorial();
    ASSERT_TRUE(GameConstants::isLicenseTutorial);
    std::vector<std::string> led;
    auto tapPointed = [&] {
        driver->Frames(30);
        const std::vector<std::string> shown = Pointers();
        ASSERT_EQ(shown.size(), 1u) << led.size();
        led.push_back(shown.front());
        const CheckoutDriver::Result r = TapPointed(owned->engine(), *driver, 5);
        ASSERT_TRUE(r) << led.size() << ": " << r.error;
    };
    tapPointed();  // the store button
    tapPointed();  // the licences tab
    driver->Frames(2);
    EXPECT_EQ(Pointers(), std::vector<std::string>{"licenseCardHand"});
    // Another tab: the hand points back to the licences tab.
    ASSERT_TRUE(driver->Click("Services").ok);
    tapPointed();
    tapPointed();  // the buy button
    driver->Frames(2);
    EXPECT_EQ(led, (std::vector<std::string>{"storeBtnHand", "licenseTabHand", "licenseTabHand", "licenseCardHand"}));
    EXPECT_EQ(PrefsManager::GetLicenseAt(1), 1);
    EXPECT_EQ(PrefsManager::licenseTut(), 1);
    EXPECT_FALSE(GameConstants::isLicenseTutorial);
    EXPECT_TRUE(Pointers().empty());
    // Later cash changes ask nothing: it never starts again.
    PrefsManager::setPlayerCash(900);
    EXPECT_FALSE(GameConstants::isLicenseTutorial);
}

// A day end while it runs closes the line, hides the hands and gives the store button its usual
// handler back; it starts again when the conditions next hold.
TEST_F(LicenceTutorial, ADayEndStopsItUntilTheConditionsHoldAgain) {
    Boot(2, 300);
    tutorial->TriggerLicensePurchaseTutorial();
    ASSERT_TRUE(GameConstants::isLicenseTutorial);
    refs->DayController->EndDay();
    driver->Frames(2);
    EXPECT_FALSE(GameConstants::isLicenseTutorial);
    EXPECT_EQ(PrefsManager::licenseTut(), 0);
    EXPECT_TRUE(Pointers().empty());
    EXPECT_EQ(refs->GameplayCanvas->storeBttn->onClick.Count(), 1u) << "one handler, the usual one";
    ASSERT_TRUE(driver->Click("Store").ok);
    driver->Frames(30);
    EXPECT_TRUE(Pointers().empty()) << "the store opens without hands";
    ASSERT_TRUE(driver->Click("Close").ok);
    driver->Frames(40);
    EXPECT_FALSE(GameConstants::isLicenseTutorial) << "the day has ended";
    GameConstants::isDayEnded = false;
    GameConstants::isDayActive = true;
    eng::Prefs().SetInt("isStoreOpen", 1);
    PrefsManager::setPlayerCash(310);  // a cash change asks the gate
    EXPECT_TRUE(GameConstants::isLicenseTutorial);
}

// Buying any other licence while it runs completes it; Street Style stays unbought.
TEST_F(LicenceTutorial, AnotherLicenceCompletesIt) {
    Boot(4, 1000);
    tutorial->TriggerLicensePurchaseTutorial();
    ASSERT_TRUE(GameConstants::isLicenseTutorial);
    LicenseCard* bags = Card(2);
    ASSERT_NE(bags, nullptr);
    bags->OnLicenseBuyClicked();
    EXPECT_EQ(PrefsManager::GetLicenseAt(2), 1);
    EXPECT_EQ(PrefsManager::GetLicenseAt(1), 0);
    EXPECT_EQ(PrefsManager::licenseTut(), 1);
    EXPECT_FALSE(GameConstants::isLicenseTutorial);
    driver->Frames(2);
    EXPECT_TRUE(Pointers().empty());
}

}  // namespace
}  // namespace garmora
