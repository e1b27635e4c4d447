#pragma once
// The engine's log: levels, one global on/off switch, and sinks that tests can read.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // The global switch: when off, nothing is written or captured (remote configuration turns it off).
    static void SetEnabled(bool on);
    static bool Enabled();
    // The lowest level written to stderr (captured lines keep every level).
    static void SetStderrLevel(LogLevel level);
    static void Write(LogLevel level, std::string text);
    // Lines kept since the last Clear, for tests and the state snapshot.
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    // Back to the state of a fresh process (enabled, nothing captured).
    static void Reset();

    template <class... A>
    static std::string Concat(A&&... parts) {
        std::ostringstream out;
        (out << ... << std::forward<A>(parts));
        return out.str();
    }
};

}  // namespace eng

#define GM_LOG_AT(level, ...) ::eng::Log::Write(level, ::eng::Log::Concat(__VA_ARGS__))
#define GM_DEBUG(...) GM_LOG_AT(::eng::LogLevel::Debug, __VA_ARGS__)
#define GM_INFO(...) GM_LOG_AT(::eng::LogLevel::Info, __VA_ARGS__)
#define GM_WARN(...) GM_LOG_AT(::eng::LogLevel::Warning, __VA_ARGS__)
#define GM_ERROR(...) GM_LOG_AT(::eng::LogLevel::Error, __VA_ARGS__)
