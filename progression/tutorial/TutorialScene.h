#pragma once
// Builds the first-time tutorial into the scene being built: the controller's values and step
// records from assets/tutorial/tutorial.json, the first box (closed, a box of the first product,
// off until its step) at the store's firstBoxSpot, the tutorial camera, the event system, the
// player placements and the first steps' panels (assets/ui/tutorial_canvas.json: welcomePanel,
// a button; lookAroundPanel, moveAroundPanel). Run after the store, the player, the boxes, the racks, the storage room,
// the checkout and the day cycle are built.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

inline constexpr const char* kFirstBoxName = "FirstBox";
inline constexpr const char* kTutorialCanvasName = "TutorialCanvas";

void BuildTutorial(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
