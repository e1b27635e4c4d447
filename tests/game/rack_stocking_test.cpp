// The stock road from a delivered box to a priced rack, played through the HUD as a player does:
// pick the box, open it, hold the action button at the starter rail, price the product, take two
// items back.
#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/products/TagboardInteractable.h"
#include "progression/licenses/LicenseData.h"
#include "store_operation/customers/ShoppingController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// Extends the stock play fixture with the one box, tag and price panel this walk needs.
class RackStocking : public testsupport::StockPlay {
protected:
    // A box of white tees (12 a box, market 9.50, cost 6.00) on the floor near the starter rail.
    Box* TeeBox() {
        Rack* rack = StarterRack();
        const eng::Vec3 front = rack->furniture->transform()->forward();
        // 2.5 units out along the rail's forward direction and 0.5 up, so the box follows the rail
        // wherever the starter layout puts it.
        const eng::Vec3 at = rack->furniture->transform()->position() + front * 2.5f + eng::Vec3{0.f, 0.5f, 0.f};
        return MakeBox(ProductAt(0, 0), at);
    }
    std::string Tag(Rack* rack) { return rack->setPriceInteractable->TagText(); }
    SetPriceCanvas* Panel() { return refs->UICanvases->setPriceCanvas; }
};

// One long walk in which each step needs the one before: the box must be open to fill the rail,
// the rail full before the price panel opens, and the price confirmed before the tag changes and
// the price is saved.
TEST_F(RackStocking, ANewPlayersBoxOpensByHandFillsTheRailAsksForAPriceAndTakesTwoBack) {
    Box* box = TeeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->name(), "ClothesBox_1");
    Pick(box);
    ASSERT_TRUE(player()->isCarryingBox);
    EXPECT_EQ(box->itemCountText->text, "COUNT: 12");
    EXPECT_FALSE(box->boxInteractable->isBoxOpen) << "a new game opens the box by hand";
    ASSERT_TRUE(driver->Click("Open"));
    EXPECT_TRUE(box->boxInteractable->isBoxOpen);
    driver->Frames(2);
    for (const auto& item : box->wearableBox->instProducts) {
        ASSERT_TRUE(item->gameObject()->activeInHierarchy()) << "an open box shows its items";
        EXPECT_EQ(item->foldedGO->layer(), GameConstants::boxLayerIndex);
        EXPECT_LT(glm::length(item->transform()->position() - box->transform()->position()), 0.4f);
    }

    Rack* rack = StarterRack();
    AimAtRack(rack);
    // Stops here if the aim misses, since the hints and both held buttons depend on the rack being
    // the current target.
    ASSERT_EQ(refs->InteractionManager->currentHitObject, rack->rackInteractableComponent);
    EXPECT_TRUE(driver->HasVisibleText("Interact to place items on rack."));
    EXPECT_TRUE(driver->HasVisibleText("Take back"));
    EXPECT_EQ(Tag(rack), "");

    // Two seconds are meant to outlast the filling: at one request every eleven frames and sixty
    // frames a second that is eleven requests, more than the rail holds.
    auto held = driver->Hold("Use", 2.0);
    ASSERT_TRUE(held) << held.error;
    // Gives the last item time to land, as the price panel waits for that.
    driver->Wait(0.3);
    // occupiedTillIndex is the index of the last filled slot, so a full rack reads capacity - 1
    // and an empty one -1.
    EXPECT_EQ(rack->occupiedTillIndex, rack->capacity - 1);
    EXPECT_EQ(static_cast<int>(box->wearableBox->instProducts.size()), 12 - rack->capacity);
    EXPECT_EQ(box->itemCountText->text, "COUNT: " + std::to_string(12 - rack->capacity));
    EXPECT_EQ(rack->storedProductID, ProductAt(0, 0)->productID);
    ASSERT_TRUE(Panel()->IsOpen()) << "an unpriced product asks for a price when the rack is full";
    EXPECT_TRUE(driver->HasVisibleText("$9.50"));
    // Two prices are in play: the panel suggests the market price of 9.50, while the tag stays at
    // the cost of 6.00 until the panel is confirmed.
    EXPECT_EQ(Tag(rack), "$6.00") << "unpriced, the tag shows what the till charges";
    EXPECT_TRUE(std::find(refs->ShoppingController->filledRacks.begin(), refs->ShoppingController->filledRacks.end(),
                          rack) != refs->ShoppingController->filledRacks.end());

    // Checked before the click too, so the file's later presence shows that confirming the price
    // wrote it.
    EXPECT_FALSE(game.Exists("LicensesData_0.json"));
    ASSERT_TRUE(driver->Click("OK"));
    driver->WaitReal(0.6);
    EXPECT_FALSE(Panel()->IsOpen());
    EXPECT_TRUE(game.Exists("LicensesData_0.json"));
    EXPECT_EQ(Tag(rack), "$9.50");
    EXPECT_TRUE(rack->setPriceInteractable->boardCollider->enabled());

    AimAtRack(rack);
    // This short hold is timed for two items: the last filled index falls from capacity - 1 to
    // capacity - 3, and the box counts two more.
    ASSERT_TRUE(driver->Hold("Take back", 0.3));
    driver->Wait(0.3);
    EXPECT_EQ(rack->occupiedTillIndex, rack->capacity - 3);
    EXPECT_EQ(box->itemCountText->text, "COUNT: " + std::to_string(12 - rack->capacity + 2));
}

}  // namespace
}  // namespace garmora
