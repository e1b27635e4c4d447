#pragma once
// The ad-revenue batches. Not built yet: the threshold and count batches that would tell the
// backend; a paid impression handed over is only noted in the debug log.
#include <string>

#include "engine/core/Log.h"

namespace garmora {

class AdRevenueBatchManager {
public:
    static void RecordRevenueEvent(double revenue, bool isRewardedOrInter) {
        GM_DEBUG("revenue batch: ", revenue, isRewardedOrInter ? " (full-screen)" : " (banner)");
    }
};

}  // namespace garmora
