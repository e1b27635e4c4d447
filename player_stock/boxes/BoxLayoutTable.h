#pragma once
// The box table (assets/boxes/box_layouts.json): the size of a box and the item layouts inside
// it. A layout is a grid of slots (columns along x, layers along y, rows along z) around an
// origin in the box, slot 0 first, filled column by column, then row, then layer:
//
//   { "boxSize": [x, y, z],
//     "carryPose": { "position": [x, y, z], "rotation": [x, y, z] },
//     "layouts": { "clothesPositions": [ { "grid": [c, l, r], "spacing": [x, y, z],
//                                          "origin": [x, y, z], "itemScale": [x, y, z] }, ... ],
//                  "shoesPositions": [...], "purseAndPerfumePositions": [...],
//                  "glassesPositions": [...], "capsPositions": [...], "beltsPositions": [...] },
//     "placement": { ... },
//     "furnitureBox": { "returnFrom": [x, y, z], "returnSeconds": s } }
//
// carryPose is where the player holds a picked box, under the camera: local position (in front,
// within kMaxCarryReach) and Euler angles in degrees. It sets how much of the screen a carried
// box covers.
//
// Each list is indexed by a product's boxPosIndex. A layout must hold the largest quantityPerBox
// of the products that use it; BoxLayoutErrors checks that against the product tables.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace garmora {

struct ProductCatalogue;
class Product;

struct BoxLayoutRecord {
    std::array<int, 3> grid{1, 1, 1};
    eng::Vec3 spacing{0.1f};
    eng::Vec3 origin{0.f};
    eng::Vec3 itemScale{1.f};

    int SlotCount() const { return grid[0] * grid[1] * grid[2]; }
    // Local positions of the slots inside the box, slot 0 first.
    std::vector<eng::Vec3> SlotPositions() const;
};

// How a carried box is set down with the place button (the "placement" section):
//   ghostInset        metres the ghost's bounds lie inside the box on every side, so a box resting
//                     on a surface or against a wall overlaps nothing
//   groundOffset      how far the ghost sinks below the surface found under it
//   placementBoxYPos  the ghost's centre height when no surface is found under it
//   rayOriginY        the world height the downward search for a surface starts from
//   raycastDistance   how far down it searches
//   groundLayers      layers the ghost can stand on
//   overlapLayers     layers whose colliders make a pose invalid
//   tablesMeshes      layout objects whose tops become surfaces (and show a marker) while a box
//                     is being placed
struct BoxPlacementSettings {
    float ghostInset = 0.003f;
    float groundOffset = 0.f;
    float placementBoxYPos = 0.2f;
    float rayOriginY = 1.f;
    float raycastDistance = 2.f;
    std::vector<std::string> groundLayers{"Ground"};
    std::vector<std::string> overlapLayers{"Default", "Furniture", "Interactable", "CheckOutProducts", "Player"};
    std::vector<std::string> tablesMeshes;
};

// How a furniture-and-decor box comes back into the hands when it is closed over its unpacked
// piece (the "furnitureBox" section): it starts at returnFrom, local to the camera, and moves to
// the carry pose in returnSeconds.
struct FurnitureBoxSettings {
    eng::Vec3 returnFrom{-0.164f, -0.239f, 3.267f};
    float returnSeconds = 0.5f;
};

struct BoxLayoutTable {
    static constexpr float kMaxCarryReach = 2.f;  // farthest a carried box is held from the eye
    eng::Vec3 boxSize{0.6f, 0.4f, 0.45f};
    eng::Vec3 carryPosition{0.f, -0.35f, 0.85f};
    eng::Vec3 carryRotation{0.f};
    std::map<std::string, std::vector<BoxLayoutRecord>> lists;  // by layout list name
    BoxPlacementSettings placement;
    FurnitureBoxSettings furnitureBox;

    static const std::array<const char*, 6>& ListNames();
};

struct BoxLayoutLoad {
    BoxLayoutTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

BoxLayoutLoad LoadBoxLayouts(const std::filesystem::path& assetsDir);
// Puts the player's carry pose (PlayerController::pickedBoxPos) where the table says.
void ApplyCarryPose(const BoxLayoutTable& table, eng::Transform* pickedBoxPos);
BoxLayoutLoad LoadBoxLayoutsFromText(const std::string& text, const std::string& file = "box_layouts.json");

// The layout list a product lies in ("clothesPositions", ...); empty for a caps-and-glasses
// product that is neither a cap nor glasses.
std::string LayoutListFor(int productType, int productEnum);

// Every layout that holds fewer slots than a product using it puts in, or that a product names
// but the table lacks.
std::vector<std::string> BoxLayoutCapacityErrors(const BoxLayoutTable& table, const ProductCatalogue& catalogue);
// The table's own errors and its capacity errors against the product tables in assetsDir.
std::vector<std::string> BoxLayoutErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
