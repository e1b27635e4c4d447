#pragma once
// The panel shown while a carried box is being set down: place, cancel and the two quarter
// turns, and the ghost's valid and invalid tints (assets/ui/box_placement_canvas.json). The
// placement manager binds the buttons.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Engine;
namespace ui {
class Button;
struct CanvasSpec;
}  // namespace ui
}  // namespace eng

namespace garmora {

class ReferenceManager;

inline constexpr const char* kBoxPlacementCanvasFile = "box_placement_canvas";

class BoxPlacementCanvas : public eng::Component {
public:
    eng::ui::Button* placeBttn = nullptr;
    eng::ui::Button* cancelBttn = nullptr;
    eng::ui::Button* rotateRightBttn = nullptr;
    eng::ui::Button* rotateLeftBttn = nullptr;
    eng::Vec4 validColor{0.2f, 0.85f, 0.35f, 0.55f};
    eng::Vec4 inValidColor{0.95f, 0.2f, 0.2f, 0.55f};
};

std::vector<std::string> BoxPlacementCanvasErrors(const eng::ui::CanvasSpec& spec);
BoxPlacementCanvas* BuildBoxPlacementCanvas(eng::Engine& engine);

}  // namespace garmora
