// The canvas layer on the gameplay scene: the hint line's texts, colours and timings, pop-ups
// opening and closing with the in-game interface, the HUD group and the economy bars, the
// pointer-over-interface test, the top bar's labels, button feedback and the press scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/interaction/InteractionManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/ButtonPressAnim.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/FPCCanvas.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;
namespace ui = eng::ui;

// Drives the real canvas calls of a booted gameplay scene and judges them by what can be observed:
// active and enabled flags, panel scales, visible texts, hover results and recorded pulses and
// sounds. Once set-up is done, time moves only when a test steps the engine through Run, Hover or
// Step, so each expected timing is counted from the show, hide or open call before it.
class CanvasLayer : public ::testing::Test {
protected:
    // The boot has to come first because the UICanvases instance is looked up in the running
    // scene. A failed assertion here ends the set-up, and GoogleTest then skips the test body, so
    // the tests use ui and hint without checking them again.
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});  // the tutorial's steps hide the HUD on their own
        ui = UICanvases::Instance();
        ASSERT_NE(ui, nullptr);
        hint = ui->hintCanvas;
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(hint->hintText.Get(), nullptr);
        BuildHud();
        // The hint line alone: what the player looks at (the starter rack) shows no hints here.
        if (auto* refs = ReferenceManager::Instance(); refs && refs->InteractionManager)
            refs->InteractionManager->setEnabled(false);
        // Cleared last, so pulses and sounds recorded during the boot do not count in the exact
        // numbers the tests expect.
        game.engine().GetModule<eng::Haptics>()->ClearCalls();
        game.engine().GetModule<eng::audio::AudioModule>()->silent()->Clear();
    }
    // The time scale is static and outlives the engine. One test sets it to 0, and this puts it
    // back even when that test stops early.
    void TearDown() override { eng::Time::setTimeScale(1); }
    // A HUD with the settings and interior-design buttons, and a joystick canvas.
    void BuildHud() {
        auto& e = game.engine();
        hud = ui::CreateCanvas(e, "TestHud");
        settings = ui::CreateButton(hud->transform(), "Settings", "Settings", {120, 60}, {-500, 250});
        interior = ui::CreateButton(hud->transform(), "Interior", "Interior", {120, 60}, {-360, 250});
        fpc = ui::CreateCanvas(e, "TestJoystick");
        // The pop-up tests look at the active flag of these two objects, while the HUD group test
        // looks at the enabled flag of their Canvas components in canvasesToTurnOffOn. That is why
        // each canvas is given both as a field and in the list.
        ui->gameplayCanvas = hud;
        ui->fpcCanvas = fpc->AddComponent<FPCCanvas>();
        ui->settingsBttn = settings;
        ui->interiorDesignBttn = interior;
        ui->canvasesToTurnOffOn.push_back(hud->GetComponent<ui::Canvas>());
        ui->canvasesToTurnOffOn.push_back(fpc->GetComponent<ui::Canvas>());
    }
    // Steps of 0.01 s mean that 0.36 s is about 36 frames. Checks are placed some hundredths of a
    // second away from the moment a change is due, so rounding to a frame cannot flip them.
    void Run(float seconds) { game.engine().StepSeconds(seconds, 0.01f); }
    eng::GameObject* HintObject() const { return hint->uiCanvas->gameObject(); }
    float HintScale() const { return hint->uiCanvas->scalingPanel->transform()->localScale().x; }
    const ui::Text& Line() const { return *hint->hintText.Get(); }
    ui::UiSystem& Ui() { return *game.engine().GetModule<ui::UiSystem>(); }
    // Compares the whole text, not a part of it, and only with texts the UI system reports as
    // visible. A label on a hidden canvas therefore counts as not shown even though it still holds
    // its text.
    bool Shows(const std::string& text) {
        for (const ui::Text* t : Ui().VisibleTexts())
            if (t->VisibleText() == text) return true;
        return false;
    }
    nlohmann::json SnapshotHint() { return game.engine().GetModule<eng::StateSnapshot>()->Take()["hint"]; }
    // Lists the patterns in call order since set-up. Nothing clears them during a test, so later
    // checks in the same test compare a running total.
    std::vector<std::string> Pulses() {
        std::vector<std::string> out;
        for (const auto& c : game.engine().GetModule<eng::Haptics>()->calls()) out.push_back(c.pattern);
        return out;
    }
    // The step after the injection lets the interface take in the new pointer position before a
    // test asks isMouseOverUI.
    void Hover(const eng::Vec2& at) {
        game.engine().GetModule<eng::InputSystem>()->InjectHover(at);
        game.engine().Step(0.01f);
    }
    eng::Vec2 CentreOf(const eng::GameObject* go) { return Ui().ScreenRectOf(go).center(); }
    // The pop-up starts inactive, so finding it active later proves that the open call did it.
    // Without a panel, scalingPanel stays unassigned, which covers pop-ups that have nothing to
    // scale.
    UICanvas* PopUp(bool withPanel) {
        auto& e = game.engine();
        auto* c = ui::CreateCanvas(e, "PopUp", 40)->AddComponent<UICanvas>();
        if (withPanel) c->scalingPanel = ui::CreateRect(c->transform(), "Panel", {400, 300})->gameObject();
        c->gameObject()->SetActive(false);
        return c;
    }

    // The raw pointers below refer to objects in the scene this member boots and own nothing.
    GameplayGame game;
    // Shares its name with the namespace alias. Both work side by side because a name before :: is
    // looked up only among namespaces and types, while ui-> finds this member.
    UICanvases* ui = nullptr;
    HintCanvas* hint = nullptr;
    eng::GameObject* hud = nullptr;
    eng::GameObject* fpc = nullptr;
    ui::Button* settings = nullptr;
    ui::Button* interior = nullptr;
};

