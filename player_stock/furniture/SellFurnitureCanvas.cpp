/*
 * Runs the panel that offers to sell the held furniture piece. BuildSellFurnitureCanvas creates
 * the canvas from its file, fills the component's fields through the binding table and registers
 * it. ShowSellingPanel then works out the refund, wires the confirm button to the placement
 * manager and opens the panel, while the close button leads to CloseSellingPanel. Both directions
 * end in SellingPanelState, which owns the open flag and the scale animation.
 */
#include "player_stock/furniture/SellFurnitureCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/MoneyText.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "progression/boughtable/Boughtable.h"

namespace garmora {

namespace tw = eng::tween;

namespace {

constexpr float kOvershoot = 1.2f;
constexpr float kPopSeconds = 0.35f;
constexpr float kSettleSeconds = 0.1f;

const eng::ui::BindingTable<SellFurnitureCanvas>& Bindings() {
    namespace ui = eng::ui;
    using S = SellFurnitureCanvas;
    // The static table is built on the first call and shared by the builder and the error check,
    // so both work from the same element paths.
    static const ui::BindingTable<S> table = {
        ui::Bind("SellFurnitureCanvas.placementButtons", &S::placementButtons, "PlacementButtons"),
        ui::Bind("SellFurnitureCanvas.sellBttn", &S::sellBttn, "PlacementButtons/sellBttn"),
        ui::Bind("SellFurnitureCanvas.cancelBttn", &S::cancelBttn, "PlacementButtons/cancelBttn"),
        ui::Bind("SellFurnitureCanvas.sellFurnitureBG", &S::sellFurnitureBG, "SellFurnitureBG"),
        ui::Bind("SellFurnitureCanvas.sellFurniturePanel", &S::sellFurniturePanel, "SellFurniturePanel"),
        ui::Bind("SellFurnitureCanvas.sellingPriceText", &S::sellingPriceText, "SellFurniturePanel/SellingPrice"),
        ui::Bind("SellFurnitureCanvas.sellFurniturePanelBttn", &S::sellFurniturePanelBttn,
                 "SellFurniturePanel/SellButton"),
        ui::Bind("SellFurnitureCanvas.sellPanelCloseBttn", &S::sellPanelCloseBttn, "SellFurniturePanel/CloseButton")};
    return table;
}

}  // namespace

float FurnitureSellingPrice(float perBoxPrice) {
    // Rounding happens in whole cents before going back to currency units: 12.99 * 0.4 is 5.196,
    // which becomes 520 cents and then 5.20.
    return static_cast<float>(static_cast<double>(eng::RoundToWholeCents(perBoxPrice * 0.4f)) / 100.0);
}

void SellFurnitureCanvas::Start() {
    if (!sellPanelCloseBttn) return;
    // The listener holds a Ref instead of a bare this and resolves it on each click, so a click
    // after the component is gone does nothing.
    eng::Ref<SellFurnitureCanvas> self(this);
    sellPanelCloseBttn->onClick.AddListener([self] {
        if (SellFurnitureCanvas* s = self.Get()) s->CloseSellingPanel();
    });
}

void SellFurnitureCanvas::ShowSellingPanel(Boughtable* boughtable) {
    if (sellFurniturePanelBttn) {
        // The panel can be shown many times, and without this clearing each showing would add a
        // listener, so one tap would call OnSold repeatedly.
        sellFurniturePanelBttn->onClick.RemoveAllListeners();
        sellFurniturePanelBttn->onClick.AddListener([] {
            ReferenceManager* refs = ReferenceManager::Instance();
            if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->OnSold();
        });
    }
    // A null boughtable is priced at 0, and the panel still opens.
    sellingPrice = FurnitureSellingPrice(boughtable ? boughtable->perBoxPrice : 0.f);
    if (sellingPriceText) sellingPriceText->setText(MoneyText(sellingPrice, "$"));
    SellingPanelState(true);
}

void SellFurnitureCanvas::CloseSellingPanel() { SellingPanelState(false); }

void SellFurnitureCanvas::SellingPanelState(bool state) {
    // The flag changes at once, before the animation and even when there is no panel object, so
    // IsOpen is already false while the panel is still shrinking.
    open_ = state;
    if (!sellFurniturePanel) return;
    eng::Transform* panel = sellFurniturePanel->transform();
    // Ends an animation still running on the panel, so that closing halfway through an opening
    // does not leave two sequences driving the same scale.
    tw::Kill(panel);
    eng::Ref<eng::GameObject> bg(sellFurnitureBG);
    auto seq = tw::NewSequence(panel);
    if (state) {
        // Opening restarts from 0 whatever scale an interrupted close left behind.
        panel->setLocalScale(eng::Vec3{0.f});
        if (sellFurnitureBG) sellFurnitureBG->SetActive(true);
        seq.Append(tw::Scale(panel, kOvershoot, kPopSeconds)).Append(tw::Scale(panel, 1.f, kSettleSeconds));
    } else {
        // Closing swells from 1 to 1.2 in 0.1 s and shrinks to 0 in 0.35 s, so the background goes
        // only after 0.45 s. The callback therefore resolves a Ref, as the object may be gone by
        // then.
        seq.Append(tw::Scale(panel, kOvershoot, kSettleSeconds))
            .Append(tw::Scale(panel, 0.f, kPopSeconds))
            .AppendCallback([bg] {
                if (eng::GameObject* b = bg.Get()) b->SetActive(false);
            });
    }
}

std::vector<std::string> SellFurnitureCanvasErrors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, Bindings(), errors);
    eng::ui::CheckValues(spec, {{"validColor", eng::ui::ValueKind::Color}, {"inValidColor", eng::ui::ValueKind::Color}},
                         errors);
    return errors;
}

SellFurnitureCanvas* BuildSellFurnitureCanvas(eng::Engine& e, ReferenceManager& refs) {
    const auto spec = ReadGameCanvas(kSellFurnitureCanvasFile);
    // Without a readable canvas file nothing is created and refs keeps its previous value.
    if (!spec) return nullptr;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
    eng::GameObject* go = built.root();
    auto* canvas = go->AddComponent<SellFurnitureCanvas>();
    eng::ui::ApplyBindings(*canvas, go, Bindings());
    // This has to follow ApplyBindings, which fills the panel field. Scale 0 matches the initial
    // open_ of false.
    if (canvas->sellFurniturePanel) canvas->sellFurniturePanel->transform()->setLocalScale(eng::Vec3{0.f});
    refs.sellFurnitureCanvas = canvas;
    return canvas;
}

}  // namespace garmora
