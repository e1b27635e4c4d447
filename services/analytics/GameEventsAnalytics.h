#pragma once
// Reports of the game's progress to the game-analytics service: custom events with string
// parameters, most with the common tail describing the player, progression events and ad-revenue
// events. One long-lived component keeps the session bookkeeping; the reports are statics that
// every caller calls directly.
//
//   wake-up: "sessionCount" + 1 and the session, level and day marks set to now (before the
//            first-run reports of the gameplay scene's other wake-ups); listens to the
//            attribution reports until disabled.
//   pause:   banks the play times once per pause ("userPlayTime", "levelPlayTime",
//            "dayPlayTime") and moves the three marks to now.
//   resume:  the level and day marks move to now; the session mark stays, so time in the
//            background counts to the session and the total play time only.
//
// Numbers go out as invariant text: integers in decimal, floats in their shortest form with a
// point ("500", "1234.5"), whatever the locale or the checkout's decimal separator.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

struct AttributionRecord;

// ---- ad reporting: the ad kinds of the service's ad-revenue events
enum class AdRevKind { interstitial, reward, banner };
// ---- end of ad reporting

enum class ProgressionStatus { Started = 0, Completed = 1, Failed = 2 };
const char* ProgressionStatusName(ProgressionStatus status);

class GameEventsAnalytics : public eng::Component {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    // Real seconds since app start.
    static inline float sessionStartTime = 0;
    static inline float sessionTime = 0;
    static inline float userPlayTime = 0;
    static inline float levelPlayTime = 0;
    static inline float dayPlayTime = 0;
    static inline float levelSessionStartTime_lastSave = 0;
    static inline float daySessionStartTime_lastSave = 0;
    // The last status texts of the variant events: "ON" or "OFF".
    static inline std::string smallStoreStatus, newLicensesStatus, newEconomyStatus, inGameAdsStatus;

    // The play times were banked at the pause that has not been resumed yet.
    bool levelPlaytimeSaved = false;

    // Seconds since sessionStartTime (kept in sessionTime).
    static float GetSessionTime();
    // "userPlayTime" + the session time.
    static float CalculateUserPlayTime();
    // "levelPlayTime" / "dayPlayTime" + the seconds since the matching mark.
    static float GetLevelPlayTime();
    static float GetDayPlayTime();
    // The level and day reports clear their time: the preference to 0 and its mark to now, so the
    // next level or day counts from here.
    static void ClearLevelPlayTime();
    static void ClearDayPlayTime();

    // The service's progression event: status, "Garmora" and the level as text.
    static void Report_Progression(ProgressionStatus status, int level);
    // "Level": level block, tail, "Status".
    static void Report_Level(ProgressionStatus status);
    // "Tutorial": "StepID", "StepName", tail, "Status" (a tutorial step started or completed).
    static void Report_Tutorial(int stepId, const std::string& stepName, ProgressionStatus status);
    // "DayStatus": "DayID", tail, "Status" (a day started or completed).
    static void Report_DayStatus(int day, ProgressionStatus status);
    // "SmallStore" / "NewLicenses" / "NewEconomy" / "InGameAdsState": "DayID", "PlayerLevel",
    // "Status" ("ON" when flag is 1, else "OFF"; kept in the matching static).
    static void Report_SmallStoreStatus(int day, int flag);
    static void Report_NewLicensesStatus(int day, int flag);
    static void Report_NewEconomyStatus(int day, int flag);
    static void Report_InGameAdsStatus(int day, int flag);

    // "CurrencySink": level block, tail, "Sink" (what the currency was spent on).
    static void Report_CurrencySink(const std::string& sink);
    // "CurrencySource": level block, tail, "SourceType", "Source", "OfferID", "OfferType" (where
    // the cash came from).
    static void Report_CurrencySource(const std::string& sourceType, const std::string& source,
                                      const std::string& offerId, const std::string& offerType);
    // "Unlock": "ItemName", "ItemType", "ItemLevel", "Cost", "CostType", tail, "Status" (an item
    // bought or upgraded).
    static void Report_Unlock(const std::string& itemName, const std::string& itemType, const std::string& itemLevel,
                              const std::string& cost, const std::string& costType, const std::string& status);
    // "CashierHireStatus": "CashierID", tail, "Status" ("Started", "Hired", "Closed", "Rejected").
    static void Report_CashierHireStatus(int cashierId, const std::string& status);
    // "ThirdPartyAttribution": "Network", "Campaign", "Creative", "AdGroup".
    static void Report_ThirdPartyAttribution(const std::string& network, const std::string& campaign,
                                             const std::string& creative, const std::string& adGroup);
    // The listener of AttributionEvents::OnAttributionSuccess: the record as "ThirdPartyAttribution".
    static void Report_ThirdPartyAttr(const AttributionRecord& record);
    // "InGameAds": "AdPlacement", "AdType", tail, "Status".
    static void Report_InGameAdStatus(const std::string& placement, const std::string& adFormat,
                                      const std::string& status);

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

protected:
    int ExecutionOrder() const override;
    void Awake() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace garmora
