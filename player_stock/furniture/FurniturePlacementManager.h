#pragma once
// Moving furniture around the store. Placement itself is not built yet: starting to place a
// piece hands control straight back (the placement buttons hidden, targeting on again).
#include "engine/core/Component.h"

namespace garmora {

class Furniture;

class FurniturePlacementManager : public eng::Component {
public:
    void StartPlacingFurniture(Furniture* furniture);
    void PlaceFurniture();
    void RotateLeft90() {}
    void RotateRight90() {}
};

}  // namespace garmora
