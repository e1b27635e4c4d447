/*
 * Keeps the play-time clocks and builds the parameter lists of the game events. Each play time is
 * a stored total plus the stretch since a start mark, and a pause folds that stretch into the
 * total and moves the mark. The reports gather ordered name and text pairs, many of them with a
 * shared tail of player state, and send them to the second game service. Wake-up must come first,
 * because it counts the session, sets the marks and subscribes to attribution reports.
 */
#include "services/analytics/GameEventsAnalytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/startup/ExecutionOrders.h"
#include "foundation/state/PrefsManager.h"
#include "services/attribution/AttributionEvents.h"

namespace garmora {

namespace {

using eng::svc::NumberText;

float Now() { return eng::Time::realtimeSinceStartup(); }

// Without the service the event is dropped; nothing is kept for a later attempt.
void SendCustom(const char* name, const GameEventsAnalytics::Params& params) {
    if (eng::svc::GameEvents* service = eng::svc::LocalAnalytics::SecondGame()) service->CustomEvent(name, params);
}

// LevelCount comes from the shop level, the same value that the common tail sends as PlayerLevel.
void AppendLevelBlock(GameEventsAnalytics::Params& p) {
    p.emplace_back("LevelCount", std::to_string(PrefsManager::shopLevel()));
    p.emplace_back("LevelName", "GamePlay");
    p.emplace_back("LevelType", "Daily");
}

// Only a flag of 1 gives "ON"; 0, 2 or a negative number gives "OFF". The result is also written
// to the caller's string, so the last reported state can be read after the event.
void ReportVariant(const char* name, std::string& status, int day, int flag) {
    status = flag == 1 ? "ON" : "OFF";
    SendCustom(name, {{"DayID", std::to_string(day)},
                      {"PlayerLevel", std::to_string(PrefsManager::shopLevel())},
                      {"Status", status}});
}
}  // namespace

int GameEventsAnalytics::ExecutionOrder() const { return order::kAnalyticsServices; }

void GameEventsAnalytics::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    // Subscribed under this object as the key, which OnDisable uses to remove the listener again.
    AttributionEvents::OnAttributionSuccess.Subscribe(this, [](const AttributionRecord& r) { Report_ThirdPartyAttr(r); });
    // Raised before this object reports anything, so SessionCount in its events includes the
    // current session.
    PrefsManager::setSessionCount(PrefsManager::sessionCount() + 1);
    // One clock reading feeds all three marks, so the session, level and day stretches start
    // together.
    sessionStartTime = levelSessionStartTime_lastSave = daySessionStartTime_lastSave = Now();
}

void GameEventsAnalytics::OnDisable() { AttributionEvents::OnAttributionSuccess.Unsubscribe(this); }

// Saves the running stretches on pause. With 100 seconds of user play time stored, the session
// mark at 10 and the pause at 40, the total becomes 130 and the mark moves to 40. The level and
// day totals grow in the same way from their own marks.
void GameEventsAnalytics::OnApplicationPause(bool paused) {
    const float now = Now();
    if (!paused) {
        // The level and day marks restart at the return, so time spent in the background is not
        // added to those two totals.
        levelSessionStartTime_lastSave = daySessionStartTime_lastSave = now;
        levelPlaytimeSaved = false;
        return;
    }
    // A second pause without a return in between adds nothing.
    if (levelPlaytimeSaved) return;
    PrefsManager::setUserPlayTime(PrefsManager::userPlayTime() + (now - sessionStartTime));
    PrefsManager::setLevelPlayTime(PrefsManager::levelPlayTime() + (now - levelSessionStartTime_lastSave));
    PrefsManager::setDayPlayTime(PrefsManager::dayPlayTime() + (now - daySessionStartTime_lastSave));
    // The marks must move once the totals are stored; otherwise the next save or reading would
    // count the same stretch twice.
    sessionStartTime = levelSessionStartTime_lastSave = daySessionStartTime_lastSave = now;
    levelPlaytimeSaved = true;
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Started: return "Started";
        case ProgressionStatus::Completed: return "Completed";
        case ProgressionStatus::Failed: return "Failed";
    }
    return "Started";
}

// Counts from the session mark, which is set at wake-up and moved by each pause that saves. The
// field keeps the last reading, and the preferences are not touched.
float GameEventsAnalytics::GetSessionTime() {
    sessionTime = Now() - sessionStartTime;
    return sessionTime;
}

