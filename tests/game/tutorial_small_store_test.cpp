// The small store's end of the first-time tutorial (the small store without the new licences):
// after the energy delivery the player picks the delivered box and is told to stock the new rack;
// the tutorial is marked completed when that instruction shows, and its last step ends at the
// dustbin (or the bag rack).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/ScriptCommands.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/player/PlayerController.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialScene.h"
#include "scene/GameScenes.h"
#include "player_stock/interaction/Interactable.h"
#include "progression/storename/StoreName.h"
#include "scene/TutorialPointers.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

class SmallStoreTutorial : public ::testing::Test {
protected:
    // A tutorial quit at its order steps, with the variants given.
    void Boot(int smallStore, int newLicenses) {
        driver.reset();
        owned = std::make_unique<testsupport::GameplayGame>();
        owned->Open();
        eng::Prefs().SetInt("TutorialStepCounter", 14);
        eng::Prefs().SetInt("isSmallStoreActive", smallStore);
        eng::Prefs().SetInt("isNewLicensesActive", newLicenses);
        eng::Prefs().Save();
        owned->engine().LoadScene(kGameplayScene);
        owned->engine().Step(1.f / 60.f);
        driver = std::make_unique<eng::PlayDriver>(owned->engine());
        driver->Wait(1.5);
        tutorial = ReferenceManager::Instance()->TutorialController;
    }
    void Run(const std::string& command, const std::string& args = "") {
        auto* c = owned->engine().GetModule<eng::ScriptCommands>()->Find(command);
        ASSERT_NE(c, nullptr);
        const eng::ScriptStepResult r = c->run(owned->engine(), *driver, args);
        ASSERT_EQ(r.exitCode, 0) << command << ": " << r.message;
    }
    // The order steps as a player plays them: the computer, the tee's Add to Cart and Buy, energy.
    void OrderWithEnergy() {
        Run("walk-to-marked");
        ASSERT_TRUE(driver->Click("Use").ok);
        driver->Wait(1);
        Run("tap-pointed");
        Run("tap-pointed");
        driver->Wait(1);
        Run("tap-pointed");
    }

    std::unique_ptr<testsupport::GameplayGame> owned;
    std::unique_ptr<eng::PlayDriver> driver;
    TutorialController* tutorial = nullptr;
};

// The branch taken at the first delivered box: the default completion unless the small store
// runs without the new licences.
TEST_F(SmallStoreTutorial, TheBranchFollowsTheVariants) {
    struct Case {
        int smallStore, newLicenses;
        const char* shownAfter;
    };
    for (const Case c : {Case{0, 0, "OnTutorialComplete"}, Case{1, 1, "OnTutorialComplete"},
                         Case{1, 0, "Activate_PickDeliveredBoxTut"}}) {
        SCOPED_TRACE(testing::Message() << c.smallStore << c.newLicenses);
        Boot(c.smallStore, c.newLicenses);
        OrderWithEnergy();
        driver->Wait(3);
        EXPECT_EQ(tutorial->Snapshot()["shown"], c.shownAfter);
        EXPECT_EQ(PrefsManager::tutorialStep(), 15);
    }
}

