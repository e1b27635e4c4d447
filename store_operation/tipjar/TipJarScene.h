#pragma once
// Builds the tip jar in the gameplay scene: the controller's settings (assets/checkout/tip_jar.json),
// the jar model on the layout's tipJarSpot (Interactable layer, under the TipJar object, hidden
// until shown), its labels, and the claim, information and hint panels
// (assets/ui/tip_jar_canvas.json). Needs the store, the HUD and the TipJar object first.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

class ReferenceManager;

inline constexpr std::string_view kTipJarCanvasFile = "tip_jar_canvas";

void BuildTipJar(eng::Engine& engine, ReferenceManager& refs);
std::vector<std::string> TipJarCanvasErrors(const eng::ui::CanvasSpec& spec);
// The table's faults, and the layout's spot.
std::vector<std::string> TipJarContentErrors(const std::filesystem::path& assetsDir);

// The snapshot's "tipJar" section.
nlohmann::json TipJarSnapshot(eng::Engine& engine);

}  // namespace garmora