TEST_F(CanvasLayer, AHintShowsItsTextPopsHoldsAndIsGone2_8SecondsAfterTheShow) {
    ui->ShowHint("Interact to open store.");
    EXPECT_EQ(Line().text(), "Interact to open store.");
    EXPECT_EQ(Line().color, hint->normalTextColor);
    EXPECT_EQ(SnapshotHint(), (nlohmann::json{{"red", false}, {"text", "Interact to open store."}}));
    Run(0.36f);
    // The pop overshoots to about 1.2 before settling at 1. The wide tolerance is there because
    // 0.36 s is only close to the peak, whereas the check at 0.56 s meets a scale at rest.
    EXPECT_NEAR(HintScale(), 1.2f, 0.05f);
    EXPECT_TRUE(Shows("Interact to open store."));
    Run(0.2f);
    EXPECT_NEAR(HintScale(), 1.f, 1e-3f);
    Run(2.f);  // 2.56 s: growing again or shrinking, still shown
    EXPECT_TRUE(HintObject()->activeSelf());
    Run(0.3f);  // 2.86 s
    EXPECT_FALSE(HintObject()->activeSelf());
    EXPECT_FALSE(Shows("Interact to open store."));
    // The snapshot keeps the last hint reported.
    EXPECT_EQ(SnapshotHint()["text"], "Interact to open store.");
}

