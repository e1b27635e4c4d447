/*
 * Turns a bought cart into queued deliveries and, later, into boxes standing in the store. The buy
 * event leads to ProcessPurchaseBoughtable, which passes the orders to the delivery controller and
 * has the queue saved. Boxes are made on a second path: Deliver waits in a coroutine, asks the
 * claim and calls MakeBox, which builds and fills the copy, sets it on the ground and only then
 * keys and records it. BuildBox and KeyAndRecordBox can also be called apart, for a box that is
 * registered later.
 */
#include "player_stock/delivery/PurchaseManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/persist/Preferences.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/delivery/DeliveryManager.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/boughtable/Boughtable.h"

namespace garmora {

namespace {
const char* const kFirstDeliveryOrderedKey = "FirstDeliveryOrdered";

// The collider's size is local, so it is multiplied by the scale: size 0.5 at scale 2 gives 1.0.
// Without a collider the box is taken as one unit high before scaling, and the scale alone is its
// height.
float BoxHeight(const Box& box) {
    const auto* collider = box.GetComponent<eng::BoxCollider>();
    return collider ? collider->size().y * box.transform()->localScale().y : box.transform()->localScale().y;
}
}

eng::LayerMask PurchaseManager::DefaultSurfaceLayer() {
    return eng::LayerMask(~(eng::LayerMask::Of(GameConstants::boxLayerIndex).value |
                            eng::LayerMask::Of(GameConstants::coProductLayerIndex).value));
}

// The registry is asked at each call and its answer is not kept, so a controller registered later
// is still found.
DeliveryController* PurchaseManager::Controller() const {
    if (deliveryController) return deliveryController;
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->DeliveryController : nullptr;
}

DeliveryManager* PurchaseManager::Saver() const {
    if (deliveryManager) return deliveryManager;
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->DeliveryManager : nullptr;
}

void PurchaseManager::Start() {
    started_ = true;
    Listen();
}

// Before Start this does nothing; the first subscription is Start's.
void PurchaseManager::OnEnable() {
    if (started_) Listen();
}

void PurchaseManager::OnDisable() { StoreUIManager::onBuyClicked.Unsubscribe(this); }

void PurchaseManager::Listen() {
    // The subscription is keyed by this object, and a second one would process every purchase
    // twice.
    if (StoreUIManager::onBuyClicked.HasSubscriber(this)) return;
    StoreUIManager::onBuyClicked.Subscribe(this, [this](const CartList& cart) {
        OrderedBoughtables orders;
        orders.reserve(cart.size());
        for (const CartEntry& entry : cart) orders.emplace_back(entry.quantity, entry.boughtable);
        ProcessPurchaseBoughtable(orders);
    });
}

void PurchaseManager::ProcessPurchaseBoughtable(const OrderedBoughtables& orderedBoughtables) {
    DeliveryController* controller = Controller();
    if (!controller) {
        GM_ERROR("purchase: no delivery controller; ", orderedBoughtables.size(), " orders are not delivered");
        return;
    }
    for (const OrderedBoughtable& order : orderedBoughtables) controller->StartDelivery(order);
    controller->UpdateDeliveryQueueCounter();
    // One save after the loop writes the whole purchase together; inside the loop the file would
    // be written once per order.
    if (DeliveryManager* saver = Saver())
        saver->SaveDeliveryData(true);
    else
        GM_WARN("purchase: no delivery saver; the queue is not written");
    if (!PrefsManager::HasKey(kFirstDeliveryOrderedKey)) engine().prefs().SetInt(kFirstDeliveryOrderedKey, 1);
}

void PurchaseManager::Deliver(Boughtable* boughtable, eng::Transform* boxInstPos, BoxClaim claim) {
    StartCoroutine(IeDeliver(boughtable, 1, boxInstPos, std::move(claim)));
}

eng::Routine PurchaseManager::IeDeliver(Boughtable* boughtable, int delayTimeSeconds, eng::Transform* boxInstPos,
                                        BoxClaim claim) {
    // The line and the drop point may be destroyed during the wait, so both are held as Refs from
    // before it and tested again after it.
    eng::Ref<eng::GameObject> at(boxInstPos ? boxInstPos->gameObject() : nullptr);
    eng::Ref<Boughtable> line(boughtable);
    co_await eng::WaitSeconds{static_cast<float>(delayTimeSeconds)};
    // An empty claim means that the box cannot be withdrawn. A given one is asked after the wait,
    // so a withdrawal during that time still counts.
    if (claim && !claim()) co_return;
    if (!line) {
        GM_WARN("purchase: the ordered line is gone; no box");
        co_return;
    }
    MakeBox(line.Get(), at ? at->transform() : transform());
}

// Null stands for a line without its item or of a kind with no box. BuildBox relies on this: once
// it has a template, the product, furniture or decor it reads is there.
const eng::Prefab* PurchaseManager::TemplateFor(const Boughtable& b) const {
    switch (b.boughtableType) {
        case BoughtableType::wearable:
            if (!b.product) return nullptr;
            switch (b.product->productType) {
                case ProductType::clothes: return &clothesBoxPrefab;
                case ProductType::purseAndPerfume: return &pursesBoxPrefab;
                case ProductType::shoes: return &shoesBoxPrefab;
                case ProductType::belt: return &beltsBoxPrefab;
                case ProductType::capsAndGlasses:
                    if (b.product->productEnum == ProductEnum::cap) return &capsBoxPrefab;
                    if (b.product->productEnum == ProductEnum::glasses) return &glassesBoxPrefab;
                    return nullptr;
            }
            return nullptr;
        case BoughtableType::furniture: return b.furniture ? &furnitureAndDecorBoxPrefab : nullptr;
        case BoughtableType::decor: return b.decor ? &furnitureAndDecorBoxPrefab : nullptr;
    }
    return nullptr;
}

void PurchaseManager::SetBoxTemplates(const std::vector<eng::Prefab>& t) {
    // A list of another length is refused whole and the present templates stay; the indexing below
    // needs all seven.
    if (t.size() != 7) {
        GM_ERROR("purchase: ", t.size(), " box templates instead of 7");
        return;
    }
    clothesBoxPrefab = t[static_cast<int>(BoxKind::Clothes)];
    shoesBoxPrefab = t[static_cast<int>(BoxKind::Shoes)];
    pursesBoxPrefab = t[static_cast<int>(BoxKind::Purses)];
    glassesBoxPrefab = t[static_cast<int>(BoxKind::Glasses)];
    capsBoxPrefab = t[static_cast<int>(BoxKind::Caps)];
    beltsBoxPrefab = t[static_cast<int>(BoxKind::Belts)];
    furnitureAndDecorBoxPrefab = t[static_cast<int>(BoxKind::FurnitureAndDecor)];
}

Box* PurchaseManager::MakeBox(Boughtable* boughtable, eng::Transform* boxInstPos) {
    if (!boughtable || !boxInstPos) return nullptr;
    Box* box = BuildBox(boughtable, boxInstPos->position(), boxInstPos->rotation());
    if (!box) return nullptr;
    eng::GameObject* go = box->gameObject();
    // Taken before the rename, since KeyAndRecordBox appends the key again: from ClothesBox_5 it
    // would make ClothesBox_5_5.
    const std::string kindName = go->name();
    // A provisional name, equal to the one KeyAndRecordBox will set, so that a warning from
    // PlaceBoxOnSurface already tells which box it is.
    go->setName(kindName + "_" + std::to_string(PrefsManager::numOfInstBoxes() + 1));
    PlaceBoxOnSurface(go->transform(), box);
    KeyAndRecordBox(box, kindName);
    ReferenceManager* refs = ReferenceManager::Instance();
    // The small store's tutorial points at the last box delivered.
    if (GameConstants::isTutorial && PrefsManager::isSmallStoreActive() == 1 && refs && refs->TutorialController)
        refs->TutorialController->deliveredBox = go;
    return box;
}

Box* PurchaseManager::BuildBox(Boughtable* boughtable, const eng::Vec3& position, const eng::Quat& rotation) {
    if (!boughtable) return nullptr;
    const eng::Prefab* prefab = TemplateFor(*boughtable);
    // A template without a build function is treated like a missing one.
    if (!prefab || !prefab->build) {
        GM_WARN("purchase: no box for ", BoughtableItemName(boughtable));
        return nullptr;
    }
    eng::GameObject* go = engine().Instantiate(*prefab, position, rotation);
    auto* box = go ? go->GetComponent<Box>() : nullptr;
    if (!box) return nullptr;
    if (boughtable->boughtableType == BoughtableType::wearable) {
        box->wearableBox->Fill(boughtable->product);
    } else if (FurnitureAndDecorBox* f = box->furnitureAndDecorBox) {
        f->isBoxEmpty = false;
        if (boughtable->boughtableType == BoughtableType::furniture) {
            f->furniture = boughtable->furniture;
            f->isStorageFurnitureBox = boughtable->furniture->isStorageFurniture;
            f->UpdateBoxSpecs(boughtable->furniture);
        } else {
            f->decor = boughtable->decor;
            f->isDecorBox = true;
            f->UpdateBoxSpecsDecor(boughtable->decor);
        }
    }
    if (box->boxInteractable) {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (refs && refs->PlayerController) box->boxInteractable->pickPos = refs->PlayerController->pickedBoxPos;
    }
    // MakeBox reads this name back as the kind, so it must be the template's name without a
    // number.
    go->setName(prefab->name);
    return box;
}

void PurchaseManager::KeyAndRecordBox(Box* box, const std::string& kindName) {
    if (!box) return;
    // The counter goes up first and the new value is the key: at 4 it becomes 5, the key is 5 and
    // the name ends in _5.
    PrefsManager::setNumOfInstBoxes(PrefsManager::numOfInstBoxes() + 1);
    box->boxDataKVP.first = PrefsManager::numOfInstBoxes();
    box->gameObject()->setName(kindName + "_" + std::to_string(box->boxDataKVP.first));
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->BoxesManager) refs->BoxesManager->RecordNewBox(box);
}

bool PurchaseManager::PlaceBoxOnSurface(eng::Transform* box, Box* boxComponent) {
    if (!box) return false;
    eng::RaycastHit hit;
    // The ray starts at the box's own position, so the drop point has to lie above the ground.
    if (!eng::Physics::Raycast(box->position(), {0.f, -1.f, 0.f}, &hit, eng::kInfiniteDistance, surfaceLayer)) {
        GM_WARN("purchase: no ground under ", box->gameObject()->name(), "; it stays where it was made");
        return false;
    }
    // The position is taken as the box's centre, so it is raised by half the height: ground at 0.1
    // and a height of 0.6 put it at 0.4.
    const float half = boxComponent ? 0.5f * BoxHeight(*boxComponent) : 0.5f * box->localScale().y;
    box->setPosition({hit.point.x, hit.point.y + half, hit.point.z});
    return true;
}

}  // namespace garmora
