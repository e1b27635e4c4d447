#pragma once
// The animation runner: the content's clips, and every playing clip player, advanced on game
// time in the frame's Update hook (after the components' Update, routines and tweens).
#include <filesystem>
#include <vector>

#include "engine/anim/ClipLibrary.h"
#include "engine/core/Module.h"

namespace eng {
class Engine;
}

namespace eng::anim {

class ClipPlayer;

class AnimationModule : public Module {
public:
    // Reads the clips of `animDir`/clips (the content's anim folder).
    AnimationModule(Engine& engine, const std::filesystem::path& animDir);
    int Priority() const override { return 10; }  // after the tweens
    void Update() override;

    ClipLibrary& clips() { return clips_; }
    const ClipLibrary& clips() const { return clips_; }

    void Register(ClipPlayer* p);
    void Unregister(ClipPlayer* p);

private:
    Engine& engine_;
    ClipLibrary clips_;
    std::vector<ClipPlayer*> players_;
};

// The engine's animation runner, added to it (reading the content's clips) when it has none.
AnimationModule* Animation(Engine& engine);
AnimationModule* Animation();  // the current engine's; null when none runs

}  // namespace eng::anim
