#include "services/ads/AdsScene.h"

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Toast.h"
#include "foundation/state/GameConstants.h"

#include <cmath>
#include <sstream>
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/BannerClearance.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "services/ads/SecondaryAdsController.h"
#include "services/ads/AppOpenAdLauncher.h"
#include "services/ads/AppOpenAdManager.h"
#include "services/attribution/AttributionEvents.h"
#include "services/marketing/MarketingEventsIntegration.h"
#include "engine/services/LocalAttribution.h"

namespace garmora {

void BuildAdServices(eng::Engine& e) {
    e.CreateObject("AdRewardDispatcher")->AddComponent<AdRewardDispatcher>();
    e.CreateObject("BannerClearance")->AddComponent<BannerClearance>()->keepClear =
        LoadAdsSettings().settings.keepClearOfBanner;
    // Started straight in the gameplay scene: the launch counts as coming from the splash, whose
    // gameplay start cancels the first app-open show.
    const bool directStart = !AdsManager::Instance();
    EnsureAdOrchestrator(e);
    if (directStart)
        if (auto* launcher = e.FindObjectOfType<AppOpenAdLauncher>(true)) launcher->CancelNextAppOpen();
}

void EnsureAdOrchestrator(eng::Engine& e) {
    if (AdsManager::Instance()) return;
    const AdsSettingsLoad load = LoadAdsSettings();
    const AdsSettings& s = load.settings;

    for (const std::string& error : load.errors) GM_ERROR(error);
    if (auto* network = e.GetModule<eng::ads::LocalAdNetwork>()) {
        network->settings = s.local;
        network->secondary = s.localSecondary;
    }
    if (auto* device = e.GetModule<eng::Device>(); device && device->screenDpi == 0) device->screenDpi = s.dpi;

    eng::GameObject* go = e.CreateObject("AdsManager");
    auto* ads = go->AddComponent<AdsManager>();
    ads->MediationSdkKey = s.sdkKey;
    ads->InterstitialAdUnitId = s.interstitialAdUnitId;
    ads->RewardedAdUnitId = s.rewardedAdUnitId;
    ads->BannerAdUnitId = s.bannerAdUnitId;
    // Off until the first re-arm switches it on.
    eng::GameObject* breaks = e.CreateObject("AdBreaksController", go->transform());
    ads->adBreaksController = breaks->AddComponent<AdBreaksController>();
    breaks->SetActive(false);
    ads->checkOutsAdCaller = e.CreateObject("CheckOutsAdCaller", go->transform())->AddComponent<CheckOutsAdCaller>();
    auto* secondary =
        e.CreateObject("SecondaryAdsController", go->transform())->AddComponent<SecondaryAdsController>();
    secondary->bannerID = s.secondary.bannerID;
    secondary->interstitialID = s.secondary.interstitialID;
    secondary->rewardAdUnitId = s.secondary.rewardAdUnitId;
    secondary->rewardInterstitialAdUnitId = s.secondary.rewardInterstitialAdUnitId;
    secondary->rectbannerID = s.secondary.rectbannerID;

    AppOpenAdManager::Instance().adUnitId = s.appOpenAdUnitId;
    if (!AppOpenAdLauncher::instance()) e.CreateObject("AppOpenAdLauncher")->AddComponent<AppOpenAdLauncher>();

    // The attribution and business-events services with the game's side of each.
    if (!eng::svc::LocalAttribution::Instance()) {
        auto* service = e.CreateObject("LocalAttribution")->AddComponent<eng::svc::LocalAttribution>();
        service->report = s.attribution.report;
        service->reportDelay = s.attribution.reportDelay;
    }
    if (!eng::svc::LocalMarketing::Instance())
        e.CreateObject("LocalMarketing")->AddComponent<eng::svc::LocalMarketing>()->result = s.marketing.startResult;
    auto* attribution = e.CreateObject("AttributionEvents", go->transform())->AddComponent<AttributionEvents>();
    attribution->isDebug = s.attribution.isDebug;
    attribution->eventToken = s.attribution.eventToken;
    auto* marketing =
        e.CreateObject("MarketingEventsIntegration", go->transform())->AddComponent<MarketingEventsIntegration>();
    marketing->androidAppId = s.marketing.androidAppId;
    marketing->androidPlatformAppId = s.marketing.androidPlatformAppId;
    marketing->androidAccessToken = s.marketing.androidAccessToken;
    marketing->debugMode = s.marketing.debugMode;
}

nlohmann::json AdsSnapshot(eng::Engine& e) {
    nlohmann::json out;
    AdsManager* ads = AdsManager::Instance();
    auto* network = e.GetModule<eng::ads::LocalAdNetwork>();
    out["mediation"] = AdsManager::UseMediationAds();
    out["initialized"] = AdsManager::isMediationInitialized;
    out["banner"] = network && network->bannerShown();
    if (auto showing = network ? network->showing() : std::nullopt)
        out["showing"] = {{"network", showing->network},
                          {"format", showing->format},
                          {"secondsLeft", std::ceil(showing->secondsLeft * 10.0) / 10.0}};
    else
        out["showing"] = nullptr;
    out["loaded"] = {{"interstitial", network && network->IsReady(eng::ads::Format::Interstitial)},
                     {"rewarded", network && network->IsReady(eng::ads::Format::Rewarded)}};
    out["retries"] = {{"interstitial", ads ? ads->interstitialRetryAttempt : 0},
                      {"rewarded", ads ? ads->rewardedRetryAttempt : 0}};
    const SecondaryAdsController* secondary = SecondaryAdsController::Instance();
    out["secondary"] = {{"loaded",
                         {{"interstitial", secondary && secondary->interstitialAd},
                          {"rewarded", secondary && secondary->rewardedAd},
                          {"rewardedInterstitial", secondary && secondary->rewardedInterstitialAd}}},
                        {"banner", network && network->secondaryBannerShown()},
                        {"bannerRetries", secondary ? secondary->bannerRetryAttempt : 0}};
    const AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
    out["appOpen"] = {{"loaded", appOpen.ad},
                      {"showing", appOpen.isShowingAd},
                      {"isFirstShow", appOpen.isFirstShow},
                      {"cancelShow", appOpen.cancelShow},
                      {"retries", appOpen.appopenRetryAttempt}};
    out["isShowAd"] = ads ? ads->isShowAd : true;
    out["rewardedGiven"] = ads && ads->RewardedGiven;
    out["isInterstitialAdPresent"] = AdsManager::isInterstitialAdPresent;
    out["rewardAdType"] = RewardedAdTypeName(AdRewardDispatcher::RewardAdType);
    const auto* toast = e.GetModule<eng::Toast>();
    const std::string text = toast ? toast->Current() : std::string();
    out["toast"] = text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
    return out;
}

namespace {
std::string AdNextWord(const std::string& args) {
    std::istringstream in(args);
    std::string word, extra;
    in >> word;
    if (in >> extra) return {};
    return word;
}
}  // namespace

std::string CheckAdNext(const std::string& args) {
    const std::string w = AdNextWord(args);
    return w == "watch" || w == "close" || w == "nofill" || w == "fail" ? "" : "needs one of watch, close, nofill, fail";
}

void ApplyAdNext(eng::Engine& e, const std::string& args) {
    using Next = eng::ads::LocalAdNetwork::Next;
    auto* network = e.GetModule<eng::ads::LocalAdNetwork>();
    if (!network) return;
    const std::string w = AdNextWord(args);
    network->SetNext(w == "watch" ? Next::Watch : w == "close" ? Next::Close : w == "nofill" ? Next::NoFill : Next::Fail);
}

}  // namespace garmora
