/*
 * Passes ad revenue and consent choices out to the attribution service and relays its attribution
 * reports in. The two revenue senders are static and work without a component, using the current
 * instance only to decide on debug logging. Incoming reports need the component: Start hooks the
 * service's callback, which calls Success, which raises OnAttributionSuccess.
 */
#include "services/attribution/AttributionEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/LocalAttribution.h"

namespace garmora {

void AttributionEvents::Awake() { instance_ = this; }

void AttributionEvents::OnDestroy() {
    // A component that woke later may have taken the slot; destroying the older one must not clear
    // it.
    if (instance_ == this) instance_ = nullptr;
}

void AttributionEvents::Start() {
    eng::svc::LocalAttribution* service = eng::svc::LocalAttribution::Instance();
    if (!service) return;
    eng::Ref<AttributionEvents> self(this);
    // The handler outlives this call, so it holds a Ref and checks it on each report instead of
    // using a bare this. The record is filled by position, and its members are all strings, so a
    // changed order in AttributionRecord would compile and swap values silently.
    service->onAttribution = [self](const eng::svc::AttributionReport& r) {
        if (AttributionEvents* a = self.Get()) a->Success({r.network, r.campaign, r.creative, r.adGroup});
    };
}

void AttributionEvents::SendMediationRevEvent(const std::string& /*adUnitId*/, double revenue,
                                              const std::string& networkName, const std::string& adFormat,
                                              const std::string& adUnitIdentifier) {
    if (eng::svc::Attribution* service = eng::svc::LocalAnalytics::Attributions())
        service->TrackAdRevenue({{"source", "mediation_sdk"},
                                 {"revenue", eng::svc::NumberText(revenue)},
                                 {"currency", "USD"},
                                 {"network", networkName},
                                 {"unit", adFormat + "_" + adUnitIdentifier}});
    if (instance_ && instance_->isDebug)
        GM_ERROR("Logging Ad Revenue Event_", eng::svc::NumberText(revenue), "_", networkName);
}

void AttributionEvents::SendSecondaryRevEvent(const eng::ads::AdValue& value) {
    // 2500000 micros become 2.5. A float holds whole numbers exactly only up to 16777216, so
    // larger micro values may already be rounded before the division.
    const float revenue = static_cast<float>(value.valueMicros) / 1000000.f;
    if (eng::svc::Attribution* service = eng::svc::LocalAnalytics::Attributions())
        service->TrackAdRevenue({{"source", "secondary_sdk"},
                                 {"revenue", eng::svc::NumberText(revenue)},
                                 {"currency", "USD"}});
    if (instance_ && instance_->isDebug)
        GM_DEBUG("Logging Ad Revenue Event_", eng::svc::NumberText(revenue), "_Secondary");
}

void AttributionEvents::UpdateSharingOptions(const std::string& eea, char adsPersonalized, char adUserData) {
    // The arguments are characters, not numbers: '0' and the zero character of a consent not yet
    // evaluated both give 0. The fields are set before the service lookup, so they change even
    // when there is no service.
    AdsPersonalized = adsPersonalized == '1' ? 1 : 0;
    AdUserData = adUserData == '1' ? 1 : 0;
    if (eng::svc::Attribution* service = eng::svc::LocalAnalytics::Attributions())
        service->TrackThirdPartySharing({{"partner", "google_dma"},
                                         {"eea", eea},
                                         {"ad_personalization", AdsPersonalized ? "1" : "0"},
                                         {"ad_user_data", AdUserData ? "1" : "0"}});
}

void AttributionEvents::UpdateAttributes() {
    if (eng::svc::LocalAttribution* service = eng::svc::LocalAttribution::Instance()) service->RequestAttribution();
}

// Debug mode only adds the log lines; listeners are told either way.
void AttributionEvents::Success(const AttributionRecord& record) {
    if (isDebug) {
        GM_DEBUG("Network ", record.network);
        GM_DEBUG("Campaign ", record.campaign);
        GM_DEBUG("AdGroup", record.adGroup);
    }
    OnAttributionSuccess.Invoke(record);
}

}  // namespace garmora
