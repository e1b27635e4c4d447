/*
 * Serves two harness needs: a JSON snapshot of the analytics state, and a script command that
 * makes the local ad network report paid impressions. The snapshot reads the session clock, the
 * batch limits and totals, and the local service's line counts. The command works in two stages:
 * ParseAdPaid checks the text and fills the arguments, then ApplyAdPaid passes them to the
 * network. Both stages answer with an empty string for success and a reason otherwise.
 */
#include "services/analytics/AnalyticsHarness.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/state/PrefsManager.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

namespace {

// Seconds to the millisecond: the snapshot stays readable and stable between two dumps.
double Ms(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

}  // namespace

nlohmann::json AnalyticsSnapshot(eng::Engine&) {
    nlohmann::json out;
    out["session"] = {{"count", PrefsManager::sessionCount()},
                      {"time", Ms(GameEventsAnalytics::GetSessionTime())},
                      {"userPlayTime", Ms(GameEventsAnalytics::CalculateUserPlayTime())},
                      {"levelPlayTime", Ms(GameEventsAnalytics::GetLevelPlayTime())},
                      {"dayPlayTime", Ms(GameEventsAnalytics::GetDayPlayTime())}};
    const float revenueMax = AdRevenueBatchManager::revenue_maxValue();
    // Widening 0.15f straight to double would give about 0.150000006, so the value is taken from
    // its decimal text instead.
    out["limits"] = {{"revenueMax", eng::svc::ParsePlainDecimal(eng::svc::NumberText(revenueMax)).value_or(0.0)},
                     {"all", AdRevenueBatchManager::AllImpressionCountLimit()},
                     {"inter", AdRevenueBatchManager::InterRewardedImpressionCountLimit()}};
    const AdRevenueBatchManager::Sums s = AdRevenueBatchManager::Stored();
    out["batches"] = {{"revenueAdd", s.revenueAdd},
                      {"allCount", s.allCount},
                      {"allSum", s.allSum},
                      {"interCount", s.interCount},
                      {"interSum", s.interSum}};
    // Starts as an empty object because a default JSON value is null; without a local service,
    // "lines" is then still an object and "waiting" is 0.
    nlohmann::json lines = nlohmann::json::object();
    std::size_t waiting = 0;
    if (const eng::svc::LocalAnalytics* local = eng::svc::LocalAnalytics::Instance()) {
        for (const auto& [service, n] : local->WrittenByService()) lines[service] = n;
        waiting = local->waiting();
    }
    out["lines"] = lines;
    out["waiting"] = waiting;
    return out;
}

// Splits on whitespace and checks the words from left to right. "interstitial 0.02 3" gives that
// format, 0.02 and 3, while "banner 0.01" leaves the count at 1. On failure the output may already
// be partly filled, so use it only when the result is empty.
std::string ParseAdPaid(const std::string& args, AdPaidArgs& out) {
    std::istringstream in(args);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() < 2 || words.size() > 3) return "needs FORMAT REVENUE [COUNT]";
    if (words[0] != "banner" && words[0] != "interstitial" && words[0] != "rewarded")
        return "FORMAT must be banner, interstitial or rewarded";
    out.format = words[0];
    const auto revenue = eng::svc::ParsePlainDecimal(words[1]);
    if (!revenue || *revenue < 0 || *revenue > 100) return "REVENUE must be dollars from 0 to 100";
    out.revenue = *revenue;
    out.count = 1;
    if (words.size() == 3) {
        const std::string& c = words[2];
        // from_chars stops at the first character that does not fit and still reports success, so
        // the end pointer is compared as well: "3x" is refused. A number too large for an int
        // comes back as an error code.
        auto r = std::from_chars(c.data(), c.data() + c.size(), out.count);
        if (r.ec != std::errc() || r.ptr != c.data() + c.size() || out.count < 1 || out.count > 1000)
            return "COUNT must be a whole number from 1 to 1000";
    }
    return {};
}

std::string ApplyAdPaid(eng::Engine& engine, const AdPaidArgs& args) {
    auto* network = engine.GetModule<eng::ads::LocalAdNetwork>();
    if (!network) return "no ad network";
    using eng::ads::Format;
    // Whatever is neither "banner" nor "interstitial" becomes Rewarded, so the arguments should
    // have passed ParseAdPaid first.
    const Format format = args.format == "banner"         ? Format::Banner
                          : args.format == "interstitial" ? Format::Interstitial
                                                          : Format::Rewarded;
    // A result of 0 is taken to mean that nothing received the impressions, and is turned into a
    // message for the script.
    if (network->ReportPaid(format, args.revenue, args.count) == 0)
        return "the " + args.format + " has no paid-impression handler yet (the ads have not started)";
    return {};
}

}  // namespace garmora
