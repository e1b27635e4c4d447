/*
 * Keeps a box's items, its count label and its printed labels in step. A new box is filled from a
 * product template and a saved one rebuilt from a number of items; both take slots in order from
 * the layout the product selects and stop at the first missing slot. Later changes come one item
 * at a time and update the list, the occupied index, the label and then the record. The occupied
 * index is the item count minus one, so -1 stands for an empty box.
 */
#include "player_stock/boxes/Box.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/GameManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/boxes/BoxLayoutTable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/PlacementBoxComponents.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"

namespace garmora {

namespace {
ProductsManager* Products() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->ProductsManager : nullptr;
}
void RefreshRecord(Box* box) {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->BoxesManager) refs->BoxesManager->AssignBoxDataKVPValue(box);
}
void SetLookLayer(eng::GameObject* look, int layer, bool children) {
    if (!look) return;
    look->setLayer(layer);
    if (!children) return;
    // The layer goes to the direct children only; anything nested deeper keeps its own.
    for (eng::Transform* c : look->transform()->children()) c->gameObject()->setLayer(layer);
}
}  // namespace

// The scale is copied as a local value, so the item's final size also depends on its parent; give
// the item its parent first, as Fill and RebuildItems do.
void PutInSlot(eng::Transform* item, const eng::Transform* slot) {
    if (!item || !slot) return;
    item->setPosition(slot->position());
    item->setRotation(slot->rotation());
    item->setLocalScale(slot->localScale());
}

// ---- Box

void Box::SetLayer(int layer) {
    for (eng::GameObject* mesh : boxMeshObjects)
        if (mesh) mesh->setLayer(layer);
    // The items' folded looks move with the shell, so the box and what lies in it are on the same
    // layer.
    if (!isProductsBox || !wearableBox) return;
    for (const auto& item : wearableBox->instProducts)
        if (Product* p = item.Get()) SetLookLayer(p->foldedGO.Get(), layer, true);
}

void Box::DressGhostPictures(const std::string& picture) {
    if (auto* parts = gameObject()->GetComponent<PlacementBoxComponents>()) parts->DressPictures(picture);
}

void Box::ChangeLayerToBox() { SetLayer(GameConstants::boxLayerIndex); }
void Box::ChangeLayerToCOProducts() { SetLayer(GameConstants::coProductLayerIndex); }
void Box::InitRackedBox(eng::Transform* parent) { transform()->SetParent(parent, true); }

// occupiedTillIndex is the index of the last item: 5 gives a count of 6, and -1 gives 0.
int Box::Count() const {
    if (isProductsBox && wearableBox) return wearableBox->occupiedTillIndex + 1;
    return isFurnitureBox ? 1 : 0;
}

std::string Box::ContentName() const {
    if (isProductsBox && wearableBox) return wearableBox->product ? wearableBox->product->productName : "";
    if (furnitureAndDecorBox) {
        if (furnitureAndDecorBox->decor) return furnitureAndDecorBox->decor->decorName;
        if (furnitureAndDecorBox->furniture) return furnitureAndDecorBox->furniture->furnitureName;
    }
    return {};
}

// ---- BoxPositions

std::vector<BoxPositionsTs>* BoxPositions::ListNamed(const std::string& name) {
    // The names must match those LayoutListFor returns; a new table name without a line here ends
    // as null, and GetBoxPositionsTs then reports no layout.
    if (name == "clothesPositions") return &clothesPositions;
    if (name == "shoesPositions") return &shoesPositions;
    if (name == "purseAndPerfumePositions") return &purseAndPerfumePositions;
    if (name == "glassesPositions") return &glassesPositions;
    if (name == "capsPositions") return &capsPositions;
    if (name == "beltsPositions") return &beltsPositions;
    return nullptr;
}

const std::vector<BoxPositionsTs>& BoxPositions::GetBoxPositionsTs(const Product* p) {
    // Returned by reference, so it has to outlive the call.
    static const std::vector<BoxPositionsTs> kNone;
    std::vector<BoxPositionsTs>* list =
        p ? ListNamed(LayoutListFor(static_cast<int>(p->productType), static_cast<int>(p->productEnum))) : nullptr;
    if (!list) {
        GM_WARN("box ", gameObject()->name(), ": no layout for ", p ? p->contentId : std::string("no product"));
        return kNone;
    }
    // The member gets a copy, while callers get the named list itself, so a later choice for
    // another product does not change the list they hold.
    boxPositionsTs = *list;
    return *list;
}

eng::Transform* BoxPositions::SlotFor(const Product* p, int index) {
    const auto& list = GetBoxPositionsTs(p);
    // The product picks the layout and index picks the slot in it: boxPosIndex 1 with index 3 is
    // the fourth slot of the second layout. A null product has already been logged by the call
    // above.
    if (!p || p->boxPosIndex < 0 || p->boxPosIndex >= static_cast<int>(list.size())) return nullptr;
    const auto& slots = list[static_cast<std::size_t>(p->boxPosIndex)].boxTransforms;
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<std::size_t>(index)];
}

// ---- WearableBox

void WearableBox::UpdateBoxSpecs(const Product* p) {
    for (BoxSpecs* label : boxSpecsList)
        if (label) label->UpdateSpecsProduct(p);
    if (p) DressGhostPictures(p->productRender);
}

void WearableBox::RefreshCount() {
    if (itemCountText) itemCountText->text = CountLabel(occupiedTillIndex + 1);
}

