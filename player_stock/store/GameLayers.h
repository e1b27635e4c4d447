#pragma once
// The game's layer table: every named layer the scene uses, in one place. Physics masks,
// targeting, the navigation build and per-layer culling all go by these numbers; the store
// layout names layers by these names.
//
//   Furniture         walls, the counter, the storage door, racks: what blocks walking and
//                     what the wall/furniture targeting and placement tests look for
//   Interactable      ordinary targetable objects
//   CheckOutProducts  boxes lying in the world, rack and counter items
//   Box               the carried box and its items
//   Ground            the floors, the pavement and the street: what boxes are set down on and
//                     what the navigation mesh is built from
//   Player            the player's body
#include <string>
#include <string_view>

#include "engine/physics/Layers.h"

namespace eng {
class PhysicsModule;
}

namespace garmora {

struct GameLayers {
    static constexpr int kDefault = 0;
    static constexpr int kFurniture = 6;
    static constexpr int kInteractable = 7;
    static constexpr int kCheckOutProducts = 8;  // GameConstants::coProductLayerIndex
    static constexpr int kBox = 9;               // GameConstants::boxLayerIndex
    static constexpr int kGround = 10;
    static constexpr int kPlayer = 11;

    static constexpr std::string_view kDefaultName = "Default";
    static constexpr std::string_view kFurnitureName = "Furniture";
    static constexpr std::string_view kInteractableName = "Interactable";
    static constexpr std::string_view kCheckOutProductsName = "CheckOutProducts";
    static constexpr std::string_view kBoxName = "Box";
    static constexpr std::string_view kGroundName = "Ground";
    static constexpr std::string_view kPlayerName = "Player";

    // The floor tag boxes and the player recognise.
    static constexpr std::string_view kGroundTag = "Ground";

    // Names the layers on the physics module (safe to call more than once).
    static void Apply(eng::PhysicsModule& physics);
    // Names the layers on the current engine's physics module; logged when there is none.
    static void Apply();
    // The number of a layer of the table by name; -1 for a name the table does not hold.
    static int FromName(std::string_view name);

    static eng::LayerMask Mask(int layer) { return eng::LayerMask::Of(layer); }
    static eng::LayerMask WalkableMask() { return Mask(kGround); }
    static eng::LayerMask ObstacleMask() { return Mask(kFurniture); }
};

}  // namespace garmora
