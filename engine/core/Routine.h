#pragma once
// Routines: C++20 coroutines resumed by the frame loop, after the per-frame callbacks.
//
//   eng::Routine WalkToShelf() {
//       co_await eng::WaitSeconds{1.5f};           // game seconds: stops while time scale is 0
//       co_await eng::WaitRealSeconds{0.2f};       // real seconds
//       co_await eng::WaitUntil{[this] { return arrived; }};
//       co_await eng::NextFrame{};
//       co_await OtherRoutine();                    // runs the other routine to its end
//   }
//   StartCoroutine(WalkToShelf());
//
// A started routine runs at once up to its first wait. Every wait lasts at least until the next
// frame. Routines belong to a component and end when it is destroyed or its object deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Frame, GameTime, RealTime, Until, While, Child };

    struct Suspend {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    struct ChildAwait {
        Handle child;
        promise_type* parent;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        std::int64_t notBeforeFrame = 0;
        std::function<bool()> condition;
        Handle child;
        std::exception_ptr error;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitRealSeconds w);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(WaitWhile w);
        ChildAwait await_transform(Routine&& r);
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Resumes the routine if what it waits for has come; true once it has finished.
    // Errors thrown inside are logged and end the routine.
    static bool Advance(Handle h);

private:
    Handle h_;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace eng
