#pragma once
// The placement ghost of a furniture or decor piece: the box whose centre is tested against the
// store's volumes and whose unrotated size is the overlap box, the meshes tinted green or red
// while the piece is held, and the piece's own floor grid. The ghost object is switched on only
// while the piece is held; the bounds renderer stays enabled so it can be measured before that.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class MeshRenderer;
}  // namespace eng

namespace garmora {

// A floor grid drawn under a piece; its renderer takes the valid or invalid look.
class PlacementGrid : public eng::Component {
public:
    eng::MeshRenderer* groundGridMeshRend = nullptr;
};

class PlacementRackComponents : public eng::Component {
public:
    std::vector<eng::MeshRenderer*> furnitureMeshrenderers;  // the ghost meshes to tint
    eng::MeshRenderer* placementFurnitureBounds = nullptr;
    PlacementGrid* placementRackGrid = nullptr;
    float placementRackYPos = 0;  // the height of the piece's origin while it is held
};

// Builds a piece's placement parts (switched off) and its ground grid (switched off) as children
// of piece: a bounds box and a ghost of size at center (piece space), with grids under it.
struct PlacementParts {
    PlacementRackComponents* components = nullptr;
    eng::GameObject* groundGrid = nullptr;
};
PlacementParts BuildPlacementParts(eng::GameObject& piece, const eng::Vec3& center, const eng::Vec3& size,
                                   float placementRackYPos);

}  // namespace garmora
