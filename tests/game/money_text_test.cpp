// Money texts: the cent a player reads for an amount, whatever screen shows it.
#include <gtest/gtest.h>

#include <string>

#include "foundation/ui/MoneyText.h"

namespace garmora {
namespace {

TEST(MoneyText, RoundsTheShownDecimalToTheCentHalfToEven) {
    struct Case {
        float dollars;
        const char* text;
    };
    for (const Case c : {Case{0.005f, "$0.00"}, Case{0.015f, "$0.02"}, Case{0.125f, "$0.12"}, Case{0.375f, "$0.38"},
                         Case{2.675f, "$2.68"},  // stored as 2.67499.., read as 2.675
                         Case{19.99f * 3, "$59.97"}, Case{1234.5f, "$1234.50"}, Case{1e6f, "$1000000.00"},
                         Case{0.f, "$0.00"}, Case{-2.675f, "-$2.68"}, Case{-40.f, "-$40.00"},
                         Case{-0.005f, "$0.00"}})  // no sign on a zero
        EXPECT_EQ(MoneyText(c.dollars, "$"), c.text) << c.dollars;
}

TEST(MoneyText, SymbolsAndThePlainNumberOfFurnitureCards) {
    EXPECT_EQ(MoneyText(12.5f, "$ "), "$ 12.50");
    EXPECT_EQ(MoneyText(3.f), "3.00");
    EXPECT_EQ(MoneyPlainText(150.f, "$ "), "$ 150");
    EXPECT_EQ(MoneyPlainText(12.5f, "$ "), "$ 12.5");
    EXPECT_EQ(MoneyPlainText(-3.f, "$"), "-$3");
}

}  // namespace
}  // namespace garmora
