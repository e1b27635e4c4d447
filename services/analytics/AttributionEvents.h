#pragma once
// The attribution service's side of the game. For now only the ad-revenue record of a paid
// mediated impression, handed to the service as a recorded event.
#include <string>

#include "engine/services/AnalyticsServices.h"

namespace garmora {

class AttributionEvents {
public:
    // Source "mediation_sdk", the revenue in USD, the network, and the unit as format + "_" + id.
    static void SendMediationRevEvent(const std::string& /*adUnitId*/, double revenue, const std::string& networkName,
                                      const std::string& adFormat, const std::string& adUnitIdentifier) {
        if (eng::svc::Attribution* service = eng::svc::LocalAnalytics::Attributions())
            service->TrackAdRevenue({{"source", "mediation_sdk"},
                                     {"revenue", std::to_string(revenue)},
                                     {"currency", "USD"},
                                     {"network", networkName},
                                     {"unit", adFormat + "_" + adUnitIdentifier}});
    }
};

}  // namespace garmora
