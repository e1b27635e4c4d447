/*
 * Gives six physics layers their names by pairing each fixed layer number with its string, so that
 * later lookups by name find the number which colliders and ray masks work with.
 */
#include "player_stock/interaction/GameLayers.h"

#include "engine/physics/Physics.h"
#include "foundation/state/GameConstants.h"

namespace garmora {

void NameGameLayers() {
    eng::Physics::SetLayerName(GameLayers::kGroundLayer, GameLayers::kGround);
    eng::Physics::SetLayerName(GameLayers::kPlayerLayer, GameLayers::kPlayer);
    eng::Physics::SetLayerName(GameConstants::coProductLayerIndex, GameConstants::kCheckOutProductsLayerName);
    eng::Physics::SetLayerName(GameConstants::boxLayerIndex, GameConstants::kBoxLayerName);
    eng::Physics::SetLayerName(GameLayers::kInteractableLayer, GameLayers::kInteractable);
    eng::Physics::SetLayerName(GameLayers::kFurnitureLayer, GameLayers::kFurniture);
}

}  // namespace garmora
