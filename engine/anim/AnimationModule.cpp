#include "engine/anim/AnimationModule.h"

#include <algorithm>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng::anim {

AnimationModule::AnimationModule(Engine& engine, const std::filesystem::path& animDir) : engine_(engine) {
    clips_.LoadFolder(animDir / "clips");
    for (auto& e : clips_.errors()) GM_ERROR(e);
}

void AnimationModule::Update() {
    const float dt = engine_.time().deltaTime;
    // A clip event may enable or disable players: walk a copy, skipping those gone meanwhile.
    const std::vector<ClipPlayer*> players = players_;
    for (ClipPlayer* p : players)
        if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->Advance(dt);
}

void AnimationModule::Register(ClipPlayer* p) {
    if (std::find(players_.begin(), players_.end(), p) == players_.end()) players_.push_back(p);
}

void AnimationModule::Unregister(ClipPlayer* p) { players_.erase(std::remove(players_.begin(), players_.end(), p), players_.end()); }

AnimationModule* Animation(Engine& engine) {
    if (auto* m = engine.GetModule<AnimationModule>()) return m;
    return engine.AddModule<AnimationModule>(engine, AssetsDir() / "anim");
}

AnimationModule* Animation() { return Engine::HasCurrent() ? Animation(Engine::Current()) : nullptr; }

}  // namespace eng::anim
