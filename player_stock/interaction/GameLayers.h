#pragma once
// The game's layer table: the physics layers by name. Objects take their layer by name
// (eng::LayerMask::NameToLayer) once NameGameLayers has run for the current engine.
//   "Ground"            floors and the street: what the player stands on
//   "Player"            the player's body (the screen-centre and ground rays skip it)
//   "CheckOutProducts"  boxes lying in the world, rack items, counter items
//   "Box"               a carried box and its items
//   "Interactable"      ordinary interactables
//   "Furniture"         furniture and walls
#include <string>

namespace garmora {

struct GameLayers {
    static inline const std::string kGround = "Ground";
    static inline const std::string kPlayer = "Player";
    static inline const std::string kInteractable = "Interactable";
    static inline const std::string kFurniture = "Furniture";
    static constexpr int kGroundLayer = 6;
    static constexpr int kPlayerLayer = 7;
    static constexpr int kInteractableLayer = 10;
    static constexpr int kFurnitureLayer = 11;
};

// Names the layers in the current engine's physics module (CheckOutProducts and Box at the
// numbers GameConstants gives them).
void NameGameLayers();

}  // namespace garmora
