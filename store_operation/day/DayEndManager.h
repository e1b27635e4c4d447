#pragma once
// The day-end statistics: customers served today, cash at the day's start, stock spending and
// other costs, kept in DayEndStatsData.json (at each reset and each pause), and the day-end canvas
// that shows the day's results with the next-day button. Its debug switch also turns on the save
// store's day-time and day-end lines.
//   pause: the figures saved.
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"
#include "store_operation/day/DayEndStatsData.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace garmora {

class UICanvas;

class DayEndManager : public eng::Component {
public:
    bool debugLogs = false;  // scene value
    float supplyCash = 0;    // dollars spent on orders today

    // Scene values: the statistics canvas, its value texts, their colours and the next-day button.
    UICanvas* dayEndUiCanvas = nullptr;
    eng::ui::Text* dayNoTxt = nullptr;
    eng::ui::Text* servedCustomersTxt = nullptr;
    eng::ui::Text* incomeTxt = nullptr;
    eng::ui::Text* supplyCostTxt = nullptr;
    eng::ui::Text* otherCostsTxt = nullptr;
    eng::ui::Text* totalProfitTxt = nullptr;
    eng::ui::Text* balanceTxt = nullptr;
    eng::ui::Color colorProfit{0.f, 1.f, 0.f, 1.f};
    eng::ui::Color colorLoss{1.f, 0.f, 0.f, 1.f};
    eng::ui::Button* nextDayBtn = nullptr;

    int daysServedCustomers = 0;
    float daysStartCash = 0;
    float otherCostsCash = 0;
    // Results of the last calculation.
    float daysEndCash = 0, incomeCash = 0, totalCost = 0, totalProfit = 0, balance = 0;
    std::optional<DayEndStatsData> dayEndStatsDataSave;  // the record last loaded or saved

    // A new day's statistics (nobody served, the cash now as the start cash), saved at once.
    void ResetDayStats();
    // The saved statistics, or a reset when there are none.
    void LoadDayEndStatsData();
    void SaveDayEndStats();
    // The day's results from the cash now.
    void CalculateDayStats();
    // Fills the panel's value texts and reports the panel shown.
    void DisplayDayStats();
    void CalculateDisplayDayStats();

    // The harness's view: the running figures, and the panel's texts once shown (else null).
    nlohmann::json Snapshot() const;

protected:
    void OnApplicationPause(bool paused) override;

private:
    DayEndStatsData Record() const;
    bool shown_ = false;  // the panel was filled since the last reset
};

}  // namespace garmora
