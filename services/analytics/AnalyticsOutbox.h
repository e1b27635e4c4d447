#pragma once
// What the analytics reporters hand to the outside services: one entry per event, in order, with
// its service, name and parameters (or JSON body). Kept in memory for the services' stand-ins
// and for tests; nothing is waited for.
#include <string>
#include <utility>
#include <vector>

namespace garmora {

struct AnalyticsEvent {
    std::string service;  // "GameEvents" (custom and progression events), "JsonEvents" (JSON events)
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    std::string body;  // JSON body of app-metrics events
};

class AnalyticsOutbox {
public:
    static void Send(AnalyticsEvent event) { events_.push_back(std::move(event)); }
    static const std::vector<AnalyticsEvent>& Sent() { return events_; }
    static void Clear() { events_.clear(); }

private:
    static inline std::vector<AnalyticsEvent> events_;
};

}  // namespace garmora
