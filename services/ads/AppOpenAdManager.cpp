/*
 * Drives one app-open ad slot through a cycle of load, show and reload, with the ad network
 * answering through callbacks that write the flags. LoadAOA starts a request, and
 * ShowAdIfAvailable either presents the stored ad or asks for another. A dismissal and a failed
 * show both end in EndShow, which starts the cycle again. A failed load only notes a due time, so
 * Tick has to be called with the same real clock for the retry to happen.
 */
#include "services/ads/AppOpenAdManager.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/remote/BackendCall.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/CheckInternet.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "services/analytics/JsonEventsAnalytics.h"
#include "services/attribution/AttributionEvents.h"
#include "services/marketing/MarketingEventsIntegration.h"

namespace garmora {

namespace {

using eng::ads::SecondaryAdNetwork;
using eng::ads::SecondaryFormat;

std::unique_ptr<AppOpenAdManager>& Slot() {
    static std::unique_ptr<AppOpenAdManager> manager;
    return manager;
}

SecondaryAdNetwork* Network() { return SecondaryAdNetwork::Current(); }

double RealNow() {
    return eng::Engine::HasCurrent() ? eng::Engine::Current().time().unscaledTimeAsDouble : 0.0;
}

}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<AppOpenAdManager>();
    return *Slot();
}

void AppOpenAdManager::Reset() { Slot().reset(); }

bool AppOpenAdManager::Enabled() { return PrefsManager::showAppOpenAd() != 0; }

void AppOpenAdManager::DestroyAppOpenAd() {
    if (SecondaryAdNetwork* network = Network()) network->Destroy(SecondaryFormat::AppOpen);
    ad = false;
}

eng::ads::SecondaryCallbacks AppOpenAdManager::Callbacks() {
    eng::ads::SecondaryCallbacks cb;
    // The manager lives for the run; a reset between runs drops the network's answers with it.
    AppOpenAdManager* self = this;
    // Compares addresses without reading through self, so the callbacks can ask it after Reset has
    // destroyed the manager.
    auto alive = [self] { return Slot().get() == self; };
    cb.loaded = [self, alive] {
        if (!alive()) return;
        self->appopenRetryAttempt = 0;
        GM_DEBUG("app open ad loaded");
        // Set before the show attempt below, which would otherwise find no ad and start another
        // load.
        self->ad = true;
        self->isRequesting = false;
        if (!self->isFirstShow) {
            self->ShowAdIfAvailable();
            // Set whether or not the attempt put an ad on screen, so only the first load of this
            // manager leads straight to a show.
            self->isFirstShow = true;
        }
    };
    cb.loadFailed = [self, alive](const std::string& error) {
        if (!alive()) return;
        GM_DEBUG("Failed to load AOA id: ", self->adUnitId, ". Reason: ", error);
        self->isRequesting = false;
        self->ad = false;
        const CheckInternet* gate = CheckInternet::Instance();
        // Offline, no retry is armed and the count stays as it was; the next ShowAdIfAvailable
        // call that gets past its checks finds no ad and loads.
        if (!gate || gate->CurrentConnection != InternetConnection::Connected) return;
        ++self->appopenRetryAttempt;
        // The count is raised first, so the first failure waits 2 seconds and the third 8. A
        // successful load sets the count back to 0.
        self->retryDelay = std::pow(2.0, self->appopenRetryAttempt);
        self->retryDueAt = RealNow() + self->retryDelay;
    };
    cb.opened = [self, alive] {
        if (!alive()) return;
        GM_DEBUG("Displayed app open ad");
        self->isShowingAd = true;
    };
    cb.closed = [self, alive] {
        if (alive()) self->EndShow();
    };
    // Nothing came on screen: as at a dismissal, no break waits on it and the banner comes back.
    cb.showFailed = [self, alive](const std::string& error) {
        if (!alive()) return;
        GM_ERROR("App open ad failed to open full screen content with error : ", error);
        self->EndShow();
    };
    cb.impression = [] { GM_DEBUG("Recorded ad impression"); };
    cb.clicked = [] { GM_DEBUG("Ad Clicked"); };
    cb.paid = [self, alive](const eng::ads::AdValue& v) {
        if (alive()) self->OnPaid(v);
    };
    return cb;
}

