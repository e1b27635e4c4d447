// Canvas files: what a bad file is told, how a good one builds (templates, scroll view content,
// the lookup by name path), and how binding tables are checked and applied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui_fixture.h"

namespace garmora {
namespace {

namespace ui = eng::ui;

// Only parses, with no engine and nothing built. The file name passed here is what the messages
// start with.
std::vector<std::string> ErrorsOf(const std::string& text) {
    return ui::ParseCanvasFile(text, "ui/test.json").errors;
}

// One faulty file: "what" also becomes the test's name, and "message" is compared whole, so a
// change of wording in the parser has to be made here too.
struct BadFile {
    const char* what;
    const char* text;
    const char* message;
};

class CanvasFileBad : public ::testing::TestWithParam<BadFile> {};

// Exactly one error is allowed, so a case must hold a single fault, and the parser must not follow
// it with further complaints about the same element.
TEST_P(CanvasFileBad, IsRefusedWithTheFileThePathAndTheFault) {
    const auto errors = ErrorsOf(GetParam().text);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], GetParam().message);
}

// Messages read file, path, fault, with indexes counted from 0. A template defined further down
// and one that is defined nowhere get different messages, so both have a case. The last case
// quotes the JSON library's own text, which can change with that library; its column 10 is the
// place just after the nine characters given.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasFileBad,
    ::testing::Values(
        BadFile{"unknown kind", R"({"kind": "canvas", "name": "C", "children": [{"kind": "knob", "name": "K"}]})",
                "ui/test.json: children[0].kind: unknown kind \"knob\" (rect, image, text, button, toggle, slider, "
                "scrollView, inputField, group, canvas, object)"},
        BadFile{"missing name", R"({"kind": "canvas", "name": "C", "children": [{"kind": "text", "text": "Hi"}]})",
                "ui/test.json: children[0]: missing field \"name\""},
        BadFile{"template used before it is defined",
                R"({"kind": "canvas", "name": "C", "templates": [
                      {"template": "Row", "name": "Card"},
                      {"kind": "rect", "name": "Row"}]})",
                "ui/test.json: templates[0].template: template \"Row\" is used before it is defined"},
        BadFile{"template never defined",
                R"({"kind": "canvas", "name": "C", "children": [{"template": "Nope", "name": "X"}]})",
                "ui/test.json: children[0].template: no template \"Nope\""},
        BadFile{"unknown field",
                R"({"kind": "canvas", "name": "C", "children": [{"kind": "rect", "name": "R", "colour": "red"}]})",
                "ui/test.json: children[0]: unknown field \"colour\""},
        BadFile{"bad colour", R"({"kind": "canvas", "name": "C", "children": [{"kind": "image", "name": "I",
                                  "color": "#12"}]})",
                "ui/test.json: children[0].color: expected a colour (#RRGGBB, #RRGGBBAA or a name)"},
        BadFile{"size not two numbers",
                R"({"kind": "canvas", "name": "C", "children": [{"kind": "rect", "name": "R", "size": [1]}]})",
                "ui/test.json: children[0].size: expected two numbers"},
        BadFile{"unknown alignment",
                R"({"kind": "canvas", "name": "C", "children": [{"kind": "text", "name": "T", "alignment": "left"}]})",
                "ui/test.json: children[0].alignment: unknown value \"left\" (upperLeft, upperCenter, upperRight, "
                "middleLeft, middleCenter, middleRight, lowerLeft, lowerCenter, lowerRight)"},
        BadFile{"two children of one name",
                R"({"kind": "canvas", "name": "C", "children": [{"kind": "rect", "name": "R"},
                                                               {"kind": "text", "name": "R"}]})",
                "ui/test.json: children[1].name: two children named \"R\""},
        BadFile{"root is not a canvas", R"({"kind": "rect", "name": "R"})",
                "ui/test.json: kind: the root element must be a canvas or an object"},
        BadFile{"not JSON", R"({"kind": )",
                "ui/test.json: not valid JSON ([json.exception.parse_error.101] parse error at line 1, column 10: "
                "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal)"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, and names
        // must be unique: "size not two numbers" becomes "size_not_two_numbers". Two descriptions
        // that differ only in punctuation would therefore collide.
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// A component of the kind game builders bind.
struct Panel : eng::Component {
    // The fields start out null, so one that no binding filled can be told from one that was.
    ui::Text* title = nullptr;
    ui::Image* background = nullptr;
    ui::Button* ok = nullptr;
    // Bound through the engine's Ref rather than a raw pointer, to show that a table fills both;
    // it is read with Get().
    eng::Ref<ui::Text> okLabel;
    // Takes the object itself, so the element needs no particular component.
    eng::GameObject* rows = nullptr;
};

// Shared by most tests below, which rely on its details: the sizes and anchors give the expected
// rectangles, and the order of the children gives the indexes in the binding errors. PricedRow
// builds on Row, so Row has to stand before it. Adding or moving an element here means going
// through those expectations again.
const char* const kGoodFile = R"({
  "kind": "canvas", "name": "Popup", "sortOrder": 7,
  "templates": [
    { "kind": "image", "name": "Row", "size": [200, 40], "color": "#336699",
      "children": [ { "kind": "text", "name": "Label", "text": "row", "size": [180, 30] } ] },
    { "template": "Row", "name": "PricedRow", "color": "red",
      "children": [ { "kind": "text", "name": "Price", "text": "$1", "size": [60, 30], "position": [60, 0] } ] }
  ],
  "children": [
    { "kind": "image", "name": "Background", "stretch": [10, 20, 30, 40], "color": "#000000B3" },
    { "kind": "text", "name": "Title", "text": "Hello", "anchor": [0.5, 1], "pivot": [0.5, 1],
      "size": [400, 50], "position": [0, -10], "fontSize": 30, "alignment": "upperLeft" },
    { "kind": "button", "name": "OK", "text": "OK", "anchor": [1, 0], "pivot": [1, 0], "size": [100, 40],
      "position": [-20, 20], "interactable": false },
    { "kind": "scrollView", "name": "List", "size": [300, 200],
      "layout": { "kind": "vertical", "spacing": [0, 4], "controlChildWidth": true, "fitContent": true },
      "children": [ { "template": "PricedRow", "name": "First" },
                    { "template": "Row", "name": "Hidden", "active": false } ] }
  ]
})";

