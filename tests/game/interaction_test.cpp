// Screen-centre targeting, the action button protocol, the hold button and the tap rule, in a
// small world: a camera at the origin looking along +Z and a few blocks in front of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Highlight.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction_fixture.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/GameplayHud.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/interaction/mIntractable.h"
#include "player_stock/player/PlayerController.h"
#include "foundation/state/PrefsManager.h"

using namespace garmora;
using GL = GameLayers;

namespace {

// Aims a camera or moves a block, runs a physics step, then checks which target InteractionManager
// holds and what it called on it. Probe is the receiving end: its hit and exit calls bind or clear
// the HUD's action button and write to the fixture's log, so tests can compare the order of calls.
// Targeting builds the camera, HUD and manager, and ThrowIndicator adds a player carrying a box.
// The manager sees a moved block or camera at its next cast, so tests step before they assert.
// Taps come in through the play driver, in screen pixels.
enum class Kind { Click, Hold, None };

// An interactable that binds the action button as the concrete ones do and records its calls.
class Probe : public Interactable {
public:
    Kind kind = Kind::Click;
    std::vector<std::string>* log = nullptr;
    int clicks = 0;
    std::vector<bool> taps;  // results of the base tap test

    // Resets the button before binding it, because ActivateActionBttn keeps earlier listeners and
    // mode flags: a listener still in place would run along with the new one on a single press.
    // Kind::None returns before the button is touched.
    void OnRaycastHit() override {
        Interactable::OnRaycastHit();
        if (log) log->push_back(name() + " hit");
        GameplayCanvas* hud = ReferenceManager::Instance()->GameplayCanvas;
        if (kind == Kind::None) return;
        hud->ResetActionBttn();
        hud->ActivateActionBttn(kind == Kind::Click, kind == Kind::Hold, false);
        if (kind == Kind::Click) hud->actionBttn->onClick.AddListener([this] { ++clicks; });
    }
    void OnRaycastExit() override {
        Interactable::OnRaycastExit();
        if (log) log->push_back(name() + " exit");
        if (kind != Kind::None) ReferenceManager::Instance()->GameplayCanvas->ResetActionBttn();
    }
    bool OnTouchUp() override {
        const bool ok = Interactable::OnTouchUp();
        taps.push_back(ok);
        return ok;
    }
};

class Targeting : public testsupport::SmallWorld {
protected:
    // The manager is read from the references after BuildGameplayHud, because building the HUD is
    // what puts it there. The frame comes last, when camera, HUD and manager all exist.
    void SetUp() override {
        SmallWorld::SetUp();
        cam = MakeCamera();
        hud = BuildGameplayHud(engine(), refs());
        im = refs().InteractionManager;
        Frame();  // wake and start everything
    }
    // The block is a unit cube centred at `at`, so its near face is half a unit closer to the
    // camera: a probe at z = 3 is met at z = 2.5. kind and log are set before a step can target
    // the probe.
    Probe* MakeProbe(const std::string& name, const eng::Vec3& at, int layer, Kind kind = Kind::Click) {
        auto* p = Block(name, at, {1, 1, 1}, layer)->AddComponent<Probe>();
        p->kind = kind;
        p->log = &log;
        return p;
    }
    void LookAt(const eng::Vec3& p) { cam->transform()->LookAt(p); }

