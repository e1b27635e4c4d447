#pragma once
// The day-end statistics: customers served today, cash at the day's start, stock spending and
// other costs, kept in DayEndStatsData.json, and the day-end canvas that shows them with the
// next-day button. Its debug switch also turns on the save store's day-time and day-end lines.
#include "engine/core/Component.h"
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

    // Scene values: the statistics canvas, its texts and its next-day button.
    UICanvas* dayEndUiCanvas = nullptr;
    eng::ui::Text* dayTitleText = nullptr;
    eng::ui::Text* customersServedText = nullptr;
    eng::ui::Button* nextDayBtn = nullptr;

    int daysServedCustomers = 0;
    float daysStartCash = 0;
    float otherCostsCash = 0;

    // A new day's statistics (nobody served, the cash now as the start cash), saved at once.
    void ResetDayStats();
    // The saved statistics, or a reset when there are none.
    void LoadDayEndStatsData();
    void SaveDayEndStats();
    // Totals for the panel.
    void CalculateDayStats();
    // Fills the panel's texts.
    void DisplayDayStats();

private:
    DayEndStatsData Record() const;
};

}  // namespace garmora
