// The store computer's canvas on the gameplay scene: opening on the store tab, the cart total and
// count, buying with enough, too little and exactly enough cash, and one purchase per opening.
#include <gtest/gtest.h>

#include "engine/render/Highlight.h"
#include "foundation/state/GameConstants.h"

#include "engine/render/Camera.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/store/StockTableInteractable.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/boughtable/Boughtable.h"
#include "services/analytics/AnalyticsManager.h"
#include "store_operation/day/DayEndManager.h"
#include "support/StorePlay.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;
using testsupport::StorePlay;

// Records every raise of the buy events: the lines handed over and the cash at that moment.
struct BuyRecorder {
    // Subscribes with its own address as the key, which the destructor uses to unsubscribe. The
    // lines are copied, because the store empties its cart after a purchase.
    BuyRecorder() {
        StoreUIManager::onBuyClicked.Subscribe(this, [this](const CartList& list) {
            ++raised;
            lines = list;
            cashWhenRaised = PrefsManager::playerCash();
        });
    }
    // The event is static and outlives the recorder, so a handler left behind would write into a
    // destroyed object.
    ~BuyRecorder() { StoreUIManager::onBuyClicked.Unsubscribe(this); }
    int raised = 0;
    CartList lines;
    // A negative start value cannot be mistaken for cash read during a raise.
    float cashWhenRaised = -1;
};

class StoreComputer : public StorePlay {};

TEST_F(StoreComputer, OpensOnTheStoreTabWithTheProductsPageAndAnEmptyCart) {
    Open();
    EXPECT_TRUE(Ui().IsVisible(store->storePanel));
    EXPECT_TRUE(store->productsStoreUI->gameObject()->activeSelf());
    EXPECT_FALSE(store->furnitureStoreUI->gameObject()->activeSelf());
    EXPECT_FALSE(store->decorStoreUI->gameObject()->activeSelf());
    EXPECT_FALSE(store->licensesPanel->activeSelf());
    EXPECT_TRUE(store->orderedBoughtables.empty());
    // An empty cart shows a bare 0, while a filled one shows two decimals, as in "$ 410.00".
    EXPECT_EQ(TextOf(store->totalPriceText), "$ 0");
    EXPECT_EQ(TextOf(store->cartQuantityText), "Items 00");
    EXPECT_EQ(store->productsStoreUI->productsCards.size(), 6u);  // the starter licence's products

    // Furniture is a page inside the store panel and replaces the products page; Licenses is a tab
    // of its own and replaces the whole store panel.
    Click("Furniture");
    EXPECT_TRUE(store->furnitureStoreUI->gameObject()->activeSelf());
    EXPECT_FALSE(store->productsStoreUI->gameObject()->activeSelf());
    Click("Licenses");
    EXPECT_TRUE(store->licensesPanel->activeSelf());
    EXPECT_FALSE(store->storePanel->activeSelf());
    Click("Store");  // back on the store tab, always with the products page
    EXPECT_TRUE(store->productsStoreUI->gameObject()->activeSelf());
}

TEST_F(StoreComputer, TheTotalAndCountFollowTheCartInLastChangedOrder) {
    Open();
    AddToCart(Product("Striped Tee"), 3);   // 270
    AddToCart(Product("Plain Hoodie"), 1);  // 140
    EXPECT_EQ(TextOf(store->totalPriceText), "$ 410.00");
    // Counts the lines, not the units: three tees and one hoodie make 02.
    EXPECT_EQ(TextOf(store->cartQuantityText), "Items 02");

    // A change moves the line's entry to the end.
    Press(Product("Striped Tee")->instCartCard->plusQuantityBttn);
    ASSERT_EQ(store->orderedBoughtables.size(), 2u);
    EXPECT_EQ(store->orderedBoughtables[0].boughtable, Product("Plain Hoodie")->boughtable);
    EXPECT_EQ(store->orderedBoughtables[1].quantity, 4);
    // 140 for the hoodie and 4 x 90 for the tees.
    EXPECT_EQ(TextOf(store->totalPriceText), "$ 500.00");

    Click("Clear");
    EXPECT_TRUE(store->orderedBoughtables.empty());
    EXPECT_EQ(TextOf(store->totalPriceText), "$ 0");
    EXPECT_EQ(TextOf(store->cartQuantityText), "Items 00");
    // Clearing also removes the product's cart card, not just the entry in the list.
    EXPECT_FALSE(Product("Striped Tee")->instCartCard);
}

