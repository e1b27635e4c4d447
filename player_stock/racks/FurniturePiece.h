#pragma once
// Builds a furniture piece standing in the store from its template and its racks' table entry:
// the body (meshes and a solid collider tagged "Furniture" on the furniture layer, with its
// FurnitureMesh), then per rack its object (the rack kind, disabled until targeted, with its
// slots, hangers or heads), the rack's targetable area with its RackInteractable, the buy
// position and the price-tag board; then its placement parts and ground grid (placementRackYPos:
// the height of its origin while held). The piece is listed in FurnitureManager.sessionFurnitureList.
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "player_stock/products/ProductLooks.h"

namespace eng {
class Engine;
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class Furniture;
class FurnitureManager;
class HighlightState;
struct FurnitureRacksRecord;

// A furniture body drawn from its parts (in the piece's frame), and an outline that lights it.
eng::Mesh FurnitureBodyMesh(const std::string& name, const std::vector<LookPart>& parts);
HighlightState* AddOutline(eng::GameObject& go);

Furniture* BuildFurniturePiece(eng::Engine& engine, const Furniture& furnitureTemplate,
                               const FurnitureRacksRecord& racks, eng::Transform* at, FurnitureManager* manager,
                               float placementRackYPos = 0);

}  // namespace garmora
