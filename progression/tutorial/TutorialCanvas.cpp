/*
 * Builds the tutorial canvas from its content file, fills its texts and keeps its pointers on the
 * elements they mark. BuildTutorialCanvas binds the elements to the component's fields, gives each
 * bound pointer a TutorialPointer and hides it. From then on that mark is the shared state:
 * PointAt writes the target into it, and LateUpdate reads it back to place the pointer. Binding
 * and content check read the same tables, so an element added to them is covered by both.
 */
#include "progression/tutorial/TutorialCanvas.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "store_operation/checkout/TutorialPointer.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

const ui::BindingTable<TutorialCanvas>& Bindings() {
    static const ui::BindingTable<TutorialCanvas> table = {
        Bind("TutorialCanvas.welcomePanel", &TutorialCanvas::welcomePanel, "welcomePanel"),
        Bind("TutorialCanvas.lookAroundPanel", &TutorialCanvas::lookAroundPanel, "lookAroundPanel"),
        Bind("TutorialCanvas.moveAroundPanel", &TutorialCanvas::moveAroundPanel, "moveAroundPanel"),
        Bind("TutorialCanvas.uiArrow", &TutorialCanvas::uiArrow, "uiArrow"),
        Bind("TutorialCanvas.uihighlighter", &TutorialCanvas::uihighlighter, "uihighlighter"),
        Bind("TutorialCanvas.setPriceIndHand", &TutorialCanvas::setPriceIndHand, "setPriceIndHand"),
        Bind("TutorialCanvas.buyHighlighter", &TutorialCanvas::buyHighlighter, "buyHighlighter"),
        Bind("TutorialCanvas.buyBtnHighlighter", &TutorialCanvas::buyBtnHighlighter, "buyBtnHighlighter"),
        Bind("TutorialCanvas.UseEnergyHand", &TutorialCanvas::UseEnergyHand, "UseEnergyHand"),
        Bind("TutorialCanvas.storeBtnHand", &TutorialCanvas::storeBtnHand, "storeBtnHand"),
        Bind("TutorialCanvas.licenseTabHand", &TutorialCanvas::licenseTabHand, "licenseTabHand"),
        Bind("TutorialCanvas.licenseInnerTabHand", &TutorialCanvas::licenseInnerTabHand, "licenseInnerTabHand"),
        Bind("TutorialCanvas.licenseCardHand", &TutorialCanvas::licenseCardHand, "licenseCardHand"),
    };
    return table;
}

// The texts the terms give, by element path.
struct TermText {
    const char* path;
    const char* term;
};
// Read twice: BuildTutorialCanvas sets the texts from it, and TextBindings turns it into a check
// that each path holds a Text.
constexpr TermText kTexts[] = {
    {"welcomePanel/WelcomeText", "Tutorial/WelcomeInst"},
    {"welcomePanel/TapText", "Tutorial/TapToContinue"},
    {"lookAroundPanel/LookAroundText", "Tutorial/LookAround"},
    {"moveAroundPanel/MoveAroundText", "Tutorial/MoveAround"},
};

// Handed to CheckBindings alone, so its entries carry an empty last member: there is no field to
// fill, just an element that must exist.
const ui::BindingTable<eng::GameObject>& TextBindings() {
    static const ui::BindingTable<eng::GameObject> table = [] {
        ui::BindingTable<eng::GameObject> t;
        for (const TermText& x : kTexts) t.push_back({std::string("TutorialCanvas.") + x.path, x.path, ui::NeedOf<ui::Text>(), {}});
        return t;
    }();
    return table;
}

}  // namespace

// The position set here is a first placement; LateUpdate then works out the exact spot from the
// screen rectangles. A null target clears the mark as well as hiding the pointer, so no old target
// is left behind.
void TutorialCanvas::PointAt(eng::GameObject* pointer, eng::GameObject* target) {
    if (!pointer) return;
    auto* mark = pointer->GetComponent<TutorialPointer>();
    if (!mark) mark = pointer->AddComponent<TutorialPointer>();
    mark->marks = target;
    if (target) pointer->transform()->setPosition(target->transform()->position());
    Show(pointer, target != nullptr);
}

