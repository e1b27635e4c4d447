#include "services/analytics/GameEventsAnalytics.h"

#include <charconv>

#include "engine/core/Time.h"
#include "foundation/state/PrefsManager.h"
#include "engine/services/AnalyticsServices.h"

namespace garmora {

namespace {

std::string FloatText(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

void SendCustom(const char* name, const GameEventsAnalytics::Params& params) {
    if (eng::svc::GameEvents* service = eng::svc::LocalAnalytics::SecondGame()) service->CustomEvent(name, params);
}

void AppendLevelBlock(GameEventsAnalytics::Params& p) {
    p.emplace_back("LevelCount", std::to_string(PrefsManager::shopLevel()));
    p.emplace_back("LevelName", "GamePlay");
    p.emplace_back("LevelType", "Daily");
}

void ReportVariant(const char* name, int day, int flag) {
    SendCustom(name, {{"DayID", std::to_string(day)},
                      {"PlayerLevel", std::to_string(PrefsManager::shopLevel())},
                      {"Status", flag == 1 ? "ON" : "OFF"}});
}
}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Started: return "Started";
        case ProgressionStatus::Completed: return "Completed";
        case ProgressionStatus::Failed: return "Failed";
    }
    return "Started";
}

float GameEventsAnalytics::GetSessionTime() { return eng::Time::realtimeSinceStartup() - sessionStartTime; }

float GameEventsAnalytics::CalculateUserPlayTime() { return PrefsManager::userPlayTime() + GetSessionTime(); }

void GameEventsAnalytics::AppendCommonTail(Params& p) {
    p.emplace_back("PlayerLevel", std::to_string(PrefsManager::shopLevel()));
    p.emplace_back("SessionCount", std::to_string(PrefsManager::sessionCount()));
    p.emplace_back("SessionTime", FloatText(GetSessionTime()));
    p.emplace_back("UserPlaytime", FloatText(CalculateUserPlayTime()));
    p.emplace_back("CurrencyBalanceCash", FloatText(PrefsManager::playerCash()));
    p.emplace_back("CurrencyBalanceEnergy", std::to_string(PrefsManager::energy()));
}

void GameEventsAnalytics::Report_Progression(ProgressionStatus status, int level) {
    if (eng::svc::GameEvents* service = eng::svc::LocalAnalytics::SecondGame())
        service->ProgressionEvent("Progression", {{"Status", ProgressionStatusName(status)},
                                                  {"Environment", "Garmora"},
                                                  {"Stage", std::to_string(level)}});
}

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

void GameEventsAnalytics::Report_CashierHireStatus(int cashierId, const std::string& status) {
    SendCustom("CashierHireStatus", {{"CashierID", std::to_string(cashierId)}, {"Status", status}});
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

void GameEventsAnalytics::Report_Tutorial(int stepId, const std::string& stepName, ProgressionStatus status) {
    Params p;
    p.emplace_back("StepID", std::to_string(stepId));
    p.emplace_back("StepName", stepName);
    AppendCommonTail(p);
    p.emplace_back("Status", ProgressionStatusName(status));
    SendCustom("Tutorial", p);
}

void GameEventsAnalytics::Report_Unlock(const std::string& itemName, const std::string& itemType,
                                        const std::string& itemLevel, const std::string& cost,
                                        const std::string& costType, const std::string& status) {
    Params p{{"ItemName", itemName}, {"ItemType", itemType}, {"ItemLevel", itemLevel}, {"Cost", cost}, {"CostType", costType}};
    AppendCommonTail(p);
    p.emplace_back("Status", status);
    SendCustom("Unlock", std::move(p));
}

void GameEventsAnalytics::Report_SmallStoreStatus(int day, int flag) { ReportVariant("SmallStore", day, flag); }
void GameEventsAnalytics::Report_NewLicensesStatus(int day, int flag) { ReportVariant("NewLicenses", day, flag); }

// ---- ad reporting

void GameEventsAnalytics::AdRevEvent(AdRevKind kind, const std::string& network, const std::string& adUnitName,
                                     const std::string& placement, double revenue) {
    const char* kinds[] = {"interstitial", "reward", "banner"};
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, revenue);
    if (eng::svc::GameEvents* service = eng::svc::LocalAnalytics::SecondGame())
        service->AdRevenueEvent("AdRevenue", {{"AdType", kinds[static_cast<int>(kind)]},
                                              {"Network", network},
                                              {"AdUnitName", adUnitName},
                                              {"Placement", placement},
                                              {"Revenue", std::string(buf, r.ptr)}});
}

void GameEventsAnalytics::Report_AdImpressionStatus(const std::string& placement, const std::string& adFormat,
                                                    const std::string& revenue, const std::string& network) {
    Params p{{"AdPlacement", placement}, {"AdType", adFormat}};
    AppendCommonTail(p);
    p.emplace_back("Revenue", revenue);
    p.emplace_back("Network", network);
    SendCustom("AdImpression", std::move(p));
}

void GameEventsAnalytics::Report_Revenue() {
    const std::string total = FloatText(PrefsManager::adRevenue());
    SendCustom("Revenue", {{"AdRevenue", total}, {"TotalRevenue", total}});
}

// ---- end of ad reporting

}  // namespace garmora
