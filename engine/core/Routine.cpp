/*
 * Runs coroutines that pause on frames, times, conditions or other routines. Each co_await passes
 * through an await_transform, which records in the promise what to wait for. Advance then polls
 * that record and resumes the body once it is met, returning true when the routine has finished. A
 * parent owns the child it waits for and destroys it when it is done, whereas the handle given to
 * Advance is left for the caller to destroy.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// The earliest frame at which a wait may end, so even a wait of zero seconds lasts until the next
// frame.
std::int64_t NextFrameIndex() { return Engine::Current().time().frameCount + 1; }
}  // namespace

Routine::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    notBeforeFrame = NextFrameIndex();
    return {};
}
Routine::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameTime;
    // Stored as an absolute deadline: 2 seconds awaited at time 10 end at 12, however many frames
    // pass.
    until = Engine::Current().time().timeAsDouble + w.seconds;
    notBeforeFrame = NextFrameIndex();
    return {};
}
Routine::Suspend Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = Wait::RealTime;
    until = Engine::Current().time().unscaledTimeAsDouble + w.seconds;
    notBeforeFrame = NextFrameIndex();
    return {};
}
Routine::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    condition = std::move(w.condition);
    notBeforeFrame = NextFrameIndex();
    return {};
}
Routine::Suspend Routine::promise_type::await_transform(WaitWhile w) {
    wait = Wait::While;
    condition = std::move(w.condition);
    notBeforeFrame = NextFrameIndex();
    return {};
}
// Release gives up the routine's handle, so the awaiter becomes responsible for destroying it.
Routine::ChildAwait Routine::promise_type::await_transform(Routine&& r) { return ChildAwait{r.Release(), this}; }

bool Routine::ChildAwait::await_suspend(std::coroutine_handle<>) noexcept {
    // Returning false resumes the awaiting body at once, so an empty routine costs no frame.
    if (!child) return false;
    child.resume();  // the child starts at once, like a routine started from here
    if (child.done()) {
        // A child's failure is logged here and goes no further; the parent carries on as if the
        // child had finished.
        if (child.promise().error) {
            try {
                std::rethrow_exception(child.promise().error);
            } catch (const std::exception& e) {
                GM_ERROR("routine failed: ", e.what());
            } catch (...) {
                GM_ERROR("routine failed");
            }
        }
        child.destroy();
        return false;  // carry on without suspending
    }
    // The child stopped at a wait of its own, so the parent keeps its handle and Advance drives it
    // from now on.
    parent->wait = Wait::Child;
    parent->child = child;
    return true;
}

bool Routine::Advance(Handle h) {
    if (!h || h.done()) return true;
    auto& p = h.promise();
    const auto& t = Engine::Current().time();
    bool ready = false;
    switch (p.wait) {
        case Wait::None: ready = true; break;
        case Wait::Frame: ready = t.frameCount >= p.notBeforeFrame; break;
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // cost an extra frame.
        case Wait::GameTime: ready = t.frameCount >= p.notBeforeFrame && t.timeAsDouble >= p.until - 1e-9; break;
        case Wait::RealTime:
            ready = t.frameCount >= p.notBeforeFrame && t.unscaledTimeAsDouble >= p.until - 1e-9;
            break;
        // The frame test comes first, so the condition is not called before the next frame. An
        // empty condition never ends this wait, but ends a While wait.
        case Wait::Until: ready = t.frameCount >= p.notBeforeFrame && p.condition && p.condition(); break;
        case Wait::While: ready = t.frameCount >= p.notBeforeFrame && !(p.condition && p.condition()); break;
        case Wait::Child:
            // Recursion reaches the innermost child first; when a child finishes, its parent
            // resumes within the same call.
            if (Advance(p.child)) {
                p.child.destroy();
                p.child = {};
                ready = true;
            }
            break;
    }
    if (!ready) return false;
    // Cleared before resuming because the body records its next wait during resume; clearing
    // afterwards would erase it.
    p.wait = Wait::None;
    p.condition = nullptr;
    h.resume();
    if (!h.done()) return false;
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            GM_ERROR("routine failed: ", e.what());
        } catch (...) {
            GM_ERROR("routine failed");
        }
        p.error = nullptr;
    }
    return true;
}

}  // namespace eng
