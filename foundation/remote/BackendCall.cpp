/*
 * Brings up the remote-configuration and analytics backend and turns one successful fetch into
 * static fields, stored preferences and an event. Control moves through callbacks: Awake asks for
 * the dependency check, OnDependencies registers the defaults and starts the fetch, OnFetched
 * activates a good result, and GetRemoteData applies it. The component can be destroyed between
 * those steps, so the callbacks hold an eng::Ref and look the object up again before touching it.
 * The static helpers need no instance: they translate a stored preference into its remote key,
 * feed a run's KEY=VALUE settings to the backend's overrides and check a values file.
 */
#include "foundation/remote/BackendCall.h"

#include <charconv>
#include <climits>
#include <optional>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/LocalBackend.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "services/analytics/JsonEventsAnalytics.h"

namespace garmora {

namespace {

using nlohmann::json;

// A 64-bit server value stored into an int: held at the int's ends rather than wrapped.
int ClampToInt(long long v) {
    // The comparison is done in 64 bits, before the narrowing cast: 3000000000 gives 2147483647,
    // and -3000000000 gives -2147483648.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Shortest text that reads back as the same double: 0.1 gives "0.1", where std::to_string would
// give "0.100000". The shortest form of a double fits in 32 characters, so the error code is not
// looked at.
std::string DecimalText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void ReportRemoteValue(const std::string& key, const std::string& value) {
    JsonEventsAnalytics::ReportCustomEvent(AnalyticsType::RemoteConfig, {key, value});
}

}  // namespace

// Built on the first call and shared afterwards. The JSON type of a default matters as much as its
// value: RemoteValueOfPref serves true or false for a key whose default is a boolean, so changing
// a default from false to 0 also changes what a run's preference serves.
const eng::svc::RemoteDefaults& BackendCall::RemoteDefaults() {
    // "GiftBoxDelay" and "ShowAppOpenAd" are registered with the values the game had before any
    // fetch, so a server without them keeps play as it was instead of setting 0.
    static const eng::svc::RemoteDefaults table = {
        {"ADShowTimer", 120},           {"ADShowTimerLvl", 120},          {"ShopLvlForTimer", 5},
        {"CheckNoInternet", false},     {"ShowTutAd", true},              {"SpawnGiftBox", true},
        {"ShowLvlUpReward", false},     {"ShowRateUs", false},            {"LevelUpRewardValueSet", 0},
        {"isResetAdTimerOnReward", true}, {"isStoreNameOnRewarded", false}, {"isRewardedCashierON", false},
        {"isShowTipBox", false},        {"isBlackFridayON", false},       {"blackFridayShopLvl", 5},
        {"playerCOCount", 5},           {"cashierCOCount", 10},           {"RewardedCashierShopLvl", 0},
        {"isOpenShopBtnON", false},     {"is3DCashEnergyON", false},      {"is3DInteriorDesignON", false},
        {"BoxesStackType", 0},          {"NewEconomy", 0},                {"isInGameAdsActive", false},
        {"interAdTimerOnRewarded", 40}, {"GiftBoxDelay", 30},             {"ShowAppOpenAd", 1},
    };
    return table;
}

// Looks the preference up in a fixed table and stops at the first match. With no match it returns
// false and leaves remoteKey and value as they were, so the caller must test the result before
// using them.
bool BackendCall::RemoteValueOfPref(const std::string& prefKey, long long stored, std::string& remoteKey, json& value) {
    using G = GameConstants;
    struct Mirror {
        const std::string& pref;
        const char* remote;
    };
    // The remote names must be spelled exactly as in RemoteDefaults. A name missing there would
    // still match, but its value would stay a number even for an on/off setting.
    static const Mirror kMirrors[] = {
        {G::lastNetPanelFetchedValuePref, "CheckNoInternet"}, {G::shopLvlForAdTimerPrefs, "ShopLvlForTimer"},
        {G::shopLvlAdTimerThresholdPrefs, "ADShowTimerLvl"},  {G::showRateUsPrefs, "ShowRateUs"},
        {G::levelUpRewardFetchedValuePref, "LevelUpRewardValueSet"},
        {G::interAdTimerOnRewardedPref, "interAdTimerOnRewarded"},
        {G::isStoreNameOnRewardedPref, "isStoreNameOnRewarded"}, {G::isRewardedCashierONPref, "isRewardedCashierON"},
        {G::isBlackFridayONPref, "isBlackFridayON"},          {G::shopLvlForBFPrefs, "blackFridayShopLvl"},
        {G::isShowTipBoxPref, "isShowTipBox"},                {G::cashierCOCountPrefs, "cashierCOCount"},
        {G::playerCOCountPrefs, "playerCOCount"},             {G::isOpenShopBtnPref, "isOpenShopBtnON"},
        {G::rewardedCashierShopLevelPref, "RewardedCashierShopLvl"}, {G::is3DCashEnergyPref, "is3DCashEnergyON"},
        {G::is3DInteriorDesignPref, "is3DInteriorDesignON"},  {G::boxesStackTypePref, "BoxesStackType"},
        {G::isNewEconomyActivePref, "NewEconomy"},            {G::isInGameAdsActivePref, "isInGameAdsActive"},
        {G::showAppOpenAdPref, "ShowAppOpenAd"},
    };
    for (const Mirror& m : kMirrors) {
        if (m.pref != prefKey) continue;
        remoteKey = m.remote;
        // Starts as the plain number and is replaced by a boolean if the key's default is one. A
        // stored 1 for "ShowRateUs" becomes true, while 5 for "blackFridayShopLvl" stays 5, and 1
        // for "ShowAppOpenAd" stays 1 because its default is a number.
        value = stored;
        for (const auto& [key, def] : RemoteDefaults())
            if (key == remoteKey && def.is_boolean()) value = stored != 0;
        return true;
    }
    return false;
}

// Entries that cannot be used are passed over in silence: no '=', a value that is not a whole
// number, or a preference that mirrors no remote key. If two entries lead to the same remote key,
// the later one wins.
void BackendCall::ServeRunPreferences(eng::svc::RemoteBackendOptions& backend, const std::vector<std::string>& prefs) {
    for (const std::string& p : prefs) {
        const std::size_t eq = p.find('=');
        if (eq == std::string::npos) continue;
        long long stored = 0;
        const std::string value = p.substr(eq + 1);
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), stored);
        // The number must fill the whole value: "12x", "1.5", an empty value or one past 64 bits
        // is skipped. Without the end test "12x" would count as 12.
        if (ec != std::errc() || end != value.data() + value.size()) continue;
        std::string remoteKey;
        json served;
        if (RemoteValueOfPref(p.substr(0, eq), stored, remoteKey, served)) backend.overrides[remoteKey] = served;
    }
}

