#pragma once
// Builds the canvas layer of the gameplay scene from the layout table: the UICanvases component,
// the hint line, the box look-at panel and the top bar's cash and energy bars with their display
// controllers. Fills the registry's UICanvases, CashDisplayController and EnergyDisplayController.
// The HUD and the joystick canvas are built with the HUD, which sets gameplayCanvas, fpcCanvas,
// the two HUD buttons and adds its canvases to canvasesToTurnOffOn.
//
// Objects, by name path:
//   "HintCanvas" (Canvas, UICanvas, HintCanvas) / "Panel" (the scaling panel) / "Background", "HintText"
//   "BoxSpecsCanvas" (Canvas, UICanvas) / "Panel" / "Background"
//   "TopBarCanvas" / "CashBar" (Canvas, CashDisplayController) / "Background" / "Amount"
//                  / "EnergyBar" (Canvas, EnergyDisplayController) / "Background" / "Amount"
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
class UICanvases;

UICanvases* BuildCanvasLayer(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
