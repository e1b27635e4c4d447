#include "player_stock/store/StoreLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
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

void StoreLayout::PrebuildNavMesh(const std::vector<eng::ActiveOverride>& overrides) {
    if (auto* nav = engine().GetModule<eng::NavMeshModule>())
        nav->Prebuild(nav->CollectBoxColliders(GameLayers::WalkableMask(), GameLayers::ObstacleMask(), overrides));
}

void StoreLayout::Start() {
    // A store with furniture placement builds its navigation once the saved pieces stand where
    // they were left (the placement manager starts after the managers that place them); building
    // it here as well would build it twice at every start.
    if (engine().FindObjectOfType<FurniturePlacementManager>()) return;
    RebuildNavMesh();
}

}  // namespace garmora