std::vector<std::string> BackendCall::RemoteValuesErrors(const std::filesystem::path& file) {
    json values;
    std::string error;
    // A copy of the table, because three more keys are accepted here. GetRemoteData reads them,
    // but they have no registered default, so a values file naming them would otherwise not match
    // the known list.
    eng::svc::RemoteDefaults known = RemoteDefaults();
    // The literal carries the type: 0.0 makes this key a floating-point one, while the two counts
    // below are integers.
    known.emplace_back("revMaxValue", 0.0);
    known.emplace_back("RevenueBatch_ad_impression_count", 0);
    known.emplace_back("RevenueBatch_ad_impression_inter_count", 0);
    if (eng::svc::LocalBackend::ReadValues(file, known, values, error)) return {};
    // The result holds at most one error, the one ReadValues reported, prefixed with its folder.
    return {"services/" + error};
}

int BackendCall::ExecutionOrder() const { return order::kAnalyticsServices; }

void BackendCall::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    if (!instance_) instance_ = this;
    // The engine's log stays on: save failures and content faults must still reach the player's
    // report, so only this object's own lines sit behind isDebug.
    if (!backend) backend = eng::svc::LocalBackend::Instance();
    // Without a backend the object stays alive with fetchState "waiting" and backendInitialized
    // false, so Event drops what it is given and the static fields keep their initial values.
    if (!backend) {
        GM_WARN("BackendCall: no backend to start");
        return;
    }
    // The lambda keeps this reference instead of a bare this. If the component is gone when the
    // answer arrives, Get() gives null and the answer is ignored.
    eng::Ref<BackendCall> self(this);
    backend->CheckAndFixDependencies([self](eng::svc::DependencyStatus status) {
        if (BackendCall* b = self.Get()) b->OnDependencies(status);
    });
}

void BackendCall::OnDestroy() {
    // Guarded so that destroying a second component does not clear the Instance that still points
    // at the first.
    if (instance_ == this) instance_ = nullptr;
}

