// The window's mouse and keyboard, fed as SDL events to the handler the window uses, on a
// gameplay scene booted headless with the tutorial done.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/DesktopInput.h"
#include "engine/core/Assets.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/persist/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "game/support/GameplayGame.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/DesktopControls.h"
#include "player_stock/player/FPCCanvas.h"
#include "player_stock/player/MoveJoystick.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/StoreUIManager.h"
#include "player_stock/store/StockTableInteractable.h"
#include "store_operation/checkout/CardTerminal.h"
#include "store_operation/checkout/CheckOutSystem.h"

namespace garmora {
namespace {

using app::DesktopInput;

// Only W gets a scancode here; the other keys arrive with an unknown one, so they must be
// recognised by their key symbol. The event starts zeroed, so it does not count as an automatic
// repeat.
SDL_Event Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = key == SDLK_w ? SDL_SCANCODE_W : SDL_SCANCODE_UNKNOWN;
    return e;
}
// Positions are in window pixels as SDL gives them, with y growing downwards from the top edge.
// Interface positions have to be flipped before they are passed in.
SDL_Event Button(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Carries both the absolute position and the movement. While the window holds the pointer the turn
// comes from the movement, so the look tests leave the position at 0.
SDL_Event Motion(int x, int y, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}
// A positive y is a turn away from the player. The event has no pointer position set, so a test
// sends a motion first to choose what lies under the pointer.
SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// Joins the real input handler to a headless game. Events go in through Send, Frames lets the
// handler and the engine act on them, and the window's own pointer calls are replaced by hooks
// that record or do nothing.
class DesktopPlay : public ::testing::Test {
protected:
    // Can be called again within one test to start over at another window size; the driver and the
    // handler are then built anew on the newly booted engine.
    void Boot(int width = 1280, int height = 720) {
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        const DesktopControlsLoad controls = LoadDesktopControls(eng::AssetsDir());
        ASSERT_TRUE(controls.ok()) << controls.errors.front();
        desktop = std::make_unique<DesktopInput>(game.engine(), controls.controls);
        // Stands in for the window's grabbing and freeing of the pointer. The list keeps the
        // requests in order, so a test can check the whole sequence as well as the present state.
        desktop->holdPointer = [this](bool hold) { holds.push_back(hold); };
        desktop->warpPointer = [](int, int) {};
        desktop->SetSizes(width, height, width, height);
        w = width;
        h = height;
        // The view is the player's 1 s after start, when targeting runs.
        Frames(70);
    }
    // The handler is updated before the engine steps, so input sent just before is seen by the
    // game in the same frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            desktop->Update();
            game.engine().Step(1.f / 60.f);
        }
    }
    void Send(const SDL_Event& e) { desktop->Handle(e); }
    // Holds the key for a few frames, then gives two more after the release, so that a click made
    // on release has been handled when the call returns.
    void Tap(SDL_Keycode key, int heldFrames = 2) {
        Send(Key(key, true));
        Frames(heldFrames);
        Send(Key(key, false));
        Frames(2);
    }
    bool StoreOpen() const { return refs->StoreUIManager->gameObject()->activeSelf(); }
    eng::ui::UiSystem& Ui() { return *game.engine().GetModule<eng::ui::UiSystem>(); }
    // Moves the computer's table to 2 units in front of the camera instead of walking the player
    // to it, then lets targeting find it. It uses the camera's present direction, so turning
    // afterwards would lose the target.
    void FaceTheDesk() {
        auto* cam = game.engine().FindObjectOfType<eng::Camera>();
        refs->StockTable->transform()->setPosition(cam->transform()->position() + cam->transform()->forward() * 2.f);
        Frames(6);
    }

    testsupport::GameplayGame game;
    ReferenceManager* refs = nullptr;
    std::unique_ptr<eng::PlayDriver> driver;
    std::unique_ptr<DesktopInput> desktop;
    std::vector<bool> holds;
    int w = 1280, h = 720;
};

