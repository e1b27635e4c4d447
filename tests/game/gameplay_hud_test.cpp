// The gameplay scene's player, HUD and joystick canvas, booted headless as the app boots them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/GameManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/player/FPCCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "game/support/GameplayGame.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "engine/render/Camera.h"

using namespace garmora;

namespace {

// ASSERT_NE ends the test at once, so later lines can follow the pointers it covers, while the
// EXPECT checks carry on and report several mismatches in one run.
TEST(GameplayHud, TheSceneHasThePlayerTheHudAndTargetingFromThePlayersCamera) {
    testsupport::GameplayGame game;
    eng::Engine& e = game.BootWithPrefs({{"TutorialCompleted", 1}});  // a new game hides the store button
    ReferenceManager* refs = ReferenceManager::Instance();
    ASSERT_NE(refs, nullptr);
    ASSERT_NE(refs->PlayerController, nullptr);
    ASSERT_NE(refs->GameplayCanvas, nullptr);
    ASSERT_NE(refs->InteractionManager, nullptr);
    ASSERT_NE(refs->playerCamLerp, nullptr);
    // Compared by address: targeting has to hold the very camera the player looks through, not one
    // with equal settings.
    EXPECT_EQ(refs->InteractionManager->mainCamera, refs->PlayerController->playerCam);
    EXPECT_EQ(eng::Camera::Main(), refs->PlayerController->playerCam) << "the player's camera is the main one";
    // The registry keeps the canvas here as a game object and there as a component, so the
    // component is turned into its object first.
    EXPECT_EQ(refs->UICanvases->gameplayCanvas, refs->GameplayCanvas->gameObject());
    ASSERT_NE(refs->UICanvases->fpcCanvas, nullptr);
    EXPECT_TRUE(refs->UICanvases->fpcCanvas->gameObject()->activeInHierarchy());
    ASSERT_NE(refs->UICanvases->fpcCanvas->joystick, nullptr);
    EXPECT_EQ(refs->UICanvases->storeUICanvas, refs->StoreUIManager);
    // The game manager knows the player, its camera and its controller.
    ASSERT_NE(refs->GameManager, nullptr);
    EXPECT_EQ(refs->GameManager->playerController, refs->PlayerController);
    EXPECT_EQ(refs->GameManager->player, refs->PlayerController->gameObject());
    EXPECT_EQ(refs->GameManager->playerCam, refs->PlayerController->playerCam->gameObject());

    auto* ui = e.GetModule<eng::ui::UiSystem>();
    EXPECT_TRUE(ui->IsVisible(refs->GameplayCanvas->crosshair));
    EXPECT_TRUE(ui->IsVisible(refs->GameplayCanvas->storeBttn->gameObject()));
    // The two buttons are idle in different ways: the action button's component is disabled, while
    // the throw button's whole object is switched off.
    EXPECT_FALSE(refs->GameplayCanvas->actionBttn->enabled()) << "idle until something is targeted";
    EXPECT_FALSE(refs->GameplayCanvas->throwBttn->gameObject()->activeSelf());
    // Checked last, so it covers what was logged during the boot and the visibility checks as
    // well.
    EXPECT_FALSE(game.Logged("ui/")) << "no canvas file reported a fault";
}

}  // namespace