// Ends the start-up unless the dependencies are available. Otherwise it prepares analytics first,
// then opens Event by setting backendInitialized, and then starts the fetch, so events can be sent
// whether or not the fetch succeeds.
void BackendCall::OnDependencies(eng::svc::DependencyStatus s) {
    if (s != eng::svc::DependencyStatus::Available) {
        GM_ERROR("Could not resolve all backend dependencies: ", eng::svc::DependencyStatusName(s));
        fetchState_ = "unavailable";
        return;
    }
    // Analytics may be absent without stopping remote configuration: the setup is skipped and the
    // fetch still runs.
    if (eng::svc::BackendAnalytics* analytics = eng::svc::LocalAnalytics::Backend()) {
        analytics->SetAnalyticsCollectionEnabled(true);
        analytics->SetUserProperty("sign_up_method", LoadAppSettings().settings.signUpMethod);
    }
    backendInitialized = true;
    fetchState_ = "fetching";
    eng::Ref<BackendCall> self(this);
    // The fetch is started from the completion of SetDefaults, so the defaults are registered
    // before fetched values can be activated. Both callbacks check the reference again, since the
    // object may go away between the two steps.
    backend->SetDefaults(RemoteDefaults(), [self] {
        BackendCall* b = self.Get();
        if (!b) return;
        b->backend->Fetch(0, [self] {
            if (BackendCall* b2 = self.Get()) b2->OnFetched();
        });
    });
}

// The fetch callback carries no result, so the outcome is read from Info(). Success goes on to
// Activate; the other outcomes set fetchState and log a line, and leave the fields and preferences
// untouched.
void BackendCall::OnFetched() {
    const eng::svc::FetchInfo info = backend->Info();
    if (info.status == eng::svc::LastFetchStatus::Success) {
        eng::Ref<BackendCall> self(this);
        backend->Activate([self] {
            // Once a launch: the fetched event fires at most once.
            if (BackendCall* b = self.Get(); b && !b->applied_) b->GetRemoteData();
        });
        return;
    }
    if (info.status == eng::svc::LastFetchStatus::Pending) {
        fetchState_ = "pending";
        GM_ERROR("Latest Fetch call still pending.");
    } else if (info.reason == eng::svc::FetchFailureReason::Throttled) {
        fetchState_ = "throttled";
        GM_ERROR("Fetch throttled until ", eng::FormatLocalTime(info.throttledUntil));
    } else {
        fetchState_ = "failed";
        GM_ERROR("Fetch failed for unknown reason");
    }
}

