/*
 * Works out what hiring a cashier costs and formats shift lengths and prices, keeping no state
 * between calls.
 */
#include "store_operation/cashiers/CashierNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Math.h"
#include "foundation/ui/MoneyText.h"

namespace garmora {

CashierCost CashierHireCost(float pay, float demand, float factor) {
    CashierCost cost;
    cost.cashCents = eng::RoundToWholeCents(pay);
    const long long low = eng::RoundToWholeCents(demand - factor);
    const long long high = eng::RoundToWholeCents(demand + factor);
    // A factor of 0 leaves no range to divide by, so a pay that reaches the demand costs no energy
    // and a lower one costs 10.
    if (high <= low) {
        cost.energy = cost.cashCents >= high ? 0 : 10;
        return cost;
    }
    // 10 (1 - n) = 10 (high - pay) / (high - low), floored, with n clamped to 0..1.
    const long long above = std::clamp(high - cost.cashCents, 0LL, high - low);
    // Integer division does the flooring: demand 100, factor 20 and pay 100 give 10 * 2000 / 4000
    // = 5, and one cent more gives 19990 / 4000 = 4.
    cost.energy = static_cast<int>(10 * above / (high - low));
    return cost;
}

std::string CashierShiftText(float hours) {
    const float h = std::max(hours, 0.f);
    const int whole = static_cast<int>(std::floor(h));
    const int minutes = std::clamp(static_cast<int>(std::floor((h - static_cast<float>(whole)) * 60.f)), 0, 59);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", std::min(whole, 99), minutes);
    return buf;
}

std::string CashierPriceText(float dollars) {
    const long long cents = eng::RoundToWholeCents(dollars);
    if (cents % 100 == 0) return std::to_string(cents / 100);
    return MoneyText(dollars);
}

}  // namespace garmora
