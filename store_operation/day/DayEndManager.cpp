#include "store_operation/day/DayEndManager.h"

#include <cstdio>

#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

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
    daysStartCash = PrefsManager::playerCash();
    supplyCash = 0;
    otherCostsCash = 0;
    SaveDayEndStats();
}

void DayEndManager::LoadDayEndStatsData() {
    SaveData* save = SaveData::Instance();
    std::optional<DayEndStatsData> d = save ? save->GetDayEndStatsDataFromJson() : std::nullopt;
    if (!d) {
        ResetDayStats();
        return;
    }
    daysServedCustomers = d->daysServedCustomers;
    daysStartCash = d->daysStartCash;
    supplyCash = d->supplyCash;
    otherCostsCash = d->otherCostsCash;
}

void DayEndManager::SaveDayEndStats() {
    if (SaveData* save = SaveData::Instance()) {
        const DayEndStatsData d = Record();
        save->SaveIntoJsonDayEndStats(&d);
    }
}

void DayEndManager::CalculateDayStats() {}

void DayEndManager::DisplayDayStats() {
    char day[32];
    std::snprintf(day, sizeof day, "%02d", PrefsManager::currentDay());
    if (dayTitleText) dayTitleText->setText(eng::loc::Text("DayEnd/Title") + " " + day);
    if (customersServedText)
        customersServedText->setText(eng::loc::Text("DayEnd/CustomersServed") + " " +
                                     std::to_string(daysServedCustomers));
}

}  // namespace garmora
