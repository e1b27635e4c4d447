#pragma once
// The navigation module's worker: builds the Detour mesh data of sources asked for ahead, one at
// a time, on its own thread, and keeps the latest two built for a Build to take. Everything the
// worker and the main thread share is behind one lock; the worker touches nothing else.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshPrebuilder {
public:
    NavMeshPrebuilder() = default;
    NavMeshPrebuilder(const NavMeshPrebuilder&) = delete;
    NavMeshPrebuilder& operator=(const NavMeshPrebuilder&) = delete;
    // Gives up a build under way, drops those not started and joins the worker.
    ~NavMeshPrebuilder();

    // Mesh data built ahead (allocated with dtAlloc; the taker owns it).
    struct Built {
        unsigned char* data = nullptr;
        int size = 0;
    };

    // Queues a build of the sources, unless they are kept, under way or queued already. The two
    // latest asked for are queued; an older one not started is dropped.
    void Ask(NavMeshSources sources);
    // The data built for exactly these sources, taken out of the kept ones. With waitIfUnderWay,
    // sources being built are waited for; sources queued and not started are dropped (the caller
    // builds them itself). Nothing when they were not built ahead.
    std::optional<Built> Take(const NavMeshSources& sources, bool waitIfUnderWay);
    // Blocks until nothing is queued or under way.
    void WaitIdle();

private:
    void Loop();
    void KeepLocked(const NavMeshSources& sources, Built built);

    struct Kept {
        NavMeshSources sources;
        Built built;
    };
    static constexpr std::size_t kKept = 2;

    std::mutex mutex_;
    std::condition_variable wake_;  // the worker: something queued, or stop
    std::condition_variable done_;  // the main thread: a build finished
    std::deque<NavMeshSources> queued_;
    std::optional<NavMeshSources> underWay_;
    std::vector<Kept> kept_;  // the latest last
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace eng
