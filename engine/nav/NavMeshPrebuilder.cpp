#include "engine/nav/NavMeshPrebuilder.h"

#include <pthread.h>
#include <recastnavigation/DetourAlloc.h>
#include <sched.h>

#include <algorithm>

#include "engine/nav/NavMeshBuild.h"

namespace eng {

NavMeshPrebuilder::~NavMeshPrebuilder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queued_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (Kept& k : kept_) dtFree(k.built.data);
}

void NavMeshPrebuilder::Ask(NavMeshSources sources) {
    {
        std::lock_guard lock(mutex_);
        const bool known = (underWay_ && *underWay_ == sources) ||
                           std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.sources == sources; }) ||
                           std::find(queued_.begin(), queued_.end(), sources) != queued_.end();
        if (known) return;
        queued_.push_back(std::move(sources));
        while (queued_.size() > kKept) queued_.pop_front();
        if (!worker_.joinable()) worker_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

std::optional<NavMeshPrebuilder::Built> NavMeshPrebuilder::Take(const NavMeshSources& sources, bool waitIfUnderWay) {
    std::unique_lock lock(mutex_);
    if (waitIfUnderWay) done_.wait(lock, [&] { return !underWay_ || !(*underWay_ == sources); });
    const auto queued = std::find(queued_.begin(), queued_.end(), sources);
    if (waitIfUnderWay && queued != queued_.end()) queued_.erase(queued);
    const auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.sources == sources; });
    if (it == kept_.end()) return std::nullopt;
    const Built built = it->built;
    kept_.erase(it);
    return built;
}

void NavMeshPrebuilder::WaitIdle() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !underWay_ && queued_.empty(); });
}

void NavMeshPrebuilder::KeepLocked(const NavMeshSources& sources, Built built) {
    kept_.push_back({sources, built});
    while (kept_.size() > kKept) {
        dtFree(kept_.front().built.data);
        kept_.erase(kept_.begin());
    }
}

void NavMeshPrebuilder::Loop() {
    // A batch thread: it takes a core the frame leaves free instead of the frame's own.
    sched_param batch{};
    batch.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queued_.empty(); });
        if (stop_) break;
        underWay_ = std::move(queued_.front());
        queued_.pop_front();
        // The sources under way are read, never changed, while the lock is let go: the main
        // thread only compares them, under the lock.
        const NavMeshSources& sources = *underWay_;
        lock.unlock();
        Built built;
        const NavBuildOutcome outcome = BuildNavMeshData(sources, &stop_, &built.data, &built.size);
        lock.lock();
        // One that builds nothing is not kept: a Build of those sources builds it and says why.
        if (outcome == NavBuildOutcome::Built) KeepLocked(*underWay_, built);
        underWay_.reset();
        done_.notify_all();
    }
    underWay_.reset();
    done_.notify_all();
}

}  // namespace eng
