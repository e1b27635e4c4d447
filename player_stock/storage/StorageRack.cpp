/*
 * Keeps the boxes standing in the slots of one storage rack and passes changes on to the save
 * records. OnItemAdded and OnBoxPicked move a box in and out, and both must keep storedBoxes, the
 * two index lists and the count in step before they call Snapshot, since that is the state the
 * unit's record is refreshed from. At start the order is reversed: a saved record is first made
 * consistent by RepairStorageRackRecord, the lists are set from it, and InstSavedItemsOnGameStart
 * then walks the taken slots and creates their boxes. A slot whose box cannot be created goes back
 * to the free list.
 */
#include "player_stock/storage/StorageRack.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/storage/StorageManager.h"
#include "player_stock/storage/StorageRackInteractable.h"
#include "player_stock/storage/StorageRackItemPositions.h"

namespace garmora {

namespace {

// Can be null, so callers test the result and then each manager they take from it.
ReferenceManager* Refs() { return ReferenceManager::Instance(); }

void Hide(eng::ui::Button* b) {
    if (b) b->gameObject()->SetActive(false);
}

// Tests only the upper bound, so k must not be negative. Slot 2, for example, needs at least three
// entries in each of the five arrays; one shorter array is enough to fail it.
bool HasSlotData(const RackComponentsForSaving& r, int k) {
    const auto has = [k](const auto& v) { return k < static_cast<int>(v.size()); };
    return has(r.storedBoxesIndicesInBoxManager) && has(r.boxProductPrefabLicenseNum) &&
           has(r.boxProductPrefabIndexInLicense) && has(r.numOfBoxProducts) && has(r.boxKeys);
}

}  // namespace

// Both passes share one set of seen slots and the taken list goes first, so a slot named in both
// lists stays taken. With capacity 4, taken {2, 2, 7} and free {2, 0}, and data present for slot
// 2, the result is taken {2}, free {0, 1, 3}, count 1 and a return of true.
bool RepairStorageRackRecord(RackComponentsForSaving& r, int capacity) {
    bool changed = false;
    std::vector<int> taken;
    std::set<int> seen;
    for (int k : r.occupiedIndices) {
        // The range test must come before HasSlotData, which would accept a negative slot. A slot
        // rejected here for lack of data is not marked as seen, so it can still enter the free
        // list below.
        if (k < 0 || k >= capacity || seen.count(k) || !HasSlotData(r, k)) {
            changed = true;
            continue;
        }
        seen.insert(k);
        taken.push_back(k);
    }
    std::vector<int> free;
    for (int k : r.unOccupiedIndices) {
        if (k < 0 || k >= capacity || seen.count(k)) {
            changed = true;
            continue;
        }
        seen.insert(k);
        free.push_back(k);
    }
    for (int k = 0; k < capacity; ++k)
        if (!seen.count(k)) {
            free.push_back(k);
            changed = true;
        }
    // Compared before the lists are moved, because taken must not be read afterwards; the new
    // count is therefore read from the record.
    if (r.numOfStoredBoxes != static_cast<int>(taken.size())) changed = true;
    r.occupiedIndices = std::move(taken);
    r.unOccupiedIndices = std::move(free);
    r.numOfStoredBoxes = static_cast<int>(r.occupiedIndices.size());
    return changed;
}

// The event is static and shared by all racks, so each enabled rack reacts to a click. Racks that
// are not the target must stay disabled.
void StorageRack::OnEnable() { StorageRackInteractable::onPlaceBoxInRackClicked.Subscribe(this, [this] { OnItemAdded(); }); }
void StorageRack::OnDisable() { StorageRackInteractable::onPlaceBoxInRackClicked.Unsubscribe(this); }

void StorageRack::Start() {
    // A second run would put the free list back into slot order and lose the order in which slots
    // were freed.
    if (started_) return;
    started_ = true;
    GetOccupiedStatus();
}

// Derives the free list from storedBoxes alone and leaves occupiedIndices and the count as they
// are. With capacity 3 and a box in slot 1, the free list becomes {0, 2}. A slot without a
// position entry is still listed; only its flag is skipped.
void StorageRack::GetOccupiedStatus() {
    storedBoxes.resize(static_cast<std::size_t>(capacity));
    unOccupiedIndices.clear();
    for (int k = 0; k < capacity; ++k) {
        const bool empty = !storedBoxes[static_cast<std::size_t>(k)];
        if (empty) unOccupiedIndices.push_back(k);
        if (k < static_cast<int>(storageRackItemsPositions.size()) && storageRackItemsPositions[k])
            storageRackItemsPositions[k]->isOccupied = !empty;
    }
}

eng::Transform* StorageRack::RackPoint(int slot, ProductType type, bool racking) const {
    // The position list can be shorter than the capacity, so the slot is checked against the list
    // itself. Callers must expect null.
    if (slot < 0 || slot >= static_cast<int>(storageRackItemsPositions.size()) || !storageRackItemsPositions[slot])
        return nullptr;
    const StorageRackItemPositions& p = *storageRackItemsPositions[slot];
    switch (type) {
        case ProductType::clothes: return p.clothesBoxPos;
        case ProductType::purseAndPerfume: return p.purseAndPerfumeBoxPos;
        case ProductType::shoes: return p.shoesBoxPos;
        case ProductType::capsAndGlasses: return racking ? p.glassesBoxPos : p.capsBoxPos;
        case ProductType::belt: return p.beltsBoxPos;
        default: return nullptr;
    }
}

// Reads the key from the live box, not from the saved record; empty slots are passed over.
bool StorageRack::HoldsBoxKey(int key) const {
    return std::any_of(storedBoxes.begin(), storedBoxes.end(),
                       [key](const eng::Ref<Box>& b) { return b && b->boxData.myKey == key; });
}

void StorageRack::OnItemAdded() {
    // Checked before any carrying state is touched, so with a full rack the box simply stays in
    // the player's hands.
    if (unOccupiedIndices.empty()) return;
    ReferenceManager* refs = Refs();
    PlayerController* player = refs ? refs->PlayerController : nullptr;
    BoxInteractable* carried = player ? player->carriedBox : nullptr;
    Box* b = carried ? carried->box_ : nullptr;
    // A non-null player also proves that refs is non-null, which is why refs is used unchecked
    // from here on.
    if (!player || !b) return;
    player->isCarryingBox = false;
    carried->isBoxPicked = false;
    player->carriedBox = nullptr;

    // The slot stays at the head of the free list until the bookkeeping further down erases the
    // first entry. Nothing in between may reorder that list, or the wrong slot would be removed.
    const int s = unOccupiedIndices.front();
    if (s < static_cast<int>(storageRackItemsPositions.size()) && storageRackItemsPositions[s])
        storageRackItemsPositions[s]->isOccupied = true;
    if (GameplayCanvas* hud = refs->GameplayCanvas) {
        hud->ResetActionBttn();
        Hide(hud->throwBttn);
        Hide(hud->openBoxBttn);
        Hide(hud->closeBoxBttn);
        Hide(hud->placeBoxBttn);
    }

    b->ChangeLayerToCOProducts();
    b->storageRack = this;
    carried->CloseBoxOnPlacedInStorage();
    b->isRackedBox = true;
    b->boxData.isRackedBox = true;
    if (carried->itemCountCanvas) carried->itemCountCanvas->SetActive(false);
    BoxesManager* boxes = refs->BoxesManager;
    if (boxes && boxes->IsEmptyListed(b)) boxes->RemoveEmptyBox(b);

    if (eng::Transform* point = RackPoint(s, b->boxData.storableProductType, true)) {
        // The callback runs only when the jump ends, and by then the box or the rack may be gone.
        // Both are held through Ref and tested again instead of being captured as raw pointers.
        eng::Ref<Box> ref(b);
        eng::Ref<StorageRack> self(this);
        eng::tween::Jump(b->transform(), point->position(), jumpAmplitude, 1, jumpTime).OnComplete([ref, self] {
            Box* box = ref.Get();
            StorageRack* rack = self.Get();
            if (!box || !rack || box->storageRack != rack) return;  // picked again in flight
            if (BoxInteractable* bi = box->boxInteractable) {
                if (bi->rb) {
                    // The body is removed only on landing, and the pointer is cleared with it so
                    // that later checks of rb do not see a destroyed component.
                    box->engine().Destroy(bi->rb);
                    bi->rb = nullptr;
                }
                box->transform()->SetParent(rack->transform(), true);
                if (bi->boxCollider) bi->boxCollider->setEnabled(true);
            }
        });
        // Runs alongside the jump for the same time, so the box lands already turned to the slot's
        // rotation.
        eng::tween::RotateQuaternion(b->transform(), point->rotation(), jumpTime);
    }

    // Count, slot entry and both lists change together, before Snapshot reads them.
    numOfStoredBoxes += 1;
    storedBoxes[static_cast<std::size_t>(s)] = eng::Ref<Box>(b);
    occupiedIndices.push_back(s);
    unOccupiedIndices.erase(unOccupiedIndices.begin());
    if (refs->SoundManager) refs->SoundManager->PlayBoxPick();
    Snapshot();  // at once
    // The box's own record says it is racked, so a restart rebuilds it on this rack only.
    if (boxes) boxes->AssignBoxDataKVPValue(b);
    // Comes last, when the carried box has left the player's hands and its slot is recorded.
    if (refs->boxesStackManager) refs->boxesStackManager->PopFromStackToHand();
}

// Ignores a box that belongs to another rack or to none. With free slots {1}, picking the box from
// slot 0 gives {1, 0}, so the next box goes to slot 1 and slot 0 is filled after it.
void StorageRack::OnBoxPicked(Box* box) {
    if (!box || box->storageRack != this) return;
    auto it = std::find_if(storedBoxes.begin(), storedBoxes.end(), [box](const eng::Ref<Box>& b) { return b.Get() == box; });
    if (it != storedBoxes.end()) {
        const int k = static_cast<int>(it - storedBoxes.begin());
        if (k < static_cast<int>(storageRackItemsPositions.size()) && storageRackItemsPositions[k])
            storageRackItemsPositions[k]->isOccupied = false;
        unOccupiedIndices.push_back(k);
        std::erase(occupiedIndices, k);
        *it = eng::Ref<Box>();
    }
    // Clearing the owner also stops a jump still in flight: its completion callback finds a
    // different rack and leaves the box alone. The flags must be cleared before the two records
    // are refreshed below.
    box->storageRack = nullptr;
    box->isRackedBox = false;
    box->boxData.isRackedBox = false;
    numOfStoredBoxes = std::max(0, numOfStoredBoxes - 1);
    Snapshot();  // at once
    if (ReferenceManager* refs = Refs(); refs && refs->BoxesManager) refs->BoxesManager->AssignBoxDataKVPValue(box);
}

// Hands over the whole unit, not just this rack. Without a manager or a furniture owner it does
// nothing, and the change stays in memory only.
void StorageRack::Snapshot() {
    ReferenceManager* refs = Refs();
    if (refs && refs->StorageManager && furniture) refs->StorageManager->AssignStorageFurnitureDataKVPValueStorageF(furniture);
}

eng::Routine StorageRack::IeAssignSaveKVP(bool useDelay) {
    if (useDelay) co_await eng::WaitSeconds{kWaitForHalfSecond};
    Snapshot();
}

void StorageRack::AssignKVP(Box*) { StartCoroutine(IeAssignSaveKVP(true)); }

void StorageRack::InitRackedBox(Box* box) {
    if (box) box->transform()->SetParent(transform(), true);
}

// rackIndex picks this rack's record within the unit; an index outside the saved list leaves the
// rack as it is. occupiedIndices must already hold the saved slots, because the loop below runs
// over them.
void StorageRack::InstSavedItemsOnGameStart(const std::pair<int, FurnitureData>& saved) {
    const auto& records = saved.second.rackComponentsForSaving;
    if (rackIndex < 0 || rackIndex >= static_cast<int>(records.size())) return;
    // The manager has repaired this record against the rack, so its lists and arrays agree.
    const RackComponentsForSaving& r = records[static_cast<std::size_t>(rackIndex)];
    ReferenceManager* refs = Refs();
    BoxesManager* boxes = refs ? refs->BoxesManager : nullptr;
    ProductsManager* products = refs ? refs->ProductsManager : nullptr;
    storedBoxes.resize(static_cast<std::size_t>(capacity));
    // A copy, because drop erases from occupiedIndices while the loop is running.
    const std::vector<int> order = occupiedIndices;
    for (int k : order) {
        // Moves a slot from taken to free and lowers the count, so one bad record costs only its
        // own box and the loop carries on with the next slot.
        auto drop = [&](const std::string& why) {
            GM_WARN("storage: saved box ", r.boxKeys[k], " of slot ", k, " not rebuilt: ", why, "; the slot is free");
            std::erase(occupiedIndices, k);
            unOccupiedIndices.push_back(k);
            numOfStoredBoxes = std::max(0, numOfStoredBoxes - 1);
        };
        const int templateIndex = r.storedBoxesIndicesInBoxManager[k];
        if (!boxes || templateIndex < 0 || templateIndex >= static_cast<int>(boxes->allBoxPrefabs.size()) ||
            !boxes->allBoxPrefabs[templateIndex].build) {
            drop("no box template at that index");
            continue;
        }
        Product* product = nullptr;
        // Furniture and decor boxes carry no product, so only the other templates need a product
        // lookup to succeed.
        const bool productBox = templateIndex != static_cast<int>(BoxKind::FurnitureAndDecor);
        if (productBox) {
            product = products ? products->GetProduct(r.boxProductPrefabLicenseNum[k], r.boxProductPrefabIndexInLicense[k])
                               : nullptr;
            if (!product) {
                drop("no such product");
                continue;
            }
        }
        eng::GameObject* go = engine().Instantiate(boxes->allBoxPrefabs[templateIndex], transform());
        Box* box = go ? go->GetComponent<Box>() : nullptr;
        if (!box) {
            if (go) engine().Destroy(go);
            drop("its template makes no box");
            continue;
        }
        go->setName(boxes->allBoxPrefabs[templateIndex].name + "_" + std::to_string(r.boxKeys[k]));
        box->storageRack = this;
        // Entered before any product handling, so the slot counts as filled for every kind of box
        // that was created.
        storedBoxes[static_cast<std::size_t>(k)] = eng::Ref<Box>(box);
        if (box->boxInteractable && refs->PlayerController) box->boxInteractable->pickPos = refs->PlayerController->pickedBoxPos;
        box->isSavedBox = true;
        box->isRackedBox = true;
        box->boxData.isRackedBox = true;
        box->boxData.myKey = r.boxKeys[k];
        box->boxDataKVP.first = r.boxKeys[k];
        if (boxes) boxes->sessionBoxes.emplace_back(box);
        WearableBox* w = productBox ? box->wearableBox : nullptr;
        if (!w) continue;
        wearableBox = eng::Ref<WearableBox>(w);
        w->product = product;
        // Must be set before AssignRackedBoxPosAndRot, which chooses the slot's point by this
        // type.
        w->storedProductType = product->productType;
        box->boxData.storableProductType = product->productType;
        w->isBoxEmpty = r.numOfBoxProducts[k] <= 0;
        w->UpdateBoxSpecs(product);
        if (box->boxInteractable && box->boxInteractable->itemCountCanvas)
            box->boxInteractable->itemCountCanvas->SetActive(false);
        StartCoroutine(IeInstRackedBoxProducts(product, r.numOfBoxProducts[k], eng::Ref<WearableBox>(w)));
        AssignRackedBoxPosAndRot(w, k);
        // The delay lets the loop finish first. A snapshot taken right here would miss the boxes
        // of slots not yet rebuilt.
        StartCoroutine(IeAssignSaveKVP(true));
    }
}

// The box is held through Ref because it may be destroyed during the wait, in which case nothing
// is filled.
eng::Routine StorageRack::IeInstRackedBoxProducts(Product* product, int numOfItems, eng::Ref<WearableBox> wBox) {
    co_await eng::WaitSeconds{kWaitForHalfSecond};
    if (WearableBox* w = wBox.Get()) w->InstRackedBoxSavedItemsOnGameStart(product, numOfItems, w->transform());
}

// Places the box directly, without a jump. The body goes first, so physics cannot move the box off
// its point; if the slot has no point for the type, the pose is left unchanged.
void StorageRack::AssignRackedBoxPosAndRot(WearableBox* box, int slot) {
    if (!box) return;
    if (BoxInteractable* bi = box->boxInteractable; bi && bi->rb) {
        engine().Destroy(bi->rb);
        bi->rb = nullptr;
    }
    if (eng::Transform* point = RackPoint(slot, box->storedProductType, false))
        box->transform()->SetPositionAndRotation(point->position(), point->rotation());
}

}  // namespace garmora
