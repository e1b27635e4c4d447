#pragma once
// The delivery saver: writes the delivery queue, with the local clock time of the save, to
// "DeliveryData.json" through the save store.
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "foundation/saves/DeliveryData.h"

namespace garmora {

class DeliveryController;

class DeliveryManager : public eng::Component {
public:
    bool isDebug = false;
    DeliveryController* deliveryController = nullptr;  // empty: the registry's
    DeliveryData deliveryDataForSaving;                // the record last saved

    // A new record stamped now, filled from the queue and written, replacing the previous file.
    void SaveDeliveryData(bool fromPurchaseManager);
};

using DeliveryClock = std::chrono::system_clock;

// The lossless clock text of a moment in local time: ISO 8601 with seven fractional digits and
// the offset from UTC, e.g. 2024-05-01T14:03:27.1234567+02:00.
std::string FormatDeliveryClockTime(DeliveryClock::time_point t);
// Parses that text (any offset); the earliest representable moment when it does not parse.
DeliveryClock::time_point ParseDeliveryClockTime(const std::string& text);

}  // namespace garmora
