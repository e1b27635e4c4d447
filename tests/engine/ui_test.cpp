// The UI model: layout, hit-testing, controls and the headless queries play tests rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "tests/engine/ui_fixture.h"

using namespace eng;
using namespace eng::ui;
using garmora::testing::UiWorld;

namespace {

// The middle of the 1280 x 720 screen, in pixels with y pointing up. Elements created without a
// position are centred here, so a tap at this point hits them.
const Vec2 kCentre{640.f, 360.f};

class UiTest : public UiWorld {
protected:
    void SetUp() override {
        // The base must run first, because the canvas is created in the engine that it builds.
        UiWorld::SetUp();
        canvas = CreateCanvas(engine(), "HUD");
    }
    Transform* root() { return canvas->transform(); }
    GameObject* canvas = nullptr;
};

// ---------------------------------------------------------------- layout

struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position, scale;
    Rect expected;  // screen pixels on a 1280 x 720 canvas at scale 1
};

TEST_F(UiTest, RectsResolveFromAnchorsPivotSizePositionAndScale) {
    // The size is the span between the anchors plus sizeDelta, and the position places the pivot
    // relative to the anchors. Stretched: 1280 - 20 by 720 - 40 gives 1260 x 680, centred, so its
    // corner is at (10, 20). Top-left: the pivot lies at (5, 715), and the 40 pixels below it put
    // the lower edge at 675. Scaling keeps the pivot in place, so with pivot (0, 0) the corner
    // stays at (640, 360) while the size becomes 200 x 50.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {1, 1}, {{540, 310}, {200, 100}}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, -20}, {1, 1}, {{550, 290}, {200, 100}}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {50, 40}, {5, -5}, {1, 1}, {{5, 675}, {50, 40}}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {1, 1}, {{10, 20}, {1260, 680}}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {1, 1}, {{0, 0}, {1280, 80}}},
        {"scaled about pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}, {2, 0.5f}, {{640, 360}, {200, 50}}},
        {"scaled to nothing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {0, 0}, {{640, 360}, {0, 0}}},
    };
    for (const auto& c : cases) {
        auto* rt = CreateRect(root(), c.name);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->setAnchoredPosition(c.position);
        rt->transform()->setLocalScale({c.scale.x, c.scale.y, 1});
        // Read straight after the fields change, without a frame in between, so the rectangle must
        // be worked out from their present values.
        EXPECT_EQ(ui().ScreenRectOf(rt->gameObject()), c.expected) << c.name;
    }
}

TEST_F(UiTest, ChildrenFollowTheirParentsScaleAndPosition) {
    auto* panel = CreateRect(root(), "Panel", {400, 200}, {100, 0});
    panel->transform()->setLocalScale({0.5f, 0.5f, 1});
    auto* child = CreateRect(panel->transform(), "Child");
    child->anchorMin = {1, 1};
    child->anchorMax = {1, 1};
    child->pivot = {1, 1};
    child->sizeDelta = {100, 50};
    // Panel: 200 x 100 around (740, 360); the child sits in its top-right corner at half size.
    EXPECT_EQ(ui().ScreenRectOf(panel->gameObject()), (Rect{{640, 310}, {200, 100}}));
    // The panel's top-right corner is (840, 410). The child is 100 x 50 at half scale, so 50 x 25,
    // and its lower left corner is (790, 385).
    EXPECT_EQ(ui().ScreenRectOf(child->gameObject()), (Rect{{790, 385}, {50, 25}}));
}

struct ScalerCase {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
};

TEST_F(UiTest, CanvasScalerMapsTheReferenceResolution) {
    // Portrait reference 720 x 1280 on a 1080 x 2400 phone: width ratio 1.5, height ratio 1.875.
    const ScalerCase cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.f, 1.5f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.f, 1.875f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.6770509831f},
        {CanvasScaler::ScreenMatchMode::Expand, 0.f, 1.5f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.f, 1.875f},
    };
    CanvasScaler s;
    s.referenceResolution = {720, 1280};
    // A match of 0 follows the width and 1 the height. At 0.5 the ratios are blended by
    // multiplication: the square root of 1.5 x 1.875 is about 1.677, where a plain average would
    // give 1.6875. Expand takes the smaller ratio, so that the whole reference area fits, and
    // Shrink the larger.
    for (const auto& c : cases) {
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor({1080, 2400}), c.expected, 1e-4f);
    }
}