void TutorialCanvas::LateUpdate() {
    auto* ui = engine().GetModule<eng::ui::UiSystem>();
    if (!ui) return;
    for (eng::GameObject* pointer : Pointers()) {
        if (!pointer || !pointer->activeInHierarchy()) continue;
        auto* mark = pointer->GetComponent<TutorialPointer>();
        eng::GameObject* target = mark ? mark->marks.Get() : nullptr;
        auto* rect = pointer->GetComponent<eng::ui::RectTransform>();
        eng::Transform* parent = pointer->transform()->parent();
        auto* area = parent ? parent->gameObject()->GetComponent<eng::ui::RectTransform>() : nullptr;
        // With a target that is hidden or gone, the pointer is left where it last stood; it is not
        // switched off here.
        if (!target || !rect || !area || !target->activeInHierarchy()) continue;
        const eng::ui::Rect on = ui->ScreenRectOf(target);  // lays out once; the parent's rect is from it
        const eng::ui::Rect within = area->screenRect();
        const float scale = area->scaleToScreen().y;
        if (on.empty() || within.empty() || scale <= 0.f) continue;
        eng::Vec2 centre = on.center();
        // Matches both "uihighlighter" and "buyHighlighter", hence the missing first letter. A
        // frame takes the target's size plus 16 units, 8 beyond each edge.
        if (pointer->name().find("ighlighter") != std::string::npos) {
            rect->sizeDelta = on.size / scale + eng::Vec2{16.f};
        } else {
            // Half the hand's height in screen pixels. A hand 100 units high at scale 2 gives 100:
            // a target whose lower edge is at 250 puts the centre at 150, below it; one at 150
            // would put it at 50 and cut the hand off, so it goes above the target's upper edge
            // instead.
            const float half = rect->sizeDelta.y * scale * 0.5f;
            centre.y = on.min.y - half >= half ? on.min.y - half : on.max().y + half;
        }
        // Anchored at its parent's middle: the offset from there, in the parent's units.
        const eng::Vec2 at = (centre - within.center()) / scale;
        if (rect->anchoredPosition() != at) rect->setAnchoredPosition(at);
    }
}

// The element is switched before the children are counted, so the count includes the change. A
// null element still brings the canvas's own state up to date.
void TutorialCanvas::Show(eng::GameObject* element, bool on) {
    if (element) element->SetActive(on);
    bool any = false;
    for (eng::Transform* child : transform()->children()) any = any || child->gameObject()->activeSelf();
    gameObject()->SetActive(any);
}

std::vector<eng::GameObject*> TutorialCanvas::Pointers() const {
    return {uiArrow,      uihighlighter,  setPriceIndHand, buyHighlighter,      buyBtnHighlighter,
            UseEnergyHand, storeBtnHand,  licenseTabHand,  licenseInnerTabHand, licenseCardHand};
}

TutorialCanvas* BuildTutorialCanvas(eng::Engine& e) {
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(eng::AssetsDir(), kTutorialCanvasFile);
    for (const std::string& error : file.errors) GM_ERROR(error);
    if (!file.spec) return nullptr;
    const ui::BuiltCanvas canvas = ui::BuildCanvas(e, *file.spec);
    auto* tutorial = canvas.root()->AddComponent<TutorialCanvas>();
    ui::ApplyBindings(*tutorial, canvas.root(), Bindings());
    for (const TermText& x : kTexts)
        if (auto* text = canvas.Get<ui::Text>(x.path)) text->setText(eng::loc::Text(x.term));
    for (eng::GameObject* pointer : tutorial->Pointers())
        if (pointer) {
            pointer->AddComponent<TutorialPointer>();
            pointer->SetActive(false);
        }
    for (eng::GameObject* panel : {tutorial->lookAroundPanel, tutorial->moveAroundPanel})
        if (panel) panel->SetActive(false);
    if (tutorial->welcomePanel) tutorial->welcomePanel->gameObject()->SetActive(false);
    return tutorial;
}

// Needs just the parsed spec, not a built canvas; an empty result means every bound path was
// accepted.
std::vector<std::string> TutorialCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, Bindings(), errors);
    ui::CheckBindings(spec, TextBindings(), errors);
    return errors;
}

}  // namespace garmora