// Ends a show, whether it was dismissed or never opened. The banner's return does not depend on
// LoadAOA, which does nothing when app-open ads are switched off.
void AppOpenAdManager::EndShow() {
    isShowingAd = false;
    ad = false;
    AdsManager::isInterstitialAdPresent = false;
    LoadAOA();
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->IsAppOpenShowing = false;
        ads->ShowBanner();
    }
}

void AppOpenAdManager::LoadAOA() {
    if (!Enabled()) return;
    // The old ad goes first, and a retry still waiting is dropped below because this load takes
    // its place.
    DestroyAppOpenAd();
    retryDueAt = -1;
    SecondaryAdNetwork* network = Network();
    if (!network) return;
    isRequesting = true;
    GM_DEBUG("Start request Open App Ads ID: ", adUnitId);
    network->Load(SecondaryFormat::AppOpen, adUnitId, Callbacks());
}

void AppOpenAdManager::Tick(double realNow) {
    if (retryDueAt < 0 || realNow + 1e-9 < retryDueAt) return;
    // Cleared here because LoadAOA returns before its own reset when app-open ads are disabled,
    // and the retry would then come due on every call.
    retryDueAt = -1;
    LoadAOA();
}

void AppOpenAdManager::ShowAdIfAvailable() {
    // A cancel is used up by one request, even one that would have shown nothing; the request
    // after it goes through normally.
    if (cancelShow) {
        cancelShow = false;
        return;
    }
    if (!Enabled() || isShowingAd) return;
    // No ad before the player has accepted the privacy policy: the launch's first ad would
    // otherwise cover the privacy panel. It is kept for a later regain.
    if (eng::Prefs().GetInt(GameConstants::PolicyShown, 0) == 0) return;
    SecondaryAdNetwork* network = Network();
    if (!ad || !network) {
        LoadAOA();
        return;
    }
    // An ad that cannot show is replaced, not kept.
    if (!network->CanShow(SecondaryFormat::AppOpen)) {
        LoadAOA();
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    // These flags go up before Show, so that an answer arriving during the call can lower them
    // through EndShow.
    if (ads) ads->IsAppOpenShowing = true;
    AdsManager::isInterstitialAdPresent = true;
    if (ads && AdsManager::isBannerAdPresent) ads->HideBanner();
    network->Show(SecondaryFormat::AppOpen);
}

void AppOpenAdManager::OnPaid(const eng::ads::AdValue& v) {
    const double value = static_cast<double>(static_cast<float>(v.valueMicros) / 1000000.f);
    GM_DEBUG("App open ad paid ", v.valueMicros, " ", v.currencyCode, ".");
    if (BackendCall* backend = BackendCall::Instance(); backend && backend->backendInitialized)
        if (eng::svc::BackendAnalytics* service = eng::svc::LocalAnalytics::Backend())
            service->LogEvent("ad_impression", {{"ad_platform", "secondary"},
                                                {"ad_source", "secondary"},
                                                {"ad_unit_name", adUnitId},
                                                {"ad_format", "Secondary_AppOpen"},
                                                {"value", eng::svc::NumberText(static_cast<float>(value))},
                                                {"currency", "USD"}});
    if (AttributionEvents::Instance()) AttributionEvents::SendSecondaryRevEvent(v);
    JsonEventsAnalytics::ReportRevenue_Secondary(v.valueMicros, JsonEventsAnalytics::AdFormat::AppOpen, adUnitId, "");
    SecondaryAdNetwork* network = Network();
    const auto response = network ? network->Response(SecondaryFormat::AppOpen) : std::nullopt;
    // The pointer leads into the local response, which lives only until this method returns; null
    // is passed when there is no response.
    MarketingEventsIntegration::ReportSecondaryRevenue(&v, response ? &*response : nullptr, adUnitId, "app open ad");
    PrefsManager::setAdRevenue(PrefsManager::adRevenue() + static_cast<float>(value));
    AdRevenueBatchManager::RecordRevenueEvent(value, false);
}

}  // namespace garmora