TEST_F(UiTest, ScreenSizeAndScalerResizeTheCanvas) {
    input().SetScreenSize(2560, 1440);  // twice the reference
    auto* full = CreateRect(root(), "Full");
    full->Stretch();
    auto* box = CreateRect(root(), "Box", {100, 100});
    EXPECT_EQ(ui().ScreenRectOf(full->gameObject()), (Rect{{0, 0}, {2560, 1440}}));
    // At scale 2 the box is 200 x 200 around the new centre (1280, 720), which puts its corner at
    // (1180, 620).
    EXPECT_EQ(ui().ScreenRectOf(box->gameObject()), (Rect{{1180, 620}, {200, 200}}));
    input().SetScreenSize(0, 100);  // refused
    EXPECT_EQ(input().screenSize(), (Vec2{2560, 1440}));
}

TEST_F(UiTest, ACanvasInsideAnotherCoversItSoItsCornersAreTheScreens) {
    GameObject* inner = CreateCanvas(engine(), "Panel", 5);
    inner->transform()->SetParent(root(), false);
    auto* topLeft = CreateRect(inner->transform(), "TopLeft", {300, 170});
    // The centre lies 170 right of and 150 below the top-left corner, at (170, 570); half the size
    // off that gives (20, 485). This holds if the inner canvas fills the outer one, since the
    // anchor is taken from the inner rectangle.
    topLeft->SetAnchor({0, 1}, {300, 170}, {170, -150});
    EXPECT_EQ(ui().ScreenRectOf(topLeft->gameObject()), (Rect{{20, 485}, {300, 170}}));
}

TEST_F(UiTest, LayoutGroupStacksRowsMadeFromATemplate) {
    auto* list = CreateRect(root(), "List", {300, 10});
    auto* group = list->gameObject()->AddComponent<LayoutGroup>();
    group->kind = LayoutGroup::Kind::Vertical;
    group->padding.top = 10;
    group->spacing = {0, 5};
    // The list starts 10 high and must grow to its content: 10 of padding, two rows of 40 and one
    // gap of 5 make 95. The inactive row takes away its gap as well as its height.
    group->fitContent = true;
    // The function builds the components of a new row, and the lambda passed to Instantiate then
    // adjusts that row. The lambda can rely on the Text being there, and its text replaces the one
    // set here.
    Prefab row{"Row", [](GameObject& go) {
                   auto* rt = go.AddComponent<RectTransform>();
                   rt->sizeDelta = {300, 40};
                   go.AddComponent<Text>()->setText(go.name());
               }};
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(engine().Instantiate(row, list->transform(), [i](GameObject& g) {
            g.setName("Row" + std::to_string(i));
            g.GetComponent<Text>()->setText("Row" + std::to_string(i));
        }));
    }
    rows[1]->SetActive(false);  // inactive rows take no room
    const Rect l = ui().ScreenRectOf(list->gameObject());
    EXPECT_FLOAT_EQ(l.height(), 10 + 40 + 5 + 40);
    EXPECT_FLOAT_EQ(ui().ScreenRectOf(rows[0]).max().y, l.max().y - 10);
    EXPECT_FLOAT_EQ(ui().ScreenRectOf(rows[2]).max().y, l.max().y - 10 - 40 - 5);
    engine().Destroy(rows[0]);
    // A destroyed object goes away with the frame, so one is stepped before the texts are read.
    // Row0 is then gone and Row1 inactive, which leaves Row2.
    Frame();
    std::vector<std::string> shown;
    for (auto* t : ui().VisibleTexts()) shown.push_back(t->VisibleText());
    EXPECT_EQ(shown, (std::vector<std::string>{"Row2"}));
}

// ---------------------------------------------------------------- hit-testing

