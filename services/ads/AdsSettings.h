#pragma once
// The ad settings of assets/services/ads.json: the mediation service's SDK key and unit ids
// (settings; the key is never written to a log, not even in a message about it), the local ad
// network's timings and revenue, and the device's banner facts (tablet, dpi; 0 = not reported).
#include <filesystem>
#include <string>
#include <vector>

#include <optional>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/services/LocalAttribution.h"

namespace garmora {

// The second network's unit ids (settings; an empty banner id means no banner on it).
struct SecondaryAdsSettings {
    std::string bannerID, interstitialID, rewardAdUnitId, rewardInterstitialAdUnitId, rectbannerID;
};

// The attribution service: debug lines, the custom event's token, what the local service reports
// back and when.
struct AttributionSettings {
    bool isDebug = false;
    std::string eventToken;
    std::optional<eng::svc::AttributionReport> report;
    float reportDelay = 2.f;
};

// The business-events service: ids and access token (settings, never written to a log), debug
// mode, and how the local service's start-up ends.
struct MarketingSettings {
    std::string androidAppId, androidPlatformAppId, androidAccessToken;
    bool debugMode = false;
    eng::svc::MarketingStartResult startResult;
};

struct AdsSettings {
    std::string sdkKey, interstitialAdUnitId, rewardedAdUnitId, bannerAdUnitId;
    eng::ads::LocalAdSettings local;
    bool tablet = false;
    float dpi = 0;
    std::vector<std::string> keepClearOfBanner;  // HUD panels' name paths, kept below the banner
    SecondaryAdsSettings secondary;
    eng::ads::LocalSecondarySettings localSecondary;
    std::string appOpenAdUnitId;
    AttributionSettings attribution;
    MarketingSettings marketing;
    // The timed ad breaks: the countdown's seconds, the interval after a break that found no ad,
    // the countdown title's localisation term.
    int instShowSeconds = 3;
    long long onFailThreshold = 60;
    std::string adBreakInTitle = "Ads/AdBreakIn";
    // The debug overlays ("debug", optional): the ad-break timing and the banner's facts.
    bool adsDebug = false, bannerDebug = false;
};

struct AdsSettingsLoad {
    AdsSettings settings;
    std::vector<std::string> errors;  // "services/ads.json: /json/pointer: reason"
    bool ok() const { return errors.empty(); }
};

AdsSettingsLoad ParseAdsSettings(const std::string& text, const std::string& fileName);
AdsSettingsLoad LoadAdsSettings(const std::filesystem::path& assetsDir);
AdsSettingsLoad LoadAdsSettings();

}  // namespace garmora
