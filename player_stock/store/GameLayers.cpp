/*
 * Ties layer numbers to names through one table, read forwards to name the layers on the physics
 * module and backwards to find a number by name.
 */
#include "player_stock/store/GameLayers.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace garmora {

namespace {
// A new layer needs a row here and the array size raised with it. With fewer rows than the size,
// the rest would be filled as layer 0 with an empty name.
constexpr std::array<std::pair<int, std::string_view>, 7> kTable{{
    {GameLayers::kDefault, GameLayers::kDefaultName},
    {GameLayers::kFurniture, GameLayers::kFurnitureName},
    {GameLayers::kInteractable, GameLayers::kInteractableName},
    {GameLayers::kCheckOutProducts, GameLayers::kCheckOutProductsName},
    {GameLayers::kBox, GameLayers::kBoxName},
    {GameLayers::kGround, GameLayers::kGroundName},
    {GameLayers::kPlayer, GameLayers::kPlayerName},
}};
}  // namespace

void GameLayers::Apply(eng::PhysicsModule& physics) {
    for (const auto& [layer, name] : kTable) physics.SetLayerName(layer, std::string(name));
}

void GameLayers::Apply() {
    if (auto* physics = eng::PhysicsModule::Current()) {
        Apply(*physics);
        return;
    }
    GM_WARN("layers: no physics module to name the game's layers on");
}

// The match is exact, including case: "Ground" gives 10, "ground" gives -1.
int GameLayers::FromName(std::string_view name) {
    for (const auto& [layer, n] : kTable)
        if (n == name) return layer;
    return -1;
}

}  // namespace garmora
