#pragma once
// The checkout's numbers: the subtotal's rounding, and the one decimal separator that the till's
// texts, the change panel and the card keypad share. Numbers are formatted and read here, never
// through the C library's locale.
#include <optional>
#include <string>
#include <string_view>

namespace garmora {

// The single-precision sum of subTotal and price, widened to double, rounded to the cent half to
// even and stored back as single precision (1.10 + 2.20 + 3.30 gives the float nearest 6.60).
float AddToSubTotal(float subTotal, float price);

// The separator in use: set from the run's options, else the system locale's ("." when unset).
char DecimalSeparator();
void SetDecimalSeparator(char separator);
// The system locale's separator from LC_ALL, LC_NUMERIC and LANG, in that order: "," for the
// languages that write a decimal comma, else ".".
char SystemDecimalSeparator();

// "$" + the amount with two decimals and the separator: "$12,50".
std::string TillMoneyText(float dollars);
// The amount in the general number format, without fixed decimals: 20 -> "20", 0.25 -> "0,25".
std::string PlainNumberText(float value);

// Keypad input: digits with at most one separator, an optional leading sign and surrounding
// spaces; at most 7 digits before the separator (leading zeros aside) and at most maxDecimals
// after it. Anything else is unreadable.
bool IsReadableAmount(std::string_view text, int maxDecimals);
// The value of a readable amount (as the nearest float to its decimal value), else none.
std::optional<float> ReadAmount(std::string_view text);

}  // namespace garmora