    eng::Camera* cam = nullptr;
    GameplayCanvas* hud = nullptr;
    InteractionManager* im = nullptr;
    std::vector<std::string> log;
};

// ---- what is targeted

struct TargetCase {
    const char* what;
    int layer;
    bool hasInteractable;
    bool canInteract;
    // The ray meets the near face half a unit before this: 4 puts the face at z = 3.5, within the
    // default range, and 9 puts it at z = 8.5, outside it.
    float distance;  // of the block's centre
    int blockerLayer;  // -1: none; else a block between camera and target on this layer
    bool targeted;
};

class TargetTable : public Targeting, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTable, DecidesTheTarget) {
    const TargetCase& c = GetParam();
    eng::GameObject* go = Block("Target", {0, 0, c.distance}, {1, 1, 1}, c.layer);
    Probe* p = nullptr;
    if (c.hasInteractable) {
        p = go->AddComponent<Probe>();
        p->canInteract = c.canInteract;
    }
    // Centred at 1.5 and 0.2 thick, the blocker spans z = 1.4 to 1.6 across the ray, ahead of a
    // target face at 3.5. Layer 0 is a real layer, which is why the table uses -1 for no blocker.
    if (c.blockerLayer >= 0) Block("Blocker", {0, 0, 1.5f}, {1, 1, 0.2f}, c.blockerLayer);
    PhysicsStep();
    if (c.targeted) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(im->currentHitObject, p) << c.what;
        EXPECT_TRUE(im->hasHitObject) << c.what;
    } else {
        EXPECT_EQ(im->currentHitObject, nullptr) << c.what;
        EXPECT_FALSE(im->hasHitObject) << c.what;
    }
}

