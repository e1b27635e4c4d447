// Prices: the energy tiers, the keypad board's typed text, and the panel's refusal and closing.
#include <array>
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "engine/physics/Collider.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/products/TagboardInteractable.h"
#include "progression/licenses/LicenseData.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// The expected array pins the thresholds to the market price times 1.0, 1.1, 1.2 and 1.3. A price
// costs 0, 1, 2, 4 or 6 depending on how many of these it exceeds, so 11.01 passes two of them and
// costs 2.
TEST(SetPriceTiers, AtAMarketPriceOfTenEachTierCostsItsEnergyOnce) {
    const std::array<float, 4> t = SetPriceThresholds(10.f);
    EXPECT_EQ(t, (std::array<float, 4>{10.f, 11.f, 12.f, 13.f}));
    struct Case {
        float price;
        int spent, cost;
    };
    // A price exactly on a threshold still belongs to the tier beneath it: 13.00 is in the 4 tier
    // and 13.01 in the 6 tier. Energy already spent covers its own tier and those below, so 12.50
    // after 4 is free. Moving up costs the whole new tier rather than the difference: 13.50 after
    // 4 costs 6, not 2.
    const Case cases[] = {{10.00f, 0, 0}, {10.01f, 0, 1}, {11.01f, 0, 2}, {12.01f, 0, 4}, {13.01f, 0, 6},
                          {13.00f, 4, 0}, {12.50f, 4, 0}, {13.50f, 4, 6}, {0.10f, 6, 0}};
    for (const Case& c : cases) EXPECT_EQ(SetPriceEnergyCost(c.price, t, c.spent), c.cost) << c.price << " after " << c.spent;
}

TEST(KeypadPrice, TypedTextThatIsNotANumberLeavesThePrice) {
    MSetPrice board;
    board.MinimumProfit = 1.f;
    board.MaximumProfit = 9.f;
    board.Price = 4.f;
    struct Case {
        const char* typed;
        float price;
    };
    // A number has to fill the whole text, so "5x" is refused rather than read as 5, and "nan" is
    // refused although standard number parsing accepts it. Valid numbers outside 1 to 9 are
    // clamped, not refused: 100 gives 9 and -3 gives 1.
    for (const Case& c : {Case{"abc", 4.f}, Case{"", 4.f}, Case{"5x", 4.f}, Case{"nan", 4.f}, Case{"7.5", 7.5f},
                          Case{"100", 9.f}, Case{"-3", 1.f}}) {
        // Each case starts from 4 again, so a refused text shows as 4 and not as the result of the
        // case before.
        board.Price = 4.f;
        board.OnclickPriceButton();
        board.Input(c.typed);
        board.OnClickOk();
        EXPECT_FLOAT_EQ(board.Price, c.price) << c.typed;
    }
    // With no span between minimum and maximum, a position worked out as a fraction of the span
    // would be 0/0, so 0 is expected here.
    board.MinimumProfit = board.MaximumProfit = 2.f;
    EXPECT_EQ(board.SliderPosition(), 0.f);
}

class SetPrice : public testsupport::StockPlay {
protected:
    void SetUp() override {
        StockPlay::SetUp();
        rack = StarterRack();
        std::pair<int, FurnitureData> kv{1, FurnitureData{}};
        kv.second.rackComponentsForSaving.resize(1);
        kv.second.rackComponentsForSaving[0].numOfStoredProducts = 3;  // white tees
        // The stock goes in through the saved-game path, so the rack's price board belongs to a
        // rack that already holds a product.
        rack->InstSavedItemsOnGameStart(kv);
        driver->WaitReal(0.6);
        panel = refs->UICanvases->setPriceCanvas;
        board = rack->setPriceInteractable;
    }
    Rack* rack = nullptr;
    SetPriceCanvas* panel = nullptr;
    TagboardInteractable* board = nullptr;
};

TEST_F(SetPrice, TooLittleEnergyKeepsThePanelOpenAndTheLicenceUntouched) {
    board->OnSetPriceClicked();
    driver->WaitReal(0.5);
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_FALSE(board->boardCollider->enabled());
    // 9.50 times 1.3 is 12.35, so 13 lies above the last threshold.
    panel->priceSlider->setValue(13.f);  // market 9.50: above x1.3 costs 6
    EXPECT_EQ(panel->energyRequired, 6);
    // One energy short of the cost of 6, the nearest balance that must still be refused.
    PrefsManager::setEnergy(5);
    panel->OnOkClicked();
    driver->WaitReal(0.5);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(refs->UICanvases->hintCanvas->hintText->text(), "Not enough energy");
    EXPECT_EQ(PrefsManager::energy(), 5);
    EXPECT_FALSE(game.Exists("LicensesData_0.json"));
    EXPECT_EQ(board->TagText(), "$6.00");

    PrefsManager::setEnergy(20);
    panel->OnOkClicked();
    driver->WaitReal(0.6);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(PrefsManager::energy(), 14);
    EXPECT_TRUE(board->boardCollider->enabled());
    EXPECT_EQ(board->TagText(), "$13.00");
    const ProductLicense* entry = ProductAt(0, 0)->LicenseEntry();
    EXPECT_TRUE(entry->hasUserSetPrice);
    EXPECT_EQ(entry->spentEnergyForSetPrice, 6);
    EXPECT_TRUE(game.Exists("LicensesData_0.json"));
}

TEST_F(SetPrice, TheBoardCanBeUsedAgainHoweverThePanelCloses) {
    board->OnSetPriceClicked();
    driver->WaitReal(0.5);
    ASSERT_FALSE(board->boardCollider->enabled());
    // The panel is hidden through the canvas state and not through its OK button, so the board's
    // collider has to come back from the closing itself.
    refs->UICanvases->NewCanvasState(panel->uiCanvas, false, true, false);
    driver->WaitReal(0.6);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(board->boardCollider->enabled());
}

TEST_F(SetPrice, HoldingMinusAtTheLowestPriceStaysThereSilently) {
    board->OnSetPriceClicked();
    driver->WaitReal(0.5);
    panel->priceSlider->setValue(0.1f);
    panel->minusBttn->isPointerDown = true;
    // The button stays down long enough for its held-down repeats to run against the 0.10 floor.
    driver->Wait(1.5);
    panel->minusBttn->isPointerDown = false;
    EXPECT_FLOAT_EQ(ProductAt(0, 0)->userPrice, 0.f) << "the template keeps its own price";
    EXPECT_EQ(panel->priceText->text(), "$0.10");
}

}  // namespace
}  // namespace garmora
