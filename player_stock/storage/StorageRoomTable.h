#pragma once
// The storage room as the content table gives it (assets/storage/storage_room.json): the closed
// room's shutter, lock, texts and wall markers, the first storage unit's place, the licence
// card's level and energy, the storage rack units' bodies and slots, and the dustbins.
//
//   { "room": { "shutter": layout wall name, "shutterOpenPos": {"position", "rotation"?, "scale"},
//               "shutterLock": {"position", "size"}, "door": layout object name,
//               "doorText": {"position", "rotation"?, "textSize"}, "shutterText": {...},
//               "doorMarker": {"center", "size"}, "shutterMarker": {"center", "size"},
//               "firstUnit": {"position", "rotation"?} },
//     "unlockCard": { "requiredShopLevel", "requiredEnergy" },
//     "units": { storage furniture id: { "body": [parts], "bodyCollider": {"center", "size"},
//                "racks": [ { "capacity", "slots": {"first", "step"},
//                             "points": {"clothes", "shoes", "purseAndPerfume", "glasses", "caps", "belts"},
//                             "area": {"center", "size"} } ] } },
//     "dustbins": [ { "name", "position", "rotation"?, "boxPosUp", "boxPosDown", "lidOpen", "lidClose" } ] }
//
// Positions are metres in the world (room, dustbins) or in the unit's own frame (units: the
// front faces +z; slot k of a rack stands at first + k * step, its six points are offsets from
// the slot). A slot's caps and glasses points must be equal: racking and the rebuild use one each.
// Every storage furniture piece of assets/furniture/furniture.json needs its unit.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "player_stock/products/ProductLooks.h"

namespace garmora {

struct StoragePose {
    eng::Vec3 position{0.f};
    eng::Vec3 rotation{0.f};  // degrees
    eng::Vec3 size{1.f};      // extent, or the local scale of a pose
    float textSize = 0.1f;
};

// The six resting points of a slot, by box category.
struct StorageSlotPoints {
    eng::Vec3 clothes{0.f}, shoes{0.f}, purseAndPerfume{0.f}, glasses{0.f}, caps{0.f}, belts{0.f};
};

struct StorageRackRecord {
    int capacity = 1;
    eng::Vec3 firstSlot{0.f};
    eng::Vec3 slotStep{0.f};
    StorageSlotPoints points;
    eng::Vec3 areaCenter{0.f};
    eng::Vec3 areaSize{1.f};
};

struct StorageUnitRecord {
    std::vector<LookPart> body;
    eng::Vec3 bodyCenter{0.f};
    eng::Vec3 bodySize{1.f};
    std::vector<StorageRackRecord> racks;
};

struct DustbinRecord {
    std::string name;
    eng::Vec3 position{0.f};
    eng::Vec3 rotation{0.f};
    eng::Vec3 boxPosUp{0.f};    // in the bin's frame
    eng::Vec3 boxPosDown{0.f};
    std::string lidOpen, lidClose;  // clip names
};

struct StorageRoomTable {
    StoragePose shutterOpenPos, shutterLock, doorText, shutterText, doorMarker, shutterMarker, firstUnit;
    std::string shutter = "StorageShutter";  // the layout's wall and door objects
    std::string door = "StorageDoor";
    int requiredShopLevel = 1;
    int requiredEnergy = 0;
    std::map<std::string, StorageUnitRecord> units;  // by storage furniture id
    std::vector<DustbinRecord> dustbins;
};

struct StorageRoomLoad {
    StorageRoomTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kStorageRoomFile = "storage/storage_room.json";

StorageRoomLoad LoadStorageRoomTable(const std::filesystem::path& assetsDir);
StorageRoomLoad LoadStorageRoomTableFromText(const std::string& text, const std::string& file = "storage_room.json");
// The table's errors, then every storage furniture piece without its unit, a shutter that is
// no wall or a door that is no door of the store layout, and lid clips that are no clip of the content.
std::vector<std::string> StorageRoomErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
