#pragma once
// The box registry: the box templates (allBoxPrefabs, in the template index a box and its record
// carry), one save record per box in the world in a keyed list, and the emptied boxes lying in
// the world. The list is written to the box save file a short time after it changes and when the
// app is paused (SaveData::MarkChanged), and at start the
// loose boxes are rebuilt from that file (boxes on storage racks are rebuilt by their racks, which
// the storage manager does first; a racked record no rack claims is rebuilt loose).
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "foundation/saves/BoxData.h"
#include "foundation/saves/TrackedSaveFile.h"

namespace garmora {

class Box;

// Template indexes in allBoxPrefabs.
enum class BoxKind { Clothes = 0, Shoes = 1, Purses = 2, Glasses = 3, Caps = 4, Belts = 5, FurnitureAndDecor = 6 };

class BoxesManager : public eng::Component {
public:
    std::vector<eng::Prefab> allBoxPrefabs;
    std::vector<eng::Ref<Box>> sessionEmptyBoxes;
    // One entry per recorded box, key = the record's myKey; a refreshed record stands last.
    std::vector<std::pair<int, BoxData>> boxesDataListForSaving;
    // The records of the loose boxes rebuilt at start, in rebuild order.
    std::vector<BoxData> boxData;
    std::vector<eng::Ref<Box>> sessionBoxes;

    // Records a new box under its key (its boxDataKVP key).
    void RecordNewBox(Box* box);
    // Takes a snapshot of the box now (pose, contents, open state) into its record and replaces
    // the record in the save list. Boxes of the early tutorial (before step 13) are not recorded.
    void AssignBoxDataKVPValue(Box* box);
    // Removes every entry under the key, then appends (key, record).
    void PopulateBoxkDataListForSaving(const std::pair<int, BoxData>& boxDataKVP);
    // Removes the box's record from the save list (the caller destroys the box and resets the
    // key counter when the list is left empty).
    void DestroyBoxFromList(Box* box, const std::pair<int, BoxData>& boxDataKVP);
    // The same for many boxes at once, in one pass over the save list.
    void DestroyBoxesFromList(const std::vector<Box*>& boxes);
    // Removes the box's record and writes the file at once.
    void DeleteSpecificBoxDataFromSaveFile(Box* box);
    void SaveBoxesData();
    // Reads the file into the save list, then rebuilds the loose boxes.
    void LoadBoxesData();
    void InstBoxesFromSaveFile();

    // Lists an empty box once / takes it off the list.
    void AddEmptyBox(Box* box);
    void RemoveEmptyBox(Box* box);
    bool IsEmptyListed(const Box* box) const;
    // The record stored under the key, null when none.
    const BoxData* RecordOf(int key) const;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    TrackedSaveFile saveFile_;
    Box* RebuildBox(const std::pair<int, BoxData>& entry);
};

}  // namespace garmora
