#pragma once
// Builds the first-person player (body, cameras, camera lerp) and the joystick canvas (from
// assets/ui/fpc_canvas.json) into the scene being built, names the game's layers, and sets the
// registry and canvas-layer fields.
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
namespace eng::ui {
struct CanvasSpec;
}

namespace garmora {

class ReferenceManager;
class PlayerController;

struct PlayerSpawn {
    float x = 0, y = 0, z = 0;  // feet position
    float yaw = 0;              // degrees
};

inline constexpr const char* kFpcCanvasFile = "fpc_canvas";
// Every element the joystick canvas's builder binds that the file lacks or has of the wrong kind.
std::vector<std::string> FpcCanvasErrors(const eng::ui::CanvasSpec& spec);

PlayerController* BuildPlayer(eng::Engine& engine, ReferenceManager& refs, const PlayerSpawn& spawn = {});

// Builds the whole first-person interface: the player on the layout's player start, the joystick
// canvas, the HUD and the targeting. The gameplay scene calls this one line.
void BuildPlayerAndInteraction(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
