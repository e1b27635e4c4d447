/*
 * Assembles the ad objects from the loaded settings and turns their state into JSON.
 * BuildAdServices makes the objects of the gameplay scene and gets the long-lived orchestrator
 * from EnsureAdOrchestrator, which creates and wires it once and afterwards returns the existing
 * one. The two snapshot functions read the same objects and fall back to defaults where one is
 * absent. CheckAdNext and ApplyAdNext share one parser and belong together: the first refuses bad
 * arguments with a message, the second applies them without checking again.
 */
#include "services/ads/AdsScene.h"

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Toast.h"
#include "foundation/state/GameConstants.h"

#include <cmath>
#include <sstream>
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/GameCanvasFile.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdsDebugger.h"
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

namespace {

// One table, built at first use, serves both the binding of the panel and AdBreakCanvasErrors, so
// the check looks for exactly the elements that the game binds.
const eng::ui::BindingTable<AdBreaksController>& AdBreakBindings() {
    static const eng::ui::BindingTable<AdBreaksController> table = {
        eng::ui::Bind("AdBreaksController.countdownText", &AdBreaksController::countdownText, "showingAdPanel/countdownText")};
    return table;
}

// The countdown panel, kept with the orchestrator across scene loads.
void BuildAdBreakPanel(eng::Engine& e, AdBreaksController& breaks) {
    const auto spec = ReadGameCanvas(kAdBreakCanvasFile);
    // With no canvas to read the controller simply stays without a panel; the rest of the
    // orchestrator is still built.
    if (!spec) return;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    e.DontDestroyOnLoad(root);
    eng::ui::ApplyBindings(breaks, root, AdBreakBindings());
    // The panel is the canvas root itself, so switching showingAdPanel on or off covers everything
    // on the canvas.
    breaks.showingAdPanel = root;
    root->SetActive(false);
}

}  // namespace

std::vector<std::string> AdBreakCanvasErrors(const eng::ui::CanvasSpec& spec) {
    // An empty list means that the binding check found nothing to report.
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, AdBreakBindings(), errors);
    return errors;
}

void BuildAdServices(eng::Engine& e) {
    // The dispatcher and the banner clearance are made anew on each call, unlike the orchestrator,
    // which may already exist from an earlier scene.
    e.CreateObject("AdRewardDispatcher")->AddComponent<AdRewardDispatcher>();
    e.CreateObject("BannerClearance")->AddComponent<BannerClearance>()->keepClear =
        LoadAdsSettings().settings.keepClearOfBanner;
    // Started straight in the gameplay scene: the launch counts as coming from the splash, whose
    // gameplay start cancels the first app-open show.
    const bool directStart = !AdsManager::Instance();
    // directStart has to be read before this call: afterwards an orchestrator exists either way,
    // and the two kinds of start could no longer be told apart.
    AdsManager* ads = EnsureAdOrchestrator(e);
    if (directStart)
        if (auto* launcher = e.FindObjectOfType<AppOpenAdLauncher>(true)) launcher->CancelNextAppOpen();
    // The breaks run from the scene's start, before any remote answer re-arms them.
    if (ads) ads->TriggerAdBreakAds(false);
}

