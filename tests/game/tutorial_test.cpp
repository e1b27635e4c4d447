// The first-time tutorial's framework: where a start resumes, what the two completions do, the
// attribution interval and the camera turn that takes no input.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/ScriptCommands.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "engine/render/TextMesh.h"
#include "foundation/remote/BackendCall.h"
#include "progression/level/ShopLevelController.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialScene.h"
#include "progression/tutorial/TutorialSettings.h"
#include "scene/GameScenes.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/GameplayGame.h"

using namespace garmora;

namespace {

class Tutorials : public ::testing::Test {
protected:
    // A game over an empty folder with the stored tutorial values set first.
    eng::Engine& Boot(int step, float orderCash = 0.f, int completed = 0, bool storeOpen = false) {
        driver.reset();
        owned = std::make_unique<testsupport::GameplayGame>();
        testsupport::GameplayGame& game = *owned;
        game.Open();
        eng::Prefs().SetInt("TutorialStepCounter", step);
        eng::Prefs().SetInt("TutorialCompleted", completed);
        eng::Prefs().SetFloat("playerTutOrderCash", orderCash);
        if (storeOpen) eng::Prefs().SetInt("isStoreOpen", 1);
        eng::Prefs().Save();
        game.engine().LoadScene(kGameplayScene);
        game.engine().Step(1.f / 60.f);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        return game.engine();
    }
    TutorialController* Tutorial() { return ReferenceManager::Instance()->TutorialController; }
    nlohmann::json Snap() { return Tutorial()->Snapshot(); }

    std::unique_ptr<testsupport::GameplayGame> owned;
    std::unique_ptr<eng::PlayDriver> driver;
};

// Each stored step resumes at its own instruction, with the world rebuilt as the step needs it:
// the order steps pay the tutorial order back, 15 completes at once without the direct ad.
TEST_F(Tutorials, AStartResumesAtTheStoredStep) {
    struct Case {
        int stored;
        float orderCash;
        const char* shown;
        double cash;
        bool completed;
    };
    for (const Case c : {Case{0, 0, "Activate_WelcomeInstTut", 500, false},
                         Case{2, 0, "Activate_FollowObjectivesTut", 500, false},
                         Case{13, 40, "Activate_LeaveCounterTut", 500, false},
                         Case{14, 40, "Activate_OpenStockTableTut", 540, false},
                         Case{15, 40, "OnTutorialComplete", 500, true},
                         Case{16, 40, "Activate_OpenStockTableTut", 540, false},
                         Case{-1, 40, "Activate_OpenStockTableTut", 540, false}}) {
        SCOPED_TRACE(c.stored);
        Boot(c.stored, c.orderCash);
        EXPECT_FALSE(GameConstants::isTutorial) << "nothing before the initial delay";
        driver->Wait(1.2);
        const nlohmann::json s = Snap();
        EXPECT_EQ(s["shown"], c.shown);
        EXPECT_DOUBLE_EQ(PrefsManager::playerCash(), c.cash);
        EXPECT_EQ(s["completed"], c.completed);
        EXPECT_EQ(s["running"], !c.completed);
        if (c.completed) {
            EXPECT_TRUE(s["pending"].is_null()) << "no direct ad after a resumed completion";
            EXPECT_EQ(s["attribution"]["name"], "AllComplete");
        }
        if (c.stored == 13) {
            EXPECT_EQ(ShopLevelController::tutorialCustomersServed, Tutorial()->tutorialCheckOuts);
            EXPECT_TRUE(GameConstants::playerAtCounter);
        }
        if (c.stored == 14 || c.stored == 16 || c.stored == -1) EXPECT_EQ(PrefsManager::playerTutOrderCash(), 0.f);
    }
}

// A quit in the box steps brings the first box back into the hands, open: 6 goes on as 7 (the
// place step), 8 comes back empty with the dustbin step 1.5 s on.
TEST_F(Tutorials, TheBoxStepsResumeWithTheFirstBoxOpenInTheHands) {
    for (const int stored : {6, 7, 8}) {
        SCOPED_TRACE(stored);
        Boot(stored);
        driver->Wait(1.2);
        if (stored == 8) {
            EXPECT_NE(Snap()["shown"], "Activate_DumpBoxTut") << "the dustbin step waits 1.5 s";
            driver->Wait(1.6);
        }
        driver->Wait(1.2);
        EXPECT_EQ(Snap()["shown"], stored == 8 ? "Activate_DumpBoxTut" : "Activate_PlaceItemsTut");
        BoxInteractable* box = Tutorial()->firstBox.Get();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isBoxPicked);
        EXPECT_TRUE(box->isBoxOpen);
        ASSERT_NE(box->wearableBox, nullptr);
        if (stored != 8) {
            EXPECT_EQ(box->wearableBox->occupiedTillIndex + 1, 12) << "the box comes back full";
            continue;
        }
        EXPECT_EQ(box->wearableBox->occupiedTillIndex, -1);
        ASSERT_NE(box->box_, nullptr);
        if (box->box_->itemCountText) EXPECT_EQ(box->box_->itemCountText->text, "COUNT: 0");
    }
}

