/*
 * Builds the box look-at panel and fills in its texts. BuildBoxSpecsCanvas creates the picture and
 * texts once on the panel found in the canvas layer; ShowBoxSpecs then writes the name and count
 * and asks UICanvases to open it, and HideBoxSpecs asks it to close.
 */
#include "player_stock/boxes/BoxSpecsCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/StockPanelsLayout.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"

namespace garmora {

// A null box leaves the panel as it is. A box of neither known kind still opens it, with the texts
// of the box shown before.
void BoxSpecsCanvas::ShowBoxSpecs(Box* box) {
    if (!box) return;
    std::string name;
    int count = 0;
    bool known = true;
    if (box->isProductsBox && box->wearableBox) {
        name = box->wearableBox->product ? box->wearableBox->product->productName : "";
        // The count follows from the last filled index: 4 gives "Count: 5", and -1 gives "Count:
        // 0".
        count = box->wearableBox->occupiedTillIndex + 1;
    } else if (box->isFurnitureBox && box->furnitureAndDecorBox) {
        const FurnitureAndDecorBox& f = *box->furnitureAndDecorBox;
        // Decor is looked at before furniture, and with neither set the name is empty.
        name = f.decor ? f.decor->decorName : (f.furniture ? f.furniture->furnitureName : "");
        count = 1;
    } else {
        known = false;
    }
    if (known) {
        if (nameText) nameText->setText(name);
        if (countText) countText->setText(CountText(count));
    }
    if (UICanvases* c = UICanvases::Instance()) c->ShowBoxSpecsCanvas();
}

void BoxSpecsCanvas::HideBoxSpecs() {
    if (UICanvases* c = UICanvases::Instance()) c->HideBoxSpecsCanvas();
}

// Returns null when the canvas layer has no such panel, so callers must allow for that.
BoxSpecsCanvas* BuildBoxSpecsCanvas(UICanvases& canvases) {
    UICanvas* wrapper = canvases.boxSpecsCanvas;
    if (!wrapper || !wrapper->scalingPanel) {
        GM_WARN("box panel: the canvas layer has no box panel");
        return nullptr;
    }
    HudLayout layout = LoadStockPanelsLayout();
    namespace ui = eng::ui;
    eng::Transform* panel = wrapper->scalingPanel->transform();
    auto* specs = wrapper->gameObject()->AddComponent<BoxSpecsCanvas>();
    specs->uiCanvas = wrapper;
    const HudElementLayout& img = layout.Of("boxSpecsImage");
    specs->renderImage = ui::CreateImage(panel, "RenderImage", ui::Color{0.85f, 0.78f, 0.62f, 1.f}, img.size);
    specs->renderImage->GetComponent<ui::RectTransform>()->SetAnchor(img.anchor, img.size, img.position);
    // The picture and the texts do not take touches, so they cannot block controls behind them.
    specs->renderImage->raycastTarget = false;
    auto text = [&](const char* name, const char* key, int fontSize) {
        const HudElementLayout& l = layout.Of(key);
        ui::Text* t = ui::CreateText(panel, name, "", l.size, eng::Vec2{0.f}, fontSize);
        t->GetComponent<ui::RectTransform>()->SetAnchor(l.anchor, l.size, l.position);
        t->raycastTarget = false;
        t->color = ui::Color::White();
        return t;
    };
    specs->nameText = text("NameText", "boxSpecsName", 26);
    specs->countText = text("CountText", "boxSpecsCount", 24);
    return specs;
}

}  // namespace garmora