// Paths are names joined by slashes, starting below the root. "OK/Text" and
// "List/Viewport/Content" do not appear in the file as elements: the button and the scroll view
// make those parts themselves. The table is built on the first call and then shared.
const ui::BindingTable<Panel>& PanelBindings() {
    static const ui::BindingTable<Panel> table = {
        ui::Bind("Panel.title", &Panel::title, "Title"),
        ui::Bind("Panel.background", &Panel::background, "Background"),
        ui::Bind("Panel.ok", &Panel::ok, "OK"),
        ui::Bind("Panel.okLabel", &Panel::okLabel, "OK/Text"),
        ui::Bind("Panel.rows", &Panel::rows, "List/Viewport/Content"),
    };
    return table;
}

class CanvasFileBuild : public testing::UiWorld {
protected:
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one. A failed parse is thus reported here, and the test goes on with whatever spec
    // came back.
    std::shared_ptr<const ui::CanvasSpec> Spec(const char* text = kGoodFile) {
        auto load = ui::ParseCanvasFile(text, "ui/test.json");
        EXPECT_TRUE(load.ok()) << ::testing::PrintToString(load.errors);
        return load.spec;
    }
};

TEST_F(CanvasFileBuild, BuildsTheTreeWithItsPartsPlacedAsTheFileSays) {
    const auto spec = Spec();
    const ui::BuiltCanvas built = ui::BuildCanvas(engine(), *spec);
    ASSERT_NE(built.root(), nullptr);
    EXPECT_EQ(built.root()->name(), "Popup");
    EXPECT_EQ(built.root()->GetComponent<ui::Canvas>()->sortOrder, 7);

    // At the reference resolution canvas units are pixels (bottom-left origin).
    EXPECT_EQ(ui().ScreenRectOf(built.Find("Background")), (ui::Rect{{10, 20}, {1240, 660}}));
    // The screen is 1280 by 720. Background keeps margins of 10 left, 20 below, 30 right and 40
    // above, which leaves 1240 by 660. Title hangs from the top centre (640, 720) by its own top
    // centre, 10 down: its top is at 710, its bottom at 660 and its left edge at 640 - 200 = 440.
    EXPECT_EQ(ui().ScreenRectOf(built.Find("Title")), (ui::Rect{{440, 660}, {400, 50}}));
    // Anchor and pivot are both the bottom right corner: the right edge is at 1280 - 20 = 1260, so
    // the left one is at 1160.
    EXPECT_EQ(ui().ScreenRectOf(built.Find("OK")), (ui::Rect{{1160, 20}, {100, 40}}));
    auto* title = built.Get<ui::Text>("Title");
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_EQ(title->fontSize, 30.f);
    EXPECT_EQ(title->alignment, ui::Text::Alignment::UpperLeft);
    EXPECT_FALSE(built.Get<ui::Button>("OK")->interactable);
    EXPECT_EQ(built.Get<ui::Text>("OK/Text")->text(), "OK");
    // The last two digits of the file's colour are the alpha: B3 is 179 of 255.
    EXPECT_EQ(built.Get<ui::Image>("Background")->color, (ui::Color{0, 0, 0, 179.f / 255.f}));

    // A scroll view's children go into its content; a template's fields are replaced by the
    // user's, and its children come first.
    ASSERT_NE(built.Find("List/Viewport/Content/First/Label"), nullptr);
    EXPECT_EQ(built.Get<ui::Text>("List/Viewport/Content/First/Price")->text(), "$1");
    // PricedRow's red replaces the blue that Row sets.
    EXPECT_EQ(built.Get<ui::Image>("List/Viewport/Content/First")->color, ui::Color::Red());
    // The lookup also reaches inactive elements, and a path that leads nowhere gives null, not an
    // error.
    EXPECT_FALSE(built.Find("List/Viewport/Content/Hidden")->activeSelf());
    EXPECT_EQ(built.Find("Nope"), nullptr);
    std::vector<std::string> texts;
    for (const ui::Text* t : ui().VisibleTexts()) texts.push_back(t->VisibleText());
    // The order is that of the tree, with the inherited "row" before "$1". "row" appears once
    // because the inactive Hidden element, which has a label of its own, is left out.
    EXPECT_EQ(texts, (std::vector<std::string>{"Hello", "OK", "row", "$1"}));
}

