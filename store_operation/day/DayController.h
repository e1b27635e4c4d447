#pragma once
// The store's day: the clock from startTime to endTime while a day runs (24 / dayDuration game
// hours per game second), the clock and day texts, the start of a day when the store opens, its
// end at the closing hour, the wait until the shop is empty, the day-end button, the new day, and
// the on-screen open-store toggle. The phase of the day and the clock are saved in
// DayTimeData.json and restored at the next start.
//
//   Start   restores the saved day or begins a fresh morning. Relies on: every manager of the
//           scene in the registry; the sign's and the statistics' objects built.
//   Update  runs the clock while a day is started.
//   OnApplicationPause(true)  saves the day.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"
#include "store_operation/day/DayState.h"
#include "store_operation/day/DayTimeData.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace garmora {

class ToggleSwitch;

class DayController : public eng::Component {
public:
    // Scene values.
    bool isDebug = false;
    float debugDayDuration = 30.f;
    float dayDuration = 120.f;  // seconds for a full 24-hour turn of the clock
    float timeOfDay = 0.f;      // game hours
    float startTime = 9.f;
    float endTime = 24.f;
    bool isDayStarted = false;
    eng::Transform* storeFrontPlayerPos = nullptr;
    eng::ui::Text* timeDisplayText = nullptr;
    eng::ui::Text* dayDisplayText = nullptr;
    eng::GameObject* dayEndBtn = nullptr;
    eng::GameObject* dayEndBtnHand = nullptr;
    eng::GameObject* openStoreBtn = nullptr;
    ToggleSwitch* openStoreToggleSwitch = nullptr;
    eng::ui::Image* knobImg = nullptr;
    eng::ui::Color offSprite;  // the knob's pictures (drawn in their colours)
    eng::GameObject* offTitleObj = nullptr;
    eng::ui::Color onSprite;
    eng::GameObject* onTitleObj = nullptr;
    std::string dealCustomersInst;  // serve the customers still in the store
    std::string endDayInst;         // end the day
    std::string dayResetInst;       // open the store

    int customersInShop = 0;  // the last count read by the day-end poll
    bool shownServeInShopFirstUrgentInst = false;
    bool once = false;  // the open-store toggle was pressed since it was last shown
    double dayPlayTime = 0;
    float dPlayTime = 0;
    std::string dayCashSpentStr, dayCashEarnedStr, playerCashStr;
    int hours = 0, minutes = 0, fullHours = 0;
    std::string timeString, period, dayString;
    std::optional<DayTimeData> dayTimeDataSave;
    DayState dayStateSave = DayState::activeCheckoutEmpty;

    // The clock text of t game hours: "9:00 AM", "12:30 PM", "12:00 AM" at 24.
    static std::string ClockText(float t);
    // A day number as shown: at least two digits ("01", "105").
    static std::string DayText(int day);

    void StartDay();
    void EndDay();
    // The day-end poll: shows the day-end button once the shop is empty.
    void Check_ShowEndDay_Objective();
    void ShowDayEndBtn();
    // The day-end button: the day's statistics.
    void DayEndPressed();
    // The next-day button of the statistics: a new day's morning.
    void StartNewDay();
    void Show_OpenStoreUrgentInst(bool doComplete);
    void Show_CustomersAtCheckoutUrgentInst(bool doComplete);
    void Show_EndDayUrgentInst(bool doComplete);
    // The state the day would be saved as now, and the save itself.
    DayState CurrentDayState() const;
    void SaveDaysData();
    void ResetDay();
    void UpdateDayDisplay();
    void UpdateTimeDisplayAMPM();
    void SendAttribution_DayCompleted();
    void PositionPlayerAt_StoreFront();

    // The open-store toggle.
    void ShowOpenStoreBtn();
    void HideOpenStoreBtn();
    void OnOpenStorePressed();
    void PlayShopOpenBtnAnim();
    void PopBtn(bool state, eng::GameObject* btn);

    void OnApplicationPause(bool paused) override;

protected:
    void Start() override;
    void Update() override;

private:
    void WriteStockFiles();
    // A saved record the day can resume from: a known phase, a clock within the day, and customers
    // at the checkout only in the phases that count them.
    bool IsUsable(const DayTimeData& d) const;
    void RestoreSavedDay(const DayTimeData& d);
    eng::Routine ShopOpenBtnAnim();
    void SetToggleLook(bool on);
    bool started_ = false;
};

}  // namespace garmora
