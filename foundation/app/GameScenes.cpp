#include "foundation/app/GameScenes.h"

#include "engine/core/Engine.h"
#include "foundation/audio/SoundTable.h"
#include "player_stock/products/ProductCatalogue.h"

namespace garmora {

void RegisterGameScenes(eng::Engine& engine) {
    // Until the shell is built, the gameplay scene is a bare floor to stand on.
    engine.RegisterScene(kGameplayScene, [](eng::Engine& e) {
        auto* floor = e.CreateObject("Floor");
        floor->transform()->setLocalScale({20.f, 0.1f, 20.f});
        CreateSoundManagerFromAssets(e, DefaultAssetsDir());
    });
}

const std::string& FirstScene() { return kGameplayScene; }

}  // namespace garmora