TEST_F(StoreComputer, BuyingRaisesTheEventBeforeTakingTheExactTotalAndCloses) {
    PrefsManager::setPlayerCash(1000.f);
    auto* dayEnd = ReferenceManager::Instance()->dayEndManager;
    Open();
    AddToCart(Product("Striped Tee"), 3);
    Click("Furniture");
    AddToCart(FurniturePiece("Belts Stand"), 2);  // 2 x 137.5
    // Made after the cart is filled and before the press, so it sees this purchase alone.
    BuyRecorder buys;
    // Drops what opening and filling the cart may have recorded.
    GameplayGame::ClearAnalytics();

    Click("Buy");
    ASSERT_EQ(buys.raised, 1);
    ASSERT_EQ(buys.lines.size(), 2u);
    EXPECT_EQ(buys.lines[0].quantity, 3);
    EXPECT_EQ(buys.lines[0].boughtable, Product("Striped Tee")->boughtable);
    EXPECT_EQ(buys.lines[1].quantity, 2);
    EXPECT_EQ(buys.lines[1].boughtable->boughtableType, BoughtableType::furniture);
    // Still the full 1000, so listeners of the event see the cash from before the purchase.
    EXPECT_EQ(buys.cashWhenRaised, 1000.f);
    // 270 + 275 = 545 is taken. Amounts are compared as whole cents to keep float rounding out of
    // the check.
    EXPECT_EQ(Cents(PrefsManager::playerCash()), 100000 - 54500);
    // The day's supply spending grows by the same 545.
    EXPECT_EQ(Cents(dayEnd->supplyCash), 54500);
    bool sink = false;
    for (const auto& ev : GameplayGame::Analytics())
        for (const auto& [k, v] : ev.params) sink = sink || (ev.name == "CurrencySink" && k == "Sink" && v == "ProductsBuyCost");
    EXPECT_TRUE(sink);

    driver->WaitReal(0.6);  // the close animation
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(store->orderedBoughtables.empty());
    EXPECT_FALSE(Product("Striped Tee")->instCartCard);
    EXPECT_EQ(Product("Striped Tee")->quantityAddedInCart, 3);  // selectors keep their value
}

TEST_F(StoreComputer, RefusalsLeaveCashCartAndCanvasAsTheyWere) {
    BuyRecorder buys;
    // One cent short of the 270 the cart will cost.
    PrefsManager::setPlayerCash(269.99f);
    Open();
    // An empty cart gets its own hint, apart from the one about cash.
    Click("Buy");  // empty cart
    EXPECT_EQ(Hint(), "No items in cart.");

    AddToCart(Product("Striped Tee"), 3);  // 270.00: one cent more than the cash
    Click("Buy");
    EXPECT_EQ(Hint(), "Not enough cash.");
    EXPECT_EQ(buys.raised, 0);
    EXPECT_EQ(Cents(PrefsManager::playerCash()), 26999);
    EXPECT_EQ(store->orderedBoughtables.size(), 1u);
    // Longer than the close takes, so a close wrongly started by the refused press would show by
    // now.
    driver->WaitReal(0.6);
    EXPECT_TRUE(IsOpen());
}

TEST_F(StoreComputer, CashExactlyEqualToTheTotalBuys) {
    // 5 x 50.04 summed in single precision is 250.200012, above the float 250.20 (250.199997).
    garmora::Product* tee = Product("White Basic Tee")->product;
    // The product and its boughtable each hold a price, so both are changed, and before the canvas
    // opens.
    tee->perBoxPrice = 50.04f;
    tee->boughtable->perBoxPrice = 50.04f;
    PrefsManager::setPlayerCash(250.20f);
    BuyRecorder buys;
    Open();
    AddToCart(Product("White Basic Tee"), 5);
    EXPECT_EQ(TextOf(store->totalPriceText), "$ 250.20");
    Click("Buy");
    // A plain comparison of the two floats would refuse this purchase, as the sum lies just above
    // the cash; the check has to treat both as 250.20.
    EXPECT_EQ(buys.raised, 1);
    EXPECT_EQ(Cents(PrefsManager::playerCash()), 0);
}

TEST_F(StoreComputer, ADoubleTapOnBuyChargesAndOrdersOnce) {
    PrefsManager::setPlayerCash(1000.f);
    BuyRecorder buys;
    Open();
    AddToCart(Product("Classic Jeans"), 2);  // 320
    eng::ui::Button* buy = store->buyBttn;
    // Taken before the first tap, so the second lands on the same spot whatever the canvas is
    // doing by then.
    const eng::Vec2 at = Ui().ScreenRectOf(buy->gameObject()).center();
    driver->Tap(at);
    driver->Tap(at);  // still within the 0.45 s close
    // Goes around the button, so the guard has to sit in the handler itself and not only in the
    // button's state.
    store->OnBuyClicked(store->orderedBoughtables);  // and a direct second call
    driver->WaitReal(0.6);
    EXPECT_EQ(buys.raised, 1);
    // 1000 - 320: charged once, though three attempts were made.
    EXPECT_EQ(Cents(PrefsManager::playerCash()), 68000);

    // The next opening buys again.
    Open();
    AddToCart(Product("Classic Jeans"), 1);
    Click("Buy");
    EXPECT_EQ(buys.raised, 2);
    // 680 - 160. The guard against a second purchase is lifted by the new opening.
    EXPECT_EQ(Cents(PrefsManager::playerCash()), 52000);
}

