#pragma once
// The ad-revenue batches. For now each paid impression is recorded as it is handed over; the
// threshold and count batches are not in the game yet.
#include <string>

#include "services/analytics/AnalyticsOutbox.h"

namespace garmora {

class AdRevenueBatchManager {
public:
    static void RecordRevenueEvent(double revenue, bool isRewardedOrInter) {
        AnalyticsOutbox::Send({"RevenueBatch",
                               "RecordRevenueEvent",
                               {{"revenue", std::to_string(revenue)},
                                {"isRewardedOrInter", isRewardedOrInter ? "true" : "false"}},
                               {}});
    }
};

}  // namespace garmora
