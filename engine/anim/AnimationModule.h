#pragma once
// The animation runner: the content's clips and animator controllers, and every clip player,
// animator and look-at constraint, advanced on game time in the frame's Update hook (after the
// components' Update, routines, tweens and the navigation agents' moves): clip players, then
// animators (with their IK), then constraints.
#include <filesystem>
#include <cstdint>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Module.h"

namespace eng {
class Engine;
}

namespace eng::anim {

class Animator;
class ClipPlayer;
class LookAtConstraint;

class AnimationModule : public Module {
public:
    // Reads the clips of `animDir`/clips and the controllers of `animDir`/controllers.
    AnimationModule(Engine& engine, const std::filesystem::path& animDir);
    int Priority() const override { return 10; }  // after the tweens and the agents
    void Update() override;

    ClipLibrary& clips() { return clips_; }
    const ClipLibrary& clips() const { return clips_; }
    ControllerLibrary& controllers() { return controllers_; }
    const ControllerLibrary& controllers() const { return controllers_; }
    // Every fault of the clips and controllers read, as "file: JSON path: message".
    std::vector<std::string> errors() const;

    void Register(ClipPlayer* p);
    void Unregister(ClipPlayer* p);
    void Register(Animator* a);
    void Unregister(Animator* a);
    void Register(LookAtConstraint* c);
    void Unregister(LookAtConstraint* c);

private:
    Engine& engine_;
    ClipLibrary clips_;
    ControllerLibrary controllers_;
    std::vector<ClipPlayer*> players_;
    std::vector<Animator*> animators_;
    std::vector<LookAtConstraint*> constraints_;
    // Each frame's copies of the lists (kept to spare an allocation a frame) and a count of
    // unregistrations, which tells a pass whether anything left its list meanwhile.
    std::vector<ClipPlayer*> playersPass_;
    std::vector<Animator*> animatorsPass_;
    std::vector<LookAtConstraint*> constraintsPass_;
    std::uint64_t removals_ = 0;
};

// The engine's animation runner, added to it (reading the content's anim folder) when it has none.
AnimationModule* Animation(Engine& engine);
AnimationModule* Animation();  // the current engine's; null when none runs

}  // namespace eng::anim
