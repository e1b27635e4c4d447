/*
 * Moves the calling thread to the SCHED_BATCH policy; when that fails, the thread runs on
 * unchanged.
 */
#include "engine/persist/WriterThread.h"

#include <pthread.h>
#include <sched.h>

#include <cstring>

#include "engine/core/Log.h"

namespace eng {

void BecomeBatchThread(const char* who) {
    sched_param batch{};
    // SCHED_BATCH accepts only static priority 0.
    batch.sched_priority = 0;
    if (int err = pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch); err != 0)
        GM_DEBUG(who, ": the writer thread stays a normal thread (", std::strerror(err), ")");
}

}  // namespace eng
