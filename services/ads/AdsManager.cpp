/*
 * Runs advertising over two sources: the mediated network, reached through AdNetwork::Current(),
 * and the second network behind SecondaryAdsController. Start launches a coroutine that starts the
 * mediated network, waits for its answer and then starts mediation, whose callback sets up the
 * banner, the interstitial and the rewarded unit. From then on the full-screen units keep
 * themselves stocked: a failed load schedules another, and a hide or a failed show loads the next
 * ad. The show methods pick their source at the moment of the call, by what is ready. Paid
 * impressions from the mediated units all end in ReportPaid. The flag isInterstitialAdPresent is
 * raised before a show and lowered by the mediated hide and failure callbacks.
 */
#include "services/ads/AdsManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "engine/platform/Toast.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/FPCCanvas.h"
#include "player_stock/player/MoveJoystick.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsDebugger.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "services/ads/SecondaryAdsController.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "engine/services/AnalyticsServices.h"
#include "services/attribution/AttributionEvents.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "services/analytics/JsonEventsAnalytics.h"
#include "services/marketing/MarketingEventsIntegration.h"
#include "services/consent/ConsentFormManager.h"

namespace garmora {

namespace {

using eng::ads::AdNetwork;
using eng::ads::Format;
using eng::ads::PaidImpression;

// These two words go out as the network name in ad events and placements, and ReportPaid also
// sends the first as ad_platform, so a change here changes the reported data.
constexpr const char* kMediation = "Mediation";
constexpr const char* kSecondary = "Secondary";

// Fetched anew at each use and possibly null, so callers test it or first pass a readiness check
// that does.
AdNetwork* Network() { return AdNetwork::Current(); }

// Revenue as invariant-culture text.
std::string RevenueText(double revenue) { return eng::svc::NumberText(revenue); }

void AdEvent(AdEventAction action, AdEventType type, const char* network, const std::string& placement) {
    AnalyticsManager::Send_AdEvent(action, type, network, placement);
}

// Counts a rewarded show when it is started, not when its reward is earned, so an ad closed early
// still adds one to the level's count and one to the day's.
void CountRewarded() {
    PrefsManager::setLevelRewardedCount(PrefsManager::levelRewardedCount() + 1);
    PrefsManager::setDayRewardedCount(PrefsManager::dayRewardedCount() + 1);
}

// Lets go of the movement stick as an interstitial takes the screen, so that the player does not
// come back to a held input. Each link on the way is tested, because a show can also come where
// there is no gameplay canvas.
void ReleaseJoystick() {
    if (!ReferenceManager::Instance()) return;
    UICanvases* ui = UICanvases::Instance();
    if (ui && ui->fpcCanvas && ui->fpcCanvas->joystick) ui->fpcCanvas->joystick->Release();
}

// Written on the first interstitial show alone; once the key exists, later shows leave it as it
// is.
void MarkFirstAd() {
    eng::Preferences& prefs = eng::Prefs();
    if (!prefs.HasKey("FirstAd")) prefs.SetInt("FirstAd", 1);
}

}  // namespace

// ---- 1. wake-up, 2. the low-RAM rule

void AdsManager::Awake() {
    // This comes before the claim, so even a duplicate that is about to be discarded puts game
    // time back to normal speed.
    eng::Time::setTimeScale(1.f);
    if (!eng::ClaimInstance(instance_, this)) return;
    if (eng::Device* device = eng::Device::Current()) {
        device->targetFrameRate = device->refreshRate;
        device->neverSleep = true;
        device->vSyncCount = 0;
    }
    // Read once at wake-up. While it is true ShowInterstitial returns at once; rewarded ads do not
    // look at it.
    GameConstants::tutAdLimit = PrefsManager::tutorialCompleted() == 0;
    // The flag is static and would otherwise keep the value of an earlier orchestrator in the same
    // process.
    isMediationInitialized = false;
}

void AdsManager::OnDestroy() { eng::ReleaseInstance(instance_, this); }

bool AdsManager::IsLowRamDevice() {
    // The cache starts at -1, so the memory is looked up on the first call alone and the choice of
    // network cannot change in the middle of a run. For example 2048 MB gives 1 (low), 2560 MB
    // gives 0, and an unknown size of 0 also gives 0, which leaves the mediated network in use.
    if (lowRamCache < 0) {
        const eng::Device* device = eng::Device::Current();
        const int mb = device ? device->systemMemoryMB : 0;
        lowRamCache = mb > 0 && mb < 2560 ? 1 : 0;
    }
    return lowRamCache == 1;
}

// ---- 3. starting the networks

void AdsManager::Start() {
    // An object that lost the claim in Awake may still get its Start, and must not start the
    // networks a second time.
    if (instance_ != this) return;
    StartCoroutine(StartNetworks());
}

eng::Routine AdsManager::StartNetworks() {
    // The start-up has two stages, each with its own answer: the network itself, then mediation on
    // top of it. OnMediationInitialized runs after the second.
    AdNetwork* network = Network();
    if (!UseMediationAds() || !network) {
        const eng::Device* device = eng::Device::Current();
        GM_DEBUG("AdsManager: low-RAM device (", device ? device->systemMemoryMB : 0,
                 " MB): the second network serves every ad");
        // Without the mediated network the units are never set up from here, so
        // isMediationInitialized stays false. The overlays still get their flags before the
        // coroutine ends.
        isBannerInitialized = false;
        ShowDebugOverlays();
        co_return;
    }
    eng::ads::StartConfig config;
    config.apiKey = apiKey;
    config.appId = appID;
    config.userId = userID;
    config.mediationSdkKey = MediationSdkKey;
    // Consent is read at this moment and travels with the configuration; an answer given later
    // does not reach the network through this call.
    config.hasUserConsent = ConsentFormManager::MediationConsent();
    config.doNotSell = false;
    config.logging = true;
    // Both locals live in the coroutine's frame and the callback writes to them by reference. The
    // self test keeps a late answer from writing through those references after the manager is
    // gone.
    bool answered = false;
    eng::ads::StartResponse response;
    eng::Ref<AdsManager> self(this);
    network->Start(config, [&answered, &response, self](const eng::ads::StartResponse& r) {
        if (!self.Get()) return;
        response = r;
        answered = true;
    });
    // The coroutine resumes on success and on failure alike: the success field goes to the log,
    // and mediation is started in both cases.
    co_await eng::WaitUntil{[&answered] { return answered; }};
    userGroup = response.userGroup;
    GM_DEBUG("AdsManager: Current user is part of ", userGroup, " (success ", response.success, ")");
    isBannerInitialized = false;
    ShowDebugOverlays();
    // The network is fetched again because the coroutine was suspended in between, and the pointer
    // taken at the top may no longer be the current one.
    if (AdNetwork* n = Network())
        n->StartMediation(MediationSdkKey, [self] {
            if (AdsManager* ads = self.Get()) ads->OnMediationInitialized();
        });
}

void AdsManager::ShowDebugOverlays() {
    if (bannerDebugger) bannerDebugger->SetDebugCanvas(bannerDebug);
    if (adsDebugger) adsDebugger->SetDebugCanvas(adsDebug);
}

// The flag goes up after the three set-ups, so code that sees it true finds the units' callbacks
// registered and their first loads asked for. The user group reported here was stored by
// StartNetworks before mediation was started.
void AdsManager::OnMediationInitialized() {
    SetUpBanner();
    SetUpInterstitial();
    SetUpRewarded();
    isMediationInitialized = true;
    JsonEventsAnalytics::ReportCustomEvent(AnalyticsType::Monetization, {"UserGroup", userGroup});
}

// ---- 4. banner

void AdsManager::ComputeTabletBanner(float dpi) {
    // An unknown dpi of 0 counts as 160. At 320 dpi the width is 1.85 x 320 = 592 pixels and the
    // height 592 / 6.4 = 92.5; at 0 they are 296 and 46.25.
    screenDPI = dpi == 0 ? 160.f : dpi;
    bannerWidthInPixels = logicalWidthInInches * screenDPI;
    bannerHeightInPixels = bannerWidthInPixels / bannerAspectRatio;
    bannerSize = bannerWidthInPixels;
}

void AdsManager::SetUpBanner() {
    AdNetwork* network = Network();
    // The flag makes this a one-time step: a second call would otherwise create another banner.
    if (isBannerInitialized || !network) return;
    std::map<std::string, std::string> extras;
    float width = 320.f;
    if (network->IsTablet()) {
        const eng::Device* device = eng::Device::Current();
        ComputeTabletBanner(device ? device->screenDpi : 0.f);
        // The tablet width is computed from the dpi, but the height sent to the network is the one
        // the network itself gives for that width, not bannerHeightInPixels. On a phone the width
        // stays 320 and the banner is marked adaptive.
        width = bannerWidthInPixels;
        bannerHeight = network->AdaptiveBannerHeight(width);
        extras["adaptive_banner"] = "false";
        extras["height"] = RevenueText(bannerHeight);
        if (bannerDebugger) bannerDebugger->UpdateBannerSpecs(RevenueText(width), RevenueText(bannerHeight), bannerPosition);
    } else {
        extras["adaptive_banner"] = "true";
        if (bannerDebugger) bannerDebugger->UpdateBannerSpecs("Adaptive", "Adaptive", bannerPosition);
    }
    eng::Ref<AdsManager> self(this);
    network->CreateBanner(BannerAdUnitId, extras, width, [self](const PaidImpression& p) {
        if (AdsManager* ads = self.Get()) ads->ReportPaid(Format::Banner, p);
    });
    // Until this flag is set, ShowBanner on the mediated path can only record the wish in
    // isBannerAdPresent.
    isBannerInitialized = true;
    // A show asked for before the banner existed (the game manager's start) is kept.
    if (isBannerAdPresent && !IsAppOpenShowing) network->ShowBanner();
}

void AdsManager::ShowBanner() {
    // Returns before the wish is recorded, so a call made during an app-open ad leaves
    // isBannerAdPresent as it was.
    if (IsAppOpenShowing) return;
    isBannerAdPresent = true;
    if (UseMediationAds()) {
        // With the banner not yet created nothing is shown now; SetUpBanner reads
        // isBannerAdPresent when it has created it and shows it then.
        if (AdNetwork* network = Network(); network && isBannerInitialized) network->ShowBanner();
    } else if (SecondaryAdsController* secondary = SecondaryAdsController::Instance()) {
        secondary->ShowBanner();
    }
}

void AdsManager::HideBanner() {
    if (UseMediationAds()) {
        if (AdNetwork* network = Network()) network->HideBanner();
    } else if (SecondaryAdsController* secondary = SecondaryAdsController::Instance()) {
        secondary->HideBannerAd();
    }
    // Cleared on both paths and even when no network is there, so a banner that is still to be
    // created does not appear after it was hidden.
    isBannerAdPresent = false;
}

// ---- 5. interstitial

void AdsManager::Design(const std::string& name) {
    // The last event name is kept in eventStr even when no analytics hub exists to send it.
    eventStr = name;
    if (AnalyticsManager* hub = AnalyticsManager::Instance()) hub->Send_DesignEvent(name);
}

void AdsManager::ShowInterstitial() {
    if (GameConstants::tutAdLimit) {
        GM_DEBUG("ADS-DEBUG: AdsManager : RETURN : Tutorial");
        return;
    }
    const char* label = nullptr;
    // The mediated interstitial has the first turn. On a low-RAM device this test is false, which
    // sends the call straight to the second network.
    if (IsMediationInterstitialReady()) {
        RewardedGiven = false;  // an ordinary break pays nothing at its hide
        MarkFirstAd();
        // The flag goes up before Show, so a failure reported from inside the call can still bring
        // it down. The readiness test above has already found the network, hence the direct use of
        // Network() below.
        isInterstitialAdPresent = true;
        Network()->Show(Format::Interstitial);
        ReleaseJoystick();
        AdEvent(AdEventAction::Show, AdEventType::Interstitial, kMediation, "Mediation_Interstitial");
        Design("Mediation_Interstitial_Show");
        label = kMediation;
    } else {
        SecondaryAdsController* secondary = SecondaryAdsController::Instance();
        // A false answer means that the second network showed nothing either. A mediated load is
        // asked for, so that a later call may find an ad, and the return skips the placement
        // report and both counters.
        if (!secondary || !secondary->ShowInterstitialAd()) {
            LoadInterstitial();
            if (AnalyticsManager* hub = AnalyticsManager::Instance()) hub->Send_InterstitialFailEvent();
            return;
        }
        MarkFirstAd();
        isInterstitialAdPresent = true;
        ReleaseJoystick();
        AdEvent(AdEventAction::Show, AdEventType::Interstitial, kSecondary, "Secondary_Interstitial");
        Design("Secondary_Interstitial_Show");
        label = kSecondary;
    }
    // Reached only after one of the two networks was asked to show, with label naming which. The
    // level and day counts therefore leave out calls that found no ad.
    JsonEventsAnalytics::Report_Placement({"Interstitial", "Default", label});
    PrefsManager::setLevelInterCount(PrefsManager::levelInterCount() + 1);
    PrefsManager::setDayInterCount(PrefsManager::dayInterCount() + 1);
}

// ---- 6. rewarded

void AdsManager::ShowRewardedAd() {
    // The gate drops repeated requests, such as a double tap on the reward button. It closes here
    // and ReopenRewardedGate opens it again a quarter of a second later.
    if (!isShowAd) return;
    isShowAd = false;
    // The kind is turned into text before any show starts, so the placement report names the kind
    // this request was made for.
    const std::string kind = RewardedAdTypeName(AdRewardDispatcher::RewardAdType);
    SecondaryAdsController* secondary = SecondaryAdsController::Instance();
    // Four sources are tried in a fixed order: mediated rewarded, mediated interstitial, second
    // network's rewarded, second network's rewarded interstitial. The first that is ready is used,
    // and the rest are not asked to show.
    if (IsMediationRewardedReady()) {
        isInterstitialAdPresent = true;
        GameConstants::SetDeliveryRewardedInProgressStatus();
        ResetAllInterAds();
        // The request must be remembered before Show: the network's callbacks grant the reward
        // through the dispatcher, and ReportPaid takes the placement of a rewarded impression from
        // shownRequest.
        AdRewardDispatcher::RememberRequest();
        Network()->Show(Format::Rewarded);
        AdEvent(AdEventAction::Show, AdEventType::RewardedVideo, kMediation, "Mediation_Rewarded");
        Design("Mediation_Rewarded_Show");
        JsonEventsAnalytics::Report_Placement({"Rewarded", kind, kMediation});
        CountRewarded();
    } else if (IsMediationInterstitialReady()) {
        isInterstitialAdPresent = true;
        // An interstitial has no reward callback of its own, so this flag tells its hidden
        // callback to grant the reward. It must be set before Show; ShowInterstitial clears it, so
        // that an ordinary break pays nothing.
        RewardedGiven = true;
        ResetAllInterAds();
        GameConstants::SetDeliveryRewardedInProgressStatus();
        AdRewardDispatcher::RememberRequest();
        Network()->Show(Format::Interstitial);
        AdEvent(AdEventAction::Show, AdEventType::RewardedVideo, kMediation, "Mediation_Rewarded_Interstitial");
        Design("Mediation_Interstitial_Rewarded_Show");
        JsonEventsAnalytics::Report_Placement({"RewardedInt", kind, kMediation});
        // This branch runs because no mediated rewarded ad was ready, so one is asked for now in
        // the hope that the next request finds it.
        LoadRewardedAd();
        CountRewarded();
    } else if (secondary && secondary->isRewardedAdLoaded()) {
        // On a low-RAM device both mediated tests above are false, so the choice starts here. The
        // steps match the mediated branch, with the second network's name in the reports.
        isInterstitialAdPresent = true;
        GameConstants::SetDeliveryRewardedInProgressStatus();
        ResetAllInterAds();
        AdRewardDispatcher::RememberRequest();
        secondary->ShowRewardAd();
        AdEvent(AdEventAction::Show, AdEventType::RewardedVideo, kSecondary, "Secondary_Rewarded");
        Design("Secondary_Rewarded_Show");
        JsonEventsAnalytics::Report_Placement({"Rewarded", kind, kSecondary});
        CountRewarded();
    } else if (secondary && secondary->isRewardedIntLoaded()) {
        // The last source. It is reported as RewardedInt, the same placement word as the mediated
        // interstitial that stands in for a rewarded ad, with the network name telling them apart.
        isInterstitialAdPresent = true;
        GameConstants::SetDeliveryRewardedInProgressStatus();
        ResetAllInterAds();
        AdRewardDispatcher::RememberRequest();
        secondary->ShowRewardedInterstitialAd();
        AdEvent(AdEventAction::Show, AdEventType::RewardedVideo, kSecondary, "Secondary_RewardedInter_Show");
        Design("Secondary_RewardedInter_Show");
        JsonEventsAnalytics::Report_Placement({"RewardedInt", kind, kSecondary});
        CountRewarded();
    } else {
        // Nothing was ready: the delivery mark is taken back, both mediated units are asked to
        // load, and the player gets a toast. No counter moves and no request is remembered.
        GameConstants::ResetDeliveryRewardedInProgressStatus();
        LoadRewardedAd();
        LoadInterstitial();
        const eng::Device* device = eng::Device::Current();
        // Without a device object the game counts as online, so the event name then ends in
        // Internet, not No_Internet.
        const bool online = !device || device->internetReachable;
        Design(online ? "No_Rewarded_Avaliable_Internet" : "No_Rewarded_Avaliable_No_Internet");
        AdEvent(AdEventAction::FailedShow, AdEventType::RewardedVideo, kSecondary, "Rewarded_Failed");
        Design("Mediation_Rewarded_Failed");
        eng::Toast::Show(kNoAdText, 2.f);
    }
    // Started on every path that closed the gate, also when no ad was found; without it no
    // rewarded ad could be asked for again.
    StartCoroutine(ReopenRewardedGate());
}

eng::Routine AdsManager::ReopenRewardedGate() {
    // Real seconds, because game time may be stopped while an ad or a menu is up, and the gate
    // must open all the same.
    co_await eng::WaitRealSeconds{0.25f};
    isShowAd = true;
}

// ---- 7. mediated ads

bool AdsManager::IsMediationInterstitialReady() const {
    // The low-RAM rule comes before the readiness question, so a mediated ad never counts as ready
    // on a device that must not use that network.
    AdNetwork* network = Network();
    return UseMediationAds() && network && network->IsReady(Format::Interstitial);
}

bool AdsManager::IsMediationRewardedReady() const {
    AdNetwork* network = Network();
    return UseMediationAds() && network && network->IsReady(Format::Rewarded);
}

void AdsManager::LoadInterstitial() {
    // On a low-RAM device a load request does nothing, which lets callers ask without testing the
    // rule themselves.
    if (!UseMediationAds()) return;
    if (AdNetwork* network = Network()) network->Load(Format::Interstitial, InterstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() {
    if (!UseMediationAds()) return;
    if (AdNetwork* network = Network()) network->Load(Format::Rewarded, RewardedAdUnitId);
}

// What both mediated units do alike: a good load clears the failure count, a paid impression is
// fanned out.
eng::ads::FullScreenCallbacks AdsManager::CallbacksFor(Format format, int AdsManager::*retryAttempt) {
    // The pointer to member selects the failure count to clear, so one function serves both units.
    // The callbacks hold a Ref, not this, and do nothing once the manager is gone.
    eng::Ref<AdsManager> self(this);
    eng::ads::FullScreenCallbacks cb;
    cb.loaded = [self, retryAttempt](const std::string&) {
        if (AdsManager* ads = self.Get()) ads->*retryAttempt = 0;
    };
    cb.paid = [self, format](const PaidImpression& p) {
        if (AdsManager* ads = self.Get()) ads->ReportPaid(format, p);
    };
    return cb;
}

// One more failure: the next load comes 2 to the power of the count game seconds later (no ceiling).
void AdsManager::RetryLoad(int& retryAttempt, double& delay, const char* method, void (AdsManager::*load)()) {
    // The count is raised before it is used: the first failure waits 2 seconds, the second 4, the
    // third 8. A good load sets it back to 0 through cb.loaded, and the next failure waits 2
    // again.
    ++retryAttempt;
    delay = std::pow(2.0, retryAttempt);
    eng::Ref<AdsManager> self(this);
    Invoke(method, static_cast<float>(delay), [self, load] {
        if (AdsManager* ads = self.Get()) (ads->*load)();
    });
}

void AdsManager::SetUpInterstitial() {
    AdNetwork* network = Network();
    if (!network) return;
    eng::Ref<AdsManager> self(this);
    eng::ads::FullScreenCallbacks cb = CallbacksFor(Format::Interstitial, &AdsManager::interstitialRetryAttempt);
    cb.loadFailed = [self](const std::string&, const std::string&) {
        if (AdsManager* ads = self.Get())
            ads->RetryLoad(ads->interstitialRetryAttempt, ads->retryDelay, "LoadInterstitial", &AdsManager::LoadInterstitial);
    };
    cb.showFailed = [self](const std::string&) {
        AdsManager* ads = self.Get();
        if (!ads) return;
        // Nothing came on screen: no break waits on it, and no reward is owed at a later hide.
        isInterstitialAdPresent = false;
        if (ads->RewardedGiven) {
            ads->RewardedGiven = false;
            GameConstants::ResetDeliveryRewardedInProgressStatus();
        }
        // A reload at once, without the back-off: that is for failed loads, and this was a failed
        // show.
        ads->LoadInterstitial();
    };
    cb.shown = [] { GM_DEBUG("AdsManager: interstitial shown"); };
    cb.clicked = [] { GM_DEBUG("AdsManager: interstitial clicked"); };
    cb.hidden = [self] {
        AdsManager* ads = self.Get();
        if (!ads) return;
        // The ad is gone (the focus came back before its hide): the timed break may come again.
        isInterstitialAdPresent = false;
        // The mark is lowered before the reward is granted, so one show pays once and an ordinary
        // interstitial, shown with the mark down, pays nothing.
        if (ads->RewardedGiven) {
            ads->RewardedGiven = false;
            AdRewardDispatcher::RewardedAdWatched();
        }
        // The next ad is asked for before the listeners of OnMediationInterClosed run, so whatever
        // they do, the load is already under way.
        ads->LoadInterstitial();
        OnMediationInterClosed.Invoke();
    };
    // Callbacks are registered before the first load, or its result could arrive with nobody to
    // hear it. The same order holds for the rewarded unit.
    network->SetCallbacks(Format::Interstitial, std::move(cb));
    LoadInterstitial();
}

void AdsManager::SetUpRewarded() {
    AdNetwork* network = Network();
    if (!network) return;
    eng::Ref<AdsManager> self(this);
    eng::ads::FullScreenCallbacks cb = CallbacksFor(Format::Rewarded, &AdsManager::rewardedRetryAttempt);
    cb.loadFailed = [self](const std::string&, const std::string&) {
        AdsManager* ads = self.Get();
        if (!ads) return;
        // A failed load also takes back the delivery mark before the retry is scheduled. The
        // rewarded unit has its own count and delay, so its back-off does not lengthen the
        // interstitial's.
        ads->IsRewardedLoaded = false;
        GameConstants::ResetDeliveryRewardedInProgressStatus();
        ads->RetryLoad(ads->rewardedRetryAttempt, ads->retryDelayRewarded, "LoadRewardedAd", &AdsManager::LoadRewardedAd);
    };
    cb.showFailed = [self](const std::string&) {
        AdsManager* ads = self.Get();
        if (!ads) return;
        isInterstitialAdPresent = false;  // nothing came on screen: no break waits on it
        GameConstants::ResetDeliveryRewardedInProgressStatus();
        ads->LoadRewardedAd();
    };
    // Closing the ad grants nothing; the reward rests on cb.rewarded alone. The static state is
    // put back even when the manager is gone, and only the reload needs it.
    cb.hidden = [self] {
        isInterstitialAdPresent = false;  // as for the interstitial's hide
        GameConstants::ResetDeliveryRewardedInProgressStatus();
        if (AdsManager* ads = self.Get()) ads->LoadRewardedAd();
    };
    cb.rewarded = [self] {
        // The break timer and the checkout count were already reset at the show. Doing it again
        // here makes the interval run from the moment the reward was earned.
        if (AdsManager* ads = self.Get()) ads->ResetAllInterAds();
        AdRewardDispatcher::RewardedAdWatched();
    };
    network->SetCallbacks(Format::Rewarded, std::move(cb));
    LoadRewardedAd();
}

// ---- 8. ad-break hooks

void AdsManager::TriggerAdBreakAds(bool resetToLowTime) {
    if (!adBreaksController) return;
    // The controller's object is created inactive, so both it and the component are switched on
    // before the breaks are triggered.
    adBreaksController->gameObject()->SetActive(true);
    adBreaksController->setEnabled(true);
    adBreaksController->TriggerAdBreaks(resetToLowTime);
}

void AdsManager::UpdateAdBreakTimers() {
    if (adBreaksController) adBreaksController->UpdateAdBreakTimers();
}

void AdsManager::ResetAllInterAds() {
    // A setting from the backend decides whether a rewarded ad pushes back the next break. With it
    // off, the timer and the checkout count run on untouched.
    if (!BackendCall::isResetAdTimerOnReward) return;
    if (adBreaksController) adBreaksController->ResetAdBreak(true);
    if (checkOutsAdCaller) checkOutsAdCaller->ResetCheckOuts();
}

bool AdsManager::isAnyInterstitialLoaded() {
    // More than a question: when neither network has an interstitial, loads are started on both
    // and the answer is still false. A caller that asks again later may then get true.
    if (IsMediationInterstitialReady()) return true;
    SecondaryAdsController* secondary = SecondaryAdsController::Instance();
    if (secondary && secondary->IsInterstitialAvailable()) return true;
    LoadInterstitial();
    if (secondary) secondary->RequestAndLoadInterstitialAd();
    return false;
}

void AdsManager::ShowDebugger() {
    // Each network has its own inspection screen, and the one opened belongs to the network that
    // the low-RAM rule chose.
    if (UseMediationAds()) {
        if (AdNetwork* network = Network()) network->ShowDebugger();
    } else if (SecondaryAdsController* secondary = SecondaryAdsController::Instance()) {
        secondary->OpenAdInspector();
    }
}

// ---- 9. paid mediated impressions

void AdsManager::ReportPaid(Format format, const PaidImpression& p) {
    // One impression is passed to each reporter in turn, and the format decides the placement, the
    // kind and whether it counts as a banner. An interstitial that stood in for a rewarded ad
    // arrives here as Format::Interstitial and is reported as one.
    const bool banner = format == Format::Banner;
    GM_DEBUG("RB >> ", banner ? "Paid Ad Impression Banner"
                       : format == Format::Interstitial ? "Paid Ad Impression Interstitial"
                                                        : "Paid Ad Impression");
    // The analytics service's own event, sent whether or not the backend reports itself started.
    if (eng::svc::BackendAnalytics* backend = eng::svc::LocalAnalytics::Backend())
        backend->LogEvent("ad_impression",
                           {{"ad_platform", kMediation},
                            {"ad_source", p.networkName},
                            {"ad_unit_name", p.adUnitId},
                            {"ad_format", p.format},
                            {"value", RevenueText(p.revenue)},
                            {"currency", "USD"}});
    AttributionEvents::SendMediationRevEvent(p.adUnitId, p.revenue, p.networkName, p.format, p.adUnitId);
    // The kind comes from the request remembered at the show, not from RewardAdType, which a newer
    // request may have changed by the time the impression is paid.
    const std::string rewardPlacement = RewardedAdTypeName(AdRewardDispatcher::shownRequest.kind);
    if (banner) {
        JsonEventsAnalytics::ReportRevenue_Mediation(p, JsonEventsAnalytics::AdFormat::Banner, "");
    } else {
        JsonEventsAnalytics::ReportRevenue_Mediation_InterRewarded(
            p, format == Format::Interstitial ? JsonEventsAnalytics::AdFormat::Interstitial : JsonEventsAnalytics::AdFormat::Rewarded, "");
    }
    MarketingEventsIntegration::ReportAdRevenue(p, MarketingEventsIntegration::MediationCountryCode());
    if (banner) JsonEventsAnalytics::Report_Placement({"Banner", "Default", kMediation});
    // Banners are always placed at GamePlay, interstitials at the current adPlacement, and
    // rewarded ads at the name of their reward kind.
    const std::string placement = banner ? "GamePlay" : format == Format::Interstitial ? adPlacement : rewardPlacement;
    const AdRevKind kind = banner ? AdRevKind::banner : format == Format::Interstitial ? AdRevKind::interstitial
                                                                                       : AdRevKind::reward;
    GameEventsAnalytics::AdRevEvent(kind, p.networkName, p.adUnitId, placement, p.revenue);
    GameEventsAnalytics::Report_AdImpressionStatus(placement, p.format, RevenueText(p.revenue), p.networkName);
    // The stored total is raised before Report_Revenue is called. It is kept as a float, so the
    // revenue is narrowed from double here, while the reporters above get the value from the
    // impression itself.
    PrefsManager::setAdRevenue(PrefsManager::adRevenue() + static_cast<float>(p.revenue));
    GameEventsAnalytics::Report_Revenue();
    // The second argument is true for interstitial and rewarded impressions and false for banners.
    AdRevenueBatchManager::RecordRevenueEvent(p.revenue, !banner);
}

}  // namespace garmora