TEST_F(DesktopPlay, MouseMotionTurnsAQuarterTurnPer640PixelsAtAnyWindowWidth) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2560, 1440}, std::pair{800, 600}}) {
        SCOPED_TRACE(width);
        Boot(width, height);
        ASSERT_TRUE(desktop->pointerHeld()) << "no panel open: the window holds the pointer";
        PlayerController* player = refs->PlayerController;
        ASSERT_FLOAT_EQ(player->sensx, 9.f);
        // Angles are compared with these starting values, because the player does not have to
        // begin at zero.
        const float yaw = player->yrot, pitch = player->xrot;
        // 16 moves of 40 pixels make 640, a quarter turn. At three window widths the result must
        // be the same 90 degrees, so the turn depends on pixels and not on a share of the window.
        for (int i = 0; i < 16; ++i) {
            Send(Motion(0, 0, 40, 0));
            Frames(1);
        }
        EXPECT_NEAR(player->yrot - yaw, 90.f, 0.01f);
        Send(Motion(0, 0, 0, -64));  // the mouse pushed away looks up
        Frames(1);
        // 64 pixels are a tenth of 640, so the view moves by 9 degrees; looking up lowers the
        // pitch value.
        EXPECT_NEAR(player->xrot - pitch, -9.f, 0.01f);
    }
}

TEST_F(DesktopPlay, ALeftClickTapsWhatTheCrosshairAimsAtWhereverTheMouseIs) {
    Boot();
    FaceTheDesk();
    ASSERT_EQ(refs->InteractionManager->currentHitObject, refs->StockTable);
    Send(Button(SDL_BUTTON_LEFT, true, 20, 30));
    Frames(1);
    const eng::Touch* finger = game.engine().GetModule<eng::InputSystem>()->FindTouch(DesktopInput::kPointerFinger);
    ASSERT_NE(finger, nullptr);
    // The mouse is near a corner at 20, 30, yet the touch made from the click lies at the window's
    // centre, where the crosshair is.
    EXPECT_EQ(finger->position, (eng::Vec2{w * 0.5f, h * 0.5f}));
    Send(Motion(25, 30, 2, 0));  // a slight turn while clicking is still a tap
    Send(Button(SDL_BUTTON_LEFT, false, 25, 30));
    // Leaves the tap time to reach the computer and the store canvas time to open.
    Frames(40);
    EXPECT_TRUE(StoreOpen()) << "the computer's tap opens the store";
}

