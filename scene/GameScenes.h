#pragma once
// The game's scenes, registered on an engine: the splash-and-loading scene and the gameplay scene.
#include <string>

namespace eng {
class Engine;
}

namespace garmora {

inline const std::string kSplashScene = "Splash";
inline const std::string kGameplayScene = "Gameplay";
inline const std::string kCharactersScene = "Characters";
inline const std::string kAnimPreviewScene = "AnimPreview";
inline const std::string kControlsScene = "Controls";
inline const std::string kDesignLabScene = "DesignLab";

// Registers every scene of the game on the engine.
void RegisterGameScenes(eng::Engine& engine);
// The scene the app starts in (the window's; headless runs boot the gameplay scene).
const std::string& FirstScene();
// The run name of an engine scene name ("splash", "gameplay", ...).
std::string SceneRunName(const std::string& scene);
// The snapshot's "app", "remote" and "internet" sections and the script command "internet".
void AddStartupSections(eng::Engine& engine);

// The scenes a run may boot or a script may load by name (--scene NAME, "scene NAME"):
// "splash" (the app's start), "gameplay" (the game), "characters" (the people's harness),
// "anim-preview" (the customer's poses on a stage), "controls" (the older controls' room) and
// "design-lab" (stickers and colours on a mug). The engine's name of the scene,
// or "" for an unknown name.
std::string SceneByRunName(const std::string& name);
// The run names, comma-separated, for messages.
std::string RunSceneNames();

}  // namespace garmora
