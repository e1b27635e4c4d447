#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace eng {
namespace {

// How long a worker stays awake for the next loop, and the caller for its workers, before
// sleeping.
constexpr auto kStayAwake = std::chrono::microseconds(500);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

// Spins until done() or the stay-awake time is over; true when done.
template <class Done>
bool SpinUntil(Done&& done) {
    const auto until = std::chrono::steady_clock::now() + kStayAwake;
    for (unsigned i = 1;; ++i) {
        if (done()) return true;
        Pause();
        if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return done();
    }
}

}  // namespace

struct WorkerPool::Loop {
    const std::function<void(std::size_t)>* task;
    std::size_t n;
    std::atomic<std::size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr error;
};

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(std::min<std::size_t>(std::max(std::thread::hardware_concurrency(), 2u) - 1, 7));
    return pool;
}

WorkerPool::WorkerPool(std::size_t workers) {
    threads_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { WorkerMain(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

// Takes pieces of the loop until none is left.
void WorkerPool::Work(Loop& loop) {
    for (std::size_t i; (i = loop.next.fetch_add(1, std::memory_order_relaxed)) < loop.n;) {
        try {
            (*loop.task)(i);
        } catch (...) {
            std::lock_guard lock(loop.errorMutex);
            if (!loop.error) loop.error = std::current_exception();
        }
    }
}

void WorkerPool::WorkerMain() {
    std::size_t seen = 0;
    for (;;) {
        const auto started = [&] { return stop_.load() || generation_.load(std::memory_order_acquire) != seen; };
        if (!SpinUntil(started)) {
            std::unique_lock lock(mutex_);
            ++sleepers_;
            wake_.wait(lock, started);
            --sleepers_;
            const bool others = sleepers_ > 0;
            lock.unlock();
            // Woken by the caller: the other sleepers are woken from here, not from the caller.
            if (others) wake_.notify_all();
        }
        if (stop_) return;
        seen = generation_.load(std::memory_order_acquire);
        // Joined before the loop is looked at: the caller clears loop_ and then waits for
        // joined_ to fall to 0, so a loop is never used after its Run has returned.
        joined_.fetch_add(1);
        if (Loop* loop = loop_.load()) Work(*loop);
        joined_.fetch_sub(1);
        if (callerWaiting_.load()) {
            std::lock_guard lock(mutex_);
            finished_.notify_all();
        }
    }
}

void WorkerPool::Run(std::size_t n, const std::function<void(std::size_t)>& task) {
    if (n == 0) return;
    std::unique_lock run(runMutex_, std::try_to_lock);
    if (!run.owns_lock() || threads_.empty() || n == 1) {
        for (std::size_t i = 0; i < n; ++i) task(i);
        return;
    }
    Loop loop;
    loop.task = &task;
    loop.n = n;
    loop_.store(&loop);
    bool sleeping = false;
    {
        std::lock_guard lock(mutex_);
        generation_.fetch_add(1, std::memory_order_release);
        sleeping = sleepers_ > 0;
    }
    if (sleeping) wake_.notify_one();
    Work(loop);
    // Every piece is taken; the workers still inside the loop finish theirs.
    loop_.store(nullptr);
    const auto idle = [&] { return joined_.load() == 0; };
    if (!SpinUntil(idle)) {
        std::unique_lock lock(mutex_);
        callerWaiting_ = true;
        finished_.wait(lock, idle);
        callerWaiting_ = false;
    }
    if (loop.error) std::rethrow_exception(loop.error);
}

}  // namespace eng
