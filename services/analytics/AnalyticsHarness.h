#pragma once
// The harness's view of the analytics: the snapshot's "analytics" section and the script command
// "ad-paid FORMAT REVENUE [COUNT]" (paid impressions reported by the local ad network).
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Engine;
}

namespace garmora {

// "analytics": session {count, time, userPlayTime, levelPlayTime, dayPlayTime}, limits
// {revenueMax, all, inter}, batches {revenueAdd, allCount, allSum, interCount, interSum}, lines
// {service: lines written}, waiting (lines not yet written).
nlohmann::json AnalyticsSnapshot(eng::Engine& engine);

struct AdPaidArgs {
    std::string format;  // "banner", "interstitial" or "rewarded"
    double revenue = 0;  // dollars, 0 to 100
    int count = 1;       // 1 to 1000
};
// "" and the arguments when they are good, else why not.
std::string ParseAdPaid(const std::string& args, AdPaidArgs& out);
// The local network reports the impressions; "" when it did, else why not.
std::string ApplyAdPaid(eng::Engine& engine, const AdPaidArgs& args);

}  // namespace garmora
