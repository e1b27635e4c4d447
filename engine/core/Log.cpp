/*
 * Passes each message through one process-wide state that decides whether it is dropped, printed
 * to stderr or kept in memory. The switch is tested first and stops both outputs, while the stderr
 * level limits printing alone.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
struct LogState {
    bool enabled = true;
    LogLevel stderrLevel = LogLevel::Warning;
    std::vector<LogLine> captured;
};
// Built on first use, so logging works even during the initialization of other static objects.
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }
void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }

void Log::Write(LogLevel level, std::string text) {
    auto& s = State();
    if (!s.enabled) return;
    if (level >= s.stderrLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    // Bounded so a long headless run cannot grow without end.
    if (s.captured.size() >= 10000) s.captured.erase(s.captured.begin(), s.captured.begin() + 5000);
    s.captured.push_back({level, std::move(text)});
}

// This is the live list, so a later Write or clear can invalidate references to its lines.
const std::vector<LogLine>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }
void Log::Reset() {
    auto& s = State();
    s.enabled = true;
    s.captured.clear();
}

}  // namespace eng
