/*
 * Keeps one banner view and three full-screen ad slots filled from a single ad network, mirroring
 * what the network holds in plain flags. The network's callbacks set the full-screen flags, and a
 * full-screen show asks both the flag and the network before it goes ahead; when either says no, a
 * load is requested instead. Those slots refill through LoadAgain after a close or a failed show,
 * while the banner reloads on a growing delay after failures. An earned reward is only flagged in
 * the callback and passed on by Update. Paid impressions go straight to the analytics and revenue
 * recorders.
 */
#include "services/ads/SecondaryAdsController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "services/analytics/JsonEventsAnalytics.h"
#include "services/attribution/AttributionEvents.h"
#include "services/marketing/MarketingEventsIntegration.h"

namespace garmora {

namespace {

using eng::ads::AdValue;
using eng::ads::SecondaryAdNetwork;
using eng::ads::SecondaryCallbacks;
using eng::ads::SecondaryFormat;

constexpr const char* kSecondary = "Secondary";

SecondaryAdNetwork* Network() { return SecondaryAdNetwork::Current(); }

struct FormatTexts {
    const char* loadFailed;
    const char* showFailed;
    const char* marketingLabel;
};
// AppOpen shares the rewarded interstitial's texts; returning after the switch also gives any
// other value a result.
FormatTexts TextsOf(SecondaryFormat f) {
    switch (f) {
        case SecondaryFormat::Interstitial:
            return {"Interstitial ad failed to load with error: ", "Interstitial ad failed to show with error: ",
                    "interstitial"};
        case SecondaryFormat::Rewarded:
            return {"Rewarded ad failed to load with error: ", "Rewarded ad failed to show with error: ", "rewarded"};
        case SecondaryFormat::RewardedInterstitial:
        case SecondaryFormat::AppOpen:
            break;
    }
    return {"Rewarded intersitial ad failed to load with error: ",
            "Rewarded intersitial ad failed to show with error: ", "rewarded interstitial"};
}

}  // namespace

void SecondaryAdsController::Awake() { instance_ = this; }

void SecondaryAdsController::OnDestroy() {
    // Another controller may have taken the pointer in its own Awake, and its claim must survive
    // this one's end.
    if (instance_ == this) instance_ = nullptr;
}

void SecondaryAdsController::Start() {
    SecondaryAdNetwork* network = Network();
    if (!network) return;
    // The answer can come after this component is gone, so the callback holds a Ref and asks it
    // again rather than capturing this.
    eng::Ref<SecondaryAdsController> self(this);
    network->Initialize([self] {
        SecondaryAdsController* c = self.Get();
        if (!c) return;
        c->RequestAndLoadInterstitialAd();
        c->RequestAndLoadRewardedAd();
        c->RequestAndLoadRewardedInterstitialAd();
    });
}

// ---- banner

void SecondaryAdsController::ShowBanner() {
    SecondaryAdNetwork* network = Network();
    if (!network) return;
    if (!bannerView) RequestBannerAd();
    // Tested again because RequestBannerAd leaves the flag down when there is no unit ID.
    if (bannerView) network->ShowBannerView();
}

int SecondaryAdsController::BannerWidthDp(bool tablet, float inches) {
    if (!tablet) return 320;
    // On a tablet, 2.015625 inches give 322.5 and so 322; 1.85 inches give 296, which the next
    // line raises to 320.
    const int w = static_cast<int>(std::nearbyint(static_cast<double>(inches * 160.f)));  // half to even
    return w > 320 ? w : 320;
}

int SecondaryAdsController::GetBannerWidthDp() const {
    const SecondaryAdNetwork* network = Network();
    // Without an ad manager the fallback of 1.85 inches comes out as 320 even on a tablet.
    const float inches = AdsManager::Instance() ? AdsManager::logicalWidthInInches : 1.85f;
    return BannerWidthDp(network && network->IsTablet(), inches);
}

void SecondaryAdsController::RequestBannerAd() {
    SecondaryAdNetwork* network = Network();
    if (bannerID.empty() || !network) return;
    network->DestroyBannerView();
    eng::Ref<SecondaryAdsController> self(this);
    SecondaryCallbacks cb;
    cb.loaded = [self] {
        if (SecondaryAdsController* c = self.Get()) c->bannerRetryAttempt = 0;
    };
    cb.loadFailed = [self](const std::string& error) {
        SecondaryAdsController* c = self.Get();
        if (!c) return;
        GM_DEBUG("Banner ad failed to load with error: ", error);
        // The cap holds the waits to 2, 4, 8, 16, 32 and then 64 seconds for each further failure;
        // a load that succeeds starts the row over.
        c->bannerRetryAttempt = std::min(c->bannerRetryAttempt + 1, 6);
        c->bannerReloadDelay = static_cast<float>(std::pow(2.0, c->bannerRetryAttempt));
        // Leaves at most one reload waiting, timed by the latest failure.
        c->CancelInvoke("ReloadBannerAd");
        c->Invoke("ReloadBannerAd", c->bannerReloadDelay, [self] {
            if (SecondaryAdsController* again = self.Get()) again->ReloadBannerAd();
        });
    };
    cb.paid = [self](const AdValue& v) {
        if (SecondaryAdsController* c = self.Get()) c->OnBannerPaid(v);
    };
    network->CreateBannerView(bannerID, GetBannerWidthDp(), std::move(cb));
    bannerView = true;
    network->LoadBannerView();
    // The new view loads out of sight, so a caller other than ShowBanner gets no banner on screen
    // until ShowBanner is called.
    network->HideBannerView();
}

void SecondaryAdsController::ReloadBannerAd() {
    // The view may have been destroyed while the delayed reload was waiting.
    if (SecondaryAdNetwork* network = Network(); network && bannerView) network->LoadBannerView();
}

void SecondaryAdsController::HideBannerAd() {
    if (SecondaryAdNetwork* network = Network(); network && bannerView) network->HideBannerView();
}

void SecondaryAdsController::DestroyBannerAd() {
    if (SecondaryAdNetwork* network = Network(); network && bannerView) network->DestroyBannerView();
    bannerView = false;
}

// ---- full-screen ads

bool& SecondaryAdsController::Stored(SecondaryFormat f) {
    return f == SecondaryFormat::Interstitial ? interstitialAd
           : f == SecondaryFormat::Rewarded   ? rewardedAd
                                              : rewardedInterstitialAd;
}

const std::string& SecondaryAdsController::UnitOf(SecondaryFormat f) const {
    return f == SecondaryFormat::Interstitial ? interstitialID
           : f == SecondaryFormat::Rewarded   ? rewardAdUnitId
                                              : rewardInterstitialAdUnitId;
}

// Starts one load and wires its answers to the slot named by format. The callbacks capture format
// by value because they can run after this call has returned, and the same code serves three
// slots.
void SecondaryAdsController::LoadFullScreen(SecondaryFormat format) {
    SecondaryAdNetwork* network = Network();
    if (!network) return;
    eng::Ref<SecondaryAdsController> self(this);
    SecondaryCallbacks cb;
    cb.loaded = [self, format] {
        if (SecondaryAdsController* c = self.Get()) c->Stored(format) = true;
    };
    cb.loadFailed = [self, format](const std::string& error) {
        GM_DEBUG(TextsOf(format).loadFailed, error);
        // No retry is timed here: the slot stays empty until another request is made, such as by a
        // show that finds nothing.
        if (SecondaryAdsController* c = self.Get()) c->Stored(format) = false;
    };
    cb.closed = [self, format] {
        if (SecondaryAdsController* c = self.Get()) c->LoadAgain(format);
    };
    cb.showFailed = [self, format](const std::string& error) {
        GM_DEBUG(TextsOf(format).showFailed, error);
        AdsManager::isInterstitialAdPresent = false;  // nothing came on screen: no break waits on it
        if (SecondaryAdsController* c = self.Get()) c->LoadAgain(format);
    };
    cb.paid = [self, format](const AdValue& v) {
        if (SecondaryAdsController* c = self.Get()) c->OnFullScreenPaid(format, v);
    };
    // The callback only raises a flag, so the reward is granted from Update and not from inside
    // the network's call. An interstitial gets no earned callback.
    if (format == SecondaryFormat::Rewarded)
        cb.earned = [self] {
            if (SecondaryAdsController* c = self.Get()) c->giveReward = true;
        };
    else if (format == SecondaryFormat::RewardedInterstitial)
        cb.earned = [self] {
            if (SecondaryAdsController* c = self.Get()) c->giveRewardInter = true;
        };
    network->Load(format, UnitOf(format), std::move(cb));
}

void SecondaryAdsController::LoadAgain(SecondaryFormat format) {
    // Lowered first, so the slot does not count as filled while its replacement loads.
    Stored(format) = false;
    if (format == SecondaryFormat::Interstitial) RequestAndLoadInterstitialAd();
    else if (format == SecondaryFormat::Rewarded) RequestAndLoadRewardedAd();
    else RequestAndLoadRewardedInterstitialAd();
}

void SecondaryAdsController::RequestAndLoadInterstitialAd() {
    DestroyInterstitialAd();
    LoadFullScreen(SecondaryFormat::Interstitial);
}

void SecondaryAdsController::DestroyInterstitialAd() {
    if (SecondaryAdNetwork* network = Network()) network->Destroy(SecondaryFormat::Interstitial);
    interstitialAd = false;
}

void SecondaryAdsController::RequestAndLoadRewardedAd(bool clearDeliveryFlags) {
    if (clearDeliveryFlags) GameConstants::ResetDeliveryRewardedInProgressStatus();
    LoadFullScreen(SecondaryFormat::Rewarded);
}

void SecondaryAdsController::RequestAndLoadRewardedInterstitialAd(bool clearDeliveryFlags) {
    if (clearDeliveryFlags) GameConstants::ResetDeliveryRewardedInProgressStatus();
    LoadFullScreen(SecondaryFormat::RewardedInterstitial);
}

// Only asks, unlike the two rewarded checks, which request a load when the answer is no.
bool SecondaryAdsController::IsInterstitialAvailable() const {
    const SecondaryAdNetwork* network = Network();
    // The flag alone is not enough: the network has the last word on whether a stored ad can show
    // now.
    return interstitialAd && network && network->CanShow(SecondaryFormat::Interstitial);
}

bool SecondaryAdsController::ShowInterstitialAd() {
    if (!IsInterstitialAvailable()) {
        RequestAndLoadInterstitialAd();
        return false;
    }
    // Raised before Show, as a failed show lowers it and could answer during the call.
    AdsManager::isInterstitialAdPresent = true;
    Network()->Show(SecondaryFormat::Interstitial);
    return true;
}

bool SecondaryAdsController::isRewardedAdLoaded() {
    const SecondaryAdNetwork* network = Network();
    if (rewardedAd && network && network->CanShow(SecondaryFormat::Rewarded)) return true;
    RequestAndLoadRewardedAd(/*clearDeliveryFlags=*/false);
    return false;
}

bool SecondaryAdsController::isRewardedIntLoaded() {
    const SecondaryAdNetwork* network = Network();
    if (rewardedInterstitialAd && network && network->CanShow(SecondaryFormat::RewardedInterstitial)) return true;
    RequestAndLoadRewardedInterstitialAd(/*clearDeliveryFlags=*/false);
    return false;
}

bool SecondaryAdsController::ShowRewardAd() {
    if (!isRewardedAdLoaded()) return false;
    // Network() needs no test of its own here, since the check above passes only with a network
    // present.
    Network()->Show(SecondaryFormat::Rewarded);
    return true;
}

bool SecondaryAdsController::ShowRewardedInterstitialAd() {
    if (!isRewardedIntLoaded()) return false;
    Network()->Show(SecondaryFormat::RewardedInterstitial);
    return true;
}

// ---- the reward relay: one a frame

void SecondaryAdsController::Update() {
    bool relay = false;
    // The rewarded ad goes first: with both flags up, the rewarded interstitial's turn comes at
    // the next Update. The flag is lowered before the relay, so one raised again during it is kept
    // for a later frame.
    if (giveReward) {
        giveReward = false;
        relay = true;
    } else if (giveRewardInter) {
        giveRewardInter = false;
        relay = true;
    }
    if (relay) RewardSuccess();
}

void SecondaryAdsController::RewardSuccess() { AdRewardDispatcher::RewardedAdWatched(); }

void SecondaryAdsController::OpenAdInspector() {
    if (SecondaryAdNetwork* network = Network()) network->OpenAdInspector();
}

// ---- paid impressions

void SecondaryAdsController::OnBannerPaid(const AdValue& v) {
    const double value = ValueOf(v.valueMicros);
    SecondaryAdNetwork* network = Network();
    const auto response = network ? network->BannerResponse() : std::nullopt;
    // The response's source name is used only when it reports an adapter; otherwise the fixed text
    // stands in, as it does when there is no response at all.
    const std::string source =
        response && response->hasAdapter ? response->adSourceName : std::string("Secondary Network");
    // One text for both reports below that take the value as a string, so they show the same
    // digits.
    const std::string valueText = eng::svc::NumberText(static_cast<float>(value));
    // Needs both an initialised backend and a service; the reports after it do not depend on
    // either.
    if (BackendCall* backend = BackendCall::Instance(); backend && backend->backendInitialized)
        if (eng::svc::BackendAnalytics* service = eng::svc::LocalAnalytics::Backend())
            service->LogEvent("ad_impression", {{"ad_platform", "secondary"},
                                                {"ad_source", source},
                                                {"ad_unit_name", bannerID},
                                                {"ad_format", "Secondary_Banner"},
                                                {"value", valueText},
                                                {"currency", v.currencyCode}});
    if (AttributionEvents::Instance()) AttributionEvents::SendSecondaryRevEvent(v);
    JsonEventsAnalytics::ReportRevenue_Secondary(v.valueMicros, JsonEventsAnalytics::AdFormat::Banner, bannerID, "");
    MarketingEventsIntegration::ReportSecondaryRevenue(&v, response ? &*response : nullptr, bannerID, "banner");
    JsonEventsAnalytics::Report_Placement({"Banner", "Default", kSecondary});
    GameEventsAnalytics::AdRevEvent(AdRevKind::banner, kSecondary, "Secondary_Banner", "GamePlay", value);
    GameEventsAnalytics::Report_AdImpressionStatus("GamePlay", "BANNER", valueText, source);
    PrefsManager::setAdRevenue(PrefsManager::adRevenue() + static_cast<float>(value));
    GameEventsAnalytics::Report_Revenue();
    AdRevenueBatchManager::RecordRevenueEvent(value, false);
}

// The load's callback passes on the format it captured, which picks the unit, the marketing label
// and the event name, so one handler serves three slots.
void SecondaryAdsController::OnFullScreenPaid(SecondaryFormat format, const AdValue& v) {
    SecondaryAdNetwork* network = Network();
    const auto response = network ? network->Response(format) : std::nullopt;
    if (AttributionEvents::Instance()) AttributionEvents::SendSecondaryRevEvent(v);
    MarketingEventsIntegration::ReportSecondaryRevenue(&v, response ? &*response : nullptr, UnitOf(format),
                                                       TextsOf(format).marketingLabel);
    revenue = ValueOf(v.valueMicros);
    // Read when the payment arrives, so it names the kind the dispatcher holds at that moment; an
    // interstitial does not use it and reports adPlacement instead.
    const std::string kind = RewardedAdTypeName(AdRewardDispatcher::RewardAdType);
    switch (format) {
        case SecondaryFormat::Interstitial:
            GameEventsAnalytics::AdRevEvent(AdRevKind::interstitial, kSecondary, "Secondary_Inter",
                                            AdsManager::adPlacement, revenue);
            break;
        case SecondaryFormat::Rewarded:
            GameEventsAnalytics::AdRevEvent(AdRevKind::reward, kSecondary, "Secondary_Reward", kind, revenue);
            break;
        // Reached by the rewarded interstitial, which counts as a reward too but carries its own
        // label.
        default:
            GameEventsAnalytics::AdRevEvent(AdRevKind::reward, kSecondary, "Secondary_RewardInter", kind, revenue);
            break;
    }
    AdRevenueBatchManager::RecordRevenueEvent(revenue, true);
}

}  // namespace garmora
