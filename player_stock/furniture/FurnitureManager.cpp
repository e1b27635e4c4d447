/*
 * Keeps a save record for pieces on the shop floor and brings the pieces back at scene start.
 * Start either seeds the starter units or loads the list; the load gives the leading entries to
 * the starter units, according to which are sold, and rebuilds the rest from templates.
 * AssignFurnitureDataKVPValue copies a piece's state into its record and then into the save list,
 * which the save methods hand to SaveData. The record's myKey ties a piece to its entry.
 */
#include "player_stock/furniture/FurnitureManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/persist/Preferences.h"
#include "foundation/saves/SaveData.h"
#include "foundation/saves/SavedPose.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"

namespace garmora {

namespace {

constexpr int kOldFirstUnitIndex = FurnitureManager::kOldFirstFurnitureTemplateIndex;
constexpr int kFirstUnitIndex = FurnitureManager::kFirstFurnitureTemplateIndex;

eng::Transform* PoseOf(Furniture& f) { return f.racksHolder ? f.racksHolder->transform() : f.transform(); }

bool UsablePose(const FurnitureData& d) { return UsablePose(d.furniturePosition, d.furnitureRotation); }

}  // namespace

void FurnitureManager::Start() {
    // Set up before anything else because seeding and loading below both use saveFile_.
    saveFile_.Track(this, SaveData::kFurnitureFile, &FurnitureManager::furnitureDataListForSaving,
                    &SaveData::FurnitureFileOf);
    eng::Preferences& prefs = eng::Prefs();
    if (!prefs.HasKey(GameConstants::isGameUpdatedPrefForFirstFurniture))
        prefs.SetInt(GameConstants::isGameUpdatedPrefForFirstFurniture, 1);
    if (!isSecondFurniture && secondFurniture) secondFurniture->gameObject()->SetActive(false);
    // The presence of the key decides, whatever its value. It is written before the seeding, so
    // the next start takes the load path.
    if (prefs.HasKey(GameConstants::isFirstRackSavedPref)) {
        LoadFurnitureData();
        return;
    }
    prefs.SetInt(GameConstants::isFirstRackSavedPref, 1);
    SetupFirstFurniture();
    if (isSecondFurniture) SetupSecondFurniture();
}

void FurnitureManager::OnApplicationPause(bool paused) {
    if (paused) SaveFurnitureData();
}

// ---- records

void FurnitureManager::AssignFurnitureDataKVPValue(Furniture* f) {
    if (!f) return;
    // The save list is searched by the key inside the record, so that copy is first made equal to
    // the pair's key.
    FurnitureData& d = f->furnitureDataKVP.second;
    d.myKey = f->furnitureDataKVP.first;
    d.furniturePrefabIndexInFurnitureManager = f->myIndexInFurnitureManager;
    eng::Transform* pose = PoseOf(*f);
    d.furniturePosition = Vector3Data(pose->position());
    d.furnitureRotation = QuaternionData(pose->rotation());
    if (f->racksHolder) {
        const auto& racks = f->racksHolder->racksComponents;
        // Racks and saved entries are matched by position. The list grows but does not shrink: a
        // record of 4 entries on a piece with 3 racks keeps its fourth, and a null rack leaves its
        // entry as it was.
        if (d.rackComponentsForSaving.size() < racks.size()) d.rackComponentsForSaving.resize(racks.size());
        for (std::size_t i = 0; i < racks.size(); ++i) {
            const Rack* rack = racks[i];
            if (!rack) continue;
            RackComponentsForSaving& r = d.rackComponentsForSaving[i];
            r.numOfStoredProducts = static_cast<int>(rack->storedProducts.size());
            // An emptied rack keeps the address of the product it held.
            if (const Product* first = rack->FirstItem()) {
                r.storedProductPrefabLicenseNum = first->licenseNum;
                r.storedProductPrefabIndexInLicense = first->indexInLicense;
            }
        }
    }
    // The list gets a copy of the record, so this comes after the fields are filled; later changes
    // to the piece reach the list with the next snapshot.
    PopulateRackDataListForSaving(f->furnitureDataKVP);
    saveFile_.MarkChanged(f->furnitureDataKVP.second.myKey);
}

void FurnitureManager::PopulateRackDataListForSaving(const std::pair<int, FurnitureData>& kvp) {
    ReplaceKeyed(furnitureDataListForSaving, kvp.second.myKey, kvp.second);
}

void FurnitureManager::DeleteFurnitureFromSaveData(Furniture* f) {
    if (!f) return;
    EraseKeyed(furnitureDataListForSaving, f->furnitureDataKVP.second.myKey);
    saveFile_.MarkChanged(f->furnitureDataKVP.second.myKey);
}

void FurnitureManager::SaveFurnitureData() {
    if (SaveData* store = SaveData::Instance()) store->SaveIntoJsonFurniture(furnitureDataListForSaving);
}

void FurnitureManager::SaveFurnitureDataInstantly() {
    if (SaveData* store = SaveData::Instance()) store->SaveIntoJsonFurnitureInstantly(furnitureDataListForSaving);
}

void FurnitureManager::AddUniqueProduct(Product* product) {
    // Products are compared by pointer and kept in the order they were first racked.
    if (product && std::find(uniqueProductsRacked.begin(), uniqueProductsRacked.end(), product) ==
                       uniqueProductsRacked.end())
        uniqueProductsRacked.push_back(product);
}

// ---- first run

void FurnitureManager::Seed(Furniture* unit) {
    if (!unit) return;
    // The counter is raised first and then read as the key: from 0, the first unit gets 1 and the
    // second 2. The key must be set before the snapshot below, which files the record under it.
    PrefsManager::setNumOfInstRacks(PrefsManager::numOfInstRacks() + 1);
    unit->furnitureDataKVP.first = PrefsManager::numOfInstRacks();
    if (std::none_of(sessionFurnitureList.begin(), sessionFurnitureList.end(),
                     [&](const eng::Ref<Furniture>& f) { return f.Get() == unit; }))
        sessionFurnitureList.emplace_back(unit);
    AssignFurnitureDataKVPValue(unit);
    SaveFurnitureData();
}

void FurnitureManager::SetupFirstFurniture() { Seed(firstFurniture); }
void FurnitureManager::SetupSecondFurniture() { Seed(secondFurniture); }

// ---- later runs

namespace {
void Deactivate(Furniture* unit, std::vector<eng::Ref<Furniture>>& present) {
    if (!unit) return;
    unit->gameObject()->SetActive(false);
    std::erase_if(present, [&](const eng::Ref<Furniture>& f) { return f.Get() == unit; });
}
}  // namespace

void FurnitureManager::LoadFurnitureData() {
    SaveData* store = SaveData::Instance();
    furnitureDataListForSaving = store ? store->LoadFromJsonFurniture() : decltype(furnitureDataListForSaving){};
    // The rebuild refreshes records, which reorders the save list: it works from the list as read.
    loaded_ = furnitureDataListForSaving;
    // Runs before the other steps because it may change the front entry's template index in both
    // lists, and counts on them still having the same order.
    InitFirstFurniture();
    if (isSecondFurniture) InitSecondFurniture();
    InstFurnitureFromSaveFile();
    saveFile_.CompareWholeList();
}

void FurnitureManager::InitFirstFurniture() {
    if (loaded_.empty()) return Deactivate(firstFurniture, sessionFurnitureList);
    auto& entry = loaded_.front();
    if (GameConstants::isGameUpdated && entry.second.furniturePrefabIndexInFurnitureManager == kOldFirstUnitIndex) {
        entry.second.furniturePrefabIndexInFurnitureManager = kFirstUnitIndex;
        furnitureDataListForSaving.front().second.furniturePrefabIndexInFurnitureManager = kFirstUnitIndex;
        // Index 4 becomes 2 once; with the flag cleared, a later load leaves a front entry that
        // really means template 4 alone.
        GameConstants::isGameUpdated = false;
    }
    // While the first unit is unsold, the first entry is its record.
    Furniture* target = firstFurniture;
    if (PrefsManager::firstFurnitureSold() == 1) {
        Deactivate(firstFurniture, sessionFurnitureList);
        // With the first unit sold and the second still standing, entry 0 is applied by
        // InitSecondFurniture. If the second is sold too, or not in use, entry 0 is an ordinary
        // piece and is rebuilt here.
        if (PrefsManager::secondFurnitureSold() != 1 && isSecondFurniture) return;  // the second unit's
        target = MakeFromRecord(entry);
    }
    Apply(target, entry);
}

void FurnitureManager::InitSecondFurniture() {
    if (loaded_.empty()) return Deactivate(secondFurniture, sessionFurnitureList);
    // The sales tell which entry belongs to the second unit: none sold gives entry 1, the first
    // alone sold gives entry 0, and a sold second unit is switched off.
    const int a = PrefsManager::firstFurnitureSold(), b = PrefsManager::secondFurnitureSold();
    secondFurnitureCurrentIndex = 1;
    if (a == 1) {
        if (b != 0) return Deactivate(secondFurniture, sessionFurnitureList);
        secondFurnitureCurrentIndex = 0;
    } else if (b == 1) {
        return Deactivate(secondFurniture, sessionFurnitureList);
    }
    if (secondFurnitureCurrentIndex >= static_cast<int>(loaded_.size())) {
        GM_WARN("furniture: no saved record for the second starter unit; it stays away");
        return Deactivate(secondFurniture, sessionFurnitureList);
    }
    Apply(secondFurniture, loaded_[static_cast<std::size_t>(secondFurnitureCurrentIndex)]);
}

void FurnitureManager::InstFurnitureFromSaveFile() {
    const int a = PrefsManager::firstFurnitureSold(), b = PrefsManager::secondFurnitureSold();
    startingIndex = 1;
    if (isSecondFurniture) {
        // Skips the entries used by the two steps before. None sold gives 2, one sold gives 1.
        // Both sold gives 0 by the formula, yet InitFirstFurniture has already rebuilt entry 0, so
        // it becomes 1; starting at 0 would place that piece twice.
        startingIndex = 2 - a - b;
        if (a + b == 2) startingIndex = loaded_.empty() ? 0 : 1;
    }
    for (std::size_t i = static_cast<std::size_t>(std::max(startingIndex, 0)); i < loaded_.size(); ++i)
        Apply(MakeFromRecord(loaded_[i]), loaded_[i]);
}

// A record the current content cannot rebuild is left out with one line and kept in the save list.
Furniture* FurnitureManager::MakeFromRecord(const std::pair<int, FurnitureData>& entry) {
    // The piece is made last, after index and pose have passed, so a refused record leaves no
    // object behind. The other branches return null, which Apply accepts.
    const int index = entry.second.furniturePrefabIndexInFurnitureManager;
    Furniture* piece = nullptr;
    if (index < 0 || index >= static_cast<int>(allFurniturePrefabs.size()))
        GM_WARN("furniture: saved piece ", entry.first, " not rebuilt: no template ", index, "; its record is kept");
    else if (!UsablePose(entry.second))
        GM_WARN("furniture: saved piece ", entry.first, " not rebuilt: its pose is not a usable pose; its record is kept");
    else if (!makeFurniture || !(piece = makeFurniture(index)))
        GM_WARN("furniture: saved piece ", entry.first, " not rebuilt: template ", index, " cannot be made");
    return piece;
}

void FurnitureManager::Apply(Furniture* target, const std::pair<int, FurnitureData>& entry) {
    if (!target) return;
    if (std::none_of(sessionFurnitureList.begin(), sessionFurnitureList.end(),
                     [&](const eng::Ref<Furniture>& f) { return f.Get() == target; }))
        sessionFurnitureList.emplace_back(target);
    // Tested here as well because starter units come straight from the save list without passing
    // through MakeFromRecord.
    if (UsablePose(entry.second))
        target->transform()->SetPositionAndRotation(entry.second.furniturePosition.ToVec3(),
                                                    glm::normalize(entry.second.furnitureRotation.ToQuat()));
    else
        GM_WARN("furniture: saved piece ", entry.first, " has no usable pose; it keeps its place");
    // Both copies of the key come from the record, so the next snapshot replaces this entry
    // instead of adding a second one.
    target->furnitureDataKVP.first = entry.second.myKey;
    target->furnitureDataKVP.second.myKey = entry.second.myKey;
    if (!target->racksHolder) return;
    for (Rack* rack : target->racksHolder->racksComponents)
        if (rack && rack->isProductsRack) rack->InstSavedItemsOnGameStart(entry);
}

}  // namespace garmora
