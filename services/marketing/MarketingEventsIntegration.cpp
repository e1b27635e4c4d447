/*
 * Turns paid ad impressions into ad-revenue events for the marketing service. Start hands over the
 * credentials, and the service's answer sets the static IsInitialized that CanTrack tests. Both
 * report paths pass that gate, build one flat list of text properties and give it to Send, which
 * logs the list and forwards it.
 */
#include "services/marketing/MarketingEventsIntegration.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/LocalAttribution.h"

namespace garmora {

namespace {

// Does not test IsInitialized itself, so a caller must have passed CanTrack first. The JSON text
// is built for the log line alone; the service receives the property list, and without a service
// the event ends at the log.
void Send(const eng::svc::Params& properties) {
    std::string text = "{";
    for (const auto& [k, v] : properties) {
        // Anything longer than the opening brace means a pair was already written, so two pairs
        // give {"a":"1","b":"2"} and an empty list gives {}.
        if (text.size() > 1) text += ',';
        eng::svc::AppendJsonString(text, k);
        text += ':';
        eng::svc::AppendJsonString(text, v);
    }
    text += '}';
    GM_DEBUG("[MarketingSdk] ImpressionLevelAdRevenue: ", text);
    if (eng::svc::Marketing* service = eng::svc::LocalAnalytics::BusinessEvents()) service->ReportAdRevenue(properties);
}

}  // namespace

void MarketingEventsIntegration::Start() {
    // Comes before the credentials test, so the object outlives scene changes even when the
    // service is not started.
    engine().DontDestroyOnLoad(gameObject());
    if (!HasCredentials()) {
        GM_WARN(kNoCredentials);
        return;
    }
    GM_DEBUG("[MarketingSdk] SDK Initializing...");
    eng::svc::LocalMarketing* service = eng::svc::LocalMarketing::Instance();
    if (!service) return;
    // The callback captures nothing and writes only the static flag, so it does not depend on this
    // component still existing when the answer comes. A failed start leaves events dropped.
    service->Start({androidAppId, androidPlatformAppId, androidAccessToken, debugMode},
                   [](const eng::svc::MarketingStartResult& r) {
                       IsInitialized = r.success;
                       GM_DEBUG("[MarketingSdk] SDK initialization: success=", r.success ? "True" : "False",
                                " code=", r.code, " ", r.message);
                   });
}

// Warns at each refused event, so call it once per report and only when there is something to
// report.
bool MarketingEventsIntegration::CanTrack() {
    if (!IsInitialized) GM_WARN(kDropped);
    return IsInitialized;
}

std::string MarketingEventsIntegration::MediationCountryCode() {
    const eng::ads::AdNetwork* network = eng::ads::AdNetwork::Current();
    return network ? network->CountryCode() : std::string();
}

void MarketingEventsIntegration::ReportAdRevenue(const eng::ads::PaidImpression& p, const std::string& countryCode) {
    ReportMediationRevenue(p.revenue, countryCode, p.networkName, p.format, p.adUnitId, p.placement, "");
}

void MarketingEventsIntegration::ReportMediationRevenue(double revenue, const std::string& country,
                                                        const std::string& networkName, const std::string& adFormat,
                                                        const std::string& adUnitId, const std::string& placement,
                                                        const std::string& networkPlacement) {
    if (!CanTrack()) return;
    Send({{"device_ad_mediation_platform", "mediation_sdk"},
          {"revenue", eng::svc::NumberText(revenue)},
          {"country_code", country},
          {"network_name", networkName},
          {"ad_format", adFormat},
          {"ad_unit_id", adUnitId},
          {"placement", placement},
          {"network_placement", networkPlacement}});
}

// The null test stands before CanTrack, so an impression without a value ends silently instead of
// logging a dropped event.
void MarketingEventsIntegration::ReportSecondaryRevenue(const eng::ads::AdValue* value,
                                                        const eng::ads::ResponseInfo* response,
                                                        const std::string& adUnitId, const std::string& adFormat) {
    if (!value || !CanTrack()) return;
    const bool adapter = response && response->hasAdapter;
    // The extras are looked up whether or not an adapter is present; a null response and an absent
    // key both give an empty text.
    auto extra = [response](const char* key) {
        if (!response) return std::string();
        auto it = response->extras.find(key);
        return it == response->extras.end() ? std::string() : it->second;
    };
    // The amount stays in micros as a whole number: 12500 is sent as "12500", not as 0.0125. The
    // mediated report sends its revenue under a different key, "revenue".
    Send({{"device_ad_mediation_platform", "secondary_sdk"},
          {"value", std::to_string(value->valueMicros)},
          {"currency_code", value->currencyCode},
          {"precision", std::to_string(value->precision)},
          {"ad_unit_id", adUnitId},
          {"ad_source_name", adapter ? response->adSourceName : ""},
          {"ad_source_id", adapter ? response->adSourceId : ""},
          {"ad_source_instance_name", adapter ? response->adSourceInstanceName : ""},
          {"ad_source_instance_id", adapter ? response->adSourceInstanceId : ""},
          {"mediation_group_name", extra("mediation_group_name")},
          {"mediation_ab_test_name", extra("mediation_ab_test_name")},
          {"mediation_ab_test_variant", extra("mediation_ab_test_variant")},
          {"ad_format", adFormat}});
}

}  // namespace garmora