// What stands in front counts by its layer. A box or the player's body lets the ray through, while
// a block on layer 0 stops it and leaves no target, although an interactable on layer 0 is not a
// target itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetTable,
    ::testing::Values(
        TargetCase{"an interactable on the interactable layer", GL::kInteractable, true, true, 4, -1, true},
        TargetCase{"an interactable on the furniture layer", GL::kFurniture, true, true, 4, -1, true},
        TargetCase{"an interactable on the default layer", 0, true, true, 4, -1, false},
        TargetCase{"a block on the interactable layer without an interactable", GL::kInteractable, false, true,
                   4, -1, false},
        TargetCase{"an interactable that cannot interact", GL::kInteractable, true, false, 4, -1, false},
        TargetCase{"an interactable beyond its range", GL::kInteractable, true, true, 9, -1, false},
        TargetCase{"behind a carried box (the box layer is not cast against)", GL::kInteractable, true, true, 4,
                   GameConstants::boxLayerIndex, true},
        TargetCase{"behind the player's body", GL::kInteractable, true, true, 4, GL::kPlayer, true},
        TargetCase{"behind a wall without an interactable", GL::kInteractable, true, true, 4, 0, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct ButtonCase {
    Kind kind;
    bool clickEnabled, holdArmed, highlighter, pickForPlacement;
};

class ActionButtonTable : public Targeting, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ActionButtonTable, ShowsTheTargetsModeAndGoesIdleOnExit) {
    const ButtonCase& c = GetParam();
    MakeProbe("Target", {0, 0, 3}, GL::kInteractable, c.kind);
    PhysicsStep();
    EXPECT_EQ(hud->actionBttn->enabled(), c.clickEnabled);
    EXPECT_EQ(hud->actionBttnContinuous->isOn, c.holdArmed);
    EXPECT_EQ(hud->actionBttnHighlighter->activeSelf(), c.highlighter);
    EXPECT_EQ(hud->actionBttnContinuous->isPickForPlacement, c.pickForPlacement);

    LookAt({0, 0, -5});  // nothing behind
    PhysicsStep();
    EXPECT_FALSE(hud->actionBttn->enabled());
    EXPECT_FALSE(hud->actionBttnContinuous->isOn);
    EXPECT_FALSE(hud->actionBttnHighlighter->activeSelf());
    // A listener left behind would run the old target's action when the button is pressed for the
    // next one.
    EXPECT_EQ(hud->actionBttn->onClick.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionButtonTable,
                         ::testing::Values(ButtonCase{Kind::Click, true, false, true, false},
                                           ButtonCase{Kind::Hold, false, true, true, true},
                                           ButtonCase{Kind::None, false, false, false, false}));

TEST_F(Targeting, TheClickPartRunsTheBoundActionWhenPressed) {
    Probe* p = MakeProbe("Sign", {0, 0, 3}, GL::kInteractable);
    PhysicsStep();
    auto target = engine().GetModule<eng::ui::UiSystem>()->FindClickTarget("actionBttn");
    ASSERT_NE(target.target, nullptr) << target.error;
    play().Tap(target.point);
    EXPECT_EQ(p->clicks, 1);
}

// The order matters because both calls work on the one action button: were B entered first, A's
// exit would reset the button and take away B's fresh binding.
TEST_F(Targeting, TurningFromOneTargetToAnotherExitsTheFirstBeforeEnteringTheSecond) {
    MakeProbe("A", {-1, 0, 4}, GL::kInteractable);
    MakeProbe("B", {1, 0, 4}, GL::kInteractable);
    LookAt({-1, 0, 4});
    PhysicsStep();
    ASSERT_EQ(log, (std::vector<std::string>{"A hit"}));
    LookAt({1, 0, 4});
    log.clear();
    // Called directly, so that the exit and the entry must both happen within a single cast and
    // not over two steps.
    im->CastRay();  // one targeting step
    EXPECT_EQ(log, (std::vector<std::string>{"A exit", "B hit"}));
    log.clear();
    PhysicsStep();
    EXPECT_TRUE(log.empty()) << "the same target again calls nothing";
}

// The range is inclusive: with a length of 7 a hit at 7 counts and one at 7.0001 does not. The
// rest of the test checks that targeting applies the same rule to the interactable's own length.
TEST_F(Targeting, AHitAtExactlyTheDetectionLengthCountsAndAFartherOneExits) {
    EXPECT_TRUE(InteractionManager::isInRange(7.f, 7.f));
    EXPECT_FALSE(InteractionManager::isInRange(7.f, 7.0001f));
    Probe* p = MakeProbe("Rack", {0, 0, 6}, GL::kInteractable);
    PhysicsStep();
    ASSERT_EQ(im->currentHitObject, p);
    // Copied from the measured hit and not worked out from the block's position, so that rounding
    // cannot decide the comparison.
    p->raycastDetectionLength = im->raycastHit.distance;  // exactly the hit distance
    im->ResetRaycast();
    PhysicsStep();
    EXPECT_EQ(im->currentHitObject, p);
    log.clear();
    p->raycastDetectionLength = im->raycastHit.distance - 0.01f;
    PhysicsStep();
    EXPECT_EQ(im->currentHitObject, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Rack exit"}));
}

// A target is judged again while it is current, not just on entry: after SetInteractable(false)
// the block is still in the ray's path, yet the target is exited and its button goes idle.
TEST_F(Targeting, ATargetThatCannotInteractAnyMoreIsExitedAtTheNextStep) {
    Probe* p = MakeProbe("Box", {0, 0, 3}, GL::kInteractable);
    PhysicsStep();
    ASSERT_EQ(im->currentHitObject, p);
    p->SetInteractable(false);
    log.clear();
    PhysicsStep();
    EXPECT_EQ(im->currentHitObject, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Box exit"}));
    EXPECT_FALSE(hud->actionBttn->enabled());
    PhysicsStep();
    EXPECT_EQ(log.size(), 1u) << "exited once, not every step";
}

TEST_F(Targeting, ATargetDestroyedWhileTargetedIsDroppedWithoutACall) {
    Probe* p = MakeProbe("Box", {0, 0, 3}, GL::kInteractable);
    PhysicsStep();
    ASSERT_EQ(im->currentHitObject, p);
    engine().Destroy(p->gameObject());
    // Lets the destruction be carried out before the reset looks at the target.
    Frame();
    im->ResetRaycast();  // must not call into the destroyed target
    EXPECT_EQ(im->currentHitObject, nullptr);
}

// Off is a lasting state: steps do nothing until ResetRaycast sets castRay again. The door is then
// reported as a new hit, although the camera has not moved, because the old target was forgotten.
TEST_F(Targeting, ResetRaycastTurnsTargetingOnAndReentersTheTarget) {
    MakeProbe("Door", {0, 0, 3}, GL::kInteractable);
    PhysicsStep();
    im->ResetAndOffRaycast();
    EXPECT_FALSE(im->castRay);
    log.clear();
    PhysicsStep();
    EXPECT_TRUE(log.empty()) << "targeting stays off";
    im->ResetRaycast();
    EXPECT_TRUE(im->castRay);
    PhysicsStep();
    EXPECT_EQ(log, (std::vector<std::string>{"Door hit"}));
}

TEST_F(Targeting, TheHighlightFollowsTheTargetUnlessStopped) {
    Probe* p = MakeProbe("Counter", {0, 0, 3}, GL::kInteractable);
    auto* effect = p->gameObject()->AddComponent<eng::Highlight>();
    effect->SetOn(false);
    p->highlightState = p->gameObject()->AddComponent<HighlightState>();
    p->highlightState->highlightEffect = effect;
    PhysicsStep();
    EXPECT_TRUE(effect->isOn());
    // The reset runs the target's exit, which puts the highlight out. It also makes the next step
    // enter the target again, which is what puts stopHighlight to the test.
    im->ResetRaycast();
    EXPECT_FALSE(effect->isOn());
    p->highlightState->stopHighlight = true;
    PhysicsStep();
    EXPECT_FALSE(effect->isOn()) << "stopped highlights stay off";
}

// ---- the hold button

TEST(HoldButton, APressOnTheDisarmedButtonDoesNotCountAfterArming) {
    // Declared before the engine and so destroyed after it: the data folder outlasts the engine
    // that uses it.
    testsupport::TempDir dir;
    eng::EngineOptions o;
    o.dataDir = dir.path();
    eng::Engine e(o);
    auto* h = e.CreateObject("Hold")->AddComponent<ContinuousButtonHandler>();
    eng::ui::PointerEventData ev;
    // Pressed while isOn is still false. The press is dropped and not remembered, so arming the
    // button does not start a hold; it takes a new press.
    h->OnPointerDown(ev);
    h->isOn = true;
    EXPECT_FALSE(h->isPointerDown);
    h->OnPointerDown(ev);
    EXPECT_TRUE(h->isPointerDown);
    h->OnPointerExit(ev);
    EXPECT_FALSE(h->isPointerDown);
    h->OnPointerDown(ev);
    h->setEnabled(false);
    EXPECT_FALSE(h->isPointerDown);
}

// With the first two arguments false the hold button is still armed, and the third can set
// isPlaceInRack but not clear it: the flag from the first call survives both the reset and the
// later false.
TEST_F(Targeting, HoldModeWithNoModeKeepsTheEarlierFlags) {
    hud->ActivateActionBttn(false, false, true);
    hud->ResetActionBttn();
    hud->ActivateActionBttn(false, false, false);
    EXPECT_TRUE(hud->actionBttnContinuous->isOn);
    EXPECT_TRUE(hud->actionBttnContinuous->isPlaceInRack);
    EXPECT_FALSE(hud->actionBttnContinuous->isPickForPlacement);
}

TEST_F(Targeting, ClickModeKeepsTheModeFlagsAndListenersAndPickWinsOverRack) {
    hud->ActivateActionBttn(false, true, true);
    EXPECT_TRUE(hud->actionBttnContinuous->isPickForPlacement);
    EXPECT_FALSE(hud->actionBttnContinuous->isPlaceInRack);
    int clicks = 0;
    hud->actionBttn->onClick.AddListener([&] { ++clicks; });
    // The third argument is true again, but click mode does not act on it, so isPlaceInRack stays
    // false below.
    hud->ActivateActionBttn(true, false, true);
    EXPECT_FALSE(hud->actionBttnContinuous->isOn);
    EXPECT_TRUE(hud->actionBttn->enabled());
    EXPECT_TRUE(hud->actionBttnContinuous->isPickForPlacement) << "click mode leaves the flags";
    EXPECT_FALSE(hud->actionBttnContinuous->isPlaceInRack);
    EXPECT_EQ(hud->actionBttn->onClick.Count(), 1u) << "and the listeners";
    // Removes the listener, which holds a reference to a local counter that ends with this test.
    hud->ResetActionBttn();
}

// isHighlighted records toggles while the effect is what is lit, and the two can differ. A toggle
// while stopped puts the effect out and keeps the flag; SetHighlight drives the effect without
// touching the flag.
TEST_F(Targeting, ToggleHighlightFlipsUnlessStopped) {
    auto* go = engine().CreateObject("Lamp");
    auto* effect = go->AddComponent<eng::Highlight>();
    effect->SetOn(false);
    auto* hs = go->AddComponent<HighlightState>();
    hs->highlightEffect = effect;
    hs->ToggleHighlight();
    EXPECT_TRUE(hs->isHighlighted);
    EXPECT_TRUE(effect->isOn());
    hs->stopHighlight = true;
    hs->ToggleHighlight();
    EXPECT_TRUE(hs->isHighlighted) << "kept while stopped";
    EXPECT_FALSE(effect->isOn());
    hs->SetHighlight(true);
    EXPECT_FALSE(effect->isOn());
    hs->stopHighlight = false;
    hs->SetHighlight(false);
    EXPECT_TRUE(hs->isHighlighted) << "SetHighlight leaves the flag";
}

// ---- taps on world objects

struct TapCase {
    const char* what;
    float moved;     // pixels between press and release
    bool overUI;     // an interface element under the release point
    bool onTarget;   // the tapped object is the current target
    bool tutorial;
    bool tap;
};

class TapTable : public Targeting, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTable, FollowsTheTapRule) {
    const TapCase& c = GetParam();
    Probe* centre = MakeProbe("Centre", {0, 0, 4}, GL::kInteractable);
    // Covers x = 2 to 3, clear of the ray along x = 0, so it can be tapped on screen without being
    // the current target.
    Probe* side = MakeProbe("Side", {2.5f, 0, 4}, GL::kInteractable);
    PhysicsStep();
    ASSERT_EQ(im->currentHitObject, centre);
    Probe* tapped = c.onTarget ? centre : side;
    const eng::Vec3 s = cam->WorldToScreenPoint(tapped->transform()->position());
    const eng::Vec2 down{s.x, s.y};
    const eng::Vec2 up = down + eng::Vec2{c.moved, 0};
    // The image is clear but still takes the pointer. It is 20 by 20 and sits at the release
    // point; in the row that uses it nothing moves, so the press lands on it too.
    if (c.overUI) {
        auto* canvas = eng::ui::CreateCanvas(engine(), "Blocker", 50);
        auto* img = eng::ui::CreateImage(canvas->transform(), "Panel", eng::ui::Color::Clear(), {20, 20});
        engine().GetModule<eng::ui::UiSystem>()->MovePivotTo(img->GetComponent<eng::ui::RectTransform>(), up);
    }
    GameConstants::isTutorial = c.tutorial;
    play().Press(0, down);
    play().Move(0, up);
    play().Release(0, up);
    // The release reaches the probe in refused rows as well: the rule decides what OnTouchUp
    // returns, not whether it is called.
    ASSERT_EQ(tapped->taps.size(), 1u) << c.what;
    EXPECT_EQ(tapped->taps[0], c.tap) << c.what;
    EXPECT_FALSE(tapped->isMouseDown);
    EXPECT_FLOAT_EQ(tapped->distance, c.moved);
}

// The limit lies between two rows: 5 pixels is still a tap, 6 is not. The last three rows do not
// move at all, so their refusal must come from the one condition they change.
INSTANTIATE_TEST_SUITE_P(Cases, TapTable,
                         ::testing::Values(TapCase{"a still tap on the target", 0, false, true, false, true},
                                           TapCase{"moved 5 px", 5, false, true, false, true},
                                           TapCase{"moved 6 px", 6, false, true, false, false},
                                           TapCase{"released over the interface", 0, true, true, false, false},
                                           TapCase{"not the current target", 0, false, false, false, false},
                                           TapCase{"during the tutorial", 0, false, true, true, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

class CounterItem : public mIntractable {
public:
    int downs = 0, ups = 0;
    void onMouseDown() override { ++downs; }
    void onMouseUp() override { ++ups; }
};

TEST_F(Targeting, CounterObjectsActOnTouchDown) {
    auto* item = Block("Item", {0, 0, 2}, {0.5f, 0.5f, 0.5f}, GameConstants::coProductLayerIndex)
                     ->AddComponent<CounterItem>();
    const eng::Vec3 s = cam->WorldToScreenPoint(item->transform()->position());
    play().Press(0, {s.x, s.y});
    EXPECT_EQ(item->downs, 1);
    EXPECT_TRUE(item->isMouseDown);
    // Released 40 pixels away, far past the 5 that a tap allows, and onMouseUp still comes: the
    // movement limit does not apply to this kind of object.
    play().Release(0, {s.x + 40, s.y});
    EXPECT_EQ(item->ups, 1);
    EXPECT_FALSE(item->isMouseDown);
}

}  // namespace

namespace {

// The indicator is worked out again at a step even when the target stays the same, so moving the
// block or emptying the hands takes effect without an exit and a new entry.
TEST_F(Targeting, TheRedThrowIndicatorShowsForNearTargetsWhileCarryingOnceTheTutorialIsDone) {
    auto* pc = engine().CreateObject("Carrier")->AddComponent<PlayerController>();
    im->playerController = pc;
    pc->isCarryingBox = true;
    eng::GameObject* red = hud->throwBttnRedGO;
    Probe* near = MakeProbe("Near", {0, 0, 2.2f}, GL::kInteractable);  // face about 1.6 away
    PrefsManager::setTutorialCompleted(0);
    PhysicsStep();
    ASSERT_EQ(im->currentHitObject, near);
    EXPECT_FALSE(red->activeSelf()) << "unchanged before the tutorial is completed";
    PrefsManager::setTutorialCompleted(1);
    PhysicsStep();
    EXPECT_TRUE(red->activeSelf());
    near->transform()->setPosition({0, 0, 4});  // face about 3.4 away
    PhysicsStep();
    EXPECT_FALSE(red->activeSelf());
    // Near again, so that the hiding checked below is due to the empty hands and not to the
    // distance.
    near->transform()->setPosition({0, 0, 2.2f});
    PhysicsStep();
    pc->isCarryingBox = false;
    PhysicsStep();
    EXPECT_FALSE(red->activeSelf()) << "empty hands hide it";
}

}  // namespace

namespace {

class ThrowIndicator : public Targeting {
protected:
    // Meets the conditions other than distance, so a test can vary the distance or undo one
    // condition at a time. The base SetUp runs first because it provides im and hud.
    void SetUp() override {
        Targeting::SetUp();
        pc = engine().CreateObject("Carrier")->AddComponent<PlayerController>();
        im->playerController = pc;
        pc->isCarryingBox = true;
        red = hud->throwBttnRedGO;
        PrefsManager::setTutorialCompleted(1);
    }
    // Puts the target's face `d` units along the ray.
    void FaceAt(Probe* p, float d) {
        // The first step measures the distance and the second refreshes the hit after the move.
        // With the face at 2.5 and d = 2.52 the block moves 0.02 along z. The probe must be what
        // the ray hits, and the camera must look along +Z.
        PhysicsStep();
        const float now = im->raycastHit.distance;
        p->transform()->setPosition(p->transform()->position() + eng::Vec3{0, 0, d - now});
        PhysicsStep();
    }
    PlayerController* pc = nullptr;
    eng::GameObject* red = nullptr;
};

TEST_F(ThrowIndicator, ShowsAtExactlyTheThrowRangeAndHidesBeyondIt) {
    Probe* p = MakeProbe("Rack", {0, 0, 3}, GL::kInteractable);
    FaceAt(p, 2.5f);
    ASSERT_EQ(im->currentHitObject, p);
    // Confirms that the move landed on the limit; a face slightly nearer would also show the
    // indicator, without testing the boundary.
    ASSERT_FLOAT_EQ(im->raycastHit.distance, 2.5f);
    EXPECT_TRUE(red->activeSelf());
    FaceAt(p, 2.52f);
    EXPECT_FALSE(red->activeSelf());
}

struct GateCase {
    const char* what;
    int tutorialCompleted, smallStore, newLicences, step;
    bool changes;
};

class ThrowIndicatorGate : public ThrowIndicator, public ::testing::WithParamInterface<GateCase> {};

// The target is beyond the throw range, so a step that may change the indicator hides it. Starting
// with it shown makes the outcomes differ: hidden if the step wrote it, still shown if it did not.
TEST_P(ThrowIndicatorGate, ChangesOnlyOnceTheTutorialsAreDone) {
    const GateCase& c = GetParam();
    PrefsManager::setTutorialCompleted(c.tutorialCompleted);
    PrefsManager::setIsSmallStoreActive(c.smallStore);
    PrefsManager::setIsNewLicensesActive(c.newLicences);
    PrefsManager::setTutorialStep(c.step);
    MakeProbe("Far", {0, 0, 6}, GL::kInteractable);
    red->SetActive(true);
    PhysicsStep();
    ASSERT_NE(im->currentHitObject, nullptr);
    EXPECT_EQ(red->activeSelf(), !c.changes) << c.what;
}

// The main tutorial must be completed first; step 30 does not make up for it. The small store then
// waits for step 16, unless the new licences are active, where step 3 is enough. The ordinary
// store passes even at step 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThrowIndicatorGate,
    ::testing::Values(GateCase{"main tutorial not completed", 0, 0, 0, 30, false},
                      GateCase{"small store before step 16", 1, 1, 0, 15, false},
                      GateCase{"small store at step 16", 1, 1, 0, 16, true},
                      GateCase{"small store with the new licences", 1, 1, 1, 3, true},
                      GateCase{"ordinary store", 1, 0, 0, 0, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ResetRaycastIfInteractableIs acts when its argument is the current target. It then runs the exit
// and clears the hit, but currentHitInteractable goes on naming the old target.
TEST_F(ThrowIndicator, ForgettingOneTargetLeavesTheIndicatorAndTheLastInteractable) {
    Probe* p = MakeProbe("Counter", {0, 0, 2.2f}, GL::kInteractable);
    Probe* other = MakeProbe("Other", {3, 0, 4}, GL::kInteractable);
    PhysicsStep();
    ASSERT_EQ(im->currentHitObject, p);
    ASSERT_TRUE(red->activeSelf());
    log.clear();
    im->ResetRaycastIfInteractableIs(other);
    EXPECT_EQ(im->currentHitObject, p) << "another interactable: nothing happens";
    EXPECT_TRUE(log.empty());
    im->castRay = false;
    im->ResetRaycastIfInteractableIs(p);
    EXPECT_EQ(log, (std::vector<std::string>{"Counter exit"}));
    EXPECT_EQ(im->currentHitObject, nullptr);
    EXPECT_FALSE(im->hasHitObject);
    EXPECT_EQ(im->hitObject, nullptr);
    EXPECT_EQ(im->currentHitInteractable, p);
    EXPECT_TRUE(im->castRay);
    EXPECT_TRUE(red->activeSelf()) << "the red indicator is left as it was";
    log.clear();
    PhysicsStep();
    EXPECT_EQ(log, (std::vector<std::string>{"Counter hit"})) << "entered again at the next step";
}

// Steps around the one second mark: the first frame and 0.9 seconds make about 0.917, still off,
// and another 0.2 makes about 1.117, on. castRay is cleared by hand, so the later true must come
// from the manager.
TEST_F(Targeting, TargetingSwitchesOnOneGameSecondAfterStart) {
    auto* late = engine().CreateObject("LateManager")->AddComponent<InteractionManager>();
    late->castRay = false;
    Frame();
    EXPECT_EQ(late->interactableLayerMask, GL::kInteractable);
    EXPECT_EQ(late->wallInteractableLayerMask, GL::kFurniture);
    engine().StepSeconds(0.9f);
    EXPECT_FALSE(late->castRay);
    engine().StepSeconds(0.2f);
    EXPECT_TRUE(late->castRay);
}

}  // namespace