TEST_F(CanvasLayer, ASecondShowRestartsTheLineWithItsText) {
    ui->ShowHint("first");
    Run(1.5f);
    ui->ShowHint("second");
    EXPECT_EQ(Line().text(), "second");
    // No step has run since the second call, so the show itself must put the scale back to zero.
    EXPECT_EQ(HintScale(), 0.f);
    // The first show alone would have ended 2.8 s after it, which is 1.3 s into the second. Still
    // being active here proves that its ending was dropped, and the next 0.2 s pass the second
    // show's own end at 2.8 s.
    Run(2.7f);  // 4.2 s after the first, 2.7 s after the second
    EXPECT_TRUE(HintObject()->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(HintObject()->activeSelf());
}

TEST_F(CanvasLayer, AFurnitureHintsWaitingHideLeavesALaterHintShown) {
    // The crosshair leaves a rack (its hide waits 0.1 s) and lands on the next target at once.
    ui->ShowHint("Tap and hold to move furniture.");
    Run(0.5f);
    // Called at 0.5 s, this hide is due at 0.6 s, and the next hint arrives at 0.52 s. If the
    // waiting hide were not dropped, it would take away the new hint long before the check at 1.02
    // s.
    ui->HideHintFurniturePick();
    Run(0.02f);
    ui->ShowHint("Interact to place items on rack.");
    Run(0.5f);
    EXPECT_TRUE(Shows("Interact to place items on rack."));
}

TEST_F(CanvasLayer, RedHintsPulseAndShowRedAndRackHintsAreNotStacked) {
    // If the two colours were equal, the colour checks below would prove nothing.
    EXPECT_NE(hint->redTextColor, hint->normalTextColor);
    ui->ShowRedHint("Not enough cash.");
    EXPECT_EQ(Line().color, hint->redTextColor);
    EXPECT_EQ(SnapshotHint(), (nlohmann::json{{"red", true}, {"text", "Not enough cash."}}));
    EXPECT_EQ(Pulses(), std::vector<std::string>{"medium"});
    ui->ShowHint("Interact to hire a cashier.");
    EXPECT_EQ(Line().color, hint->normalTextColor);
    EXPECT_EQ(SnapshotHint()["red"], false);

    ui->ShowRedHintRacks("Rack is full.");
    // While one rack hint is showing, a second is ignored entirely: the text stays, and the pulse
    // total stays at two, one from the cash hint and one from the first rack hint.
    ui->ShowRedHintRacks("Wrong rack.");
    EXPECT_EQ(Line().text(), "Rack is full.");
    EXPECT_EQ(Pulses().size(), 2u);
    // A red hint that ends by itself leaves the red colour on the hidden line.
    Run(2.9f);
    EXPECT_FALSE(HintObject()->activeSelf());
    EXPECT_EQ(Line().color, hint->redTextColor);
    // Running out also frees the rack guard, so the text refused earlier is now accepted and
    // brings the third pulse.
    ui->ShowRedHintRacks("Wrong rack.");
    EXPECT_EQ(Line().text(), "Wrong rack.");
    EXPECT_EQ(Pulses().size(), 3u);

    // The haptics preference silences the pulse only; the hint still appears in red.
    PrefsManager::setIsHapticsOn(0);
    ui->ShowRedHint("Not enough energy.");
    EXPECT_EQ(Pulses().size(), 3u);
    EXPECT_EQ(Line().color, hint->redTextColor);
}

TEST_F(CanvasLayer, HideHintShrinksIn0_15SecondsOnGameOrRealTime) {
    ui->ShowRedHintRacks("Rack is full.");
    Run(0.5f);
    ui->HideHint();
    Run(0.1f);
    EXPECT_TRUE(HintObject()->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(HintObject()->activeSelf());
    // An explicit hide clears the rack flag and restores the normal colour, unlike a hint that
    // runs out by itself.
    EXPECT_FALSE(ui->isRackHintShowing);
    EXPECT_EQ(Line().color, hint->normalTextColor);

    // With game time stopped the game-time hide stands still; the real-time one runs.
    ui->ShowHint("x");
    Run(0.5f);
    eng::Time::setTimeScale(0);
    ui->HideHint();
    // Twice the hide's length in real time, yet with a time scale of 0 it makes no progress.
    Run(0.3f);
    EXPECT_TRUE(HintObject()->activeSelf());
    // Called while the game-time hide is still pending, so it has to take over from it. The line
    // is still there after 0.1 s and gone after 0.2 s, on either side of the 0.15 s.
    ui->HideHintUnscaledTime();
    Run(0.1f);
    EXPECT_TRUE(HintObject()->activeSelf());
    Run(0.1f);
    EXPECT_FALSE(HintObject()->activeSelf());
}

TEST_F(CanvasLayer, PopUpsHideAndRestoreTheInGameInterfaceAndTheHudButtons) {
    // Each flag changes one expectation: withPanel adds the scaling and the delayed close,
    // storeCanvas keeps the top bar on while the pop-up is open, and atCounter keeps the joystick
    // off after it closes.
    struct Case {
        bool withPanel, storeCanvas, atCounter;
    };
    for (const Case c : {Case{true, false, false}, Case{true, true, false}, Case{true, false, true},
                         Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "panel " << c.withPanel << " store " << c.storeCanvas << " counter "
                                        << c.atCounter);
        // Static state shared with the game. The last case sets it to false, so it is not left on
        // after the loop.
        GameConstants::playerAtCounter = c.atCounter;
        UICanvas* popUp = PopUp(c.withPanel);
        ui->NewCanvasState(popUp, true, true, c.storeCanvas);
        EXPECT_TRUE(popUp->gameObject()->activeSelf());
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_FALSE(fpc->activeSelf());
        EXPECT_EQ(ui->topBarCanvas->activeSelf(), c.storeCanvas);
        EXPECT_FALSE(settings->interactable);
        EXPECT_FALSE(interior->interactable);
        if (c.withPanel) {
            // Caught during the overshoot, above 1.1; by 0.54 s the panel must rest at exactly 1.
            Run(0.34f);
            EXPECT_GT(popUp->scalingPanel->transform()->localScale().x, 1.1f);
        }
        Run(0.2f);
        if (c.withPanel) {
            EXPECT_EQ(popUp->scalingPanel->transform()->localScale(), eng::Vec3(1.f));
        }
        ui->NewCanvasState(popUp, false, true, c.storeCanvas);
        // With a panel the close ends between 0.4 and 0.5 s, and the HUD buttons stay locked until
        // then. Without one, nothing is claimed about this moment.
        Run(0.4f);  // not yet at the end of the close
        if (c.withPanel) {
            EXPECT_TRUE(popUp->gameObject()->activeSelf());
            EXPECT_FALSE(settings->interactable);
        }
        Run(0.1f);
        EXPECT_FALSE(popUp->gameObject()->activeSelf());
        if (c.withPanel) {
            EXPECT_EQ(popUp->scalingPanel->transform()->localScale(), eng::Vec3(0.f));
        }
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_TRUE(ui->topBarCanvas->activeSelf());
        EXPECT_EQ(fpc->activeSelf(), !c.atCounter);
        EXPECT_TRUE(settings->interactable);
        EXPECT_TRUE(interior->interactable);
        // The counter case leaves the joystick off. Switching it on here makes the next case's
        // check that opening hides it meaningful.
        fpc->SetActive(true);
    }
}

TEST_F(CanvasLayer, OpeningAPopUpHidesTheHint) {
    ui->ShowHint("Interact to open store.");
    Run(0.5f);
    ui->NewCanvasState(PopUp(true), true, false, false);
    // Long enough for the hint's 0.15 s shrink to finish.
    Run(0.2f);
    EXPECT_FALSE(HintObject()->activeSelf());
    EXPECT_TRUE(hud->activeSelf());  // the in-game interface stays without the flag
}

TEST_F(CanvasLayer, AnOpenDuringACloseEndsOpenAtFullSize) {
    UICanvas* popUp = PopUp(true);
    ui->NewCanvasState(popUp, true, true, false);
    Run(0.5f);
    ui->NewCanvasState(popUp, false, true, false);
    Run(0.2f);
    ui->NewCanvasState(popUp, true, true, false);
    // The interrupted close would have ended within 0.5 s of its start, and this runs to 0.8 s.
    // Had its ending survived, the pop-up would be inactive, the HUD back and the buttons usable.
    Run(0.6f);
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
    EXPECT_EQ(popUp->scalingPanel->transform()->localScale(), eng::Vec3(1.f));
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(settings->interactable);
}

TEST_F(CanvasLayer, SetCanvasesSwitchesTheHudGroupAndKeepsThePopUpsEnabled) {
    int off = 0, on = 0;
    UICanvases::onHudGroupTurningOff.Subscribe(this, [&] {
        ++off;
        EXPECT_TRUE(hud->GetComponent<ui::Canvas>()->enabled());  // told before the switch
    });
    UICanvases::onHudGroupTurnedOn.Subscribe(this, [&] {
        ++on;
        EXPECT_TRUE(hud->GetComponent<ui::Canvas>()->enabled());  // and after it
    });
    auto* hudCanvas = hud->GetComponent<ui::Canvas>();
    auto* fpcCanvas = fpc->GetComponent<ui::Canvas>();
    auto* popUp = ui::CreateCanvas(game.engine(), "Bus")->GetComponent<ui::Canvas>();
    // Starts disabled, so the call below has to enable it rather than just leave it alone.
    popUp->setEnabled(false);

    // The joystick canvas is both in the HUD group and listed: it ends enabled.
    ui->SetCanvases(false, {popUp, fpcCanvas});
    EXPECT_FALSE(hudCanvas->enabled());
    EXPECT_TRUE(fpcCanvas->enabled());
    EXPECT_TRUE(popUp->enabled());
    EXPECT_TRUE(hud->activeSelf());  // objects stay active
    EXPECT_EQ(off, 1);
    EXPECT_EQ(on, 0);

    ui->SetCanvases(true, {popUp});
    EXPECT_TRUE(hudCanvas->enabled());
    EXPECT_TRUE(popUp->enabled());
    EXPECT_EQ(off, 1);
    EXPECT_EQ(on, 1);
    // The events are static and the handlers capture this test's local counters by reference, so
    // they must be removed before the function returns.
    UICanvases::onHudGroupTurningOff.Unsubscribe(this);
    UICanvases::onHudGroupTurnedOn.Unsubscribe(this);
}

TEST_F(CanvasLayer, ThePointerIsOverTheInterfaceOnAButtonAndNotOnEmptyScreen) {
    Hover(CentreOf(settings->gameObject()));
    EXPECT_TRUE(ui->isMouseOverUI());
    Hover({640.f, 360.f});  // the middle of the screen: nothing there
    EXPECT_FALSE(ui->isMouseOverUI());
    // The hint line is information only: taps go through it.
    ui->ShowHint("Interact to open store.");
    // Lets the line grow to full size first; otherwise the hover could miss merely because the
    // text was still tiny.
    Run(0.5f);
    Hover(CentreOf(hint->hintText->gameObject()));
    EXPECT_FALSE(ui->isMouseOverUI());
}

TEST_F(CanvasLayer, TheEconomyBarsStopAndResumeTakingTaps) {
    eng::GameObject* cashBar = Ui().Find("TopBarCanvas/CashBar/Background");
    eng::GameObject* energyBar = Ui().Find("TopBarCanvas/EnergyBar/Background");
    ASSERT_NE(cashBar, nullptr);
    ASSERT_NE(energyBar, nullptr);
    for (eng::GameObject* bar : {cashBar, energyBar}) {
        Hover(CentreOf(bar));
        EXPECT_TRUE(ui->isMouseOverUI()) << bar->name();
        // Switches off only the taking of taps: the pointer passes through the bar while it stays
        // visible. It is switched on again before the loop moves on, since the next bar's first
        // check expects a hit.
        ui->SetEconomyCanvases(false);
        Hover(CentreOf(bar));
        EXPECT_FALSE(ui->isMouseOverUI());
        EXPECT_TRUE(Ui().IsVisible(bar));  // still shown
        ui->SetEconomyCanvases(true);
        Hover(CentreOf(bar));
        EXPECT_TRUE(ui->isMouseOverUI());
    }
}

TEST_F(CanvasLayer, TheTopBarShowsTheCashAndTheEnergy) {
    PrefsManager::setPlayerCash(1000.f);
    PrefsManager::setPlayerCash(750.f);
    PrefsManager::setEnergy(12);
    game.engine().Step(0.01f);
    EXPECT_TRUE(Shows("$750.00"));
    EXPECT_TRUE(Shows("12"));
    // No step follows, so the label must show the new amount as soon as the setter returns.
    // Amounts have two decimals and no thousands separator: 1234.5 becomes $1234.50.
    PrefsManager::setPlayerCash(1234.5f);
    EXPECT_TRUE(Shows("$1234.50"));
    EXPECT_FALSE(Shows("$750.00"));
    // A pop-up that hides the in-game interface hides the bar with it.
    ui->NewCanvasState(PopUp(true), true, true, false);
    EXPECT_FALSE(Shows("$1234.50"));
}

TEST_F(CanvasLayer, TapFeedbackPlaysTheTapSoundOnceAndOneLightPulse) {
    auto* out = game.engine().GetModule<eng::audio::AudioModule>()->silent();
    ui->VibrateAndSoundBttn(true);
    EXPECT_EQ(out->CountOf("ui/button_tap"), 1u);
    EXPECT_EQ(Pulses(), std::vector<std::string>{"light"});

    // The argument decides only about the sound; the light pulse comes either way.
    ui->VibrateAndSoundBttn(false);
    EXPECT_EQ(out->CountOf("ui/button_tap"), 1u);
    EXPECT_EQ(Pulses().size(), 2u);

    // With both preferences off, even a call that asks for sound leaves the totals at one sound
    // and two pulses.
    PrefsManager::setIsHapticsOn(0);
    PrefsManager::setIsSfxOn(0);
    ui->VibrateAndSoundBttn(true);
    EXPECT_EQ(out->CountOf("ui/button_tap"), 1u);
    EXPECT_EQ(Pulses().size(), 2u);
}

TEST_F(CanvasLayer, APressedButtonShrinksAndComesBack) {
    auto* anim = settings->gameObject()->AddComponent<ButtonPressAnim>();
    anim->rectTransform = settings->GetComponent<ui::RectTransform>();
    eng::Transform* t = settings->transform();
    auto* input = game.engine().GetModule<eng::InputSystem>();
    const eng::Vec2 at = CentreOf(settings->gameObject());

    input->InjectDown(0, at);
    game.engine().Step(0.01f);
    EXPECT_EQ(t->localScale(), eng::Vec3(1.f));  // the first frame leaves it where it was
    Run(0.12f);
    EXPECT_EQ(t->localScale(), anim->pressedScale);
    input->InjectUp(0, at);
    // Partway through the return, so the scale lies strictly between the pressed and the normal
    // one.
    Run(0.06f);
    EXPECT_GT(t->localScale().x, 0.85f);
    EXPECT_LT(t->localScale().x, 1.f);
    Run(0.06f);
    EXPECT_EQ(t->localScale(), anim->normalScale);

    // Pressed and released together: it still ends at the normal scale.
    input->InjectDown(0, at);
    // No step separates the two events, so the button gets its release before any frame of the
    // press animation has run.
    input->InjectUp(0, at);
    Run(0.3f);
    EXPECT_EQ(t->localScale(), anim->normalScale);
}

}  // namespace
}  // namespace garmora
