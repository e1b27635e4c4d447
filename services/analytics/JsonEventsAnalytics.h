#pragma once
// Reports to the app-metrics service: named events whose body is a short list of texts as
// nested JSON, and one ad-revenue record per paid impression.
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"

namespace garmora {

// ---- ad reporting: the event names of custom events
enum class AnalyticsType { Extras = 0, GameData = 1, Monetization = 2, RemoteConfig = 3 };
const char* AnalyticsTypeName(AnalyticsType type);
// ---- end of ad reporting

enum class LevelStatus { LevelStarted = 0, LevelFailed = 1, LevelCompleted = 2 };
// The event name of a level event: "level_started", "level_failed", "level_completed".
const char* LevelStatusName(LevelStatus status);

class JsonEventsAnalytics {
public:
    // An event named after the status with the texts as nested JSON; an empty list sends nothing.
    static void ReportProgressionCustomEvent(LevelStatus status, const std::vector<std::string>& texts);
    // ["a","b","c"] -> {"a":{"b":"c"}}; one text -> "text"; none -> "". Each text is written as
    // a JSON string (a quote or backslash escaped; plain texts byte for byte), so a remote value
    // or a user group from outside always makes a valid body.
    static std::string NestedJson(const std::vector<std::string>& texts);

    // ---- ad reporting
    enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, RewardedInt = 4, AppOpen = 5, NativeAd = 6 };
    // An event named after the type with the texts as nested JSON; an empty list sends nothing.
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& texts);
    // "Placements": which format showed where and by which network.
    static void Report_Placement(const std::vector<std::string>& texts);
    // One ad-revenue record of a paid mediated impression (banner / interstitial and rewarded).
    static void ReportRevenue_Mediation(const eng::ads::PaidImpression& impression, AdFormat format,
                                        const std::string& placement);
    static void ReportRevenue_Mediation_InterRewarded(const eng::ads::PaidImpression& impression, AdFormat format,
                                                      const std::string& placement);
    // The second network's paid value (micros of its currency): the amount is micros / 1,000,000
    // in single precision, always "USD", the network "Secondary_Native".
    static void ReportRevenue_Secondary(long long valueMicros, AdFormat format, const std::string& adUnitId,
                                        const std::string& placement);
    // ---- end of ad reporting
};

}  // namespace garmora
