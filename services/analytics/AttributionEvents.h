#pragma once
// The attribution service's side of the game. For now the ad-revenue record of a paid mediated
// impression, handed to the service as a recorded event, and the listeners of the attribution
// the service reports back.
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AnalyticsServices.h"

namespace garmora {

// Which campaign brought the player, as the attribution service reports it.
struct AttributionRecord {
    std::string network, campaign, creative, adGroup;
};

class AttributionEvents {
public:
    // Raised with each attribution report. Its listeners are long-lived: they remove themselves
    // when disabled (it is not cleared with the scene's statics).
    static inline eng::Event<const AttributionRecord&> OnAttributionSuccess;

    // Source "mediation_sdk", the revenue in USD, the network, and the unit as format + "_" + id.
    static void SendMediationRevEvent(const std::string& /*adUnitId*/, double revenue, const std::string& networkName,
                                      const std::string& adFormat, const std::string& adUnitIdentifier) {
        if (eng::svc::Attribution* service = eng::svc::LocalAnalytics::Attributions())
            service->TrackAdRevenue({{"source", "mediation_sdk"},
                                     {"revenue", eng::svc::NumberText(revenue)},
                                     {"currency", "USD"},
                                     {"network", networkName},
                                     {"unit", adFormat + "_" + adUnitIdentifier}});
    }
};

}  // namespace garmora