// A resume at the place step with 0, 4 or 5 items on the rail (it holds 6): the box comes back
// open in the hands holding the rest of its twelve, its label and saved count saying so, and the
// rail is filled from it.
TEST_F(Tutorials, AResumeAtThePlaceStepKeepsTheItemsTheRailLacks) {
    struct Case {
        int onRail, inBox;
    };
    for (const Case c : {Case{0, 12}, Case{4, 8}, Case{5, 7}}) {
        SCOPED_TRACE(c.onRail);
        Boot(7);
        driver->Wait(3.5);
        ASSERT_EQ(Snap()["shown"], "Activate_PlaceItemsTut");
        if (c.onRail > 0) {
            auto* walk = owned->engine().GetModule<eng::ScriptCommands>()->Find("walk-to-marked");
            ASSERT_EQ(walk->run(owned->engine(), *driver, "").exitCode, 0);
            for (int i = 0; i < c.onRail; ++i) {
                ASSERT_TRUE(driver->Click("Use").ok) << i;
                driver->Wait(0.3);
            }
            driver->Wait(1);
            driver.reset();
            owned->Restart();
            driver = std::make_unique<eng::PlayDriver>(owned->engine());
            driver->Wait(3.5);
        }
        BoxInteractable* box = Tutorial()->firstBox.Get();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->wearableBox, nullptr);
        EXPECT_TRUE(box->isBoxPicked);
        EXPECT_TRUE(box->isBoxOpen);
        EXPECT_EQ(box->wearableBox->occupiedTillIndex + 1, c.inBox);
        EXPECT_EQ(static_cast<int>(box->wearableBox->instProducts.size()), c.inBox);
        ASSERT_NE(box->box_, nullptr);
        EXPECT_EQ(box->box_->boxData.numOfItems, c.inBox);
        ASSERT_NE(box->box_->itemCountText, nullptr);
        EXPECT_EQ(box->box_->itemCountText->text, "COUNT: " + std::to_string(c.inBox));
        // The rest fills the rail and ends the step.
        auto* walk = owned->engine().GetModule<eng::ScriptCommands>()->Find("walk-to-marked");
        ASSERT_EQ(walk->run(owned->engine(), *driver, "").exitCode, 0);
        ASSERT_TRUE(driver->Hold("Use", 0.4 * (6 - c.onRail) + 0.5).ok);
        driver->Wait(1);
        EXPECT_EQ(PrefsManager::tutorialStep(), 8);
        EXPECT_EQ(box->wearableBox->occupiedTillIndex + 1, 6) << "the rail took what it lacked";
    }
}

