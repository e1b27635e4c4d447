/*
 * Formats money by taking the sign off first, so that it can stand before the symbol, and printing
 * the magnitude after it.
 */
#include "foundation/ui/MoneyText.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Math.h"

namespace garmora {

std::string MoneyText(float dollars, std::string_view symbol) {
    const long long cents = eng::RoundToWholeCents(dollars);
    const long long whole = std::llabs(cents);
    char digits[32];
    // For -3.05, cents is -305 and whole 305: 305 / 100 is 3, 305 % 100 is 5, padded to "05".
    std::snprintf(digits, sizeof digits, "%lld.%02lld", whole / 100, whole % 100);
    return (cents < 0 ? "-" : "") + std::string(symbol) + digits;
}

std::string MoneyPlainText(float dollars, std::string_view symbol) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(dollars < 0 ? -dollars : dollars));
    return (dollars < 0 ? "-" : "") + std::string(symbol) + digits;
}

}  // namespace garmora
