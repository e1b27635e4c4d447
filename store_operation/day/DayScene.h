#pragma once
// Builds the store's day in the gameplay scene: the day cycle and the open/close sign, the
// objective line, the clock and day texts, the day-end button with its hand, the open-store
// toggle (assets/ui/day_hud.json), the day-end statistics canvas with its next-day button
// (assets/ui/day_end_canvas.json), the lamp glows, and the
// managers the day calls into. Needs the store, the HUD and the canvas layer built first.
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

class ReferenceManager;
class DayController;

// The canvas files: the HUD's day elements (built under the HUD) and the statistics canvas.
inline constexpr std::string_view kDayHudFile = "day_hud";
inline constexpr std::string_view kDayEndCanvasFile = "day_end_canvas";

DayController* BuildDayCycle(eng::Engine& engine, ReferenceManager& refs);
// The elements each file must hold for its builder, "file: JSON path: message" each.
std::vector<std::string> DayHudErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> DayEndCanvasErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora
