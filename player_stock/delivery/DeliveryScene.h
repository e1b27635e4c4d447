#pragma once
// Adds the delivery road to the gameplay scene: order processing, the delivery queue and its
// saver, the delivery panel of the HUD (assets/ui/delivery_canvas.json, placed in the HUD's
// canvas), the truck with its two paths and the drop points. Drop points and the truck's paths
// are the store layout's (built before this, and required by the content check). Boxes are set
// down on the store's ground layer.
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

inline constexpr const char* kDeliveryCanvasFile = "delivery_canvas";

void BuildDelivery(eng::Engine& engine, ReferenceManager& refs);
// Every element the delivery panel's builder binds that the file lacks or has of the wrong kind.
std::vector<std::string> DeliveryCanvasErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora
