#include "player_stock/store/StoreLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "player_stock/store/GameLayers.h"

namespace garmora {

StoreLayout* StoreLayout::Find() {
    if (!eng::Engine::HasCurrent()) return nullptr;
    return eng::Engine::Current().FindObjectOfType<StoreLayout>();
}

bool StoreLayout::RebuildNavMesh() {
    auto* nav = engine().GetModule<eng::NavMeshModule>();
    if (!nav) {
        GM_WARN("store: no navigation module; customers will have no paths");
        return false;
    }
    nav->ClearSources();
    nav->AddBoxCollidersOnLayers(GameLayers::WalkableMask(), GameLayers::ObstacleMask());
    return nav->Build();
}

void StoreLayout::Start() { RebuildNavMesh(); }

}  // namespace garmora
