#pragma once
// The business-events service of the ad platform. For now only the revenue event of a paid
// mediated impression, handed to the service as a recorded event.
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/services/AnalyticsServices.h"

namespace garmora {

class MarketingEventsIntegration {
public:
    // The mediation service's country code once it has started, else "".
    static std::string MediationCountryCode() {
        const eng::ads::AdNetwork* network = eng::ads::AdNetwork::Current();
        return network ? network->CountryCode() : std::string();
    }
    static void ReportAdRevenue(const eng::ads::PaidImpression& p, const std::string& countryCode) {
        if (eng::svc::Marketing* service = eng::svc::LocalAnalytics::BusinessEvents())
            service->ReportAdRevenue({{"device_ad_mediation_platform", "mediation_sdk"},
                                {"revenue", eng::svc::NumberText(p.revenue)},
                                {"country_code", countryCode},
                                {"network_name", p.networkName},
                                {"ad_format", p.format},
                                {"ad_unit_id", p.adUnitId},
                                {"placement", p.placement},
                                {"network_placement", ""}});
    }
};

}  // namespace garmora
