#pragma once
// The game's scenes, registered on an engine: the splash-and-loading scene and the gameplay scene.
#include <string>

namespace eng {
class Engine;
}

namespace garmora {

inline const std::string kSplashScene = "Splash";
inline const std::string kGameplayScene = "Gameplay";

// Registers every scene of the game on the engine.
void RegisterGameScenes(eng::Engine& engine);
// The scene the app starts in.
const std::string& FirstScene();

}  // namespace garmora