TEST_F(UiTest, AScriptedLookDragStartsOffTheButtons) {
    // Where a look drag would start (three quarters across, half up) sits a button, as the carried
    // box's buttons do: the drag must start on open screen and press nothing.
    Button* button = CreateButton(root(), "TakeBack", "Take back", {200, 300}, {320, 0});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Makes sure that the button really lies under the usual starting point, (640 + 320, 360);
    // without that the test would pass for no reason. The hit is tested by ancestry, so it may be
    // any element within the button.
    ASSERT_TRUE(ui().Raycast({960, 360}) && ui().Raycast({960, 360})->transform()->IsChildOf(button->transform()));
    for (const Vec2 delta : {Vec2{0, 0}, Vec2{40, 0}, Vec2{-300, 120}}) play().Look(delta);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, TheTopMostElementTakesThePointer) {
    Button* button = CreateButton(root(), "Buy", "Buy", {200, 80});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Later siblings are drawn on top, and a fully transparent image still takes the pointer. Only
    // raycastTarget or a group that does not block lets the pointer through to the button.
    Image* blocker = CreateImage(root(), "Blocker", Color::Clear(), {400, 400});  // invisible, drawn later

    play().Tap(kCentre);
    EXPECT_EQ(clicks, 0) << "a button under another element does not receive the click";
    EXPECT_EQ(ui().Raycast(kCentre), blocker->gameObject());

    blocker->raycastTarget = false;
    play().Tap(kCentre);
    EXPECT_EQ(clicks, 1);

    // Switched on again so that the next tap gets through because of the group alone.
    blocker->raycastTarget = true;
    blocker->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    play().Tap(kCentre);
    EXPECT_EQ(clicks, 2) << "a group that does not block lets the pointer through";
}

TEST_F(UiTest, HigherSortOrderCanvasesAreOnTopAndDisabledCanvasesTakeNothing) {
    Button* under = CreateButton(root(), "Under", "Under", {200, 80});
    GameObject* popup = CreateCanvas(engine(), "Popup", 10);
    Button* over = CreateButton(popup->transform(), "Over", "Over", {200, 80});
    canvas->GetComponent<Canvas>()->sortOrder = 20;  // now the HUD is above the pop-up
    // Names are listed from back to front. The HUD was created first but now sorts above the
    // pop-up, 20 against 10, so sorting decides and not age.
    EXPECT_EQ(ui().OpenCanvasNames(), (std::vector<std::string>{"Popup", "HUD"}));
    EXPECT_TRUE(ui().Raycast(kCentre)->transform()->IsChildOf(under->transform()));

    canvas->GetComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(ui().OpenCanvasNames(), (std::vector<std::string>{"Popup"}));
    EXPECT_TRUE(ui().Raycast(kCentre)->transform()->IsChildOf(over->transform()));

    // The HUD is still disabled here, so nothing is left beneath the pop-up and the raycast finds
    // no element at all. Drawing and taking the pointer are separate: the pop-up stays visible.
    popup->GetComponent<GraphicRaycaster>()->setEnabled(false);
    EXPECT_EQ(ui().Raycast(kCentre), nullptr);
    EXPECT_FALSE(ui().IsPointerOverUI(kCentre));
    EXPECT_TRUE(ui().IsVisible(over->gameObject())) << "without a raycaster it still draws";
}

// ---------------------------------------------------------------- controls

TEST_F(UiTest, ClickListenersRunInOrderAndCanBeRemoved) {
    Button* b = CreateButton(root(), "OK", "OK", {200, 80});
    std::vector<int> calls;
    b->onClick.AddListener([&] { calls.push_back(1); });
    // The id names this one listener. Removing it works once and then reports false, and the
    // others keep their order, so the second tap adds 1 and 3.
    const ListenerId second = b->onClick.AddListener([&] { calls.push_back(2); });
    b->onClick.AddListener([&] { calls.push_back(3); });
    play().Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(b->onClick.RemoveListener(second));
    EXPECT_FALSE(b->onClick.RemoveListener(second));
    play().Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
    b->onClick.RemoveAllListeners();
    play().Tap(kCentre);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(UiTest, AClickNeedsAnInteractableButtonAndAReleaseOverIt) {
    Button* b = CreateButton(root(), "OK", "OK", {200, 80});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    b->interactable = false;
    play().Tap(kCentre);
    b->interactable = true;
    // The group sits on the canvas, above the button, and its flag must reach down to it. A click
    // needs both flags set, so the two taps fail for different reasons.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    play().Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    group->interactable = true;

    // Pressed on the button, released off it.
    play().Press(0, kCentre);
    // The button spans x from 540 to 740 and the release is at 940. It must end the press without
    // a click, and the tap after it must count as usual.
    play().Release(0, kCentre + Vec2{300, 0});
    EXPECT_EQ(clicks, 0);
    play().Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
}

TEST_F(UiTest, SliderNotifiesOnChangesUnlessSetSilently) {
    Slider* s = CreateSlider(root(), "Sensitivity", {400, 40});
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    s->SetValueWithoutNotify(0.4f);
    // The silent setter does change the value; only the event is left out.
    EXPECT_TRUE(seen.empty());
    s->setValue(0.7f);
    s->setValue(0.7f);  // no change, no event
    EXPECT_EQ(seen, (std::vector<float>{0.7f}));

    s->setMaxValue(10);
    s->setWholeNumbers(true);
    // 3.6 is rounded to 4 and 25 is limited to the maximum of 10. Both rules apply to values set
    // from code as well as to dragging.
    s->setValue(3.6f);
    EXPECT_FLOAT_EQ(s->value(), 4.f);
    s->setValue(25);
    EXPECT_FLOAT_EQ(s->value(), 10.f);
    // NaN compares false with everything, so an ordinary clamp would let it through; it needs a
    // rule of its own.
    s->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s->value(), 0.f) << "a value that is not a number falls back to the minimum";
}