void WearableBox::SetItemsVisible(bool visible) {
    for (const auto& item : instProducts)
        if (Product* p = item.Get()) p->gameObject()->SetActive(visible);
}

void WearableBox::Fill(Product* t) {
    ProductsManager* products = Products();
    if (!t || !products || !boxPositions) return;
    const int count = t->quantityPerBox;
    product = t;
    isBoxEmpty = false;
    storedProductType = t->productType;
    UpdateBoxSpecs(t);
    // Stops at the first index without a slot: in a new box, a product of 8 per box in a layout of
    // 6 slots makes 6 items, so occupiedTillIndex becomes 5 and the label reads COUNT: 6.
    for (int i = 0; i < count; ++i) {
        eng::Transform* slot = boxPositions->SlotFor(t, i);
        if (!slot) {
            GM_WARN("box ", gameObject()->name(), ": no slot ", i, " for ", t->contentId, "; ", i, " items made");
            break;
        }
        Product* item = products->InstantiateItem(t, boxPositions->transform());
        PutInSlot(item->transform(), slot);
        instProducts.emplace_back(item);
        item->gameObject()->SetActive(false);
    }
    occupiedTillIndex = static_cast<int>(instProducts.size()) - 1;
    RefreshCount();
}

// Erasing moves later items down one index, which is why the last one is taken: with 4 items,
// index 3 leaves 0 to 2 in place and occupiedTillIndex at 2.
void WearableBox::OnProductPlaced(int targetIndex) {
    if (targetIndex < 0 || targetIndex >= static_cast<int>(instProducts.size())) {
        GM_WARN("box ", gameObject()->name(), ": no item ", targetIndex, " to give away");
        return;
    }
    instProducts.erase(instProducts.begin() + targetIndex);
    occupiedTillIndex -= 1;
    RefreshCount();
    RefreshRecord(this);
}

// The item joins at the end of the list, so it has to be the one standing in the next free slot
// for list order and slot order to agree.
void WearableBox::OnProductAdded(Product* item) {
    if (!item) return;
    instProducts.emplace_back(item);
    occupiedTillIndex += 1;
    RefreshCount();
    RefreshRecord(this);
}

// Counts occupiedTillIndex up from where it stands instead of deriving it, so it expects a box
// without items: from -1, three items bring it to 2.
void WearableBox::RebuildItems(Product* t, int n, eng::Transform* instBox) {
    ProductsManager* products = Products();
    if (n <= 0 || !t || !products || !boxPositions) return;
    if (LayoutListFor(static_cast<int>(t->productType), static_cast<int>(t->productEnum)).empty()) {
        GM_WARN("box ", gameObject()->name(), ": ", t->contentId, " lies in no layout; no items rebuilt");
        return;
    }
    for (int i = 0; i < n; ++i) {
        eng::Transform* slot = boxPositions->SlotFor(t, i);
        if (!slot) {
            GM_WARN("box ", gameObject()->name(), ": no slot ", i, " for ", t->contentId);
            break;
        }
        // Hanging the items under another parent does not shift them, because PutInSlot writes the
        // slot's world position and rotation.
        Product* item = products->InstantiateItem(t, instBox ? instBox : transform());
        instProductGO = item->gameObject();
        instProduct = item;
        PutInSlot(item->transform(), slot);
        instProducts.emplace_back(item);
        item->gameObject()->SetActive(false);
        occupiedTillIndex += 1;
    }
    RefreshCount();
}

void WearableBox::InstSavedItemsOnGameStart(const std::pair<int, BoxData>& saved, eng::Transform* instBox) {
    ProductsManager* products = Products();
    Product* t = products ? products->GetProduct(saved.second.productLicenseNum, saved.second.productIndexInLicense)
                          : nullptr;
    RebuildItems(t, saved.second.numOfItems, instBox);
}

void WearableBox::InstRackedBoxSavedItemsOnGameStart(Product* t, int numOfItems, eng::Transform* instBox) {
    RebuildItems(t, numOfItems, instBox);
}

// ---- FurnitureAndDecorBox

void FurnitureAndDecorBox::UpdateBoxSpecs(const Furniture* f) {
    for (BoxSpecs* label : boxSpecsList)
        if (label) label->UpdateSpecsFurniture(f);
    if (f) DressGhostPictures(f->furnitureRender);
}

void FurnitureAndDecorBox::UpdateBoxSpecsDecor(const Decor* d) {
    for (BoxSpecs* label : boxSpecsList)
        if (label) label->UpdateSpecsDecor(d);
    if (d) DressGhostPictures(d->decorRender);
}

// ---- BoxSpecs

void BoxSpecs::UpdateSpecsProduct(const Product* p) {
    if (!p) return;
    // Only product names are wrapped, and the intermediate values are kept even when there is no
    // text mesh to show them.
    if (isBreakText) {
        longText = p->productName;
        maxLength = kWrapWidth;
        wrappedText = GameManager::WrapText(longText, kWrapWidth);
        if (productNameText) productNameText->text = wrappedText;
    } else if (productNameText) {
        productNameText->text = p->productName;
    }
}

void BoxSpecs::UpdateSpecsFurniture(const Furniture* f) {
    if (f && productNameText) productNameText->text = f->furnitureName;
}

void BoxSpecs::UpdateSpecsDecor(const Decor* d) {
    if (d && productNameText) productNameText->text = d->decorName;
}

}  // namespace garmora
