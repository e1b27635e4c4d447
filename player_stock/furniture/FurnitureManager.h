#pragma once
// The shop floor's furniture: the piece templates (and those offered on the catalogue's furniture
// page), the pieces standing in the store, and one save record per piece in a keyed list. The
// list is written to the furniture save file a short time after it changes, on pause, when the
// starter units are first seeded and at once after a sale; at scene start the saved pieces are rebuilt.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/saves/FurnitureData.h"
#include "foundation/saves/TrackedSaveFile.h"

namespace garmora {

class Furniture;
class Product;

class FurnitureManager : public eng::Component {
public:
    // The template of the first starter unit; older saves name it by index 4.
    static constexpr int kFirstFurnitureTemplateIndex = 2;
    static constexpr int kOldFirstFurnitureTemplateIndex = 4;

    // The first starter unit, standing in the store from the first start.
    Furniture* firstFurniture = nullptr;
    // The second starter unit is in use (a scene choice); the unit itself.
    bool isSecondFurniture = false;
    Furniture* secondFurniture = nullptr;
    std::vector<Furniture*> allFurniturePrefabs;        // by template index
    std::vector<Furniture*> allFurniturePrefabsInShop;  // the furniture page, in page order
    // The furniture placed in the store (the racks customers visit).
    std::vector<eng::Ref<Furniture>> sessionFurnitureList;
    // Every product that has been put on a rack since the scene started, once each (templates).
    std::vector<Product*> uniqueProductsRacked;
    // One entry per piece, key = the record's myKey; a refreshed record stands last.
    std::vector<std::pair<int, FurnitureData>> furnitureDataListForSaving;
    // The first save-list entry rebuilt from a template.
    int startingIndex = 1;
    // The save-list entry applied to the second starter unit.
    int secondFurnitureCurrentIndex = 0;
    // Makes a piece standing in the store from the template at an index (null when it cannot);
    // set by the scene, which knows the racks of each template.
    std::function<Furniture*(int templateIndex)> makeFurniture;

    // Takes a snapshot of the piece (rack holder's pose, per-rack counts) into its record and
    // replaces the record in the save list.
    void AssignFurnitureDataKVPValue(Furniture* furniture);
    // Removes every entry under the record's key, then appends (key, record).
    void PopulateRackDataListForSaving(const std::pair<int, FurnitureData>& furnitureDataKVP);
    void DeleteFurnitureFromSaveData(Furniture* furniture);
    // Guarded: an empty list writes nothing and the file keeps its last content.
    void SaveFurnitureData();
    // Written whatever the list holds (after a sale).
    void SaveFurnitureDataInstantly();
    void AddUniqueProduct(Product* product);

    // The scene-start steps: first-run seeding, or the load and rebuild.
    void SetupFirstFurniture();
    void SetupSecondFurniture();
    void LoadFurnitureData();
    void InitFirstFurniture();
    void InitSecondFurniture();
    void InstFurnitureFromSaveFile();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void Seed(Furniture* unit);
    void Apply(Furniture* target, const std::pair<int, FurnitureData>& entry);
    Furniture* MakeFromRecord(const std::pair<int, FurnitureData>& entry);

    std::vector<std::pair<int, FurnitureData>> loaded_;  // the save list as read at start
    TrackedSaveFile saveFile_;
};

}  // namespace garmora