TEST_F(DesktopPlay, APanelFreesThePointerClosingTakesItBackAndEscapeWaitsForAClick) {
    Boot();
    ASSERT_TRUE(desktop->pointerHeld());
    // The boot alone asks for the pointer once; repeated updates in the same state must not ask
    // again.
    ASSERT_EQ(holds, std::vector<bool>{true});
    UICanvases* canvases = refs->UICanvases;
    canvases->NewCanvasState(refs->StoreUIManager->uiCanvas, true, true, true);
    Frames(1);
    EXPECT_FALSE(desktop->pointerHeld()) << "the catalogue frees the pointer over it";
    canvases->NewCanvasState(refs->StoreUIManager->uiCanvas, false, true, true);
    Frames(40);
    EXPECT_TRUE(desktop->pointerHeld()) << "closing the last panel takes it back";

    desktop->ReleaseAll();  // Escape, as the window pauses
    Frames(5);
    EXPECT_FALSE(desktop->pointerHeld()) << "freed until a click";
    // A click on a HUD button is a tap on it, not a return to the look.
    const eng::ui::Rect store = Ui().ScreenRectOf(refs->GameplayCanvas->storeBttn->gameObject());
    // Interface rectangles count y from the bottom and SDL from the top, so the y is subtracted
    // from the window's height.
    const int sx = static_cast<int>(store.center().x), sy = h - static_cast<int>(store.center().y);
    Send(Button(SDL_BUTTON_LEFT, true, sx, sy));
    Send(Button(SDL_BUTTON_LEFT, false, sx, sy));
    Frames(3);
    EXPECT_FALSE(desktop->pointerHeld());
    EXPECT_TRUE(StoreOpen());
    canvases->NewCanvasState(refs->StoreUIManager->uiCanvas, false, true, true);
    Frames(40);
    // Closing a panel takes the pointer back in the ordinary case, but not after ReleaseAll: that
    // release lasts until the player clicks on the view itself.
    EXPECT_FALSE(desktop->pointerHeld()) << "still waiting for a click on the view";
    Send(Button(SDL_BUTTON_LEFT, true, w / 2, h / 3));
    Send(Button(SDL_BUTTON_LEFT, false, w / 2, h / 3));
    Frames(2);
    EXPECT_TRUE(desktop->pointerHeld());
    // The five requests are the boot, the opened catalogue, its closing, ReleaseAll and the click
    // on the view. Opening and closing the store while the pointer was already free adds none.
    EXPECT_EQ(holds, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(DesktopPlay, EachKeyPressesItsButtonAndTheButtonShowsTheKeyInTheWindowOnly) {
    Boot();
    GameplayCanvas* hud = refs->GameplayCanvas;
    struct Case {
        SDL_Keycode key;
        eng::ui::Button* button;
        const char* label;
    };
    const Case cases[] = {
        {SDLK_e, hud->actionBttn, "Use [E]"},        {SDLK_f, hud->openBoxBttn, "Open [F]"},
        {SDLK_f, hud->closeBoxBttn, "Close [F]"},    {SDLK_g, hud->throwBttn, "Throw [G]"},
        {SDLK_q, hud->rotateRightBttn, "> [Q]"},
        {SDLK_r, hud->takeProductFromRackBttn->GetComponent<eng::ui::Button>(), "Take back [R]"},
        {SDLK_x, Ui().Find("GameplayCanvas/DeliveryHud/DeliveryPanel/BottomBtns/EnergyButton")->GetComponent<eng::ui::Button>(),
         "2 [X]"},
    };
    // A button counts as active only if its parents are, and no delivery has been ordered here, so
    // the panel is switched on by hand for the energy button.
    Ui().Find("GameplayCanvas/DeliveryHud/DeliveryPanel")->SetActive(true);
    hud->takeProductFromRackBttn->isOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Open and Close share the F key, so the key must reach whichever button is showing.
        // Hiding the rest first leaves a single candidate.
        for (const Case& other : cases) other.button->gameObject()->SetActive(false);
        c.button->gameObject()->SetActive(true);
        c.button->interactable = true;
        c.button->setEnabled(true);
        int clicks = 0;
        const auto id = c.button->onClick.AddListener([&clicks] { ++clicks; });
        Frames(1);
        Send(Key(c.key, true));
        Frames(2);
        if (auto* hold = c.button->GetComponent<ContinuousButtonHandler>(); hold && hold->isOn)
            EXPECT_TRUE(hold->isPointerDown) << "held while the key is";
        Send(Key(c.key, false));
        Frames(2);
        // Pressing and releasing the key adds up to one click, even though the key was held over
        // two frames.
        EXPECT_EQ(clicks, 1);
        c.button->onClick.RemoveListener(id);
        const eng::ui::Text* text = c.button->gameObject()->GetComponentInChildren<eng::ui::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->WindowLabel(), c.label);
        // The window's label is put together from the touch label and the key hint, such as "Open"
        // and "F" to "Open [F]". The text itself stays unchanged, so a touch screen shows no key.
        EXPECT_EQ(text->VisibleText() + " [" + text->keyHint + "]", c.label) << "the text itself keeps the touch label";
        c.button->gameObject()->SetActive(false);
    }

    // Holding E holds the action button while it is armed for a rack, as a finger would.
    hud->actionBttn->gameObject()->SetActive(true);
    hud->ActivateActionBttn(false, false, true);
    Send(Key(SDLK_e, true));
    Frames(3);
    EXPECT_TRUE(hud->actionBttnContinuous->isPointerDown);
    Send(Key(SDLK_e, false));
    Frames(1);
    EXPECT_FALSE(hud->actionBttnContinuous->isPointerDown);
    // Disarms the button again, so the checks on the store computer that follow do not start with
    // a rack action still set.
    hud->ResetActionBttn();

    // Tab opens the store computer's catalogue and closes it; E at the computer opens it too.
    Tap(SDLK_TAB);
    Frames(40);
    EXPECT_TRUE(StoreOpen());
    EXPECT_FALSE(desktop->pointerHeld());
    Tap(SDLK_TAB);
    Frames(40);
    EXPECT_FALSE(StoreOpen());
    // The second way in goes through targeting, so the computer has to be in front of the camera
    // before E is pressed.
    FaceTheDesk();
    Tap(SDLK_e);
    Frames(40);
    EXPECT_TRUE(StoreOpen());
}

