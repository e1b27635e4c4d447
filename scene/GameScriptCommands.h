#pragma once
// The game's extra input-script commands:
//
//   walk-to NAME [SECONDS]   walks the player (look drags and the joystick only, along a
//                            navigation-mesh path) until the crosshair targets the active object
//                            NAME or one of its children. Fails (1) when there is no such object
//                            or SECONDS of game time (default 30) pass first; a bad SECONDS is a
//                            bad script (2).
namespace eng {
class Engine;
}

namespace garmora {

void AddGameScriptCommands(eng::Engine& engine);

}  // namespace garmora
