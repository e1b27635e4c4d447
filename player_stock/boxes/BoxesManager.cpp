/*
 * Keeps the save list of box records in step with the live boxes and turns saved records back into
 * boxes at start. A change goes through AssignBoxDataKVPValue, which snapshots the live box, swaps
 * the entry under its key and marks that key changed in the tracked save file. Removals drop the
 * entry without a snapshot. Loading fills the same list from the file, then walks a copy of it to
 * rebuild the boxes that no storage rack holds. The key in boxDataKVP ties a box to its record, so
 * it must be set before the box is recorded.
 */
#include "player_stock/boxes/BoxesManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/storage/StorageManager.h"

namespace garmora {

namespace {

// The first tutorial step whose boxes are recorded.
constexpr int kFirstRecordedTutorialStep = 13;

// Overwrites the box's own record from its live state. The key comes from boxDataKVP and replaces
// the one in boxData, so a wrong key in the pair would file the box under another box's entry.
void Snapshot(Box& box) {
    BoxData& d = box.boxData;
    d.boxPrefabIndexInBoxesManager = box.myIndexInBoxManager;
    d.myKey = box.boxDataKVP.first;
    d.boxPosition = Vector3Data(box.transform()->position());
    d.boxRotation = QuaternionData(box.transform()->rotation());
    d.isRackedBox = box.isRackedBox;
    // A box without an interactable is recorded as closed.
    d.isBoxOpen = box.boxInteractable && box.boxInteractable->isBoxOpen;
    if (box.isProductsBox && box.wearableBox) {
        const WearableBox& w = *box.wearableBox;
        d.numOfItems = static_cast<int>(w.instProducts.size());
        d.boxOccupiedTillIndex = w.occupiedTillIndex;
        d.storableProductType = w.storedProductType;
        if (w.product) {
            d.productLicenseNum = w.product->licenseNum;
            d.productIndexInLicense = w.product->indexInLicense;
        } else {
            d.isBoxEmpty = true;
        }
    } else if (const FurnitureAndDecorBox* f = box.furnitureAndDecorBox) {
        // One index field serves three catalogues: decor, shop furniture and storage furniture.
        // The two flags tell RebuildBox which list the index points into, so they have to be
        // written along with it.
        if (!f->isStorageFurnitureBox) {
            if (f->isDecorBox) {
                d.isDecorBox = true;
                if (f->decor) d.furniturePrefabIndexInFurnitureCatalogue = f->decor->myIndexInDecorManager;
            } else if (f->furniture) {
                d.furniturePrefabIndexInFurnitureCatalogue = f->furniture->myIndexInFurnitureManager;
            }
        } else if (!f->isDecorBox) {
            d.isStorageFurnitureBox = true;
            if (f->furniture) d.furniturePrefabIndexInFurnitureCatalogue = f->furniture->myIndexInStorageFurnitureManager;
        }
    }
}

bool Finite(const Vector3Data& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// RebuildBox normalizes the rotation, and a quaternion of almost no length has no direction to
// keep. The identity (0, 0, 0, 1) has a squared length of 1 and passes; (0, 0, 0, 0) gives 0 and
// is refused.
bool UsableRotation(const QuaternionData& q) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return false;
    return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-6f;
}

// Gives null for a negative index or one past the end. RebuildBox treats that the same as a null
// entry in the list: the piece is no longer there.
template <class T>
T* At(const std::vector<T*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

}  // namespace

void BoxesManager::Start() {
    // Tracking is set up first because LoadBoxesData already uses saveFile_.
    saveFile_.Track(this, SaveData::kBoxesFile, &BoxesManager::boxesDataListForSaving, &SaveData::BoxesFileOf);
    LoadBoxesData();
}

void BoxesManager::OnApplicationPause(bool paused) {
    if (paused) SaveBoxesData();
}

void BoxesManager::RecordNewBox(Box* box) {
    if (!box) return;
    // The box joins sessionBoxes even when the call below declines to record it, as it does early
    // in the tutorial.
    sessionBoxes.emplace_back(box);
    AssignBoxDataKVPValue(box);
}

void BoxesManager::AssignBoxDataKVPValue(Box* box) {
    if (!box) return;
    // In the tutorial, step 12 returns here with record and list untouched, and step 13 goes on.
    // Outside the tutorial the step is not looked at.
    if (GameConstants::isTutorial && PrefsManager::tutorialStep() < kFirstRecordedTutorialStep) return;
    Snapshot(*box);
    // Snapshot changed boxData only, so the pair is renewed from it before the pair is copied into
    // the save list.
    box->boxDataKVP = {box->boxData.myKey, box->boxData};
    PopulateBoxkDataListForSaving(box->boxDataKVP);
    saveFile_.MarkChanged(box->boxDataKVP.first);
}

void BoxesManager::PopulateBoxkDataListForSaving(const std::pair<int, BoxData>& kvp) {
    const int key = kvp.second.myKey;
    // Erasing before appending keeps one entry per key. With keys 4, 7, 9 in the list, refreshing
    // 7 leaves 4, 9, 7.
    std::erase_if(boxesDataListForSaving, [&](const auto& e) { return e.first == key; });
    boxesDataListForSaving.emplace_back(key, kvp.second);
}

// The entry is found by the key inside the passed record, so box may be null. A key that had no
// entry marks nothing as changed.
void BoxesManager::DestroyBoxFromList(Box* box, const std::pair<int, BoxData>& kvp) {
    if (box) box->boxDataKVP = {box->boxData.myKey, box->boxData};
    const int key = kvp.second.myKey;
    if (std::erase_if(boxesDataListForSaving, [&](const auto& e) { return e.first == key; }) > 0)
        saveFile_.MarkChanged(key);
}

void BoxesManager::DestroyBoxesFromList(const std::vector<Box*>& boxes) {
    std::vector<int> keys;
    keys.reserve(boxes.size());
    for (Box* box : boxes) {
        if (!box) continue;
        box->boxDataKVP = {box->boxData.myKey, box->boxData};
        keys.push_back(box->boxData.myKey);
    }
    // Sorting lets the single pass below test each entry by binary search instead of scanning the
    // list once per box.
    std::sort(keys.begin(), keys.end());
    std::vector<int> erased;
    std::erase_if(boxesDataListForSaving, [&](const auto& e) {
        if (!std::binary_search(keys.begin(), keys.end(), e.first)) return false;
        // Only keys that really had an entry are noted; they are marked after erase_if has
        // finished with the list.
        erased.push_back(e.first);
        return true;
    });
    for (int key : erased) saveFile_.MarkChanged(key);
}

void BoxesManager::DeleteSpecificBoxDataFromSaveFile(Box* box) {
    if (!box) return;
    const int key = box->boxDataKVP.first;
    std::erase_if(boxesDataListForSaving, [&](const auto& e) { return e.first == key; });
    SaveBoxesData();
}

void BoxesManager::SaveBoxesData() {
    if (SaveData* store = SaveData::Instance()) store->SaveIntoJsonBoxes(boxesDataListForSaving);
}

void BoxesManager::LoadBoxesData() {
    SaveData* store = SaveData::Instance();
    if (!store) return;
    boxesDataListForSaving = store->LoadFromJsonBoxes();
    saveFile_.CompareWholeList();
    InstBoxesFromSaveFile();
}

void BoxesManager::InstBoxesFromSaveFile() {
    // A copy: rebuilding a box may refresh its record, which reorders the save list.
    const auto saved = boxesDataListForSaving;
    ReferenceManager* refs = ReferenceManager::Instance();
    const StorageManager* storage = refs ? refs->StorageManager : nullptr;
    for (auto entry : saved) {
        // A box a storage rack has rebuilt is its rack's (whatever its record says); a racked record
        // no rack claims (an unreadable storage file, a unit gone) comes back loose, not lost.
        if (storage && storage->HoldsBoxKey(entry.first)) continue;
        if (entry.second.isRackedBox) {
            GM_WARN("boxes: saved box ", entry.first, " is racked but no storage rack holds it; it is rebuilt loose");
            // entry is a copy, so this changes what the rebuilt box carries, while the record in
            // the save list keeps its flag until the box is next recorded.
            entry.second.isRackedBox = false;
        }
        if (RebuildBox(entry)) boxData.push_back(entry.second);
    }
}

// A record the current content cannot rebuild (a template, product or piece no longer listed, an
// unusable pose) is left out with one line and kept in the save list, so a later version that
// lists it again finds it.
Box* BoxesManager::RebuildBox(const std::pair<int, BoxData>& entry) {
    const BoxData& r = entry.second;
    auto skip = [&](const char* why) -> Box* {
        GM_WARN("boxes: saved box ", entry.first, " not rebuilt: ", why, "; its record is kept");
        return nullptr;
    };
    if (r.boxPrefabIndexInBoxesManager < 0 || r.boxPrefabIndexInBoxesManager >= static_cast<int>(allBoxPrefabs.size()))
        return skip("no box template at that index");
    const eng::Prefab& prefab = allBoxPrefabs[r.boxPrefabIndexInBoxesManager];
    if (!prefab.build) return skip("no box template at that index");
    if (!Finite(r.boxPosition) || !UsableRotation(r.boxRotation)) return skip("its pose is not a usable pose");

    ReferenceManager* refs = ReferenceManager::Instance();
    // Templates 0 to 5 hold products and 6 is shared by furniture and decor. The record's
    // furniture and decor flags therefore count only for template 6.
    const bool productBox = r.boxPrefabIndexInBoxesManager != static_cast<int>(BoxKind::FurnitureAndDecor);
    Product* product = nullptr;
    Furniture* furniture = nullptr;
    Decor* decor = nullptr;
    const int piece = r.furniturePrefabIndexInFurnitureCatalogue;
    // The contents are looked up before anything is instantiated, so a record that fails here
    // leaves no half-built box in the scene.
    if (productBox) {
        ProductsManager* products = refs ? refs->ProductsManager : nullptr;
        product = products ? products->GetProduct(r.productLicenseNum, r.productIndexInLicense) : nullptr;
        if (!product) return skip("no such product");
    } else if (r.isStorageFurnitureBox) {
        furniture = refs && refs->StorageManager ? At(refs->StorageManager->allStorageFurniturePrefabs, piece) : nullptr;
        if (!furniture) return skip("no such storage furniture");
    } else if (r.isDecorBox) {
        decor = refs && refs->decorManager ? At(refs->decorManager->allDecorPrefabs, piece) : nullptr;
        if (!decor) return skip("no such decor");
    } else {
        furniture = refs && refs->FurnitureManager ? At(refs->FurnitureManager->allFurniturePrefabs, piece) : nullptr;
        if (!furniture) return skip("no such furniture");
    }

    eng::GameObject* go = engine().Instantiate(prefab, r.boxPosition.ToVec3(), glm::normalize(r.boxRotation.ToQuat()));
    Box* box = go ? go->GetComponent<Box>() : nullptr;
    if (!box) {
        // An object without a Box would otherwise stay in the scene with no record pointing to it.
        if (go) engine().Destroy(go);
        return skip("its template makes no box");
    }
    go->setName(prefab.name + "_" + std::to_string(r.myKey));
    box->boxData.myKey = r.myKey;
    if (box->boxInteractable && refs && refs->PlayerController)
        box->boxInteractable->pickPos = refs->PlayerController->pickedBoxPos;
    // Snapshot takes the key from this pair, so it must hold the saved key before the box is
    // recorded again.
    box->boxDataKVP = entry;
    box->isSavedBox = true;
    sessionBoxes.emplace_back(box);

    if (WearableBox* w = box->wearableBox; productBox && w) {
        if (box->boxInteractable) box->boxInteractable->isBoxOpen = r.isBoxOpen;
        w->product = product;
        w->storedProductType = product->productType;
        // A count of 0 or less brings the box back empty and lists it as such, but its product is
        // still set.
        w->isBoxEmpty = r.numOfItems <= 0;
        if (r.numOfItems <= 0) AddEmptyBox(box);
        w->UpdateBoxSpecs(product);
        w->InstSavedItemsOnGameStart(entry, box->transform());
        // Opening comes after the saved items have been made; until then only the flag says that
        // the box is open.
        if (r.isBoxOpen && box->boxInteractable) box->boxInteractable->OpenSavedBox();
    } else if (FurnitureAndDecorBox* f = box->furnitureAndDecorBox) {
        f->isBoxEmpty = false;
        f->isStorageFurnitureBox = r.isStorageFurnitureBox;
        f->isDecorBox = r.isDecorBox;
        // For a furniture template exactly one of decor and furniture is set here, because a
        // failed lookup has already returned.
        if (decor) {
            f->decor = decor;
            f->UpdateBoxSpecsDecor(decor);
        } else {
            f->furniture = furniture;
            f->UpdateBoxSpecs(furniture);
        }
    }
    return box;
}

void BoxesManager::AddEmptyBox(Box* box) {
    if (box && !IsEmptyListed(box)) sessionEmptyBoxes.emplace_back(box);
}

void BoxesManager::RemoveEmptyBox(Box* box) {
    // References to destroyed boxes are dropped in the same sweep, so they do not pile up in the
    // list.
    sessionEmptyBoxes.erase(std::remove_if(sessionEmptyBoxes.begin(), sessionEmptyBoxes.end(),
                                           [&](const eng::Ref<Box>& b) { return !b || b.Get() == box; }),
                            sessionEmptyBoxes.end());
}

bool BoxesManager::IsEmptyListed(const Box* box) const {
    // A reference to a destroyed box yields null and would match a null argument, which is why
    // AddEmptyBox tests the box first.
    return std::any_of(sessionEmptyBoxes.begin(), sessionEmptyBoxes.end(),
                       [&](const eng::Ref<Box>& b) { return b.Get() == box; });
}

// The pointer leads into the save list and can go stale as soon as a record is added, refreshed or
// removed, so read it at once and do not keep it.
const BoxData* BoxesManager::RecordOf(int key) const {
    for (const auto& kv : boxesDataListForSaving)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

}  // namespace garmora