AdsManager* EnsureAdOrchestrator(eng::Engine& e) {
    // An existing orchestrator is returned as it is, so the settings below are read and applied
    // only when it is first created.
    if (AdsManager* existing = AdsManager::Instance()) return existing;
    const AdsSettingsLoad load = LoadAdsSettings();
    const AdsSettings& s = load.settings;

    // Setting errors are logged and the build goes on with the settings that the load returned.
    for (const std::string& error : load.errors) GM_ERROR(error);
    // The simulated ads' settings apply only when the local network is among the engine's modules.
    if (auto* network = e.GetModule<eng::ads::LocalAdNetwork>()) {
        network->settings = s.local;
        network->secondary = s.localSecondary;
    }
    // Fills in the dpi only where the device does not know its own (0); a known value is kept.
    // ComputeTabletBanner uses this figure for the banner's width.
    if (auto* device = e.GetModule<eng::Device>(); device && device->screenDpi == 0) device->screenDpi = s.dpi;

    eng::GameObject* go = e.CreateObject("AdsManager");
    auto* ads = go->AddComponent<AdsManager>();
    // The ids are filled in after the component is added, and must be in place before its Start
    // runs, because the start-up coroutine reads the key from these fields.
    ads->MediationSdkKey = s.sdkKey;
    ads->InterstitialAdUnitId = s.interstitialAdUnitId;
    ads->RewardedAdUnitId = s.rewardedAdUnitId;
    ads->BannerAdUnitId = s.bannerAdUnitId;
    // Off until the first re-arm switches it on.
    eng::GameObject* breaks = e.CreateObject("AdBreaksController", go->transform());
    // This object and the other controllers hang under the orchestrator's transform, so they share
    // its life across scene loads.
    AdBreaksController* controller = breaks->AddComponent<AdBreaksController>();
    ads->adBreaksController = controller;
    controller->InstShowSeconds = s.instShowSeconds;
    // The countdown begins at its full length, the same number of seconds as InstShowSeconds.
    controller->counterTime = s.instShowSeconds;
    controller->onFailThreshold = s.onFailThreshold;
    controller->adBreakInTitle = s.adBreakInTitle;
    BuildAdBreakPanel(e, *controller);
    breaks->SetActive(false);
    ads->checkOutsAdCaller = e.CreateObject("CheckOutsAdCaller", go->transform())->AddComponent<CheckOutsAdCaller>();
    auto* secondary =
        e.CreateObject("SecondaryAdsController", go->transform())->AddComponent<SecondaryAdsController>();
    // The second network's ids are set on every device, since it also serves as the fallback where
    // mediation is in use.
    secondary->bannerID = s.secondary.bannerID;
    secondary->interstitialID = s.secondary.interstitialID;
    secondary->rewardAdUnitId = s.secondary.rewardAdUnitId;
    secondary->rewardInterstitialAdUnitId = s.secondary.rewardInterstitialAdUnitId;
    secondary->rectbannerID = s.secondary.rectbannerID;

    // The app-open manager is an instance of its own, not a child of the orchestrator. Its unit id
    // is set before the launcher is created, so the launcher finds it there.
    AppOpenAdManager::Instance().adUnitId = s.appOpenAdUnitId;
    if (!AppOpenAdLauncher::instance()) e.CreateObject("AppOpenAdLauncher")->AddComponent<AppOpenAdLauncher>();

    // The attribution and business-events services with the game's side of each.
    if (!eng::svc::LocalAttribution::Instance()) {
        // The service may already exist, in which case it keeps the settings it has; those given
        // here reach a newly made one only.
        auto* service = e.CreateObject("LocalAttribution")->AddComponent<eng::svc::LocalAttribution>();
        service->report = s.attribution.report;
        service->reportDelay = s.attribution.reportDelay;
    }
    if (!eng::svc::LocalMarketing::Instance())
        e.CreateObject("LocalMarketing")->AddComponent<eng::svc::LocalMarketing>()->result = s.marketing.startResult;
    // The game's side of each service is created with the orchestrator whether or not the service
    // itself was already there.
    auto* attribution = e.CreateObject("AttributionEvents", go->transform())->AddComponent<AttributionEvents>();
    attribution->isDebug = s.attribution.isDebug;
    attribution->eventToken = s.attribution.eventToken;
    auto* marketing =
        e.CreateObject("MarketingEventsIntegration", go->transform())->AddComponent<MarketingEventsIntegration>();
    marketing->androidAppId = s.marketing.androidAppId;
    marketing->androidPlatformAppId = s.marketing.androidPlatformAppId;
    marketing->androidAccessToken = s.marketing.androidAccessToken;
    marketing->debugMode = s.marketing.debugMode;

    // The debug overlays: their canvases show once the networks start, with the debug flags.
    ads->adsDebug = s.adsDebug;
    // The flags are only stored here; StartNetworks reads them later through ShowDebugOverlays, so
    // the canvases stay hidden until then.
    ads->bannerDebug = s.bannerDebug;
    auto* adsDebugger = e.CreateObject("AdsDebugger", go->transform())->AddComponent<AdsDebugger>();
    BuildAdsDebugCanvas(e, *adsDebugger);
    // One overlay is shared by three owners: the break controller for the timing, the checkout
    // caller for its count, and the orchestrator for showing or hiding it.
    controller->adsDebugger = adsDebugger;
    ads->checkOutsAdCaller->adsDebugger = adsDebugger;
    ads->adsDebugger = adsDebugger;
    ads->bannerDebugger = e.CreateObject("BannerDebugger", go->transform())->AddComponent<BannerDebugger>();
    BuildBannerDebugCanvas(e, *ads->bannerDebugger);
    return ads;
}

nlohmann::json AdsSnapshot(eng::Engine& e) {
    // Works without an orchestrator or a local network: what would come from them is then reported
    // as false, 0 or null.
    nlohmann::json out;
    AdsManager* ads = AdsManager::Instance();
    auto* network = e.GetModule<eng::ads::LocalAdNetwork>();
    // This call decides the low-RAM rule if nothing has asked for it yet, and the answer then
    // stands for the run.
    out["mediation"] = AdsManager::UseMediationAds();
    out["initialized"] = AdsManager::isMediationInitialized;
    out["banner"] = network && network->bannerShown();
    // The seconds left are rounded up to a tenth, so 4.21 is given as 4.3, and an ad with any time
    // left does not read as 0. With no ad on screen the entry is null.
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
    // The second network's ads are reported as loaded or not; the && turns each into a plain true
    // or false and covers a missing controller.
    out["secondary"] = {{"loaded",
                         {{"interstitial", secondary && secondary->interstitialAd},
                          {"rewarded", secondary && secondary->rewardedAd},
                          {"rewardedInterstitial", secondary && secondary->rewardedInterstitialAd}}},
                        {"banner", network && network->secondaryBannerShown()},
                        {"bannerRetries", secondary ? secondary->bannerRetryAttempt : 0},
                        {"inspector", network && network->inspectorOpen()}};
    const AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
    out["appOpen"] = {{"loaded", appOpen.ad},
                      {"showing", appOpen.isShowingAd},
                      {"isFirstShow", appOpen.isFirstShow},
                      {"cancelShow", appOpen.cancelShow},
                      {"retries", appOpen.appopenRetryAttempt}};
    // With no orchestrator the gate is reported open, which is also the value a new one starts
    // with.
    out["isShowAd"] = ads ? ads->isShowAd : true;
    out["rewardedGiven"] = ads && ads->RewardedGiven;
    out["isInterstitialAdPresent"] = AdsManager::isInterstitialAdPresent;
    out["rewardAdType"] = RewardedAdTypeName(AdRewardDispatcher::RewardAdType);
    const auto* toast = e.GetModule<eng::Toast>();
    const std::string text = toast ? toast->Current() : std::string();
    // An empty toast text becomes null, so a reader need not tell an empty string from no toast.
    out["toast"] = text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
    return out;
}