// The stored total ends where the session mark begins, so the sum counts no second twice: 130
// stored, the mark at 40 and the clock at 55 give 145.
float GameEventsAnalytics::CalculateUserPlayTime() {
    userPlayTime = PrefsManager::userPlayTime() + GetSessionTime();
    return userPlayTime;
}

// Works like the user play time but from the level's own mark, which a pause, a return and
// ClearLevelPlayTime move.
float GameEventsAnalytics::GetLevelPlayTime() {
    levelPlayTime = PrefsManager::levelPlayTime() + (Now() - levelSessionStartTime_lastSave);
    return levelPlayTime;
}

float GameEventsAnalytics::GetDayPlayTime() {
    dayPlayTime = PrefsManager::dayPlayTime() + (Now() - daySessionStartTime_lastSave);
    return dayPlayTime;
}

// Both parts have to be reset. With 20 seconds stored, the mark at 30 and the clock at 50, the
// level time reads 40; clearing only the total would still leave 20.
void GameEventsAnalytics::ClearLevelPlayTime() {
    PrefsManager::setLevelPlayTime(0);
    levelSessionStartTime_lastSave = Now();
}

// Same two-part reset for the day, leaving the session and level clocks running.
void GameEventsAnalytics::ClearDayPlayTime() {
    PrefsManager::setDayPlayTime(0);
    daySessionStartTime_lastSave = Now();
}

// Appends to the end of the list, so what a caller adds before it comes first in the event and
// what it adds after, such as Status, comes last. The times are worked out at the moment of the
// call.
void GameEventsAnalytics::AppendCommonTail(Params& p) {
    p.emplace_back("PlayerLevel", std::to_string(PrefsManager::shopLevel()));
    p.emplace_back("SessionCount", std::to_string(PrefsManager::sessionCount()));
    p.emplace_back("SessionTime", NumberText(GetSessionTime()));
    p.emplace_back("UserPlaytime", NumberText(CalculateUserPlayTime()));
    p.emplace_back("CurrencyBalanceCash", NumberText(PrefsManager::playerCash()));
    p.emplace_back("CurrencyBalanceEnergy", std::to_string(PrefsManager::energy()));
}

// Uses the service's progression call in place of a custom event, so neither the level block nor
// the common tail is sent.
void GameEventsAnalytics::Report_Progression(ProgressionStatus status, int level) {
    if (eng::svc::GameEvents* service = eng::svc::LocalAnalytics::SecondGame())
        service->ProgressionEvent(ProgressionStatusName(status), "Garmora", std::to_string(level));
}

// Sends the level block, the common tail and then the status; the two currency reports share this
// layout and end with their own fields.
void GameEventsAnalytics::Report_Level(ProgressionStatus status) {
    Params p;
    AppendLevelBlock(p);
    AppendCommonTail(p);
    p.emplace_back("Status", ProgressionStatusName(status));
    SendCustom("Level", p);
}

void GameEventsAnalytics::Report_CurrencySink(const std::string& sink) {
    Params p;
    AppendLevelBlock(p);
    AppendCommonTail(p);
    p.emplace_back("Sink", sink);
    SendCustom("CurrencySink", p);
}

void GameEventsAnalytics::Report_CurrencySource(const std::string& sourceType, const std::string& source,
                                               const std::string& offerId, const std::string& offerType) {
    Params p;
    AppendLevelBlock(p);
    AppendCommonTail(p);
    p.emplace_back("SourceType", sourceType);
    p.emplace_back("Source", source);
    p.emplace_back("OfferID", offerId);
    p.emplace_back("OfferType", offerType);
    SendCustom("CurrencySource", p);
}

// Also reached from the design-event hub, whose tutorial methods call it after sending their own
// event.
void GameEventsAnalytics::Report_Tutorial(int stepId, const std::string& stepName, ProgressionStatus status) {
    Params p;
    p.emplace_back("StepID", std::to_string(stepId));
    p.emplace_back("StepName", stepName);
    AppendCommonTail(p);
    p.emplace_back("Status", ProgressionStatusName(status));
    SendCustom("Tutorial", p);
}