// The order of the steps is part of the behaviour: several of them read back a value stored a few
// lines earlier, or call an object that should find the new values in place.
void BackendCall::GetRemoteData() {
    if (!backend) return;
    eng::svc::RemoteConfigService& r = *backend;
    using P = PrefsManager;
    // The values of one fetch reach storage together, in one commit, before the event.
    std::optional<eng::Preferences::Transaction> change(std::in_place, eng::Prefs());

    // 1 to 3: the ad-revenue reporter's limits, told to the app-metrics service. The reporter
    // keeps its limit for a value of 0 or less (a server without the key answers 0).
    const double revMax = r.GetDouble("revMaxValue");
    AdRevenueBatchManager::set_revenue_maxValue(static_cast<float>(revMax));
    ReportRemoteValue("revMaxValue", DecimalText(revMax));
    // The full 64-bit number is what gets reported; the limit itself is clamped to an int.
    const long long allCount = r.GetLong("RevenueBatch_ad_impression_count");
    ReportRemoteValue("RevenueBatch_ad_impression_count", std::to_string(allCount));
    AdRevenueBatchManager::set_AllImpressionCountLimit(ClampToInt(allCount));
    const long long interCount = r.GetLong("RevenueBatch_ad_impression_inter_count");
    ReportRemoteValue("RevenueBatch_ad_impression_inter_count", std::to_string(interCount));
    AdRevenueBatchManager::set_InterRewardedImpressionCountLimit(ClampToInt(interCount));

    AdsManager::adShowTimerThreshold = r.GetLong("ADShowTimer");                    // 4
    P::setShopLvlForAdTimer(ClampToInt(r.GetLong("ShopLvlForTimer")));             // 5
    P::setAdShowTimerThresholdSL(ClampToInt(r.GetLong("ADShowTimerLvl")));         // 6
    // Read back from PrefsManager instead of from the backend, so the statics hold the clamped
    // numbers just stored. This relies on reads seeing values set inside the open transaction.
    AdsManager::ShopLvlForAdTimer = P::shopLvlForAdTimer();
    AdsManager::adShowTimerThresholdSL = P::adShowTimerThresholdSL();
    // From the given shop level on, the level-based threshold replaces the one from step 4. With
    // "ShopLvlForTimer" 5, "ADShowTimer" 120 and "ADShowTimerLvl" 90, level 4 keeps 120 and level
    // 5 uses 90.
    if (P::shopLevel() >= P::shopLvlForAdTimer()) AdsManager::adShowTimerThreshold = P::adShowTimerThresholdSL();  // 7
    AdsManager* ads = AdsManager::Instance();
    // Comes after step 7, when the threshold has its final value. Moved higher, it would run with
    // the old one.
    if (ads) ads->TriggerAdBreakAds(false);
    AdsManager::showTutAd = r.GetBool("ShowTutAd");                                 // 8
    // On/off settings are stored as 1 or 0. RemoteValueOfPref makes the reverse step when a run
    // sets such a preference.
    P::setLastNetPanelFetchedValue(r.GetBool("CheckNoInternet") ? 1 : 0);           // 9
    isSpawnGiftBox = r.GetBool("SpawnGiftBox");                                    // 10
    giftBoxSpawnDelay = r.GetLong("GiftBoxDelay");                                 // 11
    isShowLvlUpRewardPanel = r.GetBool("ShowLvlUpReward");                         // 12
    P::setShowRateUs(r.GetBool("ShowRateUs") ? 1 : 0);                             // 13
    P::setLevelUpRewardFetchedValue(ClampToInt(r.GetLong("LevelUpRewardValueSet")));  // 14
    isResetAdTimerOnReward = r.GetBool("isResetAdTimerOnReward");                  // 15
    P::setInterAdTimerOnRewarded(ClampToInt(r.GetLong("interAdTimerOnRewarded"))); // 16
    P::setIsStoreNameOnRewarded(r.GetBool("isStoreNameOnRewarded") ? 1 : 0);       // 17
    P::setIsRewardedCashierON(r.GetBool("isRewardedCashierON") ? 1 : 0);           // 18
    P::setIsBlackFridayON(r.GetBool("isBlackFridayON") ? 1 : 0);                   // 19
    P::setShopLvlForBlackFriday(ClampToInt(r.GetLong("blackFridayShopLvl")));      // 20
    P::setIsShowTipBox(r.GetBool("isShowTipBox") ? 1 : 0);                         // 21
    P::setCashierCOCount(ClampToInt(r.GetLong("cashierCOCount")));                 // 22
    P::setPlayerCOCount(ClampToInt(r.GetLong("playerCOCount")));                   // 23
    // Placed after both counts are stored, so the ad caller does not meet a new cashier count
    // beside an old player count.
    if (ads && ads->checkOutsAdCaller) ads->checkOutsAdCaller->SetRemoteCoCounts();
    P::setIsOpenShopBtnON(r.GetBool("isOpenShopBtnON") ? 1 : 0);                   // 24
    P::setRewardedCashierShopLevel(ClampToInt(r.GetLong("RewardedCashierShopLvl")));  // 25
    P::setIs3DCashEnergyON(r.GetBool("is3DCashEnergyON") ? 1 : 0);                 // 26
    P::setIs3DInteriorDesignON(r.GetBool("is3DInteriorDesignON") ? 1 : 0);         // 27
    P::setBoxesStackType(ClampToInt(r.GetLong("BoxesStackType")));                 // 28
    P::setIsNewEconomyActive(ClampToInt(r.GetLong("NewEconomy")));                 // 29
    GameEventsAnalytics::Report_NewEconomyStatus(P::currentDay(), P::isNewEconomyActive());
    P::setIsInGameAdsActive(r.GetBool("isInGameAdsActive") ? 1 : 0);               // 30
    GameEventsAnalytics::Report_InGameAdsStatus(P::currentDay(), P::isInGameAdsActive());
    P::setShowAppOpenAd(ClampToInt(r.GetLong("ShowAppOpenAd")));                   // 31
    // Ends the transaction now, not at the end of the method, so listeners of the event run with
    // the values committed. The two assignments that follow also come before the event, so a
    // listener sees applied() true and fetchState "success".
    change.reset();
    applied_ = true;
    fetchState_ = "success";
    onRemoteValuedFetched.Invoke();                                                // 32
    if (isDebug)
        GM_ERROR("remote values applied: ADShowTimer ", AdsManager::adShowTimerThreshold, ", SpawnGiftBox ",
                 isSpawnGiftBox, ", GiftBoxDelay ", giftBoxSpawnDelay, ", ShowLvlUpReward ", isShowLvlUpRewardPanel,
                 ", CheckNoInternet ", P::lastNetPanelFetchedValue(), ", NewEconomy ", P::isNewEconomyActive());
}

void BackendCall::Event(const std::string& name) {
    if (!backendInitialized) return;
    // A separate test from the flag above: backendInitialized is set even when there is no
    // analytics backend.
    if (eng::svc::BackendAnalytics* analytics = eng::svc::LocalAnalytics::Backend()) analytics->LogEvent(name, {});
}

// One character decides the four consent types together: '1' gives "granted", while '0' or another
// character gives "denied". It needs the backend but not a finished fetch; with no backend set,
// the choice is dropped.
void BackendCall::SendBackendConsentDetail(char c) {
    const std::string status = c == '1' ? "granted" : "denied";
    if (!backend) return;
    backend->SetConsent({{"analytics_storage", status},
                         {"ad_storage", status},
                         {"ad_user_data", status},
                         {"ad_personalization", status}});
}

}  // namespace garmora
