#pragma once
// The saved day: its phase, the clock (game hours) and the customers counted at the checkout.
#include "engine/persist/JsonRecord.h"
#include "store_operation/day/DayState.h"

namespace garmora {

struct DayTimeData {
    DayState dayState = DayState::activeCheckoutEmpty;
    float timeOfDay = 0;
    int noOfCustomersAtCheckout = 0;

    void SetDayTimeData(DayState state, float time, int customersAtCheckout) {
        dayState = state;
        timeOfDay = time;
        noOfCustomersAtCheckout = customersAtCheckout;
    }

    GM_JSON_RECORD(DayTimeData, dayState, timeOfDay, noOfCustomersAtCheckout)
};

}  // namespace garmora