TEST_F(UiTest, DraggingASliderSetsItsValueFromThePointer) {
    Slider* s = CreateSlider(root(), "Price", {400, 40});  // track from x 440 to 840
    int events = 0;
    s->onValueChanged.AddListener([&](float) { ++events; });
    play().Drag({540, 360}, {740, 360}, 0.1);
    // (740 - 440) / 400 = 0.75, and the fill is that share of the 400 pixel track, 300. More than
    // one event shows that the value follows the pointer during the drag and not just at its end.
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    EXPECT_GT(events, 1);
    const Rect fill = ui().ScreenRectOf(s->fillRect->gameObject());
    EXPECT_NEAR(fill.width(), 300.f, 0.01f) << "the fill follows the value";
}

TEST_F(UiTest, ToggleFlipsOnClickAndCanBeSetSilently) {
    Toggle* t = CreateToggle(root(), "Music", {60, 60});
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    play().Click("Music");
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->graphic->enabled());
    // The silent setter still has to update the check mark, otherwise the picture and the state
    // would differ. The list keeps its single entry from the click.
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->graphic->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST_F(UiTest, ScrollViewDragsContentWithinBoundsAndClipsWhatIsScrolledOut) {
    ScrollRect* view = CreateScrollView(root(), "Catalogue", {300, 200});  // y from 260 to 460
    int clicks = 0;
    std::vector<Button*> rows;
    for (int i = 0; i < 5; ++i) {
        Button* b = CreateButton(view->content->transform(), "Card" + std::to_string(i), "Card " + std::to_string(i),
                                 {300, 100});
        b->onClick.AddListener([&] { ++clicks; });
        rows.push_back(b);
    }
    // 1 is the top and 0 the bottom. Five cards of 100 make 500 of content in a view of 200, so
    // 300 can be scrolled. Card 3 starts 300 below the top and is out of view, and what is clipped
    // cannot be found as a click target either.
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.f);
    EXPECT_FALSE(ui().IsVisible(rows[3]->gameObject())) << "below the viewport";
    EXPECT_EQ(ui().FindClickTarget("Card 3").target, nullptr);

    // A drag that starts on a card scrolls and does not click it.
    view->inertia = false;
    // Inertia is off so that the position depends on the drag alone: 150 of the 300 pixels moves
    // it from 1 to 0.5.
    play().Drag({640, 300}, {640, 450}, 0.2);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.f - 150.f / 300.f, 1e-4f);

    // Dragging far past the end stops at the bottom.
    play().Drag({640, 300}, {640, 1000}, 0.2);
    // The 700 pixel drag is far more than what remains, so the position stops at 0. The view then
    // shows 300 to 500 of the content, which includes Card 4 and leaves Card 0 out.
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.f, 1e-4f);
    EXPECT_TRUE(ui().IsVisible(rows[4]->gameObject()));
    EXPECT_FALSE(ui().IsVisible(rows[0]->gameObject()));

    view->setVerticalNormalizedPosition(1.f);
    EXPECT_TRUE(play().Click("Card 0"));
    EXPECT_EQ(clicks, 1);

    // A flick glides on after the finger lifts, slows down, and stops at the bottom at most.
    view->inertia = true;
    play().Drag({640, 300}, {640, 340}, 0.1);
    const float atRelease = view->verticalNormalizedPosition();
    play().Frames(10);
    const float gliding = view->verticalNormalizedPosition();
    // The value falls towards 0 while the content goes on moving after release. Five seconds later
    // the speed must be exactly zero, not merely small.
    EXPECT_LT(gliding, atRelease);
    play().WaitReal(5);
    EXPECT_EQ(view->velocity(), Vec2{0.f});
    EXPECT_GE(view->verticalNormalizedPosition(), 0.f);
}

