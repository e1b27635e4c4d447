#include "engine/Setup.h"

#include <filesystem>

#include "engine/audio/AudioModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenModule.h"

namespace eng {

void InstallHeadlessModules(Engine& engine) {
    const std::filesystem::path assets = AssetsDir();
    engine.AddModule<PhysicsModule>(engine);
    engine.AddModule<NavMeshModule>(engine);
    engine.AddModule<tween::TweenModule>(engine);
    engine.AddModule<audio::AudioModule>(engine, assets / "sounds");
    engine.AddModule<loc::Localization>(assets / "localization");
}

}  // namespace eng
