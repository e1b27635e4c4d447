#pragma once
// The storage room behind the shop floor. Closed at first, its door and shutter read the level
// at which it becomes available; from that level they lead to the services tab, where the
// storage licence is bought with energy, which opens the room. The manager keeps the storage
// furniture (the storage rack units in the room) and one save record per unit in a keyed list,
// written to the storage furniture save file a short time after it changes, on pause, after the
// first unit is seeded and at once after a sale; at start the saved units are rebuilt with their boxes.
//
//   enable   the licence purchase opens the room, shows the confirmation, adds the shop cards (in
//            that order); a level-up rewrites the door texts.    disable: all four removed.
//   start    the placement manager's storage calls, the room's state, then the seeding or the load. It runs before the box registry
//            loads, so racked boxes are rebuilt (and claimed) before the loose ones.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/saves/FurnitureData.h"
#include "foundation/saves/TrackedSaveFile.h"

namespace eng {
class GameObject;
class TextMesh;
class Transform;
namespace ui {
class Button;
}
}  // namespace eng

namespace garmora {

class Furniture;
class StorageDoorInteractable;
class StoreWallInteractable;
class UICanvas;
class UnlockStorageRoomCard;

class StorageManager : public eng::Component {
public:
    UnlockStorageRoomCard* unlockStorageRoomCard = nullptr;
    eng::GameObject* shutter = nullptr;
    StorageDoorInteractable* storageShutterInteractable = nullptr;
    StoreWallInteractable* shutterStoreWallInteractable = nullptr;
    eng::GameObject* shutterLock = nullptr;
    eng::Transform* shutterOpenPos = nullptr;
    eng::GameObject* door = nullptr;
    StorageDoorInteractable* storageDoorInteractable = nullptr;
    StoreWallInteractable* doorStoreWallInteractable = nullptr;
    UICanvas* storageUnlockedAckPanel = nullptr;
    eng::ui::Button* storageUnlockedAckCloseBttn = nullptr;
    Furniture* firstStorageFurniture = nullptr;
    std::vector<Furniture*> allStorageFurniturePrefabs;        // by template index
    std::vector<Furniture*> allStorageFurniturePrefabsInShop;  // after the shop furniture on the page
    std::vector<eng::Ref<Furniture>> sessionStorageFurnitureList;
    // One entry per unit, key = the record's myKey; a refreshed record stands last.
    std::vector<std::pair<int, FurnitureData>> storageFurnitureDataListForSaving;
    std::vector<FurnitureData> furnitureData;  // the records applied at start, in load order
    eng::TextMesh* doorText = nullptr;
    eng::TextMesh* shutterText = nullptr;
    // Makes a unit standing in the room from the template at an index (null when it cannot);
    // set by the scene, which knows the racks of each template.
    std::function<Furniture*(int templateIndex)> makeStorageFurniture;

    static std::string LevelText(int level) { return "AVAILABLE AT \nLEVEL " + std::to_string(level); }
    static inline const std::string kUnlockText = "UNLOCK STORAGE \nFROM SERVICES!";
    static inline const std::string kFirstStorageRackSavedPref = "isFirstStorageRackSaved";

    void InitStorageEnv();
    void OnStorageUnlockAvailable();
    void StorageFurnitureData();
    void ShowStorageBoughtAck();
    void OnAckPanelNextClicked();
    void InstStorageFurnitureCardsInStore();
    // Takes a snapshot of the unit (its pose, each storage rack's slots and boxes) into its record
    // and replaces the record in the save list.
    void AssignStorageFurnitureDataKVPValueStorageF(Furniture* furniture);
    void PopulateRackDataListForSaving(const std::pair<int, FurnitureData>& furnitureDataKVP);
    void DeleteStorageFromSaveData(Furniture* furniture);
    // Guarded: an empty list writes nothing and the file keeps its last content.
    void SaveStorageFurnitureData();
    // Written whatever the list holds (after a sale).
    void SaveStorageDataInstantly();
    void LoadStorageFurnitureData();
    void InstStorageFurnitureFromSaveFile();
    void OpenServicesPanel();
    void SetStorageDoorsInstTexts_ReachLevel();
    void SetStorageDoorsInstTexts_Available();
    // The room is open ("storage" is 1).
    static bool IsOpen();
    // Whether a storage rack of a unit holds a box with this record key.
    bool HoldsBoxKey(int key) const;
    // The placement manager's calls for a unit: placed (snapshot, listed once; the file follows a
    // short time later), sold (off the list, its racked boxes' records gone from the box registry,
    // its record dropped, both files written at once) and the units standing (a closed room's
    // unit is hidden, so not listed).
    void OnStorageFurniturePlaced(Furniture* furniture);
    void OnStorageFurnitureSold(Furniture* furniture);
    std::vector<Furniture*> PresentStorageFurniture() const;
    int RequiredShopLevel() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void InitFirstStorageFurniture(const std::pair<int, FurnitureData>& first);
    void Apply(Furniture* item, const std::pair<int, FurnitureData>& entry);
    Furniture* MakeFromRecord(const std::pair<int, FurnitureData>& entry);
    void SetDoorTexts(const std::string& text);
    void BindPlacementCalls();

    TrackedSaveFile saveFile_;
};

}  // namespace garmora