// The values, cost and level included, arrive as text and are passed on unchanged.
void GameEventsAnalytics::Report_Unlock(const std::string& itemName, const std::string& itemType,
                                        const std::string& itemLevel, const std::string& cost,
                                        const std::string& costType, const std::string& status) {
    Params p{{"ItemName", itemName}, {"ItemType", itemType}, {"ItemLevel", itemLevel}, {"Cost", cost}, {"CostType", costType}};
    AppendCommonTail(p);
    p.emplace_back("Status", status);
    SendCustom("Unlock", std::move(p));
}

void GameEventsAnalytics::Report_DayStatus(int day, ProgressionStatus status) {
    Params p{{"DayID", std::to_string(day)}};
    AppendCommonTail(p);
    p.emplace_back("Status", ProgressionStatusName(status));
    SendCustom("DayStatus", p);
}

// This and the next three reports differ only in the event name and in the status string that
// ReportVariant updates.
void GameEventsAnalytics::Report_SmallStoreStatus(int day, int flag) {
    ReportVariant("SmallStore", smallStoreStatus, day, flag);
}
void GameEventsAnalytics::Report_NewLicensesStatus(int day, int flag) {
    ReportVariant("NewLicenses", newLicensesStatus, day, flag);
}
void GameEventsAnalytics::Report_NewEconomyStatus(int day, int flag) {
    ReportVariant("NewEconomy", newEconomyStatus, day, flag);
}
void GameEventsAnalytics::Report_InGameAdsStatus(int day, int flag) {
    ReportVariant("InGameAdsState", inGameAdsStatus, day, flag);
}

void GameEventsAnalytics::Report_CashierHireStatus(int cashierId, const std::string& status) {
    Params p{{"CashierID", std::to_string(cashierId)}};
    AppendCommonTail(p);
    p.emplace_back("Status", status);
    SendCustom("CashierHireStatus", p);
}

// Carries the four attribution fields alone, without player state.
void GameEventsAnalytics::Report_ThirdPartyAttribution(const std::string& network, const std::string& campaign,
                                                       const std::string& creative, const std::string& adGroup) {
    SendCustom("ThirdPartyAttribution",
               {{"Network", network}, {"Campaign", campaign}, {"Creative", creative}, {"AdGroup", adGroup}});
}

// Unpacks the record for the listener subscribed at wake-up.
void GameEventsAnalytics::Report_ThirdPartyAttr(const AttributionRecord& r) {
    Report_ThirdPartyAttribution(r.network, r.campaign, r.creative, r.adGroup);
}

void GameEventsAnalytics::Report_InGameAdStatus(const std::string& placement, const std::string& adFormat,
                                                const std::string& status) {
    Params p{{"AdPlacement", placement}, {"AdType", adFormat}};
    AppendCommonTail(p);
    p.emplace_back("Status", status);
    SendCustom("InGameAds", p);
}

// ---- ad reporting

void GameEventsAnalytics::AdRevEvent(AdRevKind kind, const std::string& network, const std::string& adUnitName,
                                     const std::string& placement, double revenue) {
    // The integer value of the kind indexes this array, so its order must follow that of
    // AdRevKind, and a new enumerator needs an entry here.
    const char* kinds[] = {"interstitial", "reward", "banner"};
    if (eng::svc::GameEvents* service = eng::svc::LocalAnalytics::SecondGame())
        service->AdRevenueEvent(kinds[static_cast<int>(kind)], network, adUnitName, placement, revenue);
}

// The revenue is already text here, unlike in AdRevEvent, so the caller decides how the number is
// written.
void GameEventsAnalytics::Report_AdImpressionStatus(const std::string& placement, const std::string& adFormat,
                                                    const std::string& revenue, const std::string& network) {
    Params p{{"AdPlacement", placement}, {"AdType", adFormat}};
    AppendCommonTail(p);
    p.emplace_back("Revenue", revenue);
    p.emplace_back("Network", network);
    SendCustom("AdImpression", std::move(p));
}

void GameEventsAnalytics::Report_Revenue() {
    // Formatted once because both fields carry the same stored ad-revenue total.
    const std::string total = NumberText(PrefsManager::adRevenue());
    SendCustom("Revenue", {{"AdRevenue", total}, {"TotalRevenue", total}});
}

// ---- end of ad reporting

}  // namespace garmora