namespace {
// The word and the count ("watch 8"); count 0 when the arguments are not one of the forms.
struct AdNextArgs {
    // Left empty when the arguments hold no word at all, which CheckAdNext then refuses like an
    // unknown one.
    std::string word;
    int count = 0;
};
AdNextArgs ParseAdNext(const std::string& args) {
    // Reads a word and an optional count: "watch" gives 1 and "watch 8" gives 8. "watch -1",
    // "watch 8 x" and "watch 12345" keep the count 0, which marks them as malformed.
    std::istringstream in(args);
    AdNextArgs out;
    std::string number, extra;
    in >> out.word;
    if (!(in >> number)) {
        out.count = 1;
        return out;
    }
    if (in >> extra || number.empty() || number.size() > 4 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return out;
    // At most four digits get this far, so the conversion cannot overflow. A value such as 9999
    // passes here and is refused by the range test in CheckAdNext.
    out.count = std::stoi(number);
    return out;
}
}  // namespace

std::string CheckAdNext(const std::string& args) {
    // Returns the reason for a refusal, or an empty string when the arguments can be applied.
    const AdNextArgs a = ParseAdNext(args);
    if (a.word != "watch" && a.word != "close" && a.word != "nofill" && a.word != "fail")
        return "needs one of watch, close, nofill, fail";
    // Looks for anything but spaces after the word. The parsed count cannot tell this, since
    // "nofill" and "nofill 1" both give 1.
    const bool counted = args.find_first_not_of(' ', args.find(a.word) + a.word.size()) != std::string::npos;
    // Tested before the range, so "nofill 0" is told that it takes no count and not that its count
    // is out of range.
    if (a.word == "nofill" && counted) return "nofill takes no count";
    if (a.count < 1 || a.count > 1000) return "the count must be a whole number from 1 to 1000";
    return "";
}

void ApplyAdNext(eng::Engine& e, const std::string& args) {
    using Next = eng::ads::LocalAdNetwork::Next;
    auto* network = e.GetModule<eng::ads::LocalAdNetwork>();
    // Without the local network there is nothing to set, and the call ends quietly.
    if (!network) return;
    const AdNextArgs a = ParseAdNext(args);
    const std::string& w = a.word;
    // Any word other than the first three becomes Fail, and the count is passed on as parsed, so
    // the arguments must have gone through CheckAdNext first.
    network->SetNext(w == "watch" ? Next::Watch : w == "close" ? Next::Close : w == "nofill" ? Next::NoFill : Next::Fail,
                     a.count);
}

nlohmann::json AdBreaksSnapshot(eng::Engine&) {
    AdsManager* ads = AdsManager::Instance();
    // Both pointers are null without an orchestrator, and each entry below then has its own
    // default.
    const AdBreaksController* b = ads ? ads->adBreaksController : nullptr;
    const CheckOutsAdCaller* co = ads ? ads->checkOutsAdCaller : nullptr;
    nlohmann::json out;
    out["enabled"] = b && b->isActiveAndEnabled();
    // Rounded to hundredths, so 12.347 becomes 12.35. The float is widened first, so the scaling
    // and rounding are done in double.
    out["sinceLastAd"] = b ? std::round(static_cast<double>(b->timeSinceLastAd) * 100.0) / 100.0 : 0.0;
    // The interval is static, so it is reported even when no controller exists.
    out["interval"] = AdsManager::adShowTimerThreshold;
    out["loadCheckAt"] = b ? std::round(static_cast<double>(b->adLoadCheckTimer) * 100.0) / 100.0 : 0.0;
    // counterTime also holds a value between breaks, so it is given only while a countdown runs
    // and is null otherwise.
    out["countdown"] = b && b->CountingDown() ? nlohmann::json(b->counterTime) : nlohmann::json(nullptr);
    out["checkOuts"] = co ? co->checkOutsDone : 0;
    out["checkOutThreshold"] = co ? co->checkOutAdShowCount : 0;
    out["lastShow"] = b && !b->lastShow.empty() ? nlohmann::json(b->lastShow) : nlohmann::json(nullptr);
    return out;
}

}  // namespace garmora
