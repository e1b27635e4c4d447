/*
 * Keeps a rack's stock and tells the rest of the game when it changes. storedProducts and
 * occupiedTillIndex, the index of the last item and -1 when empty, must move together. Saved
 * records and the editor fill put items in, and a purchase takes one out, with the furniture
 * record refreshed after the list has changed. The isOnce flags let first-item and empty steps run
 * once per change. Enabling a rack subscribes it to the shared click events and disabling it ends
 * that.
 */
#include "player_stock/racks/Rack.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/products/TagboardInteractable.h"
#include "player_stock/racks/RackInteractable.h"
#include "player_stock/racks/RackKinds.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/ShoppingController.h"

namespace garmora {

namespace {
ProductsManager* Products() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->ProductsManager : nullptr;
}
const char* Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

// Read from the items themselves and not from storedProductID, so it tells what is really on the
// rack.
ProductID RackProductID(const Rack& rack) {
    const Product* first = rack.FirstItem();
    return first ? first->productID : ProductID::none;
}

// The list holds references that turn null when an item is destroyed. Those entries are skipped,
// so even a list that is not empty can give null.
Product* Rack::FirstItem() const {
    for (const auto& item : storedProducts)
        if (Product* p = item.Get()) return p;
    return nullptr;
}

// Without a ReferenceManager both pointers keep their earlier values.
void Rack::GetRefs() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs) return;
    shoppingController = refs->ShoppingController;
    furnitureManager = refs->FurnitureManager;
}

void Rack::Start() {
    if (!shoppingController) GetRefs();
}

// Everything is looked up again on each enable, since the player may carry another box than the
// last time this rack was targeted.
void Rack::OnEnable() {
    GetRefs();
    // The rack itself is the subscription key, which is how OnDisable finds and removes both
    // handlers.
    RackInteractable::onPlaceProductInRackClicked.Subscribe(this, [this] { OnItemAdded(); });
    RackInteractable::onPickProductFromRackClicked.Subscribe(this, [this] { OnItemRemoved(); });
    UpdateCarriedBox();
}

void Rack::OnDisable() {
    RackInteractable::onPlaceProductInRackClicked.Unsubscribe(this);
    RackInteractable::onPickProductFromRackClicked.Unsubscribe(this);
}

void Rack::UpdateCarriedBox() {
    ReferenceManager* refs = ReferenceManager::Instance();
    PlayerController* player = refs ? refs->PlayerController : nullptr;
    // With no carried box the last wearableBox is kept; a carried box that holds no products
    // clears it below.
    if (!player || !player->carriedBox) return;
    Box* box = player->carriedBox->box_;
    wearableBox = box && box->isProductsBox ? box->wearableBox : nullptr;
}

void Rack::OnItemAdded() {
    WearableBox* box = wearableBox.Get();
    // Only the first item after the rack was empty gets past this test; ClaimEmpty rearms it. A
    // box that is empty or has no product cannot name what is stored.
    if (isOnceOnProductAdded || !box || box->occupiedTillIndex < 0 || !box->product) return;
    storedProductID = box->product->productID;
    isOnceOnProductAdded = true;
    if (furnitureManager) furnitureManager->AddUniqueProduct(box->product);
}

// Reports only changes between filled and empty. On an empty rack, the calls true, true, false
// reach the shopping inventory twice: once to add the rack and once to remove it.
void Rack::UpdateFilledRacks(bool isAdd) {
    if (!shoppingController) GetRefs();
    const bool debug = shoppingController && shoppingController->isDebug;
    if (debug) GM_ERROR("UpdateFilledRacks : ", Bool(isAdd), " | ", Bool(isOnceAdded), " | ", Bool(isOnceRemoved));
    if (isAdd) {
        if (isOnceAdded) return;
        isOnceAdded = true;
        // Each direction rearms the other, so the next opposite call gets through.
        isOnceRemoved = false;
        if (shoppingController) shoppingController->UpdateShoppingInventory(this, true);
        if (debug) GM_ERROR("OnItemAdded");
    } else {
        if (isOnceRemoved) return;
        isOnceRemoved = true;
        isOnceAdded = false;
        if (shoppingController) shoppingController->UpdateShoppingInventory(this, false);
        if (debug) GM_ERROR("OnItemRemoved");
    }
}