// What a resume at 7 leaves in the first box: its own count less the rail's items, never below 0.
TEST(TutorialFirstBox, ItKeepsWhatTheRailDoesNotHold) {
    struct Case {
        int count, rackTop, left;
    };
    for (const Case c : {Case{12, -1, 12}, Case{12, 3, 8}, Case{12, 10, 1}, Case{12, 11, 0}, Case{6, 10, 0},
                         Case{0, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.rackTop);
        EXPECT_EQ(TutorialController::ItemsLeftInFirstBox(c.count, c.rackTop), c.left);
    }
}

// The refund and the cleared order total are one commit: a second start, or a kill right after
// the refund, pays nothing again.
TEST_F(Tutorials, TheTutorialOrderIsRefundedOnceOverTwoRestarts) {
    Boot(14, 40);
    testsupport::GameplayGame& game = *owned;
    driver->Wait(1.2);
    EXPECT_DOUBLE_EQ(PrefsManager::playerCash(), 540);
    driver.reset();
    eng::Prefs().Abandon();  // as a kill: only what was committed survives
    game.Close();
    game.Open();
    game.engine().LoadScene(kGameplayScene);
    game.engine().Step(1.f / 60.f);
    eng::PlayDriver(game.engine()).Wait(1.2);
    EXPECT_DOUBLE_EQ(PrefsManager::playerCash(), 540);
    game.Restart();
    eng::PlayDriver(game.engine()).Wait(1.2);
    EXPECT_DOUBLE_EQ(PrefsManager::playerCash(), 540);
    EXPECT_EQ(PrefsManager::playerTutOrderCash(), 0.f);
    EXPECT_EQ(PrefsManager::tutorialStep(), 14);
}

// The default completion ticks the line off, frees ads and the box buttons, asks for the direct
// ad 3 s later and reports the attribution; the small store's leaves those to its next step.
TEST_F(Tutorials, TheTwoCompletionsDiffer) {
    for (const bool smallStore : {false, true}) {
        SCOPED_TRACE(smallStore);
        Boot(14);
        driver->Wait(1.2);
        int raised = 0;
        TutorialController::onTutorialComplete.Subscribe(this, [&] { ++raised; });
        testsupport::GameplayGame::ClearAnalytics();
        if (smallStore) Tutorial()->OnTutorialComplete_SmallStore();
        else Tutorial()->OnTutorialComplete(true);
        const nlohmann::json s = Snap();
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(PrefsManager::tutorialCompleted(), 1);
        EXPECT_EQ(PrefsManager::tutorialStep(), 14) << "the completion leaves the stored step";
        EXPECT_FALSE(GameConstants::isTutorial);
        EXPECT_EQ(GameConstants::tutAdLimit, smallStore);
        EXPECT_EQ(GameConstants::tutCloseOpenBtnLimit, smallStore);
        EXPECT_EQ(s["pending"].is_null(), smallStore);
        if (!smallStore) EXPECT_EQ(s["pending"], (nlohmann::json{{"call", "TriggerAds"}, {"seconds", 3.0}}));
        if (smallStore) EXPECT_TRUE(s["attribution"].is_null()) << "no attribution report";
        else EXPECT_EQ(s["attribution"]["name"], "AllComplete");
        int completes = 0;
        for (const auto& e : testsupport::GameplayGame::Analytics())
            completes += e.kind == "design" && e.name == "Tutorial_All_Complete";
        EXPECT_EQ(completes, 1);
        // The line takes its new kind once the finished step's tick and slide are over.
        driver->WaitReal(1.2);
        ObjectiveController* line = ReferenceManager::Instance()->ObjectiveController;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->currentObjType, smallStore ? ObjectiveType::tutorial : ObjectiveType::objective);
        Tutorial()->OnTutorialComplete(false);
        EXPECT_EQ(raised, 1) << "raised once";
        TutorialController::onTutorialComplete.Unsubscribe(this);
    }
}

// The direct ad: 3 s after the completion the banner shows and, only where remote configuration
// allows it ("ShowTutAd"), the ad network shows an interstitial.
TEST_F(Tutorials, TheDirectAdFollowsTheCompletionBy3Seconds) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        Boot(14);
        driver->Wait(1.2);
        auto* net = owned->engine().GetModule<eng::ads::LocalAdNetwork>();
        ASSERT_NE(net, nullptr);
        ASSERT_TRUE(owned->engine().StepUntil([&] { return net->IsReady(eng::ads::Format::Interstitial); }, 400, 0.05f));
        // The remote values set the switch when they arrive: it is set here after them.
        ASSERT_TRUE(owned->engine().StepUntil([] { return BackendCall::Instance() && BackendCall::Instance()->applied(); },
                                              400, 0.05f));
        AdsManager::showTutAd = allowed;
        const int before = net->shows;
        testsupport::GameplayGame::ClearAnalytics();
        Tutorial()->OnTutorialComplete(true);
        driver->Wait(2.9);
        EXPECT_EQ(net->shows, before) << "not before 3 s";
        driver->Wait(0.2);
        EXPECT_EQ(net->shows, before + (allowed ? 1 : 0));
        EXPECT_EQ(net->showing().has_value(), allowed);
        EXPECT_TRUE(net->bannerShown());
        int shown = 0;
        for (const auto& ev : testsupport::GameplayGame::Analytics())
            shown += ev.kind == "design" && ev.name == "DirectAfterTut_Interstitial_Show";
        EXPECT_EQ(shown, allowed ? 1 : 0);
    }
    AdsManager::showTutAd = false;
}

