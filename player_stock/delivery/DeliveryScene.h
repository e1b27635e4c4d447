#pragma once
// Adds the delivery road to the gameplay scene: order processing, the delivery queue and its
// saver, the delivery panel of the HUD, the truck with its two paths and the drop points.
// Drop points and the truck's paths are the store layout's (built before this); without a store,
// the scene's objects named "DeliveryPos..." (in name order), "TruckPathToStore" and
// "TruckPathFromStore", else a default street in front of the origin. Boxes are set down on the
// store's ground layer.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildDelivery(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