// Finding and claiming the spot are one step, so two customers cannot be given the same one. Null
// means that it is taken or that the rack has none.
BuyPosition* Rack::Get_UnOccupied_BuyPosition() {
    if (!buyPosition || buyPosition->isOccupied) return nullptr;
    buyPosition->isOccupied = true;
    return buyPosition;
}

// Forgets the items without destroying them and leaves occupiedTillIndex alone, so the caller must
// already have brought it to -1.
void Rack::ClaimEmpty() {
    storedProducts.clear();
    isOnceOnProductAdded = false;
    storedProductID = ProductID::none;
    if (setPriceInteractable) setPriceInteractable->UpdateTagboard(false);
    isOnceTagboardUpdated = false;
}

void Rack::RefreshFurnitureRecord() {
    if (!furnitureManager) GetRefs();
    if (furnitureManager && furniture) furnitureManager->AssignFurnitureDataKVPValue(furniture);
}

// Hands the item at index to a customer. The stock, the shopping inventory and the furniture
// record are settled first; the flight to the bag afterwards is only for show. A null customer
// still takes the item off the rack.
void Rack::OnItemRemoved_Bought(CustomerController* customer, int index) {
    if (index < 0 || index >= static_cast<int>(storedProducts.size())) {
        GM_WARN("rack ", gameObject()->name(), ": no item ", index, " to hand over (", storedProducts.size(), " held)");
        return;
    }
    Product* item = storedProducts[static_cast<std::size_t>(index)].Get();
    currentBoughtProduct = item;
    if (item) {
        boughtProduct_indexInLicense = item->indexInLicense;
        boughtProduct_licenseNum = item->licenseNum;
        if (customer) {
            ProductsManager* products = Products();
            // The customer keeps the product found by licence numbers, as this item is destroyed
            // after its flight. A null is pushed when there is no manager, so the three lists stay
            // the same length.
            customer->boughtProducts.push_back(products ? products->FindProduct(item->licenseNum, item->indexInLicense)
                                                        : nullptr);
            customer->boughtProductsIndices.push_back(item->indexInLicense);
            customer->boughtProductsLicenseNos.push_back(item->licenseNum);
        }
    }
    // Later items move down by one, so indices taken before this call no longer fit. Selling one
    // of three items brings occupiedTillIndex from 2 to 1; selling the last one brings it from 0
    // to -1.
    storedProducts.erase(storedProducts.begin() + index);
    occupiedTillIndex -= 1;
    if (occupiedTillIndex < 0) {
        // Runs before ClaimEmpty, so the shopping inventory is updated while storedProductID still
        // names the product that has run out.
        UpdateFilledRacks(false);
        if (shoppingController && shoppingController->isDebug) GM_ERROR("Rack Becomes Empty");
        ClaimEmpty();
    }
    RefreshFurnitureRecord();
    // A destroyed item still had its place freed above, but there is nothing left to animate.
    if (!item) return;
    // Into the bag.
    eng::Transform* t = item->transform();
    // Detached with its world placement kept, so the jump starts from the slot and no longer
    // depends on the furniture.
    t->SetParent(nullptr, true);
    // Without a bag the target is the item's own position, so it hops and shrinks on the spot.
    const eng::Vec3 bag = customer && customer->ShoppingBag ? customer->ShoppingBag->transform()->position()
                                                            : t->position();
    const float lerp = shoppingController ? shoppingController->RackToBag_LerpTime : 0.35f;
    const float shrink = shoppingController ? shoppingController->RackToBag_ScaleTime : 0.35f;
    const float height = shoppingController ? shoppingController->productPickJumpAmplitude : 0.4f;
    eng::tween::Jump(t, bag, height, 1, lerp);
    // The callback holds a reference that can turn null, because the object may be gone before the
    // shrinking ends.
    eng::Ref<eng::GameObject> flying(item->gameObject());
    eng::tween::Scale(t, 0.f, shrink)
        .SetEase(shoppingController ? shoppingController->productJumpEase : eng::tween::Ease::InQuad)
        .OnComplete([flying] {
            if (eng::GameObject* go = flying.Get()) go->engine().Destroy(go);
        });
}

