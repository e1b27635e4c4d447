/*
 * Fills the look-at panel with what a box holds and has the canvas layer show or hide it.
 * BuildBoxSpecsCanvas must run first: it adds the component to the panel the canvas layer already
 * owns and binds its widgets. The same binding table drives the check of the panel's file, so both
 * look for the same paths.
 */
#include "player_stock/boxes/BoxLookPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/CanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"

namespace garmora {

void BoxSpecsCanvas::ShowBoxSpecs(Box* box) {
    if (!box) return;
    std::string name, picture;
    int count = 0;
    bool known = true;
    if (box->isProductsBox && box->wearableBox) {
        if (const Product* p = box->wearableBox->product) name = p->productName, picture = p->productRender;
        // occupiedTillIndex is an index, so one is added to make a count: 7 shows as 8, and -1 as
        // 0.
        count = box->wearableBox->occupiedTillIndex + 1;
    } else if (box->isFurnitureBox && box->furnitureAndDecorBox) {
        const FurnitureAndDecorBox& f = *box->furnitureAndDecorBox;
        // Decor is asked first and wins if both are set; with neither, name and picture stay blank
        // while the count is still 1.
        if (f.decor) name = f.decor->decorName, picture = f.decor->decorRender;
        else if (f.furniture) name = f.furniture->furnitureName, picture = f.furniture->furnitureRender;
        count = 1;
    } else {
        known = false;
    }
    // A box of neither kind leaves the widgets as they were; the panel is opened all the same.
    if (known) {
        if (renderImage) renderImage->sprite = picture;
        if (nameText) nameText->setText(name);
        if (countText) countText->setText(CountText(count));
    }
    if (UICanvases* c = UICanvases::Instance()) c->ShowBoxSpecsCanvas();
}

void BoxSpecsCanvas::HideBoxSpecs() {
    if (UICanvases* c = UICanvases::Instance()) c->HideBoxSpecsCanvas();
}

namespace {
const eng::ui::BindingTable<BoxSpecsCanvas>& Bindings() {
    static const eng::ui::BindingTable<BoxSpecsCanvas> table = {
        eng::ui::Bind("BoxSpecsCanvas.renderImage", &BoxSpecsCanvas::renderImage, "Panel/RenderImage"),
        eng::ui::Bind("BoxSpecsCanvas.nameText", &BoxSpecsCanvas::nameText, "Panel/NameText"),
        eng::ui::Bind("BoxSpecsCanvas.countText", &BoxSpecsCanvas::countText, "Panel/CountText")};
    return table;
}
}  // namespace

std::vector<std::string> BoxSpecsPanelErrors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, Bindings(), errors);
    return errors;
}

// Returns null when the canvas layer has no box panel, so the caller must be ready for that.
BoxSpecsCanvas* BuildBoxSpecsCanvas(UICanvases& canvases) {
    UICanvas* wrapper = canvases.boxSpecsCanvas;
    if (!wrapper) {
        GM_WARN("box panel: the canvas layer has no box panel");
        return nullptr;
    }
    auto* specs = wrapper->gameObject()->AddComponent<BoxSpecsCanvas>();
    specs->uiCanvas = wrapper;
    eng::ui::ApplyBindings(*specs, wrapper->gameObject(), Bindings());
    return specs;
}

}  // namespace garmora
