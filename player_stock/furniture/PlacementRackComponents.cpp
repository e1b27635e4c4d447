/*
 * Builds the helper boxes a furniture piece needs while it is being positioned. Box makes each one
 * as an unlit cube scaled to size. BuildPlacementParts puts the ghost and one floor grid under a
 * shared parent that starts switched off, then hangs an undrawn bounds box and a second grid
 * straight from the piece. The renderers are stored in the component, which is returned together
 * with the outer grid.
 */
#include "player_stock/furniture/PlacementRackComponents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace garmora {

namespace {

constexpr float kGridLift = 0.01f;    // above the floor, under the piece
constexpr float kGridMargin = 0.1f;   // each side beyond the piece's footprint
const eng::Vec4 kGhostColor{1.f, 1.f, 1.f, 0.45f};
const eng::Vec4 kGridColor{0.85f, 0.9f, 1.f, 0.35f};

eng::GameObject* Box(eng::GameObject& parent, const std::string& name, const eng::Vec3& pos, const eng::Vec3& size,
                     const eng::Vec4& color, eng::MeshRenderer** out) {
    // Parenting comes first, so pos and size are read in the parent's local space and follow the
    // piece when it moves or turns.
    eng::GameObject* go = parent.engine().CreateObject(name, parent.transform());
    go->setLayer(parent.layer());
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalScale(size);
    auto* r = go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
    r->material().unlit = true;
    if (out) *out = r;
    return go;
}

}  // namespace

PlacementParts BuildPlacementParts(eng::GameObject& piece, const eng::Vec3& center, const eng::Vec3& size,
                                   float placementRackYPos) {
    PlacementParts out;
    // The margin counts twice per axis: a piece 1.0 by 0.6 gets a grid 1.2 by 0.8, as a slab 0.005
    // thick.
    const eng::Vec3 footprint{size.x + 2 * kGridMargin, 0.005f, size.z + 2 * kGridMargin};
    const eng::Vec3 gridAt{center.x, kGridLift, center.z};

    eng::GameObject* parts = piece.engine().CreateObject("PlacementRackComponents", piece.transform());
    parts->setLayer(piece.layer());
    auto* c = parts->AddComponent<PlacementRackComponents>();
    c->placementRackYPos = placementRackYPos;
    eng::MeshRenderer* ghost = nullptr;
    // The ghost is 2 % larger than size around the same center, so a width of 2.0 becomes 2.04.
    Box(*parts, "Ghost", center, size * 1.02f, kGhostColor, &ghost);
    c->furnitureMeshrenderers.push_back(ghost);
    eng::MeshRenderer* grid = nullptr;
    eng::GameObject* gridGo = Box(*parts, "PlacementGrid", gridAt, footprint, kGridColor, &grid);
    c->placementRackGrid = gridGo->AddComponent<PlacementGrid>();
    c->placementRackGrid->groundGridMeshRend = grid;
    parts->SetActive(false);

    // Measured before the ghost is switched on, so it hangs from the piece itself and draws nothing.
    eng::MeshRenderer* bounds = nullptr;
    Box(piece, "PlacementBounds", center, size, eng::Vec4{0.f}, &bounds);
    bounds->setEnabled(false);
    c->placementFurnitureBounds = bounds;

    out.groundGrid = Box(piece, "GroundGrid", gridAt, footprint, kGridColor, nullptr);
    out.groundGrid->SetActive(false);
    out.components = c;
    return out;
}

}  // namespace garmora
