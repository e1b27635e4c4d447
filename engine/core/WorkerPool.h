#pragma once
// A small pool of worker threads for work that splits into independent pieces (reading a long
// save list in parts, decoding pictures). The shared pool starts on first use and lives as long
// as the process; no thread is started per piece of work.
//
// Work goes in as a parallel loop: Run(n, task) calls task(i) once for each i below n, on the
// workers and on the calling thread, and returns when every call has returned. The caller takes
// pieces too, so a loop moves on while the workers are still waking, and a loop started while
// another one runs (from a task, or from a second thread) runs on its own caller alone. The
// first exception a task throws is thrown again from Run once the loop is done.
//
// Waking a sleeping thread takes a tenth of a millisecond or more, longer than many loops, so
// a worker that finishes a loop stays awake for a short while (half a millisecond) for the
// next one before it sleeps; the caller waits for its workers the same way.
//
//   std::vector<Part> parts = Split(text);
//   eng::WorkerPool::Shared().Run(parts.size(), [&](std::size_t i) { parts[i].Read(); });
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool {
public:
    // One worker per core beside the caller's, at most 7.
    static WorkerPool& Shared();

    explicit WorkerPool(std::size_t workers);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    std::size_t workers() const { return threads_.size(); }
    void Run(std::size_t n, const std::function<void(std::size_t)>& task);

private:
    struct Loop;
    void WorkerMain();
    static void Work(Loop& loop);

    std::mutex runMutex_;  // held by the loop under way
    std::atomic<Loop*> loop_{nullptr};           // the loop under way; workers join it
    std::atomic<std::size_t> generation_{0};     // loops started so far
    std::atomic<std::size_t> joined_{0};         // workers inside a loop
    std::atomic<bool> callerWaiting_{false};     // the caller sleeps until joined_ is 0
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::size_t sleepers_ = 0;  // workers asleep on wake_, under mutex_
    std::vector<std::thread> threads_;
};

}  // namespace eng
