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
class RacksHolder;
struct FurnitureRacksRecord;

// A furniture body drawn from its parts (in the piece's frame), and an outline that lights it.
eng::Mesh FurnitureBodyMesh(const std::string& name, const std::vector<LookPart>& parts);
HighlightState* AddOutline(eng::GameObject& go);
// Makes body the piece's solid body (furniture layer and tag, its mesh, collider and FurnitureMesh)
// and gives the piece its RacksHolder, lit by the body's outline; returns the body's mesh.
eng::Mesh BuildFurnitureBody(eng::GameObject& piece, eng::GameObject& body, const std::string& name,
                             const std::vector<LookPart>& parts, const eng::Vec3& colliderCenter,
                             const eng::Vec3& colliderSize, RacksHolder*& holder);

Furniture* BuildFurniturePiece(eng::Engine& engine, const Furniture& furnitureTemplate,
                               const FurnitureRacksRecord& racks, eng::Transform* at, FurnitureManager* manager,
                               float placementRackYPos = 0);

}  // namespace garmora