TEST_F(UiTest, InputFieldTakesTypedTextUpToItsLimitAndSubmits) {
    InputField* f = CreateInputField(root(), "StoreName", "Enter a name", {300, 60});
    f->setCharacterLimit(5);
    std::vector<std::string> changed, submitted;
    f->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    f->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
    EXPECT_TRUE(play().HasVisibleText("Enter a name"));

    ASSERT_TRUE(play().Click("Enter a name"));  // a tap on the placeholder focuses the field
    EXPECT_TRUE(f->isFocused());
    input().InjectText("Gärmo");
    // The five letters before it fill the limit, so these two are dropped. The name takes six
    // bytes in UTF-8 because of the ä, and a limit counted in bytes would have cut it short.
    input().InjectText("ra");
    Frame();
    EXPECT_EQ(f->text(), "Gärmo") << "five characters, counted as characters";
    // Both inputs are queued for one frame and must be handled in this order: the last letter goes
    // first, then the shortened text is submitted and the field loses focus.
    input().InjectBackspace();
    input().InjectSubmit();
    Frame();
    EXPECT_EQ(f->text(), "Gärm");
    EXPECT_EQ(submitted, (std::vector<std::string>{"Gärm"}));
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(changed.back(), "Gärm");
    EXPECT_FALSE(play().HasVisibleText("Enter a name"));
    EXPECT_TRUE(play().HasVisibleText("Gärm"));
}

TEST_F(UiTest, EventTriggerGetsDownDragExitUpAndClickInOrder) {
    Image* zone = CreateImage(root(), "Zone", Color::White(), {200, 200});
    auto* trigger = zone->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    // The closure keeps the pointer itself, which is fine because the notes are string literals
    // and live as long as the program.
    auto note = [&](const char* what) { return [&log, what](PointerEventData&) { log.push_back(what); }; };
    trigger->Add(PointerEventKind::Down, note("down"));
    trigger->Add(PointerEventKind::Up, note("up"));
    trigger->Add(PointerEventKind::Click, note("click"));
    trigger->Add(PointerEventKind::Drag, note("drag"));
    trigger->Add(PointerEventKind::Exit, note("exit"));

    play().Tap(kCentre);
    // The exit comes last: lifting the finger takes the pointer away from the zone once the click
    // has been delivered.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click", "exit"}));
    log.clear();
    play().Press(0, kCentre);
    play().Move(0, kCentre + Vec2{20, 0});
    play().Move(0, kCentre + Vec2{300, 0});  // off the zone
    play().Release(0, kCentre + Vec2{300, 0});
    // The zone that was pressed keeps the pointer until release, so it still gets a drag and the
    // up after the exit. Released outside it, the press gives no click.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "exit", "drag", "up"}));
}

// ---------------------------------------------------------------- reading the tree

TEST_F(UiTest, TextsShowWithoutTagsAndInTheirColours) {
    Text t;
    t.color = Color::White();
    // Known tags are removed from what the player sees, while an unknown one stays as plain text.
    t.setText("Cash: <color=#FF0000>$5</color> <b>now</b> <unknown>");
    EXPECT_EQ(t.VisibleText(), "Cash: $5 now <unknown>");
    const auto runs = t.Runs();
    // The runs split where the colour changes: "Cash: ", then "$5" in red, then the rest in the
    // text's own colour. The bold tag does not start a new run.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1], (TextRun{"$5", Color::Red()}));
    EXPECT_EQ(runs[2].color, Color::White());
    t.richText = false;
    EXPECT_EQ(t.VisibleText(), t.text());
    Color c;
    EXPECT_TRUE(ParseColor("#00FF0080", c));
    // The last two digits are the alpha: hexadecimal 80 is 128, of 255. Five digits match no
    // accepted length.
    EXPECT_NEAR(c.a, 128 / 255.f, 1e-6f);
    EXPECT_FALSE(ParseColor("#12345", c));
}

