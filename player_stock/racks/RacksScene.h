#pragma once
// Builds the shopping service's rack list, the furniture placement stand-in and the set-price
// panel into the scene being built, and stands the starter clothes rack (FurnitureManager.
// firstFurniture) at the store's first rack slot. Run after BuildStoreCanvas and BuildBoxes.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildRacks(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
