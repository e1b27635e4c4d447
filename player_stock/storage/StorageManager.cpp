/*
 * Runs the storage room: its door and shutter, the units standing in it, and their saved records.
 * Start sets the room to open or locked, then seeds the first unit or rebuilds the saved ones.
 * From then on the placement manager's callbacks report units placed and sold, and each change
 * updates a record in storageFurnitureDataListForSaving, which is what gets written to disk.
 * sessionStorageFurnitureList holds the live units, while the save list may also keep records that
 * could not be rebuilt.
 */
#include "player_stock/storage/StorageManager.h"

#include "player_stock/store/StoreLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/persist/Preferences.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Selectable.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/storage/StorageDoorInteractable.h"
#include "player_stock/storage/StorageRack.h"
#include "player_stock/storage/StoreWallInteractable.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StoreUIManager.h"
#include "player_stock/store/UnlockStorageRoomCard.h"
#include "progression/level/LevelUpCanvas.h"

namespace garmora {

namespace {

// Both overloads ignore null, so scene references that were not set up need no test at the call.
void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(eng::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// A unit's pose is that of its racks holder when it has one. Saving and rebuilding both go through
// here; if they used different transforms, a unit would shift at each restart.
eng::Transform* PoseOf(Furniture& f) { return f.racksHolder ? f.racksHolder->transform() : f.transform(); }

// Rejects values that are not finite and rotations of almost no length, which could not be
// normalised. The identity (0, 0, 0, 1) has squared length 1 and passes; all zeros gives 0 and
// fails.
bool UsablePose(const FurnitureData& d) {
    const Vector3Data& p = d.furniturePosition;
    const QuaternionData& q = d.furnitureRotation;
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        if (!std::isfinite(v)) return false;
    return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-6f;
}

// Gives null when the holder, the index, the rack object or its StorageRack component is missing,
// so callers can loop over j and skip the gaps.
StorageRack* RackOf(Furniture& f, std::size_t j) {
    if (!f.racksHolder || j >= f.racksHolder->racks.size() || !f.racksHolder->racks[j]) return nullptr;
    return f.racksHolder->racks[j]->GetComponent<StorageRack>();
}

}  // namespace

bool StorageManager::IsOpen() { return PrefsManager::storage() == 1; }

// Without a card in the scene the level falls back to 1.
int StorageManager::RequiredShopLevel() const {
    return unlockStorageRoomCard ? unlockStorageRoomCard->requiredShopLevel : 1;
}

void StorageManager::OnEnable() {
    // One purchase sets off three independent steps: opening the room, showing the acknowledgement
    // and adding the storage furniture cards. They are registered under this object, which is the
    // handle OnDisable uses to drop them.
    UnlockStorageRoomCard::onStorageLicensePurchased.Subscribe(this, [this] { InitStorageEnv(); });
    UnlockStorageRoomCard::onStorageLicensePurchased.Subscribe(this, [this] { ShowStorageBoughtAck(); });
    UnlockStorageRoomCard::onStorageLicensePurchased.Subscribe(this, [this] { InstStorageFurnitureCardsInStore(); });
    LevelUpCanvas::onLevelUpShow.Subscribe(this, [this] { OnStorageUnlockAvailable(); });
}

void StorageManager::OnDisable() {
    UnlockStorageRoomCard::onStorageLicensePurchased.Unsubscribe(this);
    LevelUpCanvas::onLevelUpShow.Unsubscribe(this);
}

void StorageManager::Start() {
    // The room is set up before the units because InitStorageEnv shows the first unit; an empty
    // save list then hides it again. In the other order a sold first unit would reappear.
    BindPlacementCalls();
    saveFile_.Track(this, SaveData::kStorageFurnitureFile, &StorageManager::storageFurnitureDataListForSaving,
                    &SaveData::StorageFurnitureFileOf);
    if (IsOpen())
        InitStorageEnv();
    else
        OnStorageUnlockAvailable();
    StorageFurnitureData();
}

void StorageManager::OnApplicationPause(bool paused) {
    // Mobile systems may end a paused app without a further call, so the records are written now.
    if (paused) SaveStorageFurnitureData();
}

// ---- the room

void StorageManager::InitStorageEnv() {
    Show(firstStorageFurniture, true);
    // The marker gives the whole open pose, scale included, and the shutter jumps to it without an
    // animation.
    if (shutter && shutterOpenPos) {
        shutter->transform()->SetPositionAndRotation(shutterOpenPos->position(), shutterOpenPos->rotation());
        shutter->transform()->setLocalScale(shutterOpenPos->localScale());
    }
    Show(shutterLock, false);
    Show(door, false);
    Show(static_cast<eng::Component*>(shutterStoreWallInteractable), false);
    // Unlike the door, the raised shutter stays visible, with its interaction turned off.
    if (storageShutterInteractable) {
        storageShutterInteractable->SetInteractable(false);
        Show(static_cast<eng::Component*>(storageShutterInteractable), true);
    }
    // The open doorway joins the room to the shop floor's walkable area.
    if (StoreLayout* store = StoreLayout::Find()) store->RebuildNavMesh();
}

void StorageManager::SetDoorTexts(const std::string& text) {
    if (doorText) doorText->text = text;
    if (shutterText) shutterText->text = text;
}

void StorageManager::SetStorageDoorsInstTexts_ReachLevel() { SetDoorTexts(LevelText(RequiredShopLevel())); }
void StorageManager::SetStorageDoorsInstTexts_Available() { SetDoorTexts(kUnlockText); }

// Runs at Start for a locked room and at each level-up. The level text is set first and replaced
// only if the room can be bought: with a required level of 5, level 4 keeps the level text and the
// plain walls, while level 5 swaps in the interactable door and shutter. An open room returns
// early.
void StorageManager::OnStorageUnlockAvailable() {
    SetStorageDoorsInstTexts_ReachLevel();
    if (PrefsManager::shopLevel() < RequiredShopLevel() || IsOpen()) return;
    Show(static_cast<eng::Component*>(storageDoorInteractable), true);
    Show(static_cast<eng::Component*>(storageShutterInteractable), true);
    Show(static_cast<eng::Component*>(doorStoreWallInteractable), false);
    Show(static_cast<eng::Component*>(shutterStoreWallInteractable), false);
    SetStorageDoorsInstTexts_Available();
}

void StorageManager::ShowStorageBoughtAck() {
    if (storageUnlockedAckCloseBttn) {
        // The listener holds a Ref, so a click after this manager is gone does nothing.
        eng::Ref<StorageManager> self(this);
        storageUnlockedAckCloseBttn->onClick.AddListener([self] {
            if (StorageManager* m = self.Get()) m->OnAckPanelNextClicked();
        });
    }
    if (UICanvases* c = UICanvases::Instance(); c && storageUnlockedAckPanel)
        c->NewCanvasState(storageUnlockedAckPanel, true, true, false);
}

void StorageManager::OnAckPanelNextClicked() {
    // ShowStorageBoughtAck adds a listener each time it runs, so it is removed here; otherwise a
    // second showing would answer one click twice.
    if (storageUnlockedAckCloseBttn) storageUnlockedAckCloseBttn->onClick.RemoveAllListeners();
    if (UICanvases* c = UICanvases::Instance(); c && storageUnlockedAckPanel)
        c->NewCanvasState(storageUnlockedAckPanel, false, true, false);
}

void StorageManager::InstStorageFurnitureCardsInStore() {
    ReferenceManager* refs = ReferenceManager::Instance();
    StoreUIManager* store = refs ? refs->StoreUIManager : nullptr;
    if (store && store->furnitureStoreUI) store->furnitureStoreUI->InstStorageFurnitureCards();
}

void StorageManager::OpenServicesPanel() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (StoreUIManager* store = refs ? refs->StoreUIManager : nullptr) store->OnTakeToServicesClicked(true, false, false, true);
}

// ---- records

void StorageManager::AssignStorageFurnitureDataKVPValueStorageF(Furniture* f) {
    // Brings the unit's record up to date from the live unit and files it in the save list. Call
    // it after the unit or its racks change, since the list is what gets saved and not the units
    // themselves.
    if (!f) return;
    FurnitureData& r = f->furnitureDataKVP.second;
    r.furniturePrefabIndexInStorageManager = f->myIndexInStorageFurnitureManager;
    eng::Transform* pose = PoseOf(*f);
    r.furniturePosition = Vector3Data(pose->position());
    r.furnitureRotation = QuaternionData(pose->rotation());
    // Runs over the record's entries, not the live racks, so the record must already have one
    // entry per rack; a rack beyond them is not saved.
    for (std::size_t j = 0; j < r.rackComponentsForSaving.size(); ++j) {
        StorageRack* s = RackOf(*f, j);
        if (!s) continue;
        RackComponentsForSaving& e = r.rackComponentsForSaving[j];
        // A negative capacity would turn into a huge unsigned size, so it is raised to 0 first.
        const std::size_t cap = static_cast<std::size_t>(std::max(s->capacity, 0));
        e.storageRackCapacity = s->capacity;
        e.unOccupiedIndices = s->unOccupiedIndices;
        e.occupiedIndices = s->occupiedIndices;
        // The lists are refilled from scratch so that a box taken away leaves nothing behind.
        // Position k is slot k in each list: with capacity 4 and one box in slot 2, boxKeys
        // becomes 0, 0, that box's key, 0.
        e.storedBoxesIndicesInBoxManager.assign(cap, 0);
        e.boxProductPrefabLicenseNum.assign(cap, 0);
        e.boxProductPrefabIndexInLicense.assign(cap, 0);
        e.numOfBoxProducts.assign(cap, 0);
        e.boxKeys.assign(cap, 0);
        e.isRacked.assign(cap, false);
        e.isSavedBox.assign(cap, false);
        e.numOfStoredBoxes = s->numOfStoredBoxes;
        // Bounded by cap as well, because the lists above have exactly cap entries.
        for (std::size_t k = 0; k < s->storedBoxes.size() && k < cap; ++k) {
            Box* b = s->storedBoxes[k].Get();
            if (!b) continue;
            e.storedBoxesIndicesInBoxManager[k] = b->myIndexInBoxManager;
            // A box without a product keeps 0 for licence and index, and one without a wearableBox
            // counts 0 products.
            if (b->wearableBox && b->wearableBox->product) {
                e.boxProductPrefabLicenseNum[k] = b->wearableBox->product->licenseNum;
                e.boxProductPrefabIndexInLicense[k] = b->wearableBox->product->indexInLicense;
            }
            e.numOfBoxProducts[k] = b->wearableBox ? static_cast<int>(b->wearableBox->instProducts.size()) : 0;
            e.boxKeys[k] = b->boxData.myKey;
            e.isRacked[k] = b->isRackedBox;
            e.isSavedBox[k] = b->isSavedBox;
        }
    }
    // The key stands both in the pair and in the record; the two are kept equal because either may
    // be used to find the unit.
    f->furnitureDataKVP.first = r.myKey;
    PopulateRackDataListForSaving({r.myKey, r});
    saveFile_.MarkChanged();
}

void StorageManager::PopulateRackDataListForSaving(const std::pair<int, FurnitureData>& kvp) {
    // Uses the key inside the record, not the pair's first value.
    ReplaceKeyed(storageFurnitureDataListForSaving, kvp.second.myKey, kvp.second);
}

void StorageManager::DeleteStorageFromSaveData(Furniture* f) {
    if (!f) return;
    EraseKeyed(storageFurnitureDataListForSaving, f->furnitureDataKVP.second.myKey);
    saveFile_.MarkChanged();
}

void StorageManager::SaveStorageFurnitureData() {
    if (SaveData* store = SaveData::Instance()) store->SaveIntoJsonStorageFurniture(storageFurnitureDataListForSaving);
}

// The sale path uses this call instead of SaveStorageFurnitureData, so the sold unit's removal is
// written at once.
void StorageManager::SaveStorageDataInstantly() {
    if (SaveData* store = SaveData::Instance())
        store->SaveIntoJsonStorageFurnitureInstantly(storageFurnitureDataListForSaving);
}

// Searches the live units only, whether or not they are active. A key that appears just in the
// record of a unit that was not rebuilt is not found.
bool StorageManager::HoldsBoxKey(int key) const {
    for (const eng::Ref<Furniture>& ref : sessionStorageFurnitureList) {
        Furniture* f = ref.Get();
        if (!f || !f->racksHolder) continue;
        for (std::size_t j = 0; j < f->racksHolder->racks.size(); ++j)
            if (StorageRack* s = RackOf(*f, j); s && s->HoldsBoxKey(key)) return true;
    }
    return false;
}

// ---- placement

void StorageManager::BindPlacementCalls() {
    ReferenceManager* refs = ReferenceManager::Instance();
    FurniturePlacementManager* placement = refs ? refs->furniturePlacementManager : nullptr;
    if (!placement) return;
    // The placement manager keeps these functions and may outlive this object, so they hold a Ref.
    // Once this is gone, placed and sold do nothing and present returns an empty list.
    eng::Ref<StorageManager> self(this);
    placement->storage.placed = [self](Furniture* f) {
        if (StorageManager* m = self.Get()) m->OnStorageFurniturePlaced(f);
    };
    placement->storage.sold = [self](Furniture* f) {
        if (StorageManager* m = self.Get()) m->OnStorageFurnitureSold(f);
    };
    placement->storage.present = [self] {
        StorageManager* m = self.Get();
        return m ? m->PresentStorageFurniture() : std::vector<Furniture*>{};
    };
}

void StorageManager::OnStorageFurniturePlaced(Furniture* f) {
    if (!f) return;
    AssignStorageFurnitureDataKVPValueStorageF(f);
    // A unit already in the list may be placed again after a move. Its record is refreshed above,
    // but it must not be listed twice, or PresentStorageFurniture would return it twice.
    const bool listed = std::any_of(sessionStorageFurnitureList.begin(), sessionStorageFurnitureList.end(),
                                    [f](const eng::Ref<Furniture>& r) { return r.Get() == f; });
    if (!listed) sessionStorageFurnitureList.emplace_back(f);
}

// The unit goes with whatever its racks hold; the boxes are not paid for, and their records leave
// the box registry with them so that no restart brings them back.
void StorageManager::OnStorageFurnitureSold(Furniture* f) {
    if (!f) return;
    std::erase_if(sessionStorageFurnitureList, [f](const eng::Ref<Furniture>& r) { return r.Get() == f; });
    ReferenceManager* refs = ReferenceManager::Instance();
    BoxesManager* boxes = refs ? refs->BoxesManager : nullptr;
    bool boxesGone = false;
    if (boxes && f->racksHolder) {
        for (std::size_t j = 0; j < f->racksHolder->racks.size(); ++j) {
            StorageRack* rack = RackOf(*f, j);
            if (!rack) continue;
            // Slots may be empty, so null refs are skipped. Each box leaves the registry under its
            // own key, and one listed as empty leaves that list as well.
            for (eng::Ref<Box>& ref : rack->storedBoxes) {
                Box* box = ref.Get();
                if (!box) continue;
                boxes->DestroyBoxFromList(box, {box->boxData.myKey, box->boxData});
                if (boxes->IsEmptyListed(box)) boxes->RemoveEmptyBox(box);
                boxesGone = true;
            }
        }
        // Once no box record is left, the stored box count starts again from 0.
        if (boxes->boxesDataListForSaving.empty()) PrefsManager::setNumOfInstBoxes(0);
    }
    DeleteStorageFromSaveData(f);
    SaveStorageDataInstantly();
    // The box file is written only when a box went with the unit; the storage file has already
    // been written above.
    if (boxesGone) boxes->SaveBoxesData();
}

std::vector<Furniture*> StorageManager::PresentStorageFurniture() const {
    std::vector<Furniture*> present;
    // Skips units that are gone and units that are hidden, such as a first unit that was switched
    // off.
    for (const eng::Ref<Furniture>& ref : sessionStorageFurnitureList)
        if (Furniture* f = ref.Get(); f && f->gameObject()->activeInHierarchy()) present.push_back(f);
    return present;
}

// ---- seeding and rebuild

void StorageManager::StorageFurnitureData() {
    eng::Preferences& prefs = eng::Prefs();
    // Only the presence of the key matters, not its value: it separates the first run, which seeds
    // a record for the scene's own unit, from later runs, which load the file.
    if (prefs.HasKey(kFirstStorageRackSavedPref)) {
        LoadStorageFurnitureData();
        return;
    }
    prefs.SetInt(kFirstStorageRackSavedPref, 1);
    PrefsManager::setNumOfInstStorageRacks(PrefsManager::numOfInstStorageRacks() + 1);
    if (!firstStorageFurniture) {
        GM_WARN("storage: no first storage unit in the scene; nothing seeded");
        return;
    }
    // The raised count doubles as the unit's key: a count of 0 becomes 1, and the first unit gets
    // key 1. The key is set before the record is filed, because the save list is keyed by it.
    firstStorageFurniture->furnitureDataKVP.second.myKey = PrefsManager::numOfInstStorageRacks();
    AssignStorageFurnitureDataKVPValueStorageF(firstStorageFurniture);
    sessionStorageFurnitureList.emplace_back(firstStorageFurniture);
    SaveStorageFurnitureData();
}

void StorageManager::LoadStorageFurnitureData() {
    SaveData* store = SaveData::Instance();
    storageFurnitureDataListForSaving = store ? store->LoadFromJsonStorageFurniture() : decltype(storageFurnitureDataListForSaving){};
    InstStorageFurnitureFromSaveFile();
}

void StorageManager::InstStorageFurnitureFromSaveFile() {
    // The rebuild refreshes records, which reorders the save list: it works from the list as read.
    const auto loaded = storageFurnitureDataListForSaving;
    // An empty list means that no unit stands in the room, so the one built into the scene is
    // hidden. This is also the result when there is no SaveData to load from.
    if (loaded.empty()) {
        Show(firstStorageFurniture, false);
        return;
    }
    InitFirstStorageFurniture(loaded.front());
    // MakeFromRecord returns null for a record it cannot rebuild, and Apply ignores null, so one
    // bad record does not stop the rest.
    for (std::size_t i = 1; i < loaded.size(); ++i) Apply(MakeFromRecord(loaded[i]), loaded[i]);
}

void StorageManager::InitFirstStorageFurniture(const std::pair<int, FurnitureData>& first) {
    Furniture* item = firstStorageFurniture;
    // The scene's own unit is template 0 and is reused when the first record names that template.
    // For another index it is hidden and a new unit is made; if that fails, nothing takes its
    // place.
    if (first.second.furniturePrefabIndexInStorageManager != 0) {
        Show(firstStorageFurniture, false);
        item = MakeFromRecord(first);
    }
    Apply(item, first);
}

// A record the current content cannot rebuild is left out with one line and kept in the save list.
Furniture* StorageManager::MakeFromRecord(const std::pair<int, FurnitureData>& entry) {
    const int index = entry.second.furniturePrefabIndexInStorageManager;
    Furniture* unit = nullptr;
    // The tests run in this order so that the factory gets only an index within the template list
    // and a pose that can be applied. With 3 templates, -1 and 3 are both refused. The last
    // condition also assigns unit, so a factory that returns null ends in the warning.
    if (index < 0 || index >= static_cast<int>(allStorageFurniturePrefabs.size()))
        GM_WARN("storage: saved unit ", entry.first, " not rebuilt: no template ", index, "; its record is kept");
    else if (!UsablePose(entry.second))
        GM_WARN("storage: saved unit ", entry.first, " not rebuilt: its pose is not a usable pose; its record is kept");
    else if (!makeStorageFurniture || !(unit = makeStorageFurniture(index)))
        GM_WARN("storage: saved unit ", entry.first, " not rebuilt: template ", index, " cannot be made");
    return unit;
}

// Puts a saved record onto a live unit: pose, key, then each rack's contents. A null item is
// ignored.
void StorageManager::Apply(Furniture* item, const std::pair<int, FurnitureData>& entry) {
    if (!item) return;
    const FurnitureData& saved = entry.second;
    furnitureData.push_back(saved);
    sessionStorageFurnitureList.emplace_back(item);
    // Only the scene's own unit can arrive here with an unusable pose, as MakeFromRecord refuses
    // such records for the others. It keeps the position it has in the scene.
    if (UsablePose(saved))
        PoseOf(*item)->SetPositionAndRotation(saved.furniturePosition.ToVec3(), glm::normalize(saved.furnitureRotation.ToQuat()));
    else
        GM_WARN("storage: saved unit ", entry.first, " has no usable pose; it keeps its place");
    // The unit takes back its saved key, so later saves replace the same record and do not add a
    // second one.
    item->furnitureDataKVP.second.myKey = saved.myKey;
    item->furnitureDataKVP.first = saved.myKey;
    // The rack rebuild reads the record through the pair; each rack's entry is first made to agree
    // with the rack it is given to.
    std::pair<int, FurnitureData> repaired = entry;
    // The loop follows the unit's own entries, while the data comes from the repaired copy. A rack
    // with no saved entry keeps the state it was built with.
    auto& own = item->furnitureDataKVP.second.rackComponentsForSaving;
    for (std::size_t j = 0; j < own.size(); ++j) {
        StorageRack* rack = RackOf(*item, j);
        if (!rack) continue;
        if (j >= repaired.second.rackComponentsForSaving.size()) continue;  // saved with fewer racks
        RackComponentsForSaving& r = repaired.second.rackComponentsForSaving[j];
        // Repaired against the live rack's capacity, not the saved one, since the content may have
        // changed after the save. This has to come before the copies below, which take their count
        // and slot lists from r.
        if (RepairStorageRackRecord(r, rack->capacity))
            GM_WARN("storage: saved unit ", entry.first, " rack ", j,
                    ": its count, slot lists and box data disagreed; kept the ", r.numOfStoredBoxes,
                    " box(es) that agree");
        rack->numOfStoredBoxes = r.numOfStoredBoxes;
        rack->occupiedIndices = r.occupiedIndices;
        rack->unOccupiedIndices = r.unOccupiedIndices;
        rack->rackIndex = static_cast<int>(j);
        // Comes last, when the rack already has its count, slot lists and index. It receives the
        // repaired pair, so the boxes are rebuilt from the same data as the lists just copied.
        rack->InstSavedItemsOnGameStart(repaired);
    }
}

}  // namespace garmora
