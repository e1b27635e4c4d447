#pragma once
// The cashiers' sums and texts, worked in whole cents where money is involved.
#include <string>

namespace garmora {

// How a cashier leaves the store.
enum class CashierLeaveType { NoVacancy = 0, DayEnd = 1, Rejected = 2, ShiftOver = 3 };

struct CashierCost {
    long long cashCents = 0;  // the offered pay, in whole cents
    int energy = 0;
};

// The cost of offering `pay` to a job seeker demanding `demand`, the range being demand ± factor:
// the pay in cash, and floor(10 - 10 n) energy, n the pay's place in the range clamped to 0..1
// (10 at the lowest pay, 5 at the demand, 4 a cent above it, 0 above nine tenths).
CashierCost CashierHireCost(float pay, float demand, float factor);
// "HH:MM" of a remaining shift in game hours (3.5 gives "03:30"); hours and minutes are floored.
std::string CashierShiftText(float hours);
// A re-hire price: whole dollars when it has no cents ("780"), else with them ("780.37").
std::string CashierPriceText(float dollars);

}  // namespace garmora
