#include "progression/tutorial/TutorialCanvas.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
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
constexpr TermText kTexts[] = {
    {"welcomePanel/WelcomeText", "Tutorial/WelcomeInst"},
    {"welcomePanel/TapText", "Tutorial/TapToContinue"},
    {"lookAroundPanel/LookAroundText", "Tutorial/LookAround"},
    {"moveAroundPanel/MoveAroundText", "Tutorial/MoveAround"},
};

const ui::BindingTable<eng::GameObject>& TextBindings() {
    static const ui::BindingTable<eng::GameObject> table = [] {
        ui::BindingTable<eng::GameObject> t;
        for (const TermText& x : kTexts) t.push_back({std::string("TutorialCanvas.") + x.path, x.path, ui::NeedOf<ui::Text>(), {}});
        return t;
    }();
    return table;
}

}  // namespace

void TutorialCanvas::PointAt(eng::GameObject* pointer, eng::GameObject* target) {
    if (!pointer) return;
    auto* mark = pointer->GetComponent<TutorialPointer>();
    if (!mark) mark = pointer->AddComponent<TutorialPointer>();
    mark->marks = target;
    if (target) pointer->transform()->setPosition(target->transform()->position());
    Show(pointer, target != nullptr);
}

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

std::vector<std::string> TutorialCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, Bindings(), errors);
    ui::CheckBindings(spec, TextBindings(), errors);
    return errors;
}

}  // namespace garmora
