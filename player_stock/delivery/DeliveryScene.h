#pragma once
// Adds the delivery road to the gameplay scene: order processing, the delivery queue and its
// saver, the delivery panel of the HUD, the truck with its two paths and the drop points.
// Drop points are the scene's objects named "DeliveryPos..." (in name order) and the truck's
// paths the objects named "TruckPathToStore" and "TruckPathFromStore", when the store layout has
// placed them; otherwise a default street in front of the origin is laid out.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildDelivery(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
