/*
 * Turns lists of texts and paid impressions into calls on the app-metrics service. The event
 * reporters drop an empty list, then hand the service a name and the body NestedJson builds; the
 * revenue reporters all pass through Send, which makes one record in USD. The service is looked up
 * on each call, and when there is none the report is dropped, not queued.
 */
#include "services/analytics/JsonEventsAnalytics.h"

#include <cctype>
#include <optional>

#include "engine/services/AnalyticsServices.h"

namespace garmora {

const char* LevelStatusName(LevelStatus status) {
    switch (status) {
        case LevelStatus::LevelStarted: return "level_started";
        case LevelStatus::LevelFailed: return "level_failed";
        case LevelStatus::LevelCompleted: return "level_completed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it then counts as a
    // start.
    return "level_started";
}

std::string JsonEventsAnalytics::NestedJson(const std::vector<std::string>& texts) {
    std::string out;
    if (texts.empty()) return out;
    // Each text but the last opens an object and becomes its key: for "a", "b", "c" the loop
    // leaves {"a":{"b": and the last text follows as the innermost value.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        out += '{';
        eng::svc::AppendJsonString(out, texts[i]);
        out += ':';
    }
    eng::svc::AppendJsonString(out, texts.back());
    // One closing brace per key: two for three texts, none for a single text. The subtraction is
    // unsigned, so the early return for an empty list must stay ahead of it and of back().
    out.append(texts.size() - 1, '}');
    return out;
}

void JsonEventsAnalytics::ReportProgressionCustomEvent(LevelStatus status, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    if (eng::svc::AppMetrics* service = eng::svc::LocalAnalytics::Metrics())
        service->ReportEvent(LevelStatusName(status), NestedJson(texts));
}

// ---- ad reporting

const char* AnalyticsTypeName(AnalyticsType type) {
    switch (type) {
        case AnalyticsType::Extras: return "Extras";
        case AnalyticsType::GameData: return "GameData";
        case AnalyticsType::Monetization: return "Monetization";
        case AnalyticsType::RemoteConfig: return "RemoteConfig";
    }
    return "Extras";
}

void JsonEventsAnalytics::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    if (eng::svc::AppMetrics* service = eng::svc::LocalAnalytics::Metrics())
        service->ReportEvent(AnalyticsTypeName(type), NestedJson(texts));
}

void JsonEventsAnalytics::Report_Placement(const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    if (eng::svc::AppMetrics* service = eng::svc::LocalAnalytics::Metrics())
        service->ReportEvent("Placements", NestedJson(texts));
}

namespace {
const char* RevenueAdType(JsonEventsAnalytics::AdFormat format) {
    using F = JsonEventsAnalytics::AdFormat;
    switch (format) {
        case F::Banner: return "banner";
        case F::MREC: return "medium rectangle";
        case F::Interstitial: return "interstitial";
        case F::Rewarded:
        case F::RewardedInt: return "rewarded";
        case F::NativeAd: return "native";
        case F::AppOpen: return "other";
    }
    return "other";
}

std::optional<std::string> RevenuePlacement(JsonEventsAnalytics::AdFormat format, const std::string& placement) {
    using F = JsonEventsAnalytics::AdFormat;
    // Formats other than these two, RewardedInt included, carry no placement, and neither does an
    // empty text: the record gets nullopt, not an empty string.
    if ((format != F::Interstitial && format != F::Rewarded) || placement.empty()) return std::nullopt;
    std::string lower = placement;
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

void Send(double amount, JsonEventsAnalytics::AdFormat format, const std::string& network, const std::string& adUnit,
          const std::string& placement) {
    if (eng::svc::AppMetrics* service = eng::svc::LocalAnalytics::Metrics())
        service->ReportRevenue({amount, "USD", RevenueAdType(format), network, adUnit, RevenuePlacement(format, placement)});
}
}  // namespace

void JsonEventsAnalytics::ReportRevenue_Mediation(const eng::ads::PaidImpression& p, AdFormat format,
                                                  const std::string& placement) {
    Send(p.revenue, format, p.networkName, p.adUnitId, placement);
}

void JsonEventsAnalytics::ReportRevenue_Mediation_InterRewarded(const eng::ads::PaidImpression& p, AdFormat format,
                                                                const std::string& placement) {
    Send(p.revenue, format, p.networkName, p.adUnitId, placement);
}

void JsonEventsAnalytics::ReportRevenue_Secondary(long long valueMicros, AdFormat format, const std::string& adUnitId,
                                                  const std::string& placement) {
    // Single precision as the network hands it over; the record carries that float's shortest text.
    const float amount = static_cast<float>(valueMicros) / 1000000.f;
    // Going through text avoids widening the float directly: 100000 micros give 0.1f, which would
    // widen to about 0.1000000015, while the text "0.1" parses to the double 0.1. If the text does
    // not parse, the record still goes out with 0.
    Send(eng::svc::ParsePlainDecimal(eng::svc::NumberText(amount)).value_or(0.0), format, "Secondary_Native", adUnitId,
         placement);
}

// ---- end of ad reporting

}  // namespace garmora
