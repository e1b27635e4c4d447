#pragma once
// Reports of the game's progress to the game-analytics service: custom events with string
// parameters, most with the common tail describing the player, and progression events.
#include <string>
#include <utility>
#include <vector>

namespace garmora {

// ---- ad reporting: the ad kinds of the service's ad-revenue events
enum class AdRevKind { interstitial, reward, banner };
// ---- end of ad reporting

enum class ProgressionStatus { Started = 0, Completed = 1, Failed = 2 };
const char* ProgressionStatusName(ProgressionStatus status);

class GameEventsAnalytics {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    // Real seconds since app start when the session began.
    static inline float sessionStartTime = 0;

    // The service's progression event: status, "Garmora" and the level as text.
    static void Report_Progression(ProgressionStatus status, int level);
    // "Level": level block, tail, "Status".
    static void Report_Level(ProgressionStatus status);
    // "Tutorial": "StepID", "StepName", tail, "Status" (a tutorial step started or completed).
    static void Report_Tutorial(int stepId, const std::string& stepName, ProgressionStatus status);
    // "SmallStore" / "NewLicenses": "DayID", "PlayerLevel", "Status" ("ON" when flag is 1).
    static void Report_SmallStoreStatus(int day, int flag);
    static void Report_NewLicensesStatus(int day, int flag);

    // "CurrencySink": level block, tail, "Sink" (what the currency was spent on).
    static void Report_CurrencySink(const std::string& sink);
    // "CashierHireStatus": the cashier's index and "Started", "Hired", "Closed" or "Rejected".
    static void Report_CashierHireStatus(int cashierId, const std::string& status);
    // "CurrencySource": level block, tail, "SourceType", "Source", "OfferID", "OfferType" (where
    // the cash came from).
    static void Report_CurrencySource(const std::string& sourceType, const std::string& source,
                                      const std::string& offerId, const std::string& offerType);
    // "Unlock": "ItemName", "ItemType", "ItemLevel", "Cost", "CostType", tail, "Status" (an item
    // bought or upgraded).
    static void Report_Unlock(const std::string& itemName, const std::string& itemType, const std::string& itemLevel,
                              const std::string& cost, const std::string& costType, const std::string& status);
    static float GetSessionTime();
    static float CalculateUserPlayTime();
    // "PlayerLevel", "SessionCount", "SessionTime", "UserPlaytime", "CurrencyBalanceCash",
    // "CurrencyBalanceEnergy", appended to params.
    static void AppendCommonTail(Params& params);

    // ---- ad reporting
    // The service's ad-revenue event of a paid impression.
    static void AdRevEvent(AdRevKind kind, const std::string& network, const std::string& adUnitName,
                           const std::string& placement, double revenue);
    // "AdImpression": "AdPlacement", "AdType", tail, "Revenue", "Network".
    static void Report_AdImpressionStatus(const std::string& placement, const std::string& adFormat,
                                          const std::string& revenue, const std::string& network);
    // "Revenue": "AdRevenue" and "TotalRevenue", both the "adRevenue" total.
    static void Report_Revenue();
    // ---- end of ad reporting
};

}  // namespace garmora
