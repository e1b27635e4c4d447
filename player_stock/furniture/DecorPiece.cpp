/*
 * Builds a decor piece in the scene from a template's data. The root object carries the Decor
 * component, and a child body carries the mesh, collider and hold-to-move interactable. The parts
 * are linked to each other while the root is inactive, and it is switched on as the last step.
 */
#include "player_stock/furniture/DecorPiece.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorInteractable.h"
#include "player_stock/furniture/PlacementRackComponents.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/store/GameLayers.h"

namespace garmora {

Decor* BuildDecorPiece(eng::Engine& e, const Decor& t, float placementRackYPos) {
    eng::GameObject* go = e.CreateObject(t.contentId);
    // Kept off while being built, so that the piece is not active with its pointers still unset.
    go->SetActive(false);
    auto* piece = go->AddComponent<Decor>();
    piece->contentId = t.contentId;
    piece->myIndexInDecorManager = t.myIndexInDecorManager;
    piece->paymentMethod = t.paymentMethod;
    piece->unitPrice = t.unitPrice;
    piece->decorRender = t.decorRender;
    piece->boughtable = t.boughtable;
    piece->decorName = t.decorName;
    piece->reqShopLevel = t.reqShopLevel;
    piece->bodySize = t.bodySize;
    piece->bodyColor = t.bodyColor;
    // The save record needs the template index too, since that is what a later load rebuilds the
    // piece from.
    piece->decorData.decorPrefabIndexInDecorManager = t.myIndexInDecorManager;

    // Half the height up puts the underside at the root's own level: a body 0.5 high has its
    // centre at 0.25 and reaches from 0 to 0.5.
    const eng::Vec3 center{0.f, t.bodySize.y * 0.5f, 0.f};
    eng::GameObject* body = e.CreateObject("Body", go->transform());
    body->setLayer(GameLayers::kFurniture);
    body->setTag("Furniture");
    body->transform()->setLocalPosition(center);
    body->transform()->setLocalScale(t.bodySize);
    body->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), t.bodyColor);
    auto* collider = body->AddComponent<eng::BoxCollider>();
    auto* mesh = body->AddComponent<FurnitureMesh>();
    mesh->myCollider = collider;
    auto* hold = body->AddComponent<DecorInteractable>();
    // The interactable sits on the body but has to move the whole piece, so it is given the Decor
    // of the root.
    hold->decor = piece;
    hold->furnitureMesh = mesh;
    hold->highlightState = AddOutline(*body);
    piece->decorInteractable = body;

    // The placement parts get the same centre and size as the body, so they match its outline.
    const PlacementParts parts = BuildPlacementParts(*go, center, t.bodySize, placementRackYPos);
    piece->placementRackComponents = parts.components;
    piece->groundGrid = parts.groundGrid;
    go->SetActive(true);
    return piece;
}

}  // namespace garmora
