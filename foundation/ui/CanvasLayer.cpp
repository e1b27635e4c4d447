/*
 * Builds the hint line, the box panel and the top bar from canvas files and wires their components
 * into the UICanvases object and the registry. Binding tables pair a component field with an
 * object path. The error functions check a spec against these tables without building anything,
 * while the builder applies some of them to fill the fields and looks up the remaining paths
 * itself. Each of the three canvases is built independently, so a file that yields no spec leaves
 * out its own canvas only.
 */
#include "foundation/ui/CanvasLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/UIPositionSetter.h"
#include "progression/economy/CashDisplayController.h"
#include "progression/economy/EnergyDisplayController.h"
#include "progression/economy/TopBarManager.h"
#include "progression/level/ShopLevelController.h"

namespace garmora {
namespace {

namespace ui = eng::ui;

// A pop-up canvas: its wrapper scales "Panel".
const ui::BindingTable<UICanvas>& PopUpBindings() {
    // Made on the first call and then shared by the error functions and BuildPopUp, so the path
    // that is checked is the path that is bound.
    static const ui::BindingTable<UICanvas> table = {ui::Bind("UICanvas.scalingPanel", &UICanvas::scalingPanel, "Panel")};
    return table;
}

const ui::BindingTable<HintCanvas>& HintBindings() {
    static const ui::BindingTable<HintCanvas> table = {
        ui::Bind("HintCanvas.hintText", &HintCanvas::hintText, "Panel/HintText")};
    return table;
}
// The names here must match those BuildCanvasLayer passes to ColorValue for the hint.
const std::vector<ui::ValueNeed> kHintValues = {{"normalTextColor", ui::ValueKind::Color},
                                                {"redTextColor", ui::ValueKind::Color}};

// The amount labels of the two bars, the level label and the XP bar.
struct TopBarParts {
    // A temporary holder: the labels belong to three different controllers, so one binding pass
    // collects them here and BuildCanvasLayer hands them out. All start null, so a label that was
    // not bound can be told apart.
    ui::Text* cash = nullptr;
    ui::Text* energy = nullptr;
    ui::Text* level = nullptr;
    ui::Image* xpFill = nullptr;
    ui::Text* cashChange = nullptr;
    ui::Text* energyChange = nullptr;
};
const ui::BindingTable<TopBarParts>& TopBarBindings() {
    static const ui::BindingTable<TopBarParts> table = {
        ui::Bind("CashDisplayController.allCashDisplayTxts", &TopBarParts::cash, "CashBar/Background/Amount"),
        ui::Bind("EnergyDisplayController.allCashDisplayTxts", &TopBarParts::energy, "EnergyBar/Background/Amount"),
        ui::Bind("ShopLevelController.levelText", &TopBarParts::level, "LevelBar/Background/LevelText"),
        ui::Bind("ShopLevelController.xpImageFill", &TopBarParts::xpFill, "LevelBar/Background/XPBar/Fill"),
        ui::Bind("CashDisplayController.cashPhulantruText", &TopBarParts::cashChange, "CashBar/Background/CashChange"),
        ui::Bind("EnergyDisplayController.energyPhulantruText", &TopBarParts::energyChange,
                 "EnergyBar/Background/EnergyChange"),
    };
    return table;
}
const std::vector<ui::ValueNeed> kTopBarValues = {{"greenColor", ui::ValueKind::Color},
                                                  {"redColor", ui::ValueKind::Color}};
// The bars the top bar manager lays out, each on its right-hand and left-hand placement.
constexpr const char* kTopBarBars[] = {"CashBar", "EnergyBar", "LevelBar"};
const ui::BindingTable<eng::GameObject>& TopBarLayout() {
    // Adds three paths for each bar, nine in all; for CashBar they are "CashBar/Background",
    // "Layout/Right/CashBar" and "Layout/Left/CashBar". The last member stays empty because this
    // table is only checked, never applied. BuildCanvasLayer spells out the same paths when it
    // fills the position setters, so a path changed here must change there too.
    static const ui::BindingTable<eng::GameObject> table = [] {
        ui::BindingTable<eng::GameObject> t;
        for (const char* bar : kTopBarBars) {
            const std::string name = bar;
            t.push_back({"UIPositionSetter.rect", name + "/Background", ui::NeedOf<ui::RectTransform>(), {}});
            t.push_back({"UIPositionSetter.rectPosRight", "Layout/Right/" + name, ui::NeedOf<ui::RectTransform>(), {}});
            t.push_back({"UIPositionSetter.rectPosLeft", "Layout/Left/" + name, ui::NeedOf<ui::RectTransform>(), {}});
        }
        return t;
    }();
    return table;
}
// Used for checking only, like the layout table; the builder finds the bars by name itself.
const ui::BindingTable<eng::GameObject>& TopBarCanvases() {
    static const ui::BindingTable<eng::GameObject> table = {
        {"UICanvases.economyCanvases", "CashBar", ui::NeedOf<ui::Canvas>(), nullptr},
        {"UICanvases.economyCanvases", "EnergyBar", ui::NeedOf<ui::Canvas>(), nullptr},
        {"UICanvases.canvasesToTurnOffOn", "LevelBar", ui::NeedOf<ui::Canvas>(), nullptr},
    };
    return table;
}

// Returns null for a null spec, which lets callers pass the result of reading a file straight in
// and test only the wrapper.
UICanvas* BuildPopUp(eng::Engine& e, const std::shared_ptr<const ui::CanvasSpec>& spec) {
    if (!spec) return nullptr;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    auto* wrapper = built.root()->AddComponent<UICanvas>();
    ui::ApplyBindings(*wrapper, built.root(), PopUpBindings());
    return wrapper;
}

}  // namespace

// The hint canvas carries both the pop-up wrapper and the hint component, so both tables apply.
// Errors add up across the checks, and an empty list means none of them found a problem.
std::vector<std::string> HintCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, PopUpBindings(), errors);
    ui::CheckBindings(spec, HintBindings(), errors);
    ui::CheckValues(spec, kHintValues, errors);
    return errors;
}

