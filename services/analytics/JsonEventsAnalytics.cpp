#include "services/analytics/JsonEventsAnalytics.h"

#include "services/analytics/AnalyticsOutbox.h"

namespace garmora {

const char* LevelStatusName(LevelStatus status) {
    switch (status) {
        case LevelStatus::LevelStarted: return "level_started";
        case LevelStatus::LevelFailed: return "level_failed";
        case LevelStatus::LevelCompleted: return "level_completed";
    }
    return "level_started";
}

std::string JsonEventsAnalytics::NestedJson(const std::vector<std::string>& texts) {
    std::string out;
    if (texts.empty()) return out;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) out += "{\"" + texts[i] + "\":";
    out += "\"" + texts.back() + "\"";
    out.append(texts.size() - 1, '}');
    return out;
}

void JsonEventsAnalytics::ReportProgressionCustomEvent(LevelStatus status, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    AnalyticsOutbox::Send({"JsonEvents", LevelStatusName(status), {}, NestedJson(texts)});
}

}  // namespace garmora
