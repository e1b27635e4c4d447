// The canvas layer on the gameplay scene: the hint line's texts, colours and timings, pop-ups
// opening and closing with the in-game interface, and button feedback.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

class CanvasLayer : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        ui = UICanvases::Instance();
        ASSERT_NE(ui, nullptr);
        hint = ui->hintCanvas;
    }
    void Run(float seconds) { game.engine().StepSeconds(seconds, 0.01f); }
    eng::GameObject* HintObject() const { return hint->uiCanvas->gameObject(); }
    float HintScale() const { return hint->uiCanvas->scalingPanel->transform()->localScale().x; }
    UICanvas* PopUp(bool withPanel) {
        auto& e = game.engine();
        auto* c = e.CreateObject("PopUp")->AddComponent<UICanvas>();
        if (withPanel) c->scalingPanel = e.CreateObject("Panel", c->transform());
        c->gameObject()->SetActive(false);
        return c;
    }
    GameplayGame game;
    UICanvases* ui = nullptr;
    HintCanvas* hint = nullptr;
};

TEST_F(CanvasLayer, AHintPopsHoldsAndIsGone2_8SecondsAfterTheShow) {
    ui->ShowHint("Interact to open store.");
    EXPECT_EQ(hint->hintText, "Interact to open store.");
    EXPECT_TRUE(HintObject()->activeSelf());
    Run(0.36f);
    EXPECT_NEAR(HintScale(), 1.2f, 0.05f);
    Run(0.2f);
    EXPECT_NEAR(HintScale(), 1.f, 1e-3f);
    Run(2.f);  // 2.56 s: growing again or shrinking, still shown
    EXPECT_TRUE(HintObject()->activeSelf());
    Run(0.3f);  // 2.86 s
    EXPECT_FALSE(HintObject()->activeSelf());
}

TEST_F(CanvasLayer, ASecondShowRestartsTheLineWithItsText) {
    ui->ShowHint("first");
    Run(1.5f);
    ui->ShowHint("second");
    EXPECT_EQ(hint->hintText, "second");
    EXPECT_EQ(HintScale(), 0.f);
    Run(2.7f);  // 4.2 s after the first, 2.7 s after the second
    EXPECT_TRUE(HintObject()->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(HintObject()->activeSelf());
}

TEST_F(CanvasLayer, RedHintsPulseAndColourAndRackHintsAreNotStacked) {
    ui->ShowRedHint("Not enough cash.");
    EXPECT_EQ(hint->hintTextColor, hint->redTextColor);
    EXPECT_EQ(ui->mediumHapticPulses, 1);
    ui->ShowHint("Interact to hire a cashier.");
    EXPECT_EQ(hint->hintTextColor, hint->normalTextColor);

    ui->ShowRedHintRacks("Rack is full.");
    ui->ShowRedHintRacks("Wrong rack.");
    EXPECT_EQ(hint->hintText, "Rack is full.");
    EXPECT_EQ(ui->mediumHapticPulses, 2);
    Run(2.9f);
    ui->ShowRedHintRacks("Wrong rack.");
    EXPECT_EQ(hint->hintText, "Wrong rack.");

    PrefsManager::setIsHapticsOn(0);
    ui->ShowRedHint("Not enough energy.");
    EXPECT_EQ(ui->mediumHapticPulses, 3);
}

TEST_F(CanvasLayer, HideHintShrinksIn0_15SecondsAndClearsTheRackFlag) {
    ui->ShowRedHintRacks("Rack is full.");
    Run(0.5f);
    ui->HideHint();
    Run(0.1f);
    EXPECT_TRUE(HintObject()->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(HintObject()->activeSelf());
    EXPECT_FALSE(ui->isRackHintShowing);
    EXPECT_EQ(hint->hintTextColor, hint->normalTextColor);

    // The real-time variant runs while game time is stopped.
    ui->ShowHint("x");
    Run(0.5f);
    eng::Time::setTimeScale(0);
    ui->HideHintUnscaledTime();
    Run(0.2f);
    EXPECT_FALSE(HintObject()->activeSelf());
    eng::Time::setTimeScale(1);
}

TEST_F(CanvasLayer, PopUpsHideAndRestoreTheInGameInterface) {
    struct Case {
        bool withPanel, storeCanvas, atCounter;
    };
    for (const Case c : {Case{true, false, false}, Case{true, true, false}, Case{true, false, true},
                         Case{false, false, false}}) {
        GameConstants::playerAtCounter = c.atCounter;
        UICanvas* popUp = PopUp(c.withPanel);
        ui->NewCanvasState(popUp, true, true, c.storeCanvas);
        EXPECT_TRUE(popUp->gameObject()->activeSelf());
        EXPECT_FALSE(ui->gameplayCanvas->activeSelf());
        EXPECT_FALSE(ui->fpcCanvas->activeSelf());
        EXPECT_EQ(ui->topBarCanvas->activeSelf(), c.storeCanvas);
        Run(0.5f);
        ui->NewCanvasState(popUp, false, true, c.storeCanvas);
        Run(0.5f);
        EXPECT_FALSE(popUp->gameObject()->activeSelf());
        EXPECT_TRUE(ui->gameplayCanvas->activeSelf()) << c.withPanel;
        EXPECT_TRUE(ui->topBarCanvas->activeSelf());
        EXPECT_EQ(ui->fpcCanvas->activeSelf(), !c.atCounter);
        GameConstants::playerAtCounter = false;
        ui->fpcCanvas->SetActive(true);
    }
}

TEST_F(CanvasLayer, AnOpenDuringACloseEndsOpenAtFullSize) {
    UICanvas* popUp = PopUp(true);
    ui->NewCanvasState(popUp, true, false, false);
    Run(0.5f);
    ui->NewCanvasState(popUp, false, false, false);
    Run(0.2f);
    ui->NewCanvasState(popUp, true, false, false);
    Run(0.6f);
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
    EXPECT_NEAR(popUp->scalingPanel->transform()->localScale().x, 1.f, 1e-3f);
}

TEST_F(CanvasLayer, ButtonFeedbackPulsesOnlyWithHapticsOn) {
    ui->VibrateAndSoundBttn(true);
    ui->VibrateAndSoundBttn(false);
    EXPECT_EQ(ui->lightHapticPulses, 2);
    PrefsManager::setIsHapticsOn(0);
    ui->VibrateAndSoundBttn(true);
    EXPECT_EQ(ui->lightHapticPulses, 2);
}

}  // namespace
}  // namespace garmora
