#pragma once
// Reports to the app-metrics service: named events whose body is a short list of texts as
// nested JSON.
#include <string>
#include <vector>

namespace garmora {

enum class LevelStatus { LevelStarted = 0, LevelFailed = 1, LevelCompleted = 2 };
// The event name of a level event: "level_started", "level_failed", "level_completed".
const char* LevelStatusName(LevelStatus status);

class JsonEventsAnalytics {
public:
    // An event named after the status with the texts as nested JSON; an empty list sends nothing.
    static void ReportProgressionCustomEvent(LevelStatus status, const std::vector<std::string>& texts);
    // ["a","b","c"] -> {"a":{"b":"c"}}; one text -> "text". Texts are inserted as they are.
    static std::string NestedJson(const std::vector<std::string>& texts);
};

}  // namespace garmora