// A slider's three parts and a scroll view's bar take the pictures the file names; the bar's
// handle covers the part of the content in view and moves with it, and the bar hides while the
// content fits.
TEST_F(CanvasFileBuild, SlidersAndScrollBarsShowTheirPictures) {
    const auto load = ui::ParseCanvasFile(R"({ "kind": "canvas", "name": "Controls", "children": [
        { "kind": "slider", "name": "Volume", "size": [300, 30], "value": 0.5, "sprite": "ui/slider-track",
          "fillSprite": "ui/slider-fill", "handleSprite": "ui/slider-handle" },
        { "kind": "scrollView", "name": "List", "size": [300, 200], "position": [0, 200],
          "scrollbarSprite": "ui/scrollbar", "handleSprite": "ui/scrollbar-handle",
          "children": [ { "kind": "image", "name": "Row", "size": [300, 400] } ] } ] })", "ui/controls.json");
    ASSERT_TRUE(load.ok()) << ::testing::PrintToString(load.errors);
    const ui::BuiltCanvas built = ui::BuildCanvas(engine(), *load.spec);
    // The paths name parts that the slider and the scroll view make for themselves. The slider's
    // handle is the one drawn Simple; the other four are Sliced, so they can stretch without
    // distorting their borders.
    const struct {
        const char* path;
        const char* sprite;
        ui::Image::Type type;
    } parts[] = {
        {"Volume/Background", "ui/slider-track", ui::Image::Type::Sliced},
        {"Volume/Fill Area/Fill", "ui/slider-fill", ui::Image::Type::Sliced},
        {"Volume/Handle Slide Area/Handle", "ui/slider-handle", ui::Image::Type::Simple},
        {"List/Scrollbar", "ui/scrollbar", ui::Image::Type::Sliced},
        {"List/Scrollbar/Handle", "ui/scrollbar-handle", ui::Image::Type::Sliced},
    };
    for (const auto& p : parts) {
        const auto* img = built.Get<ui::Image>(p.path);
        ASSERT_NE(img, nullptr) << p.path;
        EXPECT_EQ(img->sprite, p.sprite) << p.path;
        EXPECT_EQ(img->type, p.type) << p.path;
        // The image colour tints the picture, so white leaves it as drawn.
        EXPECT_EQ(img->color, ui::Color::White()) << p.path << ": the picture's own colours";
    }
    // The bar follows the content in a frame's update, so a frame has to run before its handle is
    // measured, and again after each change below.
    Frame();
    auto* list = built.Get<ui::ScrollRect>("List");
    const ui::Rect bar = ui().ScreenRectOf(built.Find("List/Scrollbar"));
    const ui::Rect view = ui().ScreenRectOf(built.Find("List"));
    EXPECT_NEAR(bar.max().x, view.max().x - 3, 0.01f) << "along the right edge";
    // Asks for the rectangle on each call, since the handle moves between the checks.
    auto handle = [&] { return ui().ScreenRectOf(built.Find("List/Scrollbar/Handle")); };
    // The view is 200 high and the row 400, so half of the content shows and the handle takes half
    // of the bar.
    EXPECT_NEAR(handle().height(), bar.height() / 2, 0.5f) << "half the content in view";
    EXPECT_NEAR(handle().max().y, bar.max().y, 0.5f) << "at the top";
    // 0 is the bottom of the content and 1 the top; the list starts at the top.
    list->setVerticalNormalizedPosition(0.f);
    Frame();
    EXPECT_NEAR(handle().min.y, bar.min.y, 0.5f) << "at the bottom";
    // A content height of 100 is less than the view's 200, so nothing is left to scroll and the
    // next frame hides the bar.
    built.Find("List/Viewport/Content/Row")->GetComponent<ui::RectTransform>()->sizeDelta = {300, 100};
    Frame();
    EXPECT_FALSE(built.Find("List/Scrollbar")->activeSelf()) << "the content fits";
}