// While the event system is off (the tutorial's camera turn) a key presses nothing; once it is
// back the same key does.
TEST_F(DesktopPlay, AKeyPressesNothingWhileTheEventSystemIsOff) {
    Boot();
    GameplayCanvas* hud = refs->GameplayCanvas;
    hud->actionBttn->gameObject()->SetActive(true);
    hud->ActivateActionBttn(true, false, false);
    int clicks = 0;
    hud->actionBttn->onClick.AddListener([&clicks] { ++clicks; });
    auto* input = game.engine().GetModule<eng::InputSystem>();
    input->SetEventsEnabled(false);
    // Both the press and the release fall in the time when events are off, so nothing is left over
    // that could click once they are back on.
    Tap(SDLK_e);
    EXPECT_EQ(clicks, 0);
    input->SetEventsEnabled(true);
    // The same key now clicks once, which shows that the button was ready all along and that the
    // switched-off events caused the silence before.
    Tap(SDLK_e);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopPlay, TheWheelScrollsTheListUnderThePointerAndAPanelOpensAtItsTop) {
    Boot(800, 600);
    UICanvases* canvases = refs->UICanvases;
    StoreUIManager* store = refs->StoreUIManager;
    canvases->NewCanvasState(store->uiCanvas, true, true, true);
    Frames(40);
    eng::ui::ScrollRect* list = nullptr;
    for (eng::ui::ScrollRect* s : store->gameObject()->GetComponentsInChildren<eng::ui::ScrollRect>())
        if (s != store->cartContentScrollRect) list = list ? list : s;
    ASSERT_NE(list, nullptr);
    ASSERT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.f);
    const eng::ui::Rect r = Ui().ScreenRectOf(list->gameObject());
    // Places the pointer over the list with no movement; the y is flipped from the interface's
    // direction to the window's.
    Send(Motion(static_cast<int>(r.center().x), h - static_cast<int>(r.center().y), 0, 0));
    Send(Wheel(-2));  // towards the player: down the list
    Frames(2);
    const float scrolled = list->verticalNormalizedPosition();
    // A position of 1 is the top of the list, so scrolling down lowers the value and scrolling up
    // raises it.
    EXPECT_LT(scrolled, 1.f);
    Send(Wheel(1));
    Frames(2);
    EXPECT_GT(list->verticalNormalizedPosition(), scrolled);
    // Moves the list away from its top before closing, as otherwise the reset on reopening could
    // not be told from a list that had never moved.
    Send(Wheel(-5));
    Frames(2);
    canvases->NewCanvasState(store->uiCanvas, false, true, true);
    Frames(40);
    canvases->NewCanvasState(store->uiCanvas, true, true, true);
    Frames(1);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.f) << "reopened at its top";
}

