#pragma once
// Tween and sequence handles. A tween moves one value of one target from where it is when the
// tween starts (after its delay) to an end value over a duration; a sequence plays tweens and
// callbacks on one timeline. Both run on game time (stopping while the time scale is 0) unless
// SetUpdate(true) puts them on real time.
//
//   eng::tween::Scale(panel, 1.2f, 0.35f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete([&] {
//       eng::tween::Scale(panel, 1.f, 0.1f);
//   });
//
// Timing is exact: the frame that reaches a tween's end time sets the end value and runs its
// completion once, whatever the frame step. A tween started from another one's completion starts
// at that one's exact end time, so a chain of tweens lasts the sum of their durations. A tween
// whose target object is destroyed stops silently, without its completion.
//
// Handles are cheap shared references; a handle of a tween that finished or was killed stays
// valid and reports !IsActive().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace eng::tween {

enum class LoopType {
    Restart,  // every loop plays from the start value to the end value
    Yoyo,     // loops alternate forwards and backwards
};

class TweenModule;

namespace detail {

struct Core {
    bool isSequence = false;
    double duration = 0;  // one loop; a sequence's is the length of its timeline
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    EaseSpec ease;
    bool realTime = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // The target, for kill by target and for stopping when it is destroyed.
    const void* target = nullptr;
    AliveToken alive;  // empty: nothing to watch
    // A tween: capture reads the start value; apply writes the value at eased progress p.
    std::function<void()> capture;
    std::function<void(float p)> apply;

    // A sequence's timeline.
    struct Item {
        double at = 0;
        std::shared_ptr<Core> child;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    double lastAt = 0;       // where Join places the next tween
    int seqLoop = 0;         // the loop being played
    double seqPosition = 0;  // timeline position within it

    // State.
    std::weak_ptr<bool> moduleAlive;
    TweenModule* module = nullptr;
    double startClock = 0;  // the clock value at the start (before the delay)
    bool registered = false;
    bool nested = false;  // inside a sequence, which drives it
    bool started = false;  // the delay is over and the start value captured
    bool finished = false;
    bool killed = false;
    bool completing = false;

    double FullDuration() const { return loops < 0 ? -1 : delay + duration * loops; }
};

}  // namespace detail

// What tweens and sequences share.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}

    // Stops it at once. With complete, it first jumps to its end value and runs its completion.
    void Kill(bool complete = false);
    // Running or waiting for its delay (not finished, not killed, and started by the module).
    bool IsActive() const;
    bool IsComplete() const { return core_ && core_->finished; }
    // Seconds of one loop, or with includeLoops of the whole run after the delay (-1: endless).
    float Duration(bool includeLoops = true) const;
    const void* target() const { return core_ ? core_->target : nullptr; }
    bool valid() const { return core_ != nullptr; }
    const std::shared_ptr<detail::Core>& core() const { return core_; }

protected:
    void DoSetEase(EaseSpec e);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetUpdate(bool realTime);

    std::shared_ptr<detail::Core> core_;
};

// The chainable settings, returning the handle's own type.
template <class Self>
class Fluent : public TweenHandle {
public:
    using TweenHandle::TweenHandle;
    Self& SetEase(Ease e, float param = 0) {
        DoSetEase(EaseSpec{e, param, nullptr});
        return self();
    }
    // A curve given by (progress, value) points.
    Self& SetEase(EaseCurve curve) {
        DoSetEase(EaseSpec{Ease::Curve, 0, std::make_shared<const EaseCurve>(std::move(curve))});
        return self();
    }
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // loops < 0: endless (not inside a sequence). 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    // true: real time, running while the game's time scale is 0; false: game time.
    Self& SetUpdate(bool realTime) {
        DoSetUpdate(realTime);
        return self();
    }
    // Runs once, when the last loop ends (or on Kill(true)); never for a killed tween.
    Self& OnComplete(std::function<void()> fn) {
        if (core_) core_->onComplete = std::move(fn);
        return self();
    }
    // Runs after every step that changed the value, the last one included.
    Self& OnUpdate(std::function<void()> fn) {
        if (core_) core_->onUpdate = std::move(fn);
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public Fluent<Tween> {
public:
    using Fluent<Tween>::Fluent;
};

// Tweens and callbacks on one timeline. Tweens added to a sequence are played by it (their own
// delay and loops included) and no longer on their own; an endless tween plays once there.
// Build a sequence before it starts (the frame after it is made, or after its delay). A sequence
// plays its timeline linearly; the eases are those of the tweens in it.
class Sequence : public Fluent<Sequence> {
public:
    using Fluent<Sequence>::Fluent;
    // At the end of the timeline.
    Sequence& Append(const TweenHandle& t);
    // At the same time as the last tween appended, joined or inserted.
    Sequence& Join(const TweenHandle& t);
    // At a time from the start of the timeline.
    Sequence& Insert(float at, const TweenHandle& t);
    // Lengthens the timeline by seconds (an empty sequence with an interval is a timer).
    Sequence& AppendInterval(float seconds);
    // Delays everything already in the timeline by seconds.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    bool Accepts(const TweenHandle& t) const;
    void Place(double at, const TweenHandle& t);
};

}  // namespace eng::tween
