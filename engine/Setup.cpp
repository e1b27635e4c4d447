/*
 * Fills an engine with its module set in one pass. Each AddModule call names a concrete type and
 * passes on that module's constructor arguments: the engine for those that work on it, an asset
 * folder for those that read files, or nothing. Lookups elsewhere use the same concrete type, as
 * the ad interfaces do when they ask for ads::LocalAdNetwork, so swapping a type here means
 * changing those lookups too.
 */
#include "engine/Setup.h"

#include <filesystem>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/localization/Localization.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Toast.h"
#include "engine/services/LocalConsent.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldPicker.h"
#include "engine/script/ScriptCommands.h"
#include "engine/platform/UrlOpener.h"
#include "engine/script/Snapshot.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/ReviewService.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void InstallHeadlessModules(Engine& engine) {
    // One root serves the three folders below, so animation, sound and localization files come
    // from the same asset tree.
    const std::filesystem::path assets = AssetsDir();
    engine.AddModule<InputSystem>(engine);
    engine.AddModule<ui::UiSystem>(engine);
    engine.AddModule<PhysicsModule>(engine);
    engine.AddModule<NavMeshModule>(engine);
    engine.AddModule<tween::TweenModule>(engine);
    engine.AddModule<anim::AnimationModule>(engine, assets / "anim");
    engine.AddModule<audio::AudioModule>(engine, assets / "sounds");
    engine.AddModule<loc::Localization>(assets / "localization");
    engine.AddModule<RenderSystem>(engine);
    engine.AddModule<Haptics>();
    engine.AddModule<Toast>();
    engine.AddModule<Device>()->systemMemoryMB = Device::MachineMemoryMB();
    // This one object answers for both ad interfaces, AdNetwork and SecondaryAdNetwork, so no
    // second module is added for the other network.
    engine.AddModule<ads::LocalAdNetwork>(engine);
    engine.AddModule<UrlOpener>();
    engine.AddModule<svc::ReviewService>(engine);
    engine.AddModule<svc::RemoteBackendOptions>();
    engine.AddModule<svc::LocalConsent>(engine);
    engine.AddModule<svc::LocalNotificationService>(engine);
    InstallWorldPicker(engine);
    engine.AddModule<StateSnapshot>(engine);
    engine.AddModule<ScriptCommands>();
}

}  // namespace eng