// Puts one productEditor item in each slot. On an empty rack with 6 slots, occupiedTillIndex goes
// from -1 to 5.
void Rack::FillRackEditor() {
    GetRefs();
    ProductsManager* products = Products();
    if (!productEditor || !products) return;
    for (eng::Transform* slot : itemsPositions) {
        Product* item = products->InstantiateItem(productEditor, slot);
        item->transform()->setLocalPosition(eng::Vec3{0.f});
        item->transform()->setLocalRotation(eng::kIdentityQuat);
        item->transform()->setLocalScale(eng::Vec3{1.f});
        // The railed look without animation is preferred, and railedGO is used only when the item
        // has no such look.
        if (item->railedNoAnim)
            item->railedNoAnim->SetActive(true);
        else if (item->railedGO)
            item->railedGO->SetActive(true);
        if (item->foldedGO) item->foldedGO->SetActive(false);
        storedProducts.emplace_back(item);
        instProductsEditor.emplace_back(item->gameObject());
        occupiedTillIndex += 1;
    }
    storedProductID = productEditor->productID;
    isOnceOnProductAdded = true;
    if (shoppingController) shoppingController->filledRacks.push_back(this);
    RefreshFurnitureRecord();
}

void Rack::ClearInstProductsEditor() {
    GetRefs();
    for (const auto& go : instProductsEditor)
        if (go) engine().Destroy(go.Get());
    instProductsEditor.clear();
    for (const auto& item : storedProducts)
        if (item) engine().Destroy(item->gameObject());
    storedProducts.clear();
    occupiedTillIndex = -1;
    isOnceOnProductAdded = false;
    if (shoppingController) shoppingController->filledRacks.clear();
    RefreshFurnitureRecord();
}

// Rebuilds this rack's items from a saved record. It expects an empty rack, as filling starts at
// occupiedTillIndex + 1 and the count is checked against the whole capacity.
void Rack::InstSavedItemsOnGameStart(const std::pair<int, FurnitureData>& saved) {
    GetRefs();
    const auto& records = saved.second.rackComponentsForSaving;
    if (rackIndex < 0 || rackIndex >= static_cast<int>(records.size())) {
        GM_ERROR("Error while Instantiating first rack items: the record has no rack ", rackIndex);
        return;
    }
    const RackComponentsForSaving& r = records[static_cast<std::size_t>(rackIndex)];
    // A count of zero is an ordinary empty rack, so it returns without logging an error.
    if (r.numOfStoredProducts == 0) return;
    // Everything is checked before the first item is made, so a bad record leaves the rack empty
    // instead of holding items under no product.
    ProductsManager* products = Products();
    Product* t = products ? products->FindProduct(r.storedProductPrefabLicenseNum, r.storedProductPrefabIndexInLicense)
                          : nullptr;
    std::string fault;
    // Only the first fault is reported, and the order matters: the product is known to exist
    // before its type is read. A record of 7 items for a capacity of 6 stops at the second test.
    if (!t)
        fault = "no product " + std::to_string(r.storedProductPrefabIndexInLicense) + " in licence " +
                std::to_string(r.storedProductPrefabLicenseNum);
    else if (r.numOfStoredProducts < 0 || r.numOfStoredProducts > capacity)
        fault = std::to_string(r.numOfStoredProducts) + " items on a rack of capacity " + std::to_string(capacity);
    else if (!isHeadMannequinRack && static_cast<int>(itemsPositions.size()) < r.numOfStoredProducts)
        fault = "the rack has " + std::to_string(itemsPositions.size()) + " slots";
    else if (isHeadMannequinRack && (!headMannequinRackComponent ||
                                     static_cast<int>(headMannequinRackComponent->mannequinHeads.size()) <
                                         r.numOfStoredProducts))
        fault = "the rack has too few heads";
    else if (t->productType != storableProductType)
        fault = t->contentId + " does not go on this rack";
    if (!fault.empty()) {
        GM_ERROR("Error while Instantiating first rack items: ", fault);
        return;
    }
    isOnceOnProductAdded = true;
    for (int i = 0; i < r.numOfStoredProducts; ++i) {
        Product* item = products->InstantiateItem(t, transform());
        const bool railed = storedProductState == ProductState::railed;
        if (item->foldedGO) item->foldedGO->SetActive(!railed);
        // One look is shown per item: the folded one, or when railed the look without animation if
        // there is one, else railedGO.
        if (item->railedGO) item->railedGO->SetActive(railed && !item->railedNoAnim);
        if (item->railedNoAnim) item->railedNoAnim->SetActive(railed);
        eng::Transform* target = nullptr;
        if (isHeadMannequinRack) {
            // The next free place is one past the last filled one: -1 gives head 0 for the first
            // item. The index is raised only after the item is stored.
            MannequinHead* head = headMannequinRackComponent->mannequinHeads[static_cast<std::size_t>(occupiedTillIndex + 1)];
            if (head) target = item->productEnum == ProductEnum::glasses ? head->glassesPos : head->capPos;
        } else {
            target = itemsPositions[static_cast<std::size_t>(occupiedTillIndex + 1)];
        }
        PutInSlot(item->transform(), target);
        storedProducts.emplace_back(item);
        SetLooksLayer(item, GameConstants::coProductLayerIndex, false);
        occupiedTillIndex += 1;
    }
    storedProductID = t->productID;
    if (furnitureManager) furnitureManager->AddUniqueProduct(t);
    // The tag is drawn later, by which time the items are in the list that UpdateTagboard reads.
    StartCoroutine(RebuildTag());
}

