/*
 * Keeps lists of the registered clip players, animators and look-at constraints and advances them
 * once per Update, each list through a copy, so that a callback may register or unregister members
 * during the pass. The clip and controller libraries are filled once, in the constructor, and
 * their faults are logged there. The lists hold bare pointers, so whatever registers must
 * unregister before it is destroyed.
 */
#include "engine/anim/AnimationModule.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng::anim {
namespace {

template <class T>
void Add(std::vector<T*>& list, T* p) {
    // A second registration is ignored; a duplicate would be advanced twice a frame.
    if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}
template <class T>
void Remove(std::vector<T*>& list, T* p, std::uint64_t& removals) {
    const auto before = list.size();
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
    // Counts only real removals, since each one makes a running pass search its list.
    if (list.size() != before) ++removals;
}
// Runs f on each, skipping those that left the list meanwhile (an event may disable them): only
// once something left is the list searched.
template <class T, class F>
void Each(std::vector<T*>& list, std::vector<T*>& copy, const std::uint64_t& removals, F f) {
    // Members registered during the pass are not in the copy and first run next frame.
    copy.assign(list.begin(), list.end());
    const std::uint64_t seen = removals;
    for (T* p : copy)
        if (removals == seen || std::find(list.begin(), list.end(), p) != list.end()) f(p);
}

}  // namespace

AnimationModule::AnimationModule(Engine& engine, const std::filesystem::path& animDir) : engine_(engine) {
    // Clips come first because the controllers are loaded against them.
    clips_.LoadFolder(animDir / "clips");
    controllers_.LoadFolder(animDir / "controllers", clips_);
    for (auto& e : errors()) GM_ERROR(e);
}

std::vector<std::string> AnimationModule::errors() const {
    std::vector<std::string> out = clips_.errors();
    out.insert(out.end(), controllers_.errors().begin(), controllers_.errors().end());
    return out;
}

void AnimationModule::Update() {
    const float dt = engine_.time().deltaTime;
    const float realDt = engine_.time().unscaledDeltaTime;
    // A player with unscaledTime set takes the unscaled delta, the others game time.
    Each(players_, playersPass_, removals_, [dt, realDt](ClipPlayer* p) { p->Advance(p->unscaledTime ? realDt : dt); });
    Each(animators_, animatorsPass_, removals_, [dt](Animator* a) { a->Advance(dt); });
    Each(constraints_, constraintsPass_, removals_, [](LookAtConstraint* c) { c->Apply(); });
}

void AnimationModule::Register(ClipPlayer* p) { Add(players_, p); }
void AnimationModule::Unregister(ClipPlayer* p) { Remove(players_, p, removals_); }
void AnimationModule::Register(Animator* a) { Add(animators_, a); }
void AnimationModule::Unregister(Animator* a) { Remove(animators_, a, removals_); }
void AnimationModule::Register(LookAtConstraint* c) { Add(constraints_, c); }
void AnimationModule::Unregister(LookAtConstraint* c) { Remove(constraints_, c, removals_); }

// The first call adds the module, so the folders are read then; later calls return the same one.
AnimationModule* Animation(Engine& engine) {
    if (auto* m = engine.GetModule<AnimationModule>()) return m;
    return engine.AddModule<AnimationModule>(engine, AssetsDir() / "anim");
}

AnimationModule* Animation() { return Engine::HasCurrent() ? Animation(Engine::Current()) : nullptr; }

}  // namespace eng::anim