TEST_F(UiTest, VisibleTextsAreThoseThePlayerCanSeeInDrawingOrder) {
    CreateText(root(), "Title", "Store", {200, 40}, {0, 100});
    Text* hidden = CreateText(root(), "Hidden", "Inactive", {200, 40});
    // Three ways of not being seen follow: an inactive object, a scale of zero, and a group with
    // alpha 0.
    hidden->gameObject()->SetActive(false);
    Text* shrunk = CreateText(root(), "Hint", "No item in rack", {400, 40});
    shrunk->transform()->setLocalScale({0, 0, 0});
    Text* faded = CreateText(root(), "Faded", "Gone", {200, 40});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    GameObject* top = CreateCanvas(engine(), "Top", 5);
    CreateText(top->transform(), "Cash", "<color=green>$10.00</color>", {200, 40});
    CreateText(root(), "Energy", "Energy 5", {200, 40}, {0, -100});

    std::vector<std::string> shown;
    for (auto* t : ui().VisibleTexts()) shown.push_back(t->VisibleText());
    // The canvas comes before the order of creation: "Energy 5" was made last but belongs to the
    // HUD, which is drawn below the canvas with sort order 5. The colour tag is not part of the
    // visible text.
    EXPECT_EQ(shown, (std::vector<std::string>{"Store", "Energy 5", "$10.00"}));

    shrunk->transform()->setLocalScale({1, 1, 1});
    EXPECT_TRUE(play().HasVisibleText("No item in rack"));
    EXPECT_EQ(ui().Find("HUD/Hidden"), hidden->gameObject()) << "paths find inactive elements too";
    EXPECT_EQ(ui().Find("HUD/Nope"), nullptr);
}

TEST_F(UiTest, ClickTargetsAreFoundByVisibleTextThenByName) {
    Button* ok = CreateButton(root(), "OkButton", "OK", {200, 80}, {0, 100});
    Button* close = CreateButton(root(), "Close", "X", {80, 80}, {0, -100});
    close->interactable = false;
    int clicks = 0;
    ok->onClick.AddListener([&] { ++clicks; });

    EXPECT_EQ(ui().FindClickTarget("OK").target, ok->gameObject());
    EXPECT_EQ(ui().FindClickTarget("OkButton").target, ok->gameObject());
    // A disabled button is found but refused, with a different error from that for a name that
    // matches nothing, so a failing play test can tell why.
    EXPECT_NE(ui().FindClickTarget("X").error.find("not interactable"), std::string::npos);
    EXPECT_NE(ui().FindClickTarget("Missing").error.find("no visible element"), std::string::npos);
    EXPECT_TRUE(play().Click("OK"));
    EXPECT_EQ(clicks, 1);

    // Made later at the same position, so it lies over the button. The click must then fail and
    // name the cover, and the listener must not run.
    CreateImage(root(), "Cover", Color::Black(), {300, 300}, {0, 100});
    const auto r = play().Click("OK");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("covered by 'Cover'"), std::string::npos) << r.error;
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, DrawListGivesPaintersRectsColoursAndFills) {
    Image* bar = CreateImage(root(), "EnergyBar", Color{0, 1, 0, 0.5f}, {200, 20});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Fill amounts are limited to 1.
    bar->setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
    bar->setFillAmount(0.25f);
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const auto& list = ui().DrawList();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].items.size(), 1u);
    const UiDrawItem& item = list[0].items[0];
    EXPECT_EQ(item.image, bar);
    EXPECT_EQ(item.screenRect, (Rect{{540, 350}, {200, 20}}));
    // The image's own alpha of 0.5 is multiplied by the group's 0.5. The rectangle keeps its full
    // width of 200, and the fill is given separately for the painter to apply.
    EXPECT_FLOAT_EQ(item.color.a, 0.25f);
    EXPECT_FLOAT_EQ(item.image->VisibleFill(), 0.25f);
    // Turns y from upward to downward: 720 - 350 - 20 = 350, the same value because the bar lies
    // in the vertical middle.
    EXPECT_EQ(item.screenRect.FlippedY(720), (Rect{{540, 350}, {200, 20}}));
}

}  // namespace
