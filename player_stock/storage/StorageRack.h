#pragma once
// A shelf of a storage unit holding whole boxes, one per slot. With a box in the hands the
// player racks it: it jumps closed into the first free slot (free slots are filled in the order
// they were freed). Picking a racked box up frees its slot. Each change refreshes the unit's
// record with the storage manager; at start the saved boxes are rebuilt in their slots.
//
// It keeps the storage rack fields only; it is no product rack, so shoppers never see it.
//
//   enable   (only while its StorageRackInteractable is the target) listens to the place event.
//   disable  stops listening.
//   start    GetOccupiedStatus: the free list from the empty slots, in slot order.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/saves/FurnitureData.h"
#include "player_stock/products/ProductTypes.h"

namespace eng {
class Transform;
}

namespace garmora {

class Box;
class Furniture;
class Product;
class StorageRackItemPositions;
class WearableBox;

class StorageRack : public eng::Component {
public:
    int rackIndex = 0;
    Furniture* furniture = nullptr;
    int capacity = 1;
    float jumpAmplitude = 0.25f;
    float jumpTime = 0.2f;
    eng::Ref<WearableBox> wearableBox;  // the box being rebuilt
    std::vector<StorageRackItemPositions*> storageRackItemsPositions;
    std::vector<eng::Ref<Box>> storedBoxes;  // one entry per slot, empty when free
    std::vector<int> unOccupiedIndices;     // free slots, in filling order
    std::vector<int> occupiedIndices;       // taken slots, in the order they were filled
    int numOfStoredBoxes = 0;
    static constexpr float kWaitForHalfSecond = 0.5f;
    RackComponentsForSaving* currentRacksComponentsForSaving = nullptr;  // during the rebuild only

    // ---- the rack operations
    // Racks the carried box into the head of the free list; nothing when no slot is free.
    void OnItemAdded();
    void OnItemRemoved() {}
    // Rebuilds the saved boxes in their slots (the manager has set the count and both lists).
    void InstSavedItemsOnGameStart(const std::pair<int, FurnitureData>& furnitureDataSaved);

    // The box is picked up: its slot goes to the end of the free list.
    void OnBoxPicked(Box* box);
    void GetOccupiedStatus();
    // The unit's record is refreshed, at once or 0.5 s later.
    void AssignKVP(Box* box);
    void InitRackedBox(Box* box);
    // The point of slot k for a box category; null for a category without one.
    eng::Transform* RackPoint(int slot, ProductType type, bool racking) const;
    // Whether the rack holds a box with this record key.
    bool HoldsBoxKey(int key) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    eng::Routine IeAssignSaveKVP(bool useDelay);
    eng::Routine IeInstRackedBoxProducts(Product* product, int numOfItems, eng::Ref<WearableBox> wBox);
    void AssignRackedBoxPosAndRot(WearableBox* box, int slot);
    void Snapshot();
    bool started_ = false;
};

// Makes the saved rack record agree with itself and a rack of `capacity` slots: slots outside
// the rack, repeated slots and slots without their box data leave the taken list; the free list
// then holds every other slot once (saved order first, then the missing ones ascending) and the
// count is the taken list's size. Returns whether anything had to change.
bool RepairStorageRackRecord(RackComponentsForSaving& record, int capacity);

}  // namespace garmora