// The whole branch: an arrow over the delivered box, its pick, the place instruction a moment
// later with the tutorial marked completed (ads and the box buttons still held back), then the
// dustbin ends the last step and the direct ad follows 3 s later.
TEST_F(SmallStoreTutorial, TheDeliveredBoxIsPickedAndTheBinEndsIt) {
    Boot(1, 0);
    tutorial->stockOnNewFurnitureTutStartDelay = 60;  // the dustbin counts only until the place instruction
    tutorial->dumpster->SetInteractable(true);        // as the discard step left it before the quit
    OrderWithEnergy();
    driver->Wait(3);
    ASSERT_EQ(tutorial->Snapshot()["shown"], "Activate_PickDeliveredBoxTut");
    eng::GameObject* box = tutorial->deliveredBox.Get();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(MarkedObjects(owned->engine()).size(), 1u);
    EXPECT_EQ(MarkedObjects(owned->engine()).front(), box) << "the arrow is on the delivered box";
    Run("walk-to-marked");
    ASSERT_TRUE(driver->Click("Use").ok);
    driver->Frames(2);
    EXPECT_TRUE(MarkedObjects(owned->engine()).empty()) << "the arrow goes with the pick";
    EXPECT_EQ(PrefsManager::tutorialCompleted(), 0);
    Run("walk-to", "Dustbin_0");
    driver->Frames(5);
    EXPECT_EQ(PrefsManager::tutorialStep(), 16);
    EXPECT_FALSE(GameConstants::tutAdLimit);
    EXPECT_FALSE(GameConstants::tutCloseOpenBtnLimit);
    EXPECT_EQ(tutorial->Snapshot()["pending"]["call"], "TriggerAds");
    driver->Wait(60);
    EXPECT_EQ(PrefsManager::tutorialCompleted(), 1) << "marked completed when the place instruction shows";
    EXPECT_FALSE(GameConstants::isTutorial);
}

// The place instruction shows after the pick and marks the tutorial completed, leaving ads and
// the box buttons held back until the last step ends.
TEST_F(SmallStoreTutorial, ThePlaceInstructionCompletesTheTutorial) {
    Boot(1, 0);
    // The store-name signs are held back with the tutorial's other interactables.
    const auto signs = [] {
        std::vector<bool> out;
        for (const Interactable* i : ReferenceManager::Instance()->StoreName->allInteractables) out.push_back(i->canInteract);
        return out;
    };
    ASSERT_EQ(signs().size(), 2u);
    EXPECT_EQ(signs(), (std::vector<bool>{false, false}));
    OrderWithEnergy();
    driver->Wait(3);
    Run("walk-to-marked");
    ASSERT_TRUE(driver->Click("Use").ok);
    driver->Wait(0.9);
    EXPECT_EQ(PrefsManager::tutorialCompleted(), 0);
    driver->Wait(0.2);
    EXPECT_EQ(PrefsManager::tutorialCompleted(), 1);
    EXPECT_FALSE(GameConstants::isTutorial);
    EXPECT_TRUE(GameConstants::tutAdLimit);
    EXPECT_TRUE(GameConstants::tutCloseOpenBtnLimit);
    EXPECT_EQ(PrefsManager::tutorialStep(), 15);
    EXPECT_EQ(signs(), (std::vector<bool>{true, true}));
}

// No delivered box when the pick instruction is due: the branch ends at once, and the tutorial is
// marked completed, so the next start neither pays the order back nor replays the order steps.
TEST_F(SmallStoreTutorial, WithoutADeliveredBoxItCompletesAtOnce) {
    Boot(1, 0);
    PrefsManager::setPlayerTutOrderCash(40);
    tutorial->Activate_UseEnergyTut();
    DeliveryController::OnUseEnergyTutorialDone.Invoke();  // a drop whose box never came
    EXPECT_EQ(PrefsManager::tutorialStep(), 15);
    driver->Wait(tutorial->stockDeliveredBoxTutStartDelay + 0.1);
    EXPECT_EQ(PrefsManager::tutorialStep(), 16);
    EXPECT_EQ(PrefsManager::tutorialCompleted(), 1);
    EXPECT_FALSE(GameConstants::isTutorial);
    EXPECT_FALSE(GameConstants::tutAdLimit);
    EXPECT_EQ(tutorial->deliveredBoxIndArrow, nullptr) << "no arrow";
    EXPECT_FALSE(tutorial->isTurning()) << "no camera turn";
    const double cash = PrefsManager::playerCash();
    owned->Restart();
    driver = std::make_unique<eng::PlayDriver>(owned->engine());
    driver->Wait(1.5);
    EXPECT_DOUBLE_EQ(PrefsManager::playerCash(), cash) << "no refund once completed";
    EXPECT_EQ(ReferenceManager::Instance()->TutorialController->Snapshot()["shown"], nullptr);
}

}  // namespace
}  // namespace garmora
