#pragma once
// Hired cashiers and job seekers. The day cycle calls it at scene start, at the day end and at
// each new day; hiring joins with the cashier licence.
#include "engine/core/Component.h"

namespace garmora {

class CashierManager : public eng::Component {
public:
    void InitializeCashiers() {}
    // The job seekers leave with the day end.
    void LeaveSceneDayEnded() {}
    // The hired cashier goes back to idle at the counter.
    void FinishIdleForTheWholeDayCashiersWork() {}
};

}  // namespace garmora
