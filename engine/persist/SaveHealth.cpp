/*
 * Holds the first failure text of a run behind one mutex; later reports leave it unchanged until
 * Reset clears it.
 */
#include "engine/persist/SaveHealth.h"

#include <cstdio>
#include <mutex>

namespace eng::SaveHealth {
namespace {
std::mutex g_mutex;
std::optional<std::string> g_first;
}  // namespace

void Report(const std::string& what) {
    // Decided under the lock but printed after releasing it, so one of several racing threads
    // prints and stderr never holds up the others.
    bool first = false;
    {
        std::lock_guard lock(g_mutex);
        if (!g_first) {
            g_first = what;
            first = true;
        }
    }
    if (first) std::fprintf(stderr, "garmora: progress cannot be saved: %s\n", what.c_str());
}

bool Failed() {
    std::lock_guard lock(g_mutex);
    return g_first.has_value();
}

std::optional<std::string> FirstFailure() {
    std::lock_guard lock(g_mutex);
    return g_first;
}

void Reset() {
    std::lock_guard lock(g_mutex);
    g_first.reset();
}

}  // namespace eng::SaveHealth
