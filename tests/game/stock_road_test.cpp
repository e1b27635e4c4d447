// The stock road as a player walks it: the HUD's store button, a card, the cart, buy, the wait,
// and the boxes lying at the drop points in front of the store; then a restart keeps the cash.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/StoreLayout.h"
#include "support/GameplayGame.h"

namespace {

using namespace garmora;

TEST(StockRoad, AnOrderOnTheStoreButtonArrivesAsBoxesInFrontOfTheStore) {
    testsupport::GameplayGame game;
    eng::Engine& e = game.BootWithPrefs({{"TutorialCompleted", 1}});
    eng::PlayDriver play(e);
    play.Frames(30);
    const long long cashBefore = eng::ToCents(PrefsManager::playerCash());

    ASSERT_TRUE(play.Click("Store")) << "the HUD's store button";
    play.Frames(30);
    ASSERT_TRUE(play.HasVisibleText("White Basic Tee"));
    ASSERT_TRUE(play.Click("Add to Cart", "White Basic Tee"));
    play.Frames(2);
    EXPECT_FALSE(play.HasVisibleText("$ 0")) << "the cart total shows the line";
    ASSERT_TRUE(play.Click("Buy"));
    play.Frames(60);

    const long long paid = cashBefore - eng::ToCents(PrefsManager::playerCash());
    EXPECT_GT(paid, 0);
    EXPECT_TRUE(play.HasVisibleText("NEXT DELIVERY IN"));
    EXPECT_TRUE(e.FindObjectsOfType<WearableBox>().empty());

    // The delivered box, not the gift box that waits from the first half minute on.
    auto delivered = [&] {
        auto all = e.FindObjectsOfType<WearableBox>();
        std::erase_if(all, [](WearableBox* b) { return b->boxInteractable && b->boxInteractable->isRewardedBox; });
        return all;
    };
    ASSERT_TRUE(e.StepUntil([&] { return !delivered().empty(); }, 60 * 90));
    e.StepSeconds(2.f);
    auto boxes = delivered();
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_NE(boxes[0]->product, nullptr);
    EXPECT_EQ(boxes[0]->product->productName, "White Basic Tee");
    EXPECT_EQ(eng::ToCents(boxes[0]->product->perBoxPrice), paid) << "the box is the one line bought";
    const StoreLayout* store = StoreLayout::Find();
    ASSERT_NE(store, nullptr);
    float nearest = 1e9f;
    for (eng::Transform* drop : store->deliveryPositions) {
        eng::Vec3 d = drop->position() - boxes[0]->transform()->position();
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    EXPECT_LT(nearest, 0.5f) << "the box lies at a drop point in front of the store";

    game.Restart();
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), cashBefore - paid) << "the payment is kept";
}

}  // namespace
