#pragma once
// Builds the objective line from its canvas file (assets/ui/objective_canvas.json): the panel
// canvas "ObjectivePanel" with "Panel/Slide/TitleText", "Panel/Slide/ObjectiveText" and
// "Panel/Slide/Tick", and the values: the three title terms and colours, "tickTime" and
// "slideOutTime" (real seconds) and the names of the two slide clips (assets/anim/clips).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}
namespace eng::ui {
struct CanvasSpec;
}

namespace garmora {

class ObjectiveController;
class ReferenceManager;

inline constexpr std::string_view kObjectiveCanvasFile = "objective_canvas";

// The canvas's faults: missing elements, values, clips or terms.
std::vector<std::string> ObjectiveCanvasErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> ObjectiveContentErrors(const std::filesystem::path& assetsDir);
// The controller (refs.ObjectiveController) on its canvas; the canvas joins the HUD group.
ObjectiveController* BuildObjectiveLine(eng::Engine& e, ReferenceManager& refs);
// The snapshot's "objective": shown (on screen), active (meant to be), kind, title, text, tick
// (the tick shows) and sequence ("none", "tick", "slideOut").
nlohmann::json ObjectiveSnapshot(eng::Engine& e);

}  // namespace garmora
