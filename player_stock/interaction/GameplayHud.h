#pragma once
// Builds the gameplay HUD (GameplayCanvas, from assets/ui/gameplay_canvas.json) and the targeting
// (InteractionManager) into the scene being built, and sets their registry and canvas-layer
// fields. Run after BuildPlayer.
#include <string>
#include <vector>

namespace eng {
class Engine;
}
namespace eng::ui {
struct CanvasSpec;
}

namespace garmora {

class ReferenceManager;
class GameplayCanvas;

inline constexpr const char* kGameplayCanvasFile = "gameplay_canvas";

GameplayCanvas* BuildGameplayHud(eng::Engine& engine, ReferenceManager& refs);
// Every element the HUD builder binds that the file lacks or has of the wrong kind.
std::vector<std::string> GameplayHudErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora
