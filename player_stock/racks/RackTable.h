#pragma once
// The racks of each furniture piece (assets/furniture/racks.json), by the piece's id in
// assets/furniture/furniture.json:
//
//   { "furniture": { "clothes-rail": {
//       "body": [ { "shape": "Box", "position": [x, y, z], "size": [x, y, z], "color": "#RRGGBB" } ],
//       "bodyCollider": { "center": [x, y, z], "size": [x, y, z] },
//       "racks": [ { "kind": "ClothesRack" | "BagsRack" | "BeltsRack" | "ShoesRack" | "HeadMannequinRack",
//                    "state": "railed" | "packed", "capacity": n,
//                    "slots": { "first": [x, y, z], "step": [x, y, z], "rotation"?: [x, y, z] },
//                    "hangers"?: true,
//                    "heads"?: { "capPos": [x, y, z], "glassesPos": [x, y, z] },
//                    "area": { "center": [x, y, z], "size": [x, y, z] },
//                    "buyPosition": { "position": [x, y, z], "rotation": [x, y, z],
//                                     "productPlacementPos": "High" | "Mid" | "Low" | "Lowest" },
//                    "tagBoard": { "position": [x, y, z], "rotation"?: [x, y, z] } } ] } } }
//
// Positions are in the piece's own frame (metres, y up, the front facing +z). Every piece of the
// furniture table needs its racks; a railed rack holds only railed pieces' products and so on.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "player_stock/products/ProductLooks.h"
#include "player_stock/products/ProductTypes.h"

namespace garmora {

enum class RackKind { ClothesRack, BagsRack, BeltsRack, ShoesRack, HeadMannequinRack };
const char* RackKindName(RackKind kind);
ProductType RackKindCategory(RackKind kind);

struct RackRecord {
    RackKind kind = RackKind::ClothesRack;
    ProductState state = ProductState::railed;
    int capacity = 1;
    eng::Vec3 firstSlot{0.f};
    eng::Vec3 slotStep{0.f};
    // Slots fill rows of perRow (all of them in one row when 0), each next row rowStep on.
    int perRow = 0;
    eng::Vec3 rowStep{0.f};
    eng::Vec3 slotRotation{0.f};
    // Slot s's position in the rack's frame.
    eng::Vec3 SlotPosition(int s) const {
        const int row = perRow > 0 ? s / perRow : 0, column = perRow > 0 ? s % perRow : s;
        return firstSlot + slotStep * static_cast<float>(column) + rowStep * static_cast<float>(row);
    }
    bool hangers = false;
    eng::Vec3 capPos{0.f};
    eng::Vec3 glassesPos{0.f};
    eng::Vec3 areaCenter{0.f};
    eng::Vec3 areaSize{1.f};
    eng::Vec3 buyPosition{0.f};
    eng::Vec3 buyRotation{0.f};
    ProductPlacement productPlacementPos = ProductPlacement::Mid;
    eng::Vec3 tagPosition{0.f};
    eng::Vec3 tagRotation{0.f};
};

struct FurnitureRacksRecord {
    std::vector<LookPart> body;
    eng::Vec3 bodyCenter{0.f};
    eng::Vec3 bodySize{1.f};
    std::vector<RackRecord> racks;
};

struct RackTable {
    std::map<std::string, FurnitureRacksRecord> furniture;  // by furniture id
};

struct RackTableLoad {
    RackTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

RackTableLoad LoadRackTable(const std::filesystem::path& assetsDir);
RackTableLoad LoadRackTableFromText(const std::string& text, const std::string& file = "racks.json");
// The table's errors, then every furniture piece without racks and every rack whose category
// differs from the piece's.
std::vector<std::string> RackTableErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