TEST_F(StoreComputer, TheTutorialEventsFollowClearingAndBuyingOnlyDuringTheTutorial) {
    // All three handlers write to one list, so it shows their order as well as their number.
    std::vector<std::string> seen;
    StoreUIManager::onCartCleared.Subscribe(this, [&] { seen.push_back("cleared"); });
    StoreUIManager::onBuyClicked.Subscribe(this, [&](const CartList&) { seen.push_back("buy"); });
    StoreUIManager::onBuyClickedSimple.Subscribe(this, [&] {
        // Notes the order cash and the player's cash at the moment of the raise, in cents, to show
        // which was changed before the event.
        seen.push_back("simple " + std::to_string(Cents(PrefsManager::playerTutOrderCash())) + " " +
                       std::to_string(Cents(PrefsManager::playerCash())));
    });
    PrefsManager::setPlayerCash(1000.f);
    Open();
    AddToCart(Product("Striped Tee"), 1);
    Click("Clear");
    AddToCart(Product("Striped Tee"), 1);
    Click("Buy");
    driver->WaitReal(0.6);
    // Outside the tutorial, neither the clearing nor the simple buy event is raised.
    EXPECT_EQ(seen, (std::vector<std::string>{"buy"}));

    seen.clear();
    GameConstants::isTutorial = true;
    Open();  // the opening empties the cart too
    AddToCart(Product("Striped Tee"), 1);
    Click("Clear");
    AddToCart(Product("Plain Hoodie"), 1);  // 140
    Click("Buy");
    // The tutorial's order cash is set before its event, and the cash is taken after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"cleared", "cleared", "buy", "simple 14000 91000"}));
    // The first purchase left 1000 - 90 = 910, and this one takes 140 more.
    EXPECT_EQ(Cents(PrefsManager::playerCash()), 77000);
    // The handlers refer to a local list, so they must be gone before the test returns.
    StoreUIManager::onCartCleared.Unsubscribe(this);
    StoreUIManager::onBuyClicked.Unsubscribe(this);
    StoreUIManager::onBuyClickedSimple.Unsubscribe(this);
}

TEST_F(StoreComputer, DesignEventsNameEveryBoughtUnit) {
    ASSERT_NE(AnalyticsManager::Instance(), nullptr);  // the gameplay scene makes the hub
    // The new name has both a space and a hyphen, to show that each becomes an underscore. It is
    // set before the opening, and the product is found by it from here on.
    Product("Cotton Shorts")->product->productName = "Red Scarf-XL";
    PrefsManager::setPlayerCash(2000.f);
    Open();
    AddToCart(Product("Red Scarf-XL"), 3);
    AddToCart(Product("Plain Hoodie"), 2);
    GameplayGame::ClearAnalytics();
    Click("Buy");
    std::vector<std::string> design;
    // A purchase records other events too, such as the currency sink, so only design events of
    // this service are kept.
    for (const auto& ev : GameplayGame::Analytics())
        if (ev.service == "gameAnalytics" && ev.kind == "design") design.push_back(ev.name);
    // One event a unit, 3 + 2 = 5, in the order of the cart's lines.
    EXPECT_EQ(design, (std::vector<std::string>{"Bought_Red_Scarf_XL", "Bought_Red_Scarf_XL", "Bought_Red_Scarf_XL",
                                                "Bought_Plain_Hoodie", "Bought_Plain_Hoodie"}));
}

TEST_F(StoreComputer, TheCanvasClosedEventAndShortcuts) {
    int closed = 0;
    StoreUIManager::onStoreCanvasClosed.Subscribe(this, [&] { ++closed; });
    Open();
    AddToCart(Product("Striped Tee"), 1);
    Click("Close");
    // Checked before the wait: the event comes with the press, not at the end of the close
    // animation.
    EXPECT_EQ(closed, 1);
    driver->WaitReal(0.6);
    EXPECT_FALSE(IsOpen());

    // Opens the closed canvas straight on the services tab, with no click on Store first.
    store->OnTakeToServicesClicked(true, false, false, true);
    driver->WaitReal(0.6);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(store->servicesPanel->activeSelf());
    EXPECT_FALSE(store->storePanel->activeSelf());
    EXPECT_TRUE(store->orderedBoughtables.empty());  // opened with an emptied cart
    EXPECT_EQ(store->storageCardAnimPlays, 1);
    StoreUIManager::onStoreCanvasClosed.Unsubscribe(this);
}

}  // namespace
}  // namespace garmora

