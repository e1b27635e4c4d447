#pragma once
// The running day's statistics: customers served, cash at the day's start, stock spending and
// other costs (dollars).
#include "engine/persist/JsonRecord.h"

namespace garmora {

struct DayEndStatsData {
    int daysServedCustomers = 0;
    float daysStartCash = 0;
    float supplyCash = 0;
    float otherCostsCash = 0;

    GM_JSON_RECORD(DayEndStatsData, daysServedCustomers, daysStartCash, supplyCash, otherCostsCash)
};

}  // namespace garmora
