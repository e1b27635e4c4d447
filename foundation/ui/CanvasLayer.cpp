#include "foundation/ui/CanvasLayer.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/CanvasLayerLayout.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "progression/economy/CashDisplayController.h"
#include "progression/economy/EnergyDisplayController.h"

namespace garmora {
namespace {

namespace ui = eng::ui;

constexpr eng::Vec2 kBottomCentre{0.5f, 0.f}, kCentre{0.5f, 0.5f}, kTopCentre{0.5f, 1.f};

// A pop-up canvas with its wrapper and the scaling panel that carries a background; inactive.
UICanvas* PopUpCanvas(eng::Engine& e, const char* name, int sortOrder, const eng::Vec2& reference,
                      const eng::Vec2& anchor, const eng::Vec2& size, const eng::Vec2& position,
                      const ui::Color& background) {
    eng::GameObject* go = ui::CreateCanvas(e, name, sortOrder, reference);
    auto* wrapper = go->AddComponent<UICanvas>();
    ui::RectTransform* panel = ui::CreateRect(go->transform(), "Panel", size, position);
    panel->SetAnchor(anchor, size, position);
    ui::Image* bg = ui::CreateImage(panel->transform(), "Background", background, size);
    bg->GetComponent<ui::RectTransform>()->Stretch();
    bg->raycastTarget = false;  // shows information only; taps go through to the world
    wrapper->scalingPanel = panel->gameObject();
    go->SetActive(false);
    return wrapper;
}

// One bar of the top bar: its own canvas (so that its raycaster can stop its taps) under the top
// bar's object, a background that takes taps and the amount label.
struct BarItem {
    eng::GameObject* bar;
    ui::Text* amount;
};
BarItem TopBarItem(eng::Engine& e, eng::GameObject* topBar, const char* name, int sortOrder,
                     const eng::Vec2& reference, const TopBarItemLayout& l, UICanvases& canvases) {
    eng::GameObject* go = ui::CreateCanvas(e, name, sortOrder, reference);
    go->transform()->SetParent(topBar->transform(), false);
    ui::Image* bg = ui::CreateImage(go->transform(), "Background", l.background, l.size);
    bg->GetComponent<ui::RectTransform>()->SetAnchor(kTopCentre, l.size, l.position);
    ui::Text* amount = ui::CreateText(bg->transform(), "Amount", "", l.size, eng::Vec2{0.f}, l.fontSize);
    amount->GetComponent<ui::RectTransform>()->Stretch();
    amount->color = l.textColor;
    amount->raycastTarget = false;
    canvases.economyCanvases.push_back(go->GetComponent<ui::GraphicRaycaster>());
    canvases.canvasesToTurnOffOn.push_back(go->GetComponent<ui::Canvas>());
    return {go, amount};
}

}  // namespace

UICanvases* BuildCanvasLayer(eng::Engine& e, ReferenceManager& refs) {
    const CanvasLayerLayoutLoad load = LoadCanvasLayerLayout(eng::AssetsDir());
    for (const std::string& error : load.errors) GM_ERROR(error);
    const CanvasLayerLayout& l = load.layout;

    auto* canvases = e.CreateObject("UICanvases")->AddComponent<UICanvases>();

    // The hint line.
    const auto& h = l.hintLine;
    UICanvas* hintWrapper =
        PopUpCanvas(e, "HintCanvas", h.sortOrder, l.referenceResolution, kBottomCentre, h.size, h.position, h.background);
    ui::Text* line = ui::CreateText(hintWrapper->scalingPanel->transform(), "HintText", "", h.size, eng::Vec2{0.f},
                                    h.fontSize);
    line->GetComponent<ui::RectTransform>()->Stretch();
    line->color = h.normalColor;
    line->raycastTarget = false;
    auto* hint = hintWrapper->gameObject()->AddComponent<HintCanvas>();
    hint->uiCanvas = hintWrapper;
    hint->hintText = line;
    hint->normalTextColor = h.normalColor;
    hint->redTextColor = h.redColor;
    canvases->hintCanvas = hint;

    // The box look-at panel; the box fills in its contents.
    const auto& b = l.boxSpecsPanel;
    canvases->boxSpecsCanvas = PopUpCanvas(e, "BoxSpecsCanvas", b.sortOrder, l.referenceResolution, kCentre, b.size,
                                           b.position, b.background);

    // The top bar: cash and energy (the level display joins it with the shop level).
    eng::GameObject* topBar = e.CreateObject("TopBarCanvas");
    const BarItem cash =
        TopBarItem(e, topBar, "CashBar", l.topBar.sortOrder, l.referenceResolution, l.topBar.cash, *canvases);
    const BarItem energy =
        TopBarItem(e, topBar, "EnergyBar", l.topBar.sortOrder, l.referenceResolution, l.topBar.energy, *canvases);
    auto* cashDisplay = cash.bar->AddComponent<CashDisplayController>();
    cashDisplay->allCashDisplayTxts.push_back(cash.amount);
    auto* energyDisplay = energy.bar->AddComponent<EnergyDisplayController>();
    energyDisplay->allCashDisplayTxts.push_back(energy.amount);
    canvases->topBarCanvas = topBar;

    refs.UICanvases = canvases;
    refs.CashDisplayController = cashDisplay;
    refs.EnergyDisplayController = energyDisplay;
    return canvases;
}

}  // namespace garmora
