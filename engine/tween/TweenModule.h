#pragma once
// The tween runner: advances every tween and sequence in the frame's Update hook (after the
// components' Update, routines and delayed calls), on game or real time per tween.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Module.h"
#include "engine/tween/Tween.h"

namespace eng {
class Engine;
}

namespace eng::tween {

class TweenModule : public Module {
public:
    explicit TweenModule(Engine& engine);
    ~TweenModule() override;

    void Update() override;

    // Starts a made tween (the factories call this). It takes its first step in this frame's
    // Update hook when made before it, else in the next frame.
    void Register(const std::shared_ptr<detail::Core>& core);
    // Kills every running tween and sequence whose target is target (a Transform, or the object a
    // float property names); tweens inside a sequence belong to the sequence and are left alone.
    // Returns how many were killed.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    std::size_t ActiveCount() const;

    // The ease of tweens that set none.
    void SetDefaultEase(Ease e) { defaultEase_ = e; }
    Ease defaultEase() const { return defaultEase_; }

    // The clock a tween runs on, in seconds.
    double Clock(bool realTime) const;

private:
    friend class TweenHandle;
    friend class Sequence;
    struct Chain {
        bool realTime;
        double at;
    };
    // While a tween's completion runs, tweens made in it start at its exact end time.
    double StartClockFor(bool realTime) const;
    void Advance(detail::Core& c, double t);
    void AdvanceTween(detail::Core& c, double t);
    void AdvanceSequence(detail::Core& c, double t);
    void Finish(detail::Core& c, double endClock, bool chained);
    void Render(detail::Core& c, double t);
    void RenderTimeline(detail::Core& c, double from, double to, bool resetPass);
    void CompleteNow(detail::Core& c);
    bool TargetGone(const detail::Core& c) const { return c.alive && !*c.alive; }

    Engine& engine_;
    std::vector<std::shared_ptr<detail::Core>> active_;
    std::vector<Chain> chain_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Ease defaultEase_ = Ease::OutQuad;
    bool updating_ = false;
};

// The current engine's tween runner, added to it when it has none.
TweenModule* Tweens();

}  // namespace eng::tween