TEST_F(DesktopPlay, TheCardKeypadTakesDigitsTheSeparatorAndBackspace) {
    Boot();
    CardTerminal* keypad = refs->CheckOutSystem->CardTerminalObj->GetComponent<CardTerminal>();
    ASSERT_NE(keypad, nullptr);
    // Switches on the terminal and its parents up to the root, because one inactive parent would
    // keep the keypad from taking keys.
    for (eng::Transform* t = keypad->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
    Frames(2);
    // Mixes the main row with the number pad, and both must work. The 7 would be a third decimal,
    // so the value stops at "12.50"; two backspaces then remove the 0 and the 5 and leave the
    // separator.
    for (SDL_Keycode k : {SDLK_1, SDLK_2, SDLK_PERIOD, SDLK_KP_5, SDLK_0, SDLK_7}) Tap(k);
    EXPECT_EQ(keypad->InputValue, "12.50") << "the third decimal is refused";
    Tap(SDLK_BACKSPACE);
    Tap(SDLK_BACKSPACE);
    EXPECT_EQ(keypad->InputValue, "12.");
}

TEST_F(DesktopPlay, TheJoystickShowsOnlyWhileAFingerHoldsIt) {
    Boot();
    eng::OnScreenJoystick* stick = refs->UICanvases->fpcCanvas->joystick;
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->imagesShown()) << "the keys and the mouse hide it";
    Send(Key(SDLK_w, true));
    Frames(10);
    EXPECT_FALSE(stick->imagesShown());
    // The walk key drives the same axis as the joystick does, fully forward at 1, while its
    // pictures stay hidden.
    EXPECT_FLOAT_EQ(eng::Input::GetAxis("VerticalJ"), 1.f);
    Send(Key(SDLK_w, false));
    Frames(1);
    const eng::Vec2 rest = stick->StickRestScreenPosition();
    // Pressed and released at the stick's resting place, so there is no drag: touching it is
    // enough to show the pictures and letting go hides them.
    driver->Press(eng::PlayDriver::kJoystickFinger, rest);
    EXPECT_TRUE(stick->imagesShown()) << "a touch on it shows it";
    driver->Release(eng::PlayDriver::kJoystickFinger, rest);
    EXPECT_FALSE(stick->imagesShown());
}

TEST(DesktopControlsFile, TheShippedTableLoadsAndFaultsAreNamedByFileAndEntry) {
    const DesktopControlsLoad shipped = LoadDesktopControls(eng::AssetsDir());
    ASSERT_TRUE(shipped.ok()) << shipped.errors.front();
    EXPECT_FLOAT_EQ(shipped.controls.pixelsPerQuarterTurn, 640.f);
    EXPECT_EQ(shipped.controls.KeyOf("GameplayCanvas/InteractionButtons/actionBttn"), "E");
    EXPECT_EQ(shipped.controls.KeyOf("GameplayCanvas/InteractionButtons/rotateLeftBttn"), "") << "the wheel is no label";

    // A correct mouse part shared by the cases that test the keys, so the one error reported must
    // come from the keys and not from here.
    const std::string look = R"("mouseLook": {"pixelsPerQuarterTurn": 640, "atSensitivity": 9})";
    const struct {
        std::string text, error;
    } cases[] = {
        {"[]", "d.json: must be an object"},
        {"{" + look + "}", "d.json: missing field \"keys\""},
        {R"({"mouseLook": {"pixelsPerQuarterTurn": 0, "atSensitivity": 9}, "keys": []})",
         "d.json: mouseLook.pixelsPerQuarterTurn: must be a number above 0, not 0"},
        {"{" + look + R"(, "keys": [{"key": "Shift", "buttons": ["X"]}]})", "d.json: keys[0].key: unknown key \"Shift\""},
        {"{" + look + R"(, "keys": [{"key": "W", "buttons": ["X"]}]})", "d.json: keys[0].key: \"W\" walks and takes no buttons"},
        {"{" + look + R"(, "keys": [{"key": "E", "buttons": ["X"]}, {"key": "E", "buttons": ["Y"]}]})",
         "d.json: keys[1].key: \"E\" is bound twice"},
        {"{" + look + R"(, "keys": [{"key": "E", "buttons": []}]})", "d.json: keys[0].buttons: must be a non-empty list of interface paths"},
        {"{" + look + R"(, "keys": [{"key": "E", "buttons": ["X"], "hold": true}]})", "d.json: keys[0]: unknown field \"hold\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DesktopControlsLoad load = ParseDesktopControls(c.text, "d.json");
        // Stops the case before front() is read on an empty list. Exactly one error is expected,
        // so a single fault must not set off further messages.
        ASSERT_EQ(load.errors.size(), 1u) << (load.errors.empty() ? "" : load.errors.front());
        EXPECT_EQ(load.errors.front(), c.error);
        EXPECT_TRUE(load.controls.keys.empty()) << "a faulty file binds nothing";
    }
}

}  // namespace
}  // namespace garmora