namespace garmora {
namespace {

// Comes to the store through the desk in the world, so these tests cover targeting, the hint, the
// highlight and the tap that lead to the canvas.
class StoreComputerDesk : public testsupport::StorePlay {
protected:
    // Puts the desk two units in front of the player's camera and lets targeting find it.
    void FaceTheDesk() {
        auto* cam = game.engine().FindObjectOfType<eng::Camera>();
        ASSERT_NE(cam, nullptr);
        // The camera's forward vector has length one, so the factor is the distance.
        const eng::Vec3 at = cam->transform()->position() + cam->transform()->forward() * 2.f;
        desk()->transform()->setPosition(at);
        // Targeting runs with the frames, so the desk is not the target until some have passed.
        driver->Frames(6);
    }
    // Taps the desk where it shows on screen.
    void TapTheDesk() {
        auto* cam = game.engine().FindObjectOfType<eng::Camera>();
        // Worked out at each tap, since it depends on where the camera and the desk are at that
        // moment.
        const eng::Vec3 s = cam->WorldToScreenPoint(desk()->transform()->position());
        driver->Tap({s.x, s.y});
    }
    StockTableInteractable* desk() { return ReferenceManager::Instance()->StockTable; }
    GameplayCanvas* hud() { return ReferenceManager::Instance()->GameplayCanvas; }
};

TEST_F(StoreComputerDesk, TargetingTheComputerBindsTheActionButtonThatOpensTheStore) {
    ASSERT_NE(desk(), nullptr);
    FaceTheDesk();
    EXPECT_EQ(ReferenceManager::Instance()->InteractionManager->currentHitObject, desk());
    EXPECT_EQ(Hint(), "Interact to use your computer.");
    auto* outline = desk()->GetComponent<eng::Highlight>();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isOn()) << "the targeted computer is highlighted";
    // The button is bound by targeting, so this press works only after FaceTheDesk.
    Press(hud()->actionBttn);
    driver->WaitReal(0.5);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(Ui().IsVisible(store->buyBttn->gameObject()));
}

TEST_F(StoreComputerDesk, StandsOnTheLayoutsStockTableSpot) {
    // The spot comes from the layout, so moving it there moves the expected position too.
    const eng::Transform* spot = StoreLayout::Find()->stockTableSpot;
    ASSERT_NE(spot, nullptr);
    const eng::Vec3 at = desk()->transform()->position();
    EXPECT_FLOAT_EQ(at.x, spot->position().x);
    EXPECT_FLOAT_EQ(at.z, spot->position().z);
    // Its 1.5 m body stands on the floor of the spot.
    EXPECT_FLOAT_EQ(at.y - 0.75f, spot->position().y);
    // The angle gets a wider tolerance than the positions.
    EXPECT_NEAR(desk()->transform()->eulerAngles().y, spot->eulerAngles().y, 1e-3f);
}

TEST_F(StoreComputerDesk, SwitchingTheHudGroupOffStopsTargetingUntilItIsBackOn) {
    FaceTheDesk();
    InteractionManager* im = ReferenceManager::Instance()->InteractionManager;
    // The desk must be the target first, or losing it below would prove nothing.
    ASSERT_EQ(im->currentHitObject, desk());
    auto* outline = desk()->GetComponent<eng::Highlight>();

    canvases->SetCanvases(false, {});
    // More frames than FaceTheDesk needs to find the desk, so a target still being taken would
    // show up.
    driver->Frames(10);
    EXPECT_EQ(im->currentHitObject, nullptr) << "the target is left and none is taken";
    EXPECT_FALSE(outline->isOn());

    canvases->SetCanvases(true, {});
    // The desk has not moved, so targeting finds it again without help.
    driver->Frames(10);
    EXPECT_EQ(im->currentHitObject, desk());
    EXPECT_TRUE(outline->isOn());
}

TEST_F(StoreComputerDesk, WhileCarryingABoxTheComputerIsNotUsed) {
    // Makes sure the desk itself can be used, so that the refusal comes from the carried box.
    desk()->SetInteractable(true);
    // Set before the desk is faced, so the computer's hint has no chance to appear first.
    ReferenceManager::Instance()->PlayerController->isCarryingBox = true;
    FaceTheDesk();
    // Only the computer's hint is ruled out; another text may stand there.
    EXPECT_NE(Hint(), "Interact to use your computer.");
    TapTheDesk();
    driver->WaitReal(0.5);
    EXPECT_FALSE(IsOpen());

    // The same tap with the hands free opens the store.
    ReferenceManager::Instance()->PlayerController->isCarryingBox = false;
    // Opening now also shows that the earlier tap was aimed at the desk and was refused, not
    // missed.
    TapTheDesk();
    driver->WaitReal(0.5);
    EXPECT_TRUE(IsOpen());
}

}  // namespace
}  // namespace garmora
