#pragma once
// Builds the level-up pop-up (assets/ui/level_up_canvas.json) into the gameplay scene with the
// unlock lists of assets/progression/level_up.json, and makes it the canvas layer's
// levelUpCanvas. Run after BuildCanvasLayer (the top bar's cash and energy bars stay on while it
// is open).
#include <string>
#include <vector>

namespace eng {
class Engine;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

class ReferenceManager;

inline constexpr const char* kLevelUpCanvasFile = "level_up_canvas";

// The bindings of the canvas file: the pop-up's fields, the eight large cards and the row template.
std::vector<std::string> LevelUpCanvasErrors(const eng::ui::CanvasSpec& spec);

void BuildLevelUpCanvas(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
