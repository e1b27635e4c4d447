#pragma once
// Builds a furniture piece standing in the store from its template and its racks' table entry:
// the body (meshes and a solid collider tagged "Furniture" on the furniture layer, with its
// FurnitureMesh), then per rack its object (the rack kind, disabled until targeted, with its
// slots, hangers or heads), the rack's targetable area with its RackInteractable, the buy
// position and the price-tag board; then its placement parts and ground grid (placementRackYPos:
// the height of its origin while held). The piece is listed in FurnitureManager.sessionFurnitureList.
namespace eng {
class Engine;
class Transform;
}  // namespace eng

namespace garmora {

class Furniture;
class FurnitureManager;
struct FurnitureRacksRecord;

Furniture* BuildFurniturePiece(eng::Engine& engine, const Furniture& furnitureTemplate,
                               const FurnitureRacksRecord& racks, eng::Transform* at, FurnitureManager* manager,
                               float placementRackYPos = 0);

}  // namespace garmora
