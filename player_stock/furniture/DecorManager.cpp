/*
 * Keeps one save record for each decor piece and rebuilds the pieces from those records at scene
 * start. Start registers the list with the tracked save file, then loads it and makes the pieces.
 * Later changes go through AssignDecorDataKVPValue or DeleteDecorFromSaveData, which edit the list
 * and mark the key as changed. The list holds copies, so moving a piece changes nothing in the
 * save until its record is assigned again.
 */
#include "player_stock/furniture/DecorManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/saves/SaveData.h"
#include "foundation/saves/SavedPose.h"
#include "player_stock/furniture/Decor.h"

namespace garmora {

void DecorManager::Start() {
    // Tracking comes before loading, because LoadDecorData already uses saveFile_ to compare the
    // list.
    saveFile_.Track(this, SaveData::kDecorFile, &DecorManager::decorDataListForSaving, &SaveData::DecorFileOf);
    LoadDecorData();
}

void DecorManager::OnApplicationPause(bool paused) {
    if (paused) SaveDecorData();
}

void DecorManager::AssignDecorDataKVPValue(Decor* decor) {
    if (!decor) return;
    DecorData& d = decor->decorData;
    d.decorPrefabIndexInDecorManager = decor->myIndexInDecorManager;
    d.decorPosition = Vector3Data(decor->transform()->position());
    d.decorRotation = QuaternionData(decor->transform()->rotation());
    // The pair takes a copy of the record, so the index and pose must be written into it first.
    decor->decorDataKVP = {d.myKey, d};
    PopulateRackDataListForSaving(decor->decorDataKVP);
    saveFile_.MarkChanged(d.myKey);
}

void DecorManager::PopulateRackDataListForSaving(const std::pair<int, DecorData>& kvp) {
    // The key comes from the record, not from the first half of the pair. Refreshing key 2 in a
    // list of 1, 2, 3 leaves 1, 3, 2.
    const int key = kvp.second.myKey;
    std::erase_if(decorDataListForSaving, [&](const auto& e) { return e.first == key; });
    decorDataListForSaving.emplace_back(key, kvp.second);
}

// Only the save entry goes; the piece itself and its place in sessionDecorList are left to the
// caller.
void DecorManager::DeleteDecorFromSaveData(Decor* decor) {
    if (!decor) return;
    const int key = decor->decorData.myKey;
    std::erase_if(decorDataListForSaving, [&](const auto& e) { return e.first == key; });
    saveFile_.MarkChanged(key);
}

void DecorManager::SaveDecorData() {
    if (SaveData* store = SaveData::Instance()) store->SaveIntoJsonDecor(decorDataListForSaving);
}

void DecorManager::SaveDecorDataInstanly() {
    if (SaveData* store = SaveData::Instance()) store->SaveIntoJsonDecorInstantly(decorDataListForSaving);
}

void DecorManager::LoadDecorData() {
    SaveData* store = SaveData::Instance();
    decorDataListForSaving = store ? store->LoadFromJsonDecor() : decltype(decorDataListForSaving){};
    saveFile_.CompareWholeList();
    InstDecorFromSaveFile();
}

// A record the current content cannot rebuild is left out with one line and kept in the save list.
void DecorManager::InstDecorFromSaveFile() {
    // The loop only reads the list, so skipped records remain in it and are saved again. makeDecor
    // must not add or remove entries meanwhile, as that would break the iteration.
    for (const auto& [key, record] : decorDataListForSaving) {
        const int index = record.decorPrefabIndexInDecorManager;
        Decor* piece = nullptr;
        // With four templates, indexes 0 to 3 pass, while -1 and 4 are refused before the index
        // reaches makeDecor.
        if (index < 0 || index >= static_cast<int>(allDecorPrefabs.size()))
            GM_WARN("decor: saved piece ", key, " not rebuilt: no template ", index, "; its record is kept");
        else if (!UsablePose(record.decorPosition, record.decorRotation))
            GM_WARN("decor: saved piece ", key, " not rebuilt: its pose is not a usable pose; its record is kept");
        else if (!makeDecor || !(piece = makeDecor(index)))
            GM_WARN("decor: saved piece ", key, " not rebuilt: template ", index, " cannot be made");
        if (!piece) continue;
        sessionDecorList.emplace_back(piece);
        // A rotation needs a quaternion of length 1, so the stored one is scaled back: (0, 0, 0,
        // 2) becomes (0, 0, 0, 1).
        piece->transform()->SetPositionAndRotation(record.decorPosition.ToVec3(),
                                                   glm::normalize(record.decorRotation.ToQuat()));
        piece->decorData = record;
        // The list's key overrides the one inside the record. Later saves look up by myKey, so a
        // different value would add a second entry instead of replacing this one.
        piece->decorData.myKey = key;
        piece->decorDataKVP = {key, piece->decorData};
    }
}

}  // namespace garmora