eng::Routine Rack::RebuildTag() {
    co_await eng::WaitRealSeconds{kTagAfterRebuildSeconds};
    // If the rack has sold out during the wait, there is no first item and the board shows empty
    // in spite of the true.
    if (setPriceInteractable) setPriceInteractable->UpdateTagboard(true);
    isOnceTagboardUpdated = true;
}

// Looks that an item lacks are skipped. foldedChildren reaches only the direct children of the
// folded look; the railed looks change just their own object.
void Rack::SetLooksLayer(Product* item, int layer, bool foldedChildren) {
    if (!item) return;
    if (eng::GameObject* f = item->foldedGO.Get()) {
        f->setLayer(layer);
        if (foldedChildren)
            for (eng::Transform* c : f->transform()->children()) c->gameObject()->setLayer(layer);
    }
    if (eng::GameObject* r = item->railedGO.Get()) r->setLayer(layer);
    if (eng::GameObject* s = item->railedNoAnim.Get()) s->setLayer(layer);
}

// The handle is kept so that CancelLookSwitches can stop the wait. Handles of finished switches
// stay in the list until then.
void Rack::ScheduleLookSwitch(Product* item) {
    lookSwitches_.push_back(StartCoroutine(LookSwitch(eng::Ref<Product>(item))));
}

// Swaps railedGO for the look without animation once the delay is over. The item is held by a
// reference that can turn null, as it may be sold and destroyed meanwhile.
eng::Routine Rack::LookSwitch(eng::Ref<Product> item) {
    co_await eng::WaitSeconds{kLookSwitchSeconds};
    Product* p = item.Get();
    // Checked after the wait and not before it, since both the item and the rack's state may have
    // changed by then.
    if (!p || storedProductState != ProductState::railed) co_return;
    if (p->railedGO) p->railedGO->SetActive(false);
    if (p->railedNoAnim) p->railedNoAnim->SetActive(true);
}

// Stops the routines before dropping their handles, as a handle is needed to stop one.
void Rack::CancelLookSwitches() {
    for (eng::RoutineHandle h : lookSwitches_) StopCoroutine(h);
    lookSwitches_.clear();
}

}  // namespace garmora
