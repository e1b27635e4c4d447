#pragma once
// Impression-level ad revenue to the ad platform's business-events service. At start it starts
// the service from the app ids and access token it was given (settings); afterwards every paid
// impression of both networks is one ad-revenue event. Events before the service confirmed its
// start are dropped with a warning. A persistent component; the reports and IsInitialized are
// static.
//
//   start: without credentials a warning and nothing more; else the service's start-up, whose
//          answer sets IsInitialized.
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/SecondaryAdNetwork.h"
#include "engine/core/Component.h"

namespace garmora {

class MarketingEventsIntegration : public eng::Component {
public:
    // ---- settings (assets/services/ads.json "marketing"; the token is never written to a log)
    std::string iOSAccessToken, iOSAppId, iOSPlatformAppId;
    std::string androidAccessToken, androidAppId, androidPlatformAppId;
    bool debugMode = false;

    static inline bool IsInitialized = false;

    static inline const char* const kNoCredentials =
        "[MarketingSdk] SDK not initialized: credentials missing for the current platform.";
    static inline const char* const kDropped = "[MarketingSdk] Ad revenue dropped: SDK not initialized yet.";

    bool HasCredentials() const {
        return !androidAppId.empty() && !androidPlatformAppId.empty() && !androidAccessToken.empty();
    }
    static bool CanTrack();
    // The mediation service's country code once it has started, else "".
    static std::string MediationCountryCode();

    // A mediated impression (banner, interstitial, rewarded): its placement, no network placement.
    static void ReportAdRevenue(const eng::ads::PaidImpression& impression, const std::string& countryCode);
    static void ReportMediationRevenue(double revenue, const std::string& country, const std::string& networkName,
                                       const std::string& adFormat, const std::string& adUnitId,
                                       const std::string& placement, const std::string& networkPlacement);
    // A second-network impression; nothing without a value. Missing response facts are "".
    static void ReportSecondaryRevenue(const eng::ads::AdValue* value, const eng::ads::ResponseInfo* response,
                                       const std::string& adUnitId, const std::string& adFormat);

protected:
    void Start() override;
};

}  // namespace garmora
