#pragma once
// Builds the first-person player (body, cameras, camera lerp) and the joystick canvas into the
// scene being built, names the game's layers, and sets the registry and canvas-layer fields.
namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace garmora {

class ReferenceManager;
class PlayerController;

struct PlayerSpawn {
    float x = 0, y = 0, z = 0;  // feet position
    float yaw = 0;              // degrees
};

PlayerController* BuildPlayer(eng::Engine& engine, ReferenceManager& refs, const PlayerSpawn& spawn = {});

// Builds the whole first-person interface: the player, the joystick canvas, the HUD and the
// targeting. The gameplay scene calls this one line.
void BuildPlayerAndInteraction(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