TEST_F(CanvasFileBuild, TemplatesMakeCopiesThatCarryTheirBoundComponent) {
    const auto spec = Spec();
    // The setup function adds the component to the template's own object and points it at the
    // Price child there. Copies are made from that, so the pointer has to be redirected to the
    // matching child in each copy.
    const eng::Prefab row = ui::TemplatePrefab(spec, "PricedRow", [](eng::GameObject& go) {
        go.AddComponent<Panel>()->title = go.transform()->Find("Price")->gameObject()->GetComponent<ui::Text>();
    });
    const ui::BuiltCanvas built = ui::BuildCanvas(engine(), *spec);
    eng::GameObject* a = engine().Instantiate(row, built.Find("List/Viewport/Content")->transform());
    eng::GameObject* b = engine().Instantiate(row, built.Find("List/Viewport/Content")->transform());
    ASSERT_NE(a->GetComponent<Panel>(), nullptr);
    // If the copies kept the prefab's pointer, both titles would be the same text and setting one
    // row would change the other.
    EXPECT_NE(a->GetComponent<Panel>()->title, b->GetComponent<Panel>()->title);
    EXPECT_EQ(a->GetComponent<Panel>()->title->text(), "$1");
    // The column stacks them under the first row, 4 units apart.
    const ui::Rect first = ui().ScreenRectOf(built.Find("List/Viewport/Content/First"));
    // Hidden comes between First and the copies in the content but is inactive, so it takes no
    // room: the first copy's top is just the layout's spacing of 4 below First.
    EXPECT_EQ(ui().ScreenRectOf(a).max().y, first.min.y - 4.f);
}

