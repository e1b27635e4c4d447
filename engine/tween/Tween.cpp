/*
 * Builds, runs and ends tweens and sequences. Handles and the module's active_ list share
 * ownership of a Core, whose flags decide what happens to it. Update gives Advance the time since
 * startClock; Advance waits out the delay, captures the start value once, then steps the tween or
 * the sequence's timeline. A sequence drives its nested children through RenderTimeline, which
 * calls Advance again with times relative to each child's place. Finish sets the end value and
 * runs the callbacks, whether time ran out or CompleteNow forced the end. Sequences take items
 * only until they start.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenModule.h"

namespace eng::tween {
namespace {

// Clock values are sums of float frame steps; this absorbs their rounding so that a tween of
// 0.45 s ends on the frame at 0.45 s.
constexpr double kEps = 1e-6;

// The module pointer is raw, so a handle that outlives the module must ask here first: the weak
// token expires when the module's own shared pointer goes.
bool ModuleAlive(const detail::Core& c) { return c.module && !c.moduleAlive.expired(); }

// Searches nested sequences at every depth, so that a cycle through several levels is found too.
bool Contains(const detail::Core& seq, const detail::Core* needle) {
    for (const auto& item : seq.items) {
        if (!item.child) continue;
        if (item.child.get() == needle || Contains(*item.child, needle)) return true;
    }
    return false;
}

// The end of the timeline: explicit length or the latest end of an item.
void Recompute(detail::Core& seq, double explicitLength) {
    // Starting from the given length keeps intervals that reach past the last item; the timeline
    // can grow here but not shrink.
    double d = explicitLength;
    for (auto& item : seq.items) {
        if (item.child) {
            // FullDuration is -1 for an endless child, which would give the timeline a wrong end,
            // so the loop count is settled first.
            if (item.child->loops < 0) {
                GM_WARN("tween: an endless tween inside a sequence plays once");
                item.child->loops = 1;
            }
            d = std::max(d, item.at + item.child->FullDuration());
        } else {
            d = std::max(d, item.at);
        }
    }
    seq.duration = d;
}

}  // namespace

// ---------------------------------------------------------------- handles

void TweenHandle::Kill(bool complete) {
    if (!core_ || core_->finished || core_->killed) return;
    // CompleteNow runs user callbacks. Setting killed only afterwards matters, because Finish
    // skips the callbacks of a killed core.
    if (complete && ModuleAlive(*core_)) {
        core_->module->CompleteNow(*core_);
    }
    // Only marks the core; the module drops it from active_ in a later sweep, so this can be
    // called from inside a callback.
    core_->killed = true;
}

bool TweenHandle::IsActive() const { return core_ && core_->registered && !core_->finished && !core_->killed; }

float TweenHandle::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return static_cast<float>(core_->duration);
    if (core_->loops < 0) return -1;
    return static_cast<float>(core_->duration * core_->loops);
}

void TweenHandle::DoSetEase(EaseSpec e) {
    if (!core_) return;
    if (e.kind == Ease::Curve && (!e.curve || e.curve->empty())) {
        GM_WARN("tween: an ease curve needs at least one point; linear is used");
        e = EaseSpec{Ease::Linear, 0, nullptr};
    }
    // 0 makes the eases fall back to their defaults.
    if (!std::isfinite(e.param)) e.param = 0;
    core_->ease = std::move(e);
}

void TweenHandle::DoSetDelay(float seconds) {
    if (!core_) return;
    if (!std::isfinite(seconds) || seconds < 0) {
        GM_WARN("tween: delay ", seconds, " refused; 0 is used");
        seconds = 0;
    }
    core_->delay = seconds;
}

void TweenHandle::DoSetLoops(int loops, LoopType type) {
    if (!core_) return;
    if (loops == 0) loops = 1;
    if (loops < 0) {
        loops = -1;
        // Covers loops set after the tween joined; Place does the same for loops set before.
        if (core_->nested) {
            GM_WARN("tween: an endless tween inside a sequence plays once");
            loops = 1;
        }
    }
    core_->loops = loops;
    core_->loopType = type;
}

void TweenHandle::DoSetUpdate(bool realTime) {
    if (!core_ || core_->realTime == realTime) return;
    // A nested tween gets its time from its sequence, so its startClock needs no move.
    if (core_->registered && !core_->nested && ModuleAlive(*core_)) {
        // Keep the time already run: move the start to the other clock.
        const double ran = core_->module->Clock(core_->realTime) - core_->startClock;
        // A tween that started at 8 on a clock now at 10 has run 2 s; if the other clock shows 50,
        // its start becomes 48 and it goes on without a jump.
        core_->startClock = core_->module->Clock(realTime) - ran;
    }
    core_->realTime = realTime;
}

// ---------------------------------------------------------------- sequences

bool Sequence::Accepts(const TweenHandle& t) const {
    if (!core_) return false;
    const auto& child = t.core();
    if (!child) {
        GM_WARN("tween: an empty handle cannot join a sequence");
        return false;
    }
    // After the start the timeline is already being played, and its length and passed items must
    // not change.
    if (core_->started || core_->finished || core_->killed) {
        GM_WARN("tween: a sequence that has started takes no more tweens");
        return false;
    }
    if (child.get() == core_.get() || (child->isSequence && Contains(*child, core_.get()))) {
        GM_WARN("tween: a sequence cannot contain itself");
        return false;
    }
    // One parent at most: two sequences would both advance the same core and overwrite its state.
    if (child->nested) {
        GM_WARN("tween: a tween already in a sequence cannot join another");
        return false;
    }
    if (child->started || child->finished || child->killed) {
        GM_WARN("tween: a tween that has started or ended cannot join a sequence");
        return false;
    }
    return true;
}

void Sequence::Place(double at, const TweenHandle& t) {
    const auto& child = t.core();
    // From now on Update skips the child and its next sweep drops it from active_; the shared
    // pointer in the item keeps it alive.
    child->nested = true;
    if (child->loops < 0) {
        GM_WARN("tween: an endless tween inside a sequence plays once");
        child->loops = 1;
    }
    detail::Core::Item item;
    item.at = at;
    item.child = child;
    // Inserts after items of equal time, so these keep the order in which they were added.
    // RenderTimeline relies on the sorting to stop early.
    auto pos = std::upper_bound(core_->items.begin(), core_->items.end(), at,
                                [](double v, const detail::Core::Item& i) { return v < i.at; });
    core_->items.insert(pos, std::move(item));
    core_->lastAt = at;
    Recompute(*core_, core_->duration);
}

Sequence& Sequence::Append(const TweenHandle& t) {
    // The duration is the end of the longest item so far. Append 1 s, join 2 s, and the next
    // Append lands at 2.
    if (Accepts(t)) Place(core_->duration, t);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& t) {
    if (Accepts(t)) Place(core_->lastAt, t);
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenHandle& t) {
    if (!std::isfinite(at) || at < 0) {
        GM_WARN("tween: sequence insert at ", at, " refused; 0 is used");
        at = 0;
    }
    if (Accepts(t)) Place(at, t);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!core_ || core_->started) return *this;
    if (!std::isfinite(seconds) || seconds < 0) {
        GM_WARN("tween: sequence interval ", seconds, " refused");
        return *this;
    }
    // lastAt stays put, so a Join after the interval still lines up with the last tween.
    core_->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!core_ || core_->started) return *this;
    if (!std::isfinite(seconds) || seconds < 0) {
        GM_WARN("tween: sequence interval ", seconds, " refused");
        return *this;
    }
    // Items, lastAt and duration shift together; otherwise a later Join or Append would land at
    // the old times.
    for (auto& item : core_->items) item.at += seconds;
    core_->lastAt += seconds;
    core_->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Without a core the time is just 0, and InsertCallback then returns early.
    return InsertCallback(static_cast<float>(core_ ? core_->duration : 0), std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (!core_ || core_->started) return *this;
    if (!std::isfinite(at) || at < 0) at = 0;
    detail::Core::Item item;
    item.at = at;
    item.callback = std::move(fn);
    auto pos = std::upper_bound(core_->items.begin(), core_->items.end(), static_cast<double>(at),
                                [](double v, const detail::Core::Item& i) { return v < i.at; });
    core_->items.insert(pos, std::move(item));
    // lastAt is left alone: Join follows tweens, not callbacks.
    core_->duration = std::max(core_->duration, static_cast<double>(at));
    return *this;
}

// ---------------------------------------------------------------- the runner

TweenModule::TweenModule(Engine& engine) : engine_(engine) {}

TweenModule::~TweenModule() { *alive_ = false; }

double TweenModule::Clock(bool realTime) const {
    return realTime ? engine_.time().unscaledTimeAsDouble : engine_.time().timeAsDouble;
}

double TweenModule::StartClockFor(bool realTime) const {
    // Only the innermost running completion counts, and only on the same clock, since the two
    // clocks' times cannot be compared. If a tween ended at 2.0 and the frame is at 2.01, its
    // successor starts at 2.0.
    if (!chain_.empty() && chain_.back().realTime == realTime) return chain_.back().at;
    return Clock(realTime);
}

void TweenModule::Register(const std::shared_ptr<detail::Core>& core) {
    // A second call would list the core twice and advance it twice a frame.
    if (!core || core->registered) return;
    core->module = this;
    core->moduleAlive = alive_;
    core->registered = true;
    core->startClock = StartClockFor(core->realTime);
    active_.push_back(core);
}

void TweenModule::Update() {
    // While set, Kill and KillAll leave active_ unswept, because erasing would shift the entries
    // under the index of this loop.
    updating_ = true;
    // The size is read anew each round, so a tween registered by a callback takes its first step
    // in this same pass.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        std::shared_ptr<detail::Core> c = active_[i];  // the vector may grow meanwhile
        if (c->finished || c->killed || c->nested) continue;
        Advance(*c, Clock(c->realTime) - c->startClock);
    }
    updating_ = false;
    std::erase_if(active_, [](const auto& c) { return c->finished || c->killed || c->nested; });
}

void TweenModule::Advance(detail::Core& c, double t) {
    if (c.finished || c.killed) return;
    // Checked before capture and apply, which would otherwise touch a destroyed target.
    if (TargetGone(c)) {
        c.killed = true;
        return;
    }
    if (!c.started) {
        // t counts from startClock, so it includes the delay.
        if (t + kEps < c.delay) return;
        c.started = true;
        // Children may have had their delay or loops changed after joining, so the length is
        // brought up to date before the first step.
        if (c.isSequence) Recompute(c, c.duration);
        if (c.capture) c.capture();
    }
    if (c.isSequence) AdvanceSequence(c, t);
    else AdvanceTween(c, t);
}

void TweenModule::AdvanceTween(detail::Core& c, double t) {
    const double tt = std::max(0.0, t - c.delay);
    const double length = c.duration;
    // A zero length ends at once, even when endless, which also keeps the divisions below from
    // dividing by zero.
    if (length <= 0 || (c.loops >= 0 && tt + kEps >= length * c.loops)) {
        // The end time comes from the schedule, not from the frame, so lateness does not add up
        // along a chain. A nested tween has no meaningful clock of its own and is not chained.
        Finish(c, c.startClock + c.delay + length * std::max(1, c.loops), !c.nested);
        return;
    }
    const int loop = static_cast<int>(std::floor(tt / length));
    // With length 0.5 and tt = 1.3, loop is 2 and p is (1.3 - 1.0) / 0.5 = 0.6.
    float p = static_cast<float>((tt - loop * length) / length);
    // Flipped before easing, so the way back retraces the same values in reverse.
    if (c.loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    if (c.apply) c.apply(Evaluate(c.ease, p));
    if (c.onUpdate && !c.killed) c.onUpdate();
}

void TweenModule::AdvanceSequence(detail::Core& c, double t) {
    const double tt = std::max(0.0, t - c.delay);
    const double length = c.duration;
    const bool done = length <= 0 || (c.loops >= 0 && tt + kEps >= length * c.loops);
    int loop;
    double pos;
    if (done) {
        // The end belongs to the last loop at full length; the floor below would give the start of
        // one loop too many.
        loop = std::max(1, c.loops) - 1;
        pos = length;
    } else {
        loop = static_cast<int>(std::floor(tt / length));
        pos = tt - loop * length;
    }
    // Play out every loop crossed in this step, then move to the new position.
    while (c.seqLoop < loop && !c.killed) {
        // A long step must not lose callbacks. With length 1, going from 0.8 to 2.3 finishes loop
        // 0, plays loop 1 in full, then enters loop 2 up to 0.3.
        RenderTimeline(c, c.seqPosition, length, false);
        c.seqLoop++;
        c.seqPosition = 0;
        RenderTimeline(c, 0, 0, true);
    }
    // Callbacks in the timeline may have killed the sequence; nothing more may run then.
    if (c.killed) return;
    RenderTimeline(c, c.seqPosition, pos, false);
    c.seqPosition = pos;
    if (c.killed) return;
    if (done) Finish(c, c.startClock + c.delay + length * std::max(1, c.loops), !c.nested);
    else if (c.onUpdate) c.onUpdate();
}

// Moves a sequence's timeline within its current loop, from one loop position to a later one.
// Forward passes advance the tweens and run the callbacks they pass; backward (yoyo) passes only
// set values. resetPass readies every item for a new pass.
void TweenModule::RenderTimeline(detail::Core& c, double from, double to, bool resetPass) {
    if (resetPass) {
        for (auto& item : c.items) {
            // Only flags and positions are reset, no values. A child's started flag stays set, so
            // later passes replay from the start value captured first.
            item.fired = false;
            if (item.child) {
                item.child->finished = false;
                item.child->seqLoop = 0;
                item.child->seqPosition = 0;
                if (item.child->isSequence) RenderTimeline(*item.child, 0, 0, true);
            }
        }
        return;
    }
    const bool backward = c.loopType == LoopType::Yoyo && c.seqLoop % 2 == 1;
    const double length = c.duration;
    if (!backward) {
        for (std::size_t i = 0; i < c.items.size() && !c.killed; ++i) {
            auto& item = c.items[i];
            if (item.at > to + kEps) break;  // items are sorted by time
            if (item.child) {
                // A child that has ended is still passed on; Advance returns at once for it, so
                // its end value is not written again.
                if (!item.child->killed) Advance(*item.child, to - item.at);
            } else if (!item.fired) {
                // Set before the call: if the callback completes this sequence, the timeline is
                // played again to its end and must not run it twice.
                item.fired = true;
                if (item.callback) {
                    auto fn = item.callback;
                    fn();
                }
            }
        }
    } else {
        (void)from;
        // A backward pass mirrors the position: in a 3 s timeline, 1 s into the pass shows time 2.
        const double timeline = length - to;
        for (std::size_t i = c.items.size(); i-- > 0 && !c.killed;) {
            auto& item = c.items[i];
            // A child that has not started has no captured start value, so it is left out.
            if (item.child && item.child->started && !item.child->killed)
                Render(*item.child, std::max(0.0, timeline - item.at));
        }
    }
}

// Sets the value a tween has at time t, without callbacks (backward passes of a yoyo sequence).
void TweenModule::Render(detail::Core& c, double t) {
    if (TargetGone(c)) {
        c.killed = true;
        return;
    }
    const double tt = std::max(0.0, t - c.delay);
    const double length = c.duration;
    if (c.isSequence) {
        // The tiny addition keeps a time exactly at the end there: at length 2, time 2 stays 2 and
        // does not wrap to 0.
        const double pos = length <= 0 ? 0 : std::fmod(std::min(tt, length * std::max(1, c.loops)), length + 1e-12);
        for (std::size_t i = c.items.size(); i-- > 0;) {
            auto& item = c.items[i];
            if (item.child && item.child->started && !item.child->killed) Render(*item.child, std::max(0.0, pos - item.at));
        }
        return;
    }
    float p;
    if (length <= 0 || (c.loops >= 0 && tt + kEps >= length * c.loops)) {
        const int last = std::max(1, c.loops) - 1;
        // A yoyo with an even number of loops ends where it began.
        p = (c.loopType == LoopType::Yoyo && last % 2 == 1) ? 0.f : 1.f;
    } else {
        const int loop = static_cast<int>(std::floor(tt / length));
        p = static_cast<float>((tt - loop * length) / length);
        if (c.loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    }
    if (c.apply) c.apply(Evaluate(c.ease, p));
}

void TweenModule::Finish(detail::Core& c, double endClock, bool chained) {
    if (!c.isSequence && c.apply) {
        // For an endless tween, seqLoop holds the loop CompleteNow worked out.
        const int last = (c.loops < 0 ? c.seqLoop : std::max(1, c.loops) - 1);
        const float p = (c.loopType == LoopType::Yoyo && last % 2 == 1) ? 0.f : 1.f;
        c.apply(Evaluate(c.ease, p));
    }
    // Set before the callbacks, so that a Kill from inside them returns early and handles already
    // report completion.
    c.finished = true;
    if (c.onUpdate && !c.killed) c.onUpdate();
    // onUpdate may have killed the tween, which cancels its completion.
    if (c.onComplete && !c.killed) {
        auto fn = c.onComplete;  // the callback may drop the last handle
        // The entry lasts only for the call: tweens registered in fn find it through
        // StartClockFor.
        if (chained) chain_.push_back({c.realTime, endClock});
        fn();
        if (chained) chain_.pop_back();
    }
}

void TweenModule::CompleteNow(detail::Core& c) {
    // completing stops a callback that runs during completion from completing the same core again.
    if (c.finished || c.killed || c.completing) return;
    if (TargetGone(c)) {
        c.killed = true;
        return;
    }
    c.completing = true;
    // A tween still in its delay has no start value yet; it is captured here so that the end value
    // can be applied.
    if (!c.started) {
        c.started = true;
        if (c.isSequence) Recompute(c, c.duration);
        if (c.capture) c.capture();
    }
    if (c.isSequence) {
        // An endless sequence stops at the end of its current loop; a finite one plays all its
        // remaining loops, callbacks included.
        const int last = c.loops < 0 ? c.seqLoop : std::max(1, c.loops) - 1;
        while (c.seqLoop < last && !c.killed) {
            RenderTimeline(c, c.seqPosition, c.duration, false);
            c.seqLoop++;
            c.seqPosition = 0;
            RenderTimeline(c, 0, 0, true);
        }
        if (!c.killed) RenderTimeline(c, c.seqPosition, c.duration, false);
        c.seqPosition = c.duration;
    } else if (c.loops < 0) {
        // An endless tween completes at the end of the loop it is in.
        const double ran = std::max(0.0, Clock(c.realTime) - c.startClock - c.delay);
        // A yoyo of length 1 that has run 1.4 s is in loop 1, so Finish puts it back at its start
        // value. Time within the delay counts as loop 0.
        c.seqLoop = c.duration > 0 ? static_cast<int>(std::floor(ran / c.duration)) : 0;
    }
    // The end clock is unused when not chained, hence 0: a forced end has no scheduled time to
    // hand on.
    if (!c.killed) Finish(c, 0, false);
    c.completing = false;
}

int TweenModule::Kill(const void* target, bool complete) {
    // Tweens without a target store null, so a null argument would match all of them.
    if (!target) return 0;
    int n = 0;
    const std::size_t count = active_.size();  // tweens made by completions stay
    // The second bound is needed because a completion can itself call Kill and shrink the vector.
    for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
        std::shared_ptr<detail::Core> c = active_[i];
        if (c->nested || c->finished || c->killed || c->target != target) continue;
        if (complete) CompleteNow(*c);
        c->killed = true;
        ++n;
    }
    if (!updating_) std::erase_if(active_, [](const auto& c) { return c->finished || c->killed || c->nested; });
    return n;
}

int TweenModule::KillAll(bool complete) {
    int n = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
        // The copy keeps the core alive while its completion runs.
        std::shared_ptr<detail::Core> c = active_[i];
        if (c->nested || c->finished || c->killed) continue;
        if (complete) CompleteNow(*c);
        c->killed = true;
        ++n;
    }
    if (!updating_) std::erase_if(active_, [](const auto& c) { return c->finished || c->killed || c->nested; });
    return n;
}

bool TweenModule::IsTweening(const void* target) const {
    if (!target) return false;
    return std::any_of(active_.begin(), active_.end(), [&](const auto& c) {
        // Tweens waiting for their delay count too; one whose target is gone does not, though
        // Update has yet to remove it.
        return !c->nested && !c->finished && !c->killed && c->target == target && !TargetGone(*c);
    });
}

std::size_t TweenModule::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [](const auto& c) {
        // Targets are not checked here, so a tween with a destroyed target counts until its next
        // step.
        return !c->nested && !c->finished && !c->killed;
    }));
}

TweenModule* Tweens() {
    if (!Engine::HasCurrent()) {
        GM_ERROR("tween: no engine is running; the tween does nothing");
        return nullptr;
    }
    Engine& e = Engine::Current();
    // The module is created on first use. Callers must handle the null returned above when no
    // engine runs.
    if (auto* m = e.GetModule<TweenModule>()) return m;
    return e.AddModule<TweenModule>(e);
}

}  // namespace eng::tween