// Regular customers come once the tutorial is over after a quit past its checkouts, at the leave
// step as at the order steps (in one run they come at the third checkout).
TEST_F(Tutorials, RegularCustomersComeAfterTheCompletion) {
    for (const int stored : {13, 14}) {
        SCOPED_TRACE(stored);
        Boot(stored, 0, 0, true);
        // The rail as the place step left it, full.
        ReferenceManager* refs = ReferenceManager::Instance();
        Rack* rail = refs->FurnitureManager->firstFurniture->racksHolder->racksComponents.front();
        rail->productEditor = refs->ProductsManager->GetProduct(0, 0);
        rail->FillRackEditor();
        driver->Wait(2);
        if (stored == 13) {
            ASSERT_TRUE(driver->Click("Leave").ok);
            driver->Wait(1);
            ASSERT_EQ(PrefsManager::tutorialStep(), 14);
        }
        Tutorial()->OnTutorialComplete(true);
        CustomersPoolManager* pool = refs->CustomersPoolManager;
        ASSERT_NE(pool, nullptr);
        auto active = [pool] {
            int n = 0;
            for (const auto& c : pool->customersPool) n += c.Get() && c.Get()->activeSelf();
            return n;
        };
        ASSERT_TRUE(owned->engine().StepUntil([&] { return active() > 0; }, 60 * 30, 1.f / 60.f))
            << "no regular customer within 30 s";
    }
}

// The welcome and objectives steps turn the view into the store, near level, not up at the wall
// above the entrance (the name board hangs outside it).
TEST_F(Tutorials, TheFirstTurnsLookIntoTheStore) {
    for (const int stored : {0, 2}) {
        SCOPED_TRACE(stored);
        Boot(stored);
        driver->Wait(2.3);
        ASSERT_FALSE(Tutorial()->isTurning());
        const eng::Vec3 view = ReferenceManager::Instance()->PlayerController->playerCamRoot->forward();
        EXPECT_LT(std::abs(std::asin(view.y)) * 180 / 3.14159265, 25.0) << "the view is near level";
        EXPECT_GT(view.z, 0.f) << "into the store, not towards the front wall";
    }
}

// A completed tutorial schedules nothing: no step, no turn, the first box stays off, ads may show.
TEST_F(Tutorials, ACompletedTutorialSchedulesNothing) {
    Boot(3, 40, 1);
    driver->Wait(3);
    const nlohmann::json s = Snap();
    EXPECT_TRUE(s["pending"].is_null());
    EXPECT_TRUE(s["shown"].is_null());
    EXPECT_EQ(s["running"], false);
    EXPECT_EQ(s["adLimit"], false);
    EXPECT_EQ(PrefsManager::tutorialStep(), 3);
    EXPECT_DOUBLE_EQ(PrefsManager::playerCash(), 500) << "no refund once completed";
    eng::GameObject* box = FindTutorialObject(owned->engine(), kFirstBoxName);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->activeSelf());
}

// The interval is rounded up and written with digits only, and each report starts the next one.
TEST_F(Tutorials, TheAttributionIntervalIsRoundedUpAndRestartedPerReport) {
    Boot(0);
    driver->Wait(1.2);
    TutorialController* t = Tutorial();
    using namespace std::chrono;
    t->tutorialStartTime = t->Now() - duration_cast<TutorialController::Clock::duration>(duration<double>(11.2));
    t->SendAttribution_TutorialComplete(2, "WelcomeInstruction");
    EXPECT_EQ(t->playTimeStr, "12");
    EXPECT_EQ(t->tutorialPlayTime, 12.0);
    driver->Wait(0.5);
    t->SendAttribution_TutorialComplete(3, "FollowObjectives");
    EXPECT_EQ(t->playTimeStr, "1") << "from the previous report, not from the start";
}

// While the camera turns, no touch, look drag, joystick or key reaches the game; afterwards the
// same stick walks the player.
TEST_F(Tutorials, NoInputIsTakenWhileTheCameraTurns) {
    Boot(5);
    driver->Wait(1.1);  // the pick step's turn runs for rotateTime (1 s)
    ASSERT_TRUE(Tutorial()->isTurning());
    auto* input = owned->engine().GetModule<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->eventsEnabled());
    input->SetInputAxis("Horizontal", 1.f);
    EXPECT_EQ(input->GetAxis("Horizontal"), 0.f) << "keys read nothing";
    input->SetInputAxis("Horizontal", 0.f);
    driver->Tap({640, 360});
    EXPECT_EQ(input->touchCount(), 0) << "a tap is dropped";
    driver->Wait(1.2);
    EXPECT_FALSE(Tutorial()->isTurning());
    EXPECT_TRUE(input->eventsEnabled());
    const eng::Vec3 before = ReferenceManager::Instance()->PlayerController->transform()->position();
    driver->Joystick({0.f, 1.f}, 0.5);
    const eng::Vec3 after = ReferenceManager::Instance()->PlayerController->transform()->position();
    EXPECT_GT(glm::length(after - before), 0.1f) << "the stick walks once the turn is over";
}

