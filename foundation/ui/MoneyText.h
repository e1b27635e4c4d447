#pragma once
// Every money text of the game. Amounts are float dollars; a text shows the decimal value the
// float stands for (2.675f reads as 2.675, not as the 2.67499.. it is stored as), rounded to the
// cent half to even, as money is rounded everywhere (eng::RoundToWholeCents).
#include <string>
#include <string_view>

namespace garmora {

// The symbol, then the amount with two decimals: MoneyText(12.5f, "$ ") is "$ 12.50". A
// negative amount puts its sign before the symbol ("-$3.00"); one that rounds to zero shows none.
std::string MoneyText(float dollars, std::string_view symbol = {});
// The symbol, then the plain number with up to seven significant digits: "$ 150", "$ 12.5".
std::string MoneyPlainText(float dollars, std::string_view symbol = {});

}  // namespace garmora
