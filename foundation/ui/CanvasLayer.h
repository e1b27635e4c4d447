#pragma once
// Builds the canvas layer of the gameplay scene from its canvas files (assets/ui/hint_canvas.json,
// box_look_panel.json, top_bar.json): the UICanvases component, the hint line, the box look-at
// panel and the top bar's cash and energy bars with their display controllers, and its level bar
// (bound to the registry's shopLevelController, made before). Fills the registry's UICanvases,
// CashDisplayController and EnergyDisplayController. The HUD and the
// joystick canvas are built with the HUD, which sets gameplayCanvas, fpcCanvas, the two HUD
// buttons and adds its canvases to canvasesToTurnOffOn.
//
// Objects, by name path:
//   "HintCanvas" (Canvas, UICanvas, HintCanvas) / "Panel" (the scaling panel) / "Background", "HintText"
//   "BoxSpecsCanvas" (Canvas, UICanvas) / "Panel" / "Background"
//   "TopBarCanvas" / "CashBar" (Canvas, CashDisplayController) / "Background" / "Amount"
//                  / "EnergyBar" (Canvas, EnergyDisplayController) / "Background" / "Amount"
//                  / "LevelBar" (Canvas) / "Background" / "LevelText", "XPBar" / "Fill"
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
class UICanvases;

UICanvases* BuildCanvasLayer(eng::Engine& engine, ReferenceManager& refs);

// The canvas files' names, and what each must hold for the builder.
inline constexpr const char* kHintCanvasFile = "hint_canvas";
inline constexpr const char* kBoxSpecsCanvasFile = "box_look_panel";
inline constexpr const char* kTopBarFile = "top_bar";
std::vector<std::string> HintCanvasErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> BoxSpecsCanvasErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> TopBarErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora
