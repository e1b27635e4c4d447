#pragma once
// The box registry: the box templates (allBoxPrefabs, in the template index a box and its record
// carry), the boxes made this session with their records (kept in memory; the box save file is
// not written yet) and the emptied boxes lying in the world.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "foundation/saves/BoxData.h"

namespace garmora {

class Box;

// Template indexes in allBoxPrefabs.
enum class BoxKind { Clothes = 0, Shoes = 1, Purses = 2, Glasses = 3, Caps = 4, Belts = 5, FurnitureAndDecor = 6 };

class BoxesManager : public eng::Component {
public:
    std::vector<eng::Prefab> allBoxPrefabs;
    std::vector<std::pair<int, BoxData>> boxesData;  // by key, in the order recorded
    std::vector<eng::Ref<Box>> sessionBoxes;
    std::vector<eng::Ref<Box>> sessionEmptyBoxes;

    // Records a new box under its key (its boxDataKVP key).
    void RecordNewBox(Box* box);
    // Replaces the box's record with a snapshot of the box now (pose, items, open state).
    void AssignBoxDataKVPValue(Box* box);
    // Lists an empty box once / takes it off the list.
    void AddEmptyBox(Box* box);
    void RemoveEmptyBox(Box* box);
    bool IsEmptyListed(const Box* box) const;
    // The record stored under the key, null when none.
    const BoxData* RecordOf(int key) const;
};

}  // namespace garmora
