/*
 * Keeps the day's running figures and turns them into the results on the day-end panel. Four
 * figures are saved: customers served, starting cash, supply spending and other costs. Income,
 * profit and balance are worked out from these and the player's current cash, so they are not
 * restored by a load. Calculation has to come before display, which formats whatever the last
 * calculation left. A reset opens the next day's books and marks the panel as not shown.
 */
#include "store_operation/day/DayEndManager.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/MoneyText.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

namespace {

// Two is a minimum width, not a limit: 7 gives "07" and 105 gives "105".
std::string TwoDigits(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// "+$" and the amount, or "-$" and its absolute value; below zero means below zero in whole cents,
// so a float a hair under zero still reads "+$0.00".
bool IsLoss(float dollars) { return eng::RoundToWholeCents(dollars) < 0; }
std::string SignedMoney(float dollars) {
    return IsLoss(dollars) ? "-$" + MoneyText(std::fabs(dollars)) : "+$" + MoneyText(dollars);
}

void SetSigned(eng::ui::Text* text, float dollars, const eng::ui::Color& profit, const eng::ui::Color& loss) {
    if (!text) return;
    text->setText(SignedMoney(dollars));
    // The colour uses the same whole-cent test as the sign, so the two cannot disagree on a tiny
    // negative amount.
    text->color = IsLoss(dollars) ? loss : profit;
}

}  // namespace

DayEndStatsData DayEndManager::Record() const {
    DayEndStatsData d;
    d.daysServedCustomers = daysServedCustomers;
    d.daysStartCash = daysStartCash;
    d.supplyCash = supplyCash;
    d.otherCostsCash = otherCostsCash;
    return d;
}

void DayEndManager::ResetDayStats() {
    daysServedCustomers = 0;
    // The cash at this moment becomes the baseline for the day's income, so money moved before the
    // reset does not count towards the new day.
    daysStartCash = PrefsManager::playerCash();
    supplyCash = 0;
    otherCostsCash = 0;
    incomeCash = totalCost = totalProfit = balance = daysEndCash = 0;
    shown_ = false;
    if (debugLogs) GM_INFO("Day STATS RESET - - - - - - - - - -");
    SaveDayEndStats();
}

void DayEndManager::LoadDayEndStatsData() {
    SaveData* save = SaveData::Instance();
    dayEndStatsDataSave = save ? save->GetDayEndStatsDataFromJson() : std::nullopt;
    // With no save store or no saved record the day starts from a reset, which also tries to write
    // a first record.
    if (!dayEndStatsDataSave) {
        ResetDayStats();
        return;
    }
    daysServedCustomers = dayEndStatsDataSave->daysServedCustomers;
    daysStartCash = dayEndStatsDataSave->daysStartCash;
    supplyCash = dayEndStatsDataSave->supplyCash;
    otherCostsCash = dayEndStatsDataSave->otherCostsCash;
}

void DayEndManager::SaveDayEndStats() {
    // The record is refreshed even when there is no save store, in which case it stays in memory
    // alone.
    dayEndStatsDataSave = Record();
    if (SaveData* save = SaveData::Instance()) save->SaveIntoJsonDayEndStats(&*dayEndStatsDataSave);
}

void DayEndManager::OnApplicationPause(bool paused) {
    if (paused) SaveDayEndStats();
}

void DayEndManager::CalculateDayStats() {
    const float cash = PrefsManager::playerCash();
    daysEndCash = cash;
    totalCost = supplyCash + otherCostsCash;
    // Spending has already left the cash, so it is added back to find what came in. Starting at
    // 100, spending 40 and ending at 150 gives income 90 and profit 50, which is the change in
    // cash.
    incomeCash = cash + totalCost - daysStartCash;
    totalProfit = incomeCash - totalCost;
    balance = cash;
    if (!debugLogs) return;
    GM_INFO("Day STATS | end cash ", daysEndCash, " | start cash ", daysStartCash, " | income ", incomeCash,
            " | supply ", supplyCash, " | other ", otherCostsCash, " | total cost ", totalCost, " | profit ",
            totalProfit, " | balance ", balance);
}

void DayEndManager::DisplayDayStats() {
    const int day = PrefsManager::currentDay();
    if (dayNoTxt) dayNoTxt->setText(TwoDigits(day));
    if (servedCustomersTxt) servedCustomersTxt->setText(TwoDigits(daysServedCustomers));
    SetSigned(incomeTxt, incomeCash, colorProfit, colorLoss);
    // Costs are held as positive amounts, so the minus sign is fixed text and appears even on a
    // day without spending.
    if (supplyCostTxt) supplyCostTxt->setText("-$" + MoneyText(supplyCash));
    if (otherCostsTxt) otherCostsTxt->setText("-$" + MoneyText(otherCostsCash));
    SetSigned(totalProfitTxt, totalProfit, colorProfit, colorLoss);
    SetSigned(balanceTxt, balance, colorProfit, colorLoss);
    shown_ = true;
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("Day_EndStatsShown_" + std::to_string(day));
}

void DayEndManager::CalculateDisplayDayStats() {
    CalculateDayStats();
    DisplayDayStats();
}

nlohmann::json DayEndManager::Snapshot() const {
    nlohmann::json out = {{"served", daysServedCustomers},
                          {"startCash", daysStartCash},
                          {"supply", supplyCash},
                          {"other", otherCostsCash},
                          {"panel", nullptr}};
    // Before the panel is filled its texts do not belong to this day, so the panel entry stays
    // null.
    if (!shown_) return out;
    auto entry = [this](const eng::ui::Text* t, bool coloured) -> nlohmann::json {
        if (!t) return nullptr;
        nlohmann::json color = nullptr;
        // The colour name is read back from the text itself by comparing red, green and blue with
        // the loss colour, ignoring alpha. Anything else counts as profit.
        if (coloured) color = t->color.r == colorLoss.r && t->color.g == colorLoss.g && t->color.b == colorLoss.b ? "loss" : "profit";
        return {{"text", t->text()}, {"color", color}};
    };
    out["panel"] = {{"day", entry(dayNoTxt, false)},           {"served", entry(servedCustomersTxt, false)},
                    {"income", entry(incomeTxt, true)},        {"supply", entry(supplyCostTxt, false)},
                    {"other", entry(otherCostsTxt, false)},    {"profit", entry(totalProfitTxt, true)},
                    {"balance", entry(balanceTxt, true)}};
    return out;
}

}  // namespace garmora