// The first steps: the welcome panel's tap, the objective line's tap, then the look step with only
// the look drag and the move step with only the joystick; each hook counts once per start.
TEST_F(Tutorials, TheFirstStepsTakeOneControlEachAndTheirHooksOnce) {
    Boot(0);
    driver->Wait(2.2);  // the welcome turn is over
    ASSERT_EQ(Snap()["shown"], "Activate_WelcomeInstTut");
    ASSERT_TRUE(driver->Click("Tap to continue").ok) << "the welcome panel is a button";
    driver->Frames(2);
    EXPECT_EQ(PrefsManager::tutorialStep(), 2);
    EXPECT_FALSE(driver->Click("Tap to continue").ok) << "the panel is gone";
    driver->Wait(2);
    EXPECT_EQ(Snap()["shown"], "Activate_FollowObjectivesTut");
    Tutorial()->OnWelcomeInstTapped();
    EXPECT_EQ(PrefsManager::tutorialStep(), 2) << "a second welcome tap does nothing";
    Tutorial()->OnObjectiveLineTapped();
    EXPECT_EQ(PrefsManager::tutorialStep(), 3);
    driver->Wait(1.2);
    ASSERT_EQ(Snap()["shown"], "Activate_LookAroundTut");
    eng::GameObject* joystick = Tutorial()->moveAroundControls;
    ASSERT_NE(joystick, nullptr);
    EXPECT_FALSE(joystick->activeInHierarchy()) << "only the look drag in the look step";
    driver->Look({200, 0});
    driver->Frames(2);
    EXPECT_EQ(PrefsManager::tutorialStep(), 4);
    driver->Wait(1.2);
    ASSERT_EQ(Snap()["shown"], "Activate_MoveAroundTut");
    EXPECT_TRUE(joystick->activeInHierarchy());
    PlayerController* player = ReferenceManager::Instance()->PlayerController;
    const eng::Quat view = player->playerCamRoot->rotation();
    driver->Look({300, 0});
    driver->Frames(2);
    EXPECT_EQ(player->playerCamRoot->rotation(), view) << "no look in the move step";
    EXPECT_EQ(PrefsManager::tutorialStep(), 4);
    driver->Joystick({0.f, 1.f}, 0.3);
    EXPECT_EQ(PrefsManager::tutorialStep(), 5);

    // A resume at the look step takes its first drag again.
    Boot(3);
    driver->Wait(1.5);
    ASSERT_EQ(Snap()["shown"], "Activate_LookAroundTut");
    driver->Look({200, 0});
    driver->Frames(2);
    EXPECT_EQ(PrefsManager::tutorialStep(), 4);
}

// Content: a record naming an object the scene does not have, and a negative delay, stop the start.
TEST(TutorialContent, BadNamesAndNegativeDelaysAreRefused) {
    const std::set<std::string> names = TutorialWorldNames(GARMORA_SOURCE_ASSETS);
    EXPECT_TRUE(names.count("wall-shelf-rail/TagBoard_0"));
    std::ifstream in(std::string(GARMORA_SOURCE_ASSETS) + "/tutorial/tutorial.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    EXPECT_TRUE(ParseTutorialSettings(doc.dump(), "tutorial/tutorial.json", names).ok());
    doc["records"]["Tut_SetPrice"]["interactable"] = "TagBoard_9";
    doc["delays"]["compTutStartDelay"] = -0.5;
    doc["records"]["Tut_PickBox"]["startDelay"] = -1;
    const std::vector<std::string> expected = {
        "tutorial/tutorial.json: /delays/compTutStartDelay: must be a number of seconds, 0 or more, not -0.5",
        "tutorial/tutorial.json: /records/Tut_PickBox/startDelay: must be a number of seconds, 0 or more, not -1",
        "tutorial/tutorial.json: /records/Tut_SetPrice/interactable: no object named 'TagBoard_9'"};
    EXPECT_EQ(ParseTutorialSettings(doc.dump(), "tutorial/tutorial.json", names).errors, expected);
}

// Every name the content check accepts is an object of the booted scene.
TEST(TutorialContent, EveryCheckedNameIsInTheScene) {
    testsupport::GameplayGame game;
    eng::Engine& e = game.Boot();
    for (const std::string& name : TutorialWorldNames(GARMORA_SOURCE_ASSETS))
        EXPECT_NE(FindTutorialObject(e, name), nullptr) << name;
}

}  // namespace