TEST_F(CanvasFileBuild, BindingsFillTheFieldsAndAGoodTableHasNoErrors) {
    const auto spec = Spec();
    std::vector<std::string> errors;
    // Checks the table against the parsed file alone, before any object exists, and adds what it
    // finds to the list it is given.
    ui::CheckBindings(*spec, PanelBindings(), errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);

    const ui::BuiltCanvas built = ui::BuildCanvas(engine(), *spec);
    auto* panel = built.root()->AddComponent<Panel>();
    // Fills the component from the built tree. The paths start at the object passed in, so it must
    // be the root that the table was written for.
    ui::ApplyBindings(*panel, built.root(), PanelBindings());
    EXPECT_EQ(panel->title, built.Get<ui::Text>("Title"));
    EXPECT_EQ(panel->background, built.Get<ui::Image>("Background"));
    EXPECT_EQ(panel->ok, built.Get<ui::Button>("OK"));
    EXPECT_EQ(panel->okLabel.Get(), built.Get<ui::Text>("OK/Text"));
    // A field for a plain object gets the element itself, here the content that rows are added to.
    EXPECT_EQ(panel->rows, built.Find("List/Viewport/Content"));
}

// Needs no engine: names and kinds are known from the file, so a wrong table can be caught without
// building the canvas.
TEST(CanvasFileBindings, AMissingOrWronglyKindedElementIsAContentError) {
    const auto spec = ui::ParseCanvasFile(kGoodFile, "ui/test.json").spec;
    const ui::BindingTable<Panel> bad = {
        ui::Bind("Panel.title", &Panel::title, "Background"),  // a text bound to an image
        ui::Bind("Panel.ok", &Panel::ok, "Title"),
        ui::Bind("Panel.background", &Panel::background, "List/Viewport/Content/Missing"),
        ui::Bind("Panel.rows", &Panel::rows, "Gone/Deeper"),
    };
    std::vector<std::string> errors;
    ui::CheckBindings(*spec, bad, errors);
    // Each error points at the deepest element of the file that the path reached.
    // "List/Viewport/Content" is made by the scroll view, so the missing name below it is reported
    // at List, children[3]. Nothing of "Gone/Deeper" matches, so that one is reported at the root.
    // The errors come in the table's order, and one bad binding does not stop the check of the
    // next.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "ui/test.json: children[0]: \"Background\" is an image, but Panel.title needs a text",
                          "ui/test.json: children[1]: \"Title\" is a text, but Panel.ok needs a button",
                          "ui/test.json: children[3]: no element \"List/Viewport/Content/Missing\" below \"Popup\" "
                          "for Panel.background",
                          "ui/test.json: (root): no element \"Gone/Deeper\" below \"Popup\" for Panel.rows",
                      }));

    // In a template, and a template that is not there.
    const ui::BindingTable<Panel> inRow = {ui::Bind("Row.title", &Panel::title, "Price")};
    // The check only adds to the list, so the earlier errors have to go first.
    errors.clear();
    // With a template named, paths start below that template. Price belongs to PricedRow and not
    // to the Row it is built on, so looking in Row fails.
    ui::CheckBindings(*spec, inRow, errors, "Row");
    // Here the template itself is missing, so the message names it instead of the binding.
    ui::CheckBindings(*spec, inRow, errors, "Column");
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "ui/test.json: templates[0]: no element \"Price\" below \"Row\" for Row.title",
                          "ui/test.json: templates: no template \"Column\"",
                      }));
}

}  // namespace
}  // namespace garmora