std::vector<std::string> BoxSpecsCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, PopUpBindings(), errors);
    return errors;
}

// Three tables cover one canvas: the labels and fill, the bar canvases, and the rectangles for the
// two placements. An object such as "CashBar/Background" must therefore satisfy the needs of its
// layout entry as well as hold the amount label beneath it.
std::vector<std::string> TopBarErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, TopBarBindings(), errors);
    ui::CheckBindings(spec, TopBarCanvases(), errors);
    ui::CheckBindings(spec, TopBarLayout(), errors);
    ui::CheckValues(spec, kTopBarValues, errors);
    return errors;
}

UICanvases* BuildCanvasLayer(eng::Engine& e, ReferenceManager& refs) {
    auto* canvases = e.CreateObject("UICanvases")->AddComponent<UICanvases>();
    // Registered before any file is read, so the registry has the component even when the function
    // returns early below.
    refs.UICanvases = canvases;

    // The hint line.
    const auto hintSpec = ReadGameCanvas(kHintCanvasFile);
    // A wrapper exists only if the spec did, which is why hintSpec can be dereferenced inside this
    // block without its own test. Otherwise hintCanvas is not assigned here.
    if (UICanvas* wrapper = BuildPopUp(e, hintSpec)) {
        auto* hint = wrapper->gameObject()->AddComponent<HintCanvas>();
        hint->uiCanvas = wrapper;
        ui::ApplyBindings(*hint, wrapper->gameObject(), HintBindings());
        hint->normalTextColor = hintSpec->ColorValue("normalTextColor", hint->normalTextColor);
        hint->redTextColor = hintSpec->ColorValue("redTextColor", hint->redTextColor);
        canvases->hintCanvas = hint;
    }

    // The box look-at panel; the box fills in its contents.
    canvases->boxSpecsCanvas = BuildPopUp(e, ReadGameCanvas(kBoxSpecsCanvasFile));

    // The top bar: cash, energy and the shop level.
    const auto topSpec = ReadGameCanvas(kTopBarFile);
    // Without the top bar the hint and box panel still stand, but no display controller or
    // TopBarManager is created or registered.
    if (!topSpec) return canvases;
    const ui::BuiltCanvas top = ui::BuildCanvas(e, *topSpec);
    canvases->topBarCanvas = top.root();
    TopBarParts parts;
    ui::ApplyBindings(parts, top.root(), TopBarBindings());
    // Each money bar goes into two lists: its raycaster into economyCanvases and its canvas into
    // canvasesToTurnOffOn. Either is skipped if the lookup gives null, so neither list receives a
    // null entry.
    for (const char* bar : {"CashBar", "EnergyBar"}) {
        if (auto* raycaster = top.Get<ui::GraphicRaycaster>(bar)) canvases->economyCanvases.push_back(raycaster);
        if (auto* canvas = top.Get<ui::Canvas>(bar)) canvases->canvasesToTurnOffOn.push_back(canvas);
    }
    if (auto* canvas = top.Get<ui::Canvas>("LevelBar")) canvases->canvasesToTurnOffOn.push_back(canvas);
    // The level controller comes from the registry and is not created here, so it has to be
    // registered before this call; if it is null, the level label and XP fill are left
    // unconnected.
    if (ShopLevelController* level = refs.shopLevelController) {
        level->levelText = parts.level;
        level->xpImageFill = parts.xpFill;
    }
    // Read once and given to both the cash and the energy controller, so gains and losses look
    // alike on the two bars.
    const ui::Color green = topSpec->ColorValue("greenColor", ui::Color{0.f, 1.f, 0.f, 1.f});
    const ui::Color red = topSpec->ColorValue("redColor", ui::Color{1.f, 0.f, 0.f, 1.f});
    if (eng::GameObject* bar = top.Find("CashBar")) {
        auto* cash = bar->AddComponent<CashDisplayController>();
        // The list takes only a real label, whereas the single change-text pointer below is
        // assigned even when null. The object holding that text is passed on separately, and needs
        // the null test because it is reached through the text.
        if (parts.cash) cash->allCashDisplayTxts.push_back(parts.cash);
        cash->cashPhulantruText = parts.cashChange;
        if (parts.cashChange) cash->cashPhulantru = parts.cashChange->gameObject();
        cash->greenColor = green;
        cash->redColor = red;
        refs.CashDisplayController = cash;
    }
    if (eng::GameObject* bar = top.Find("EnergyBar")) {
        auto* energy = bar->AddComponent<EnergyDisplayController>();
        if (parts.energy) energy->allCashDisplayTxts.push_back(parts.energy);
        energy->energyPhulantruText = parts.energyChange;
        if (parts.energyChange) energy->energyPhulantru = parts.energyChange->gameObject();
        energy->greenColor = green;
        energy->redColor = red;
        refs.EnergyDisplayController = energy;
    }
    top.root()->AddComponent<TopBarCanvas>();
    auto* layout = top.root()->AddComponent<TopBarManager>();
    // All three setters sit on the canvas root, not on the bars they move, and join the manager's
    // list in the order cash, energy, level.
    for (const char* bar : kTopBarBars) {
        const std::string name = bar;
        auto* setter = top.root()->AddComponent<UIPositionSetter>();
        setter->rect = top.Get<ui::RectTransform>(name + "/Background");
        setter->rectPosRight = top.Get<ui::RectTransform>("Layout/Right/" + name);
        setter->rectPosLeft = top.Get<ui::RectTransform>("Layout/Left/" + name);
        layout->allUIPositionSetters.push_back(setter);
    }
    refs.TopBarManager = layout;
    return canvases;
}

}  // namespace garmora
