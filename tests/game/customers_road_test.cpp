// Customers on the real store and navigation mesh, tutorial completed, the starter rail filled by
// its own fill operation and the store opened at the sign: what they take and how they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/store/StoreLayout.h"
#include "scene/GameScenes.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/CustomersScene.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/customers/SpawnPosition.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "scene/CheckoutDriver.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/QueuePosition.h"
#include "store_operation/customers/CustomersManager.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

// Boots a game for each test and drives it in small time steps. The helpers are meant to run in
// order: Stock fills the rail, Open lets customers come, and CustomerAt or Until then steps the
// game until a customer reaches the state under test. Both polls give up after a span of game
// time, so a customer that gets stuck fails the test and does not hang it.
class CustomerRoad : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up, and gtest then skips the test body, so tests can use
    // refs and pool without checking them again.
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        pool = refs->CustomersPoolManager;
        ASSERT_NE(pool, nullptr);
        driver->Wait(1.1);
    }
    Rack* StarterRack() { return refs->FurnitureManager->firstFurniture->racksHolder->racksComponents.front(); }
    // The starter rail filled with white tees by its own fill operation, listed as stocked.
    Rack* Stock() {
        // The product is set on the rail before the fill, and the shopping controller lists filled
        // racks only once the rail holds its items. Tests that need a shorter rail take items off
        // after this.
        Rack* rack = StarterRack();
        rack->productEditor = refs->ProductsManager->GetProduct(0, 0);
        rack->FillRackEditor();
        refs->ShoppingController->PopulateFilledRacks();
        return rack;
    }
    void Open() { refs->OpenCloseStore->OpenStore(true); }
    // Frames until the condition holds; false after the game seconds.
    bool Until(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each wait, so one that already holds costs no game time.
        // A limit of 5 seconds gives about 150 steps of 1/30 s. The test after the loop catches a
        // condition that came true during the last step.
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            if (done()) return true;
            driver->Wait(1.0 / 30);
        }
        return done();
    }
    CustomerController* FirstActive() {
        for (auto& c : pool->customersControllersPool)
            if (c && c->gameObject()->activeSelf()) return c.Get();
        return nullptr;
    }
    // Waits for a customer let in to reach the step.
    CustomerController* CustomerAt(CustomerStep step, double seconds) {
        // Stays null when time runs out, so callers assert on it before use. The step is sampled
        // once per 1/30 s and must match exactly: a customer already past it does not count. If
        // several match in one poll, the last in pool order is returned.
        CustomerController* found = nullptr;
        Until([&] {
            for (auto& c : pool->customersControllersPool)
                if (c && c->gameObject()->activeSelf() && c->step() == step) found = c.Get();
            return found != nullptr;
        }, seconds);
        return found;
    }

    testsupport::GameplayGame game;
    // Declared after the game because it is built on the game's engine: members are destroyed in
    // reverse order, so the driver goes first.
    std::unique_ptr<eng::PlayDriver> driver;
    ReferenceManager* refs = nullptr;
    CustomersPoolManager* pool = nullptr;
};

TEST_F(CustomerRoad, TheNavigationMeshReachesEveryPlaceCustomersWalkTo) {
    Stock();
    StoreLayout* store = StoreLayout::Find();
    // The check returns the names of places it could not reach, so an empty list means success.
    EXPECT_EQ(UnreachedCustomerPlaces(*store), std::vector<std::string>{});
    // A point behind the closed storage door is named, and so is one off the ground.
    eng::GameObject* path = store->customerPaths.at("PathToShopWest");
    // Hung under a customer path so that the check takes it as one more place to reach.
    eng::GameObject* storage = game.engine().CreateObject("PointInStorage", path->transform());
    storage->transform()->setPosition(store->storageArea->position() - eng::Vec3{0, 1, 0});
    eng::GameObject* air = game.engine().CreateObject("PointInTheAir", path->transform());
    air->transform()->setPosition({0, 2.5f, 3});
    // Compares the whole list, order included, so a real place wrongly reported would fail here
    // too.
    EXPECT_EQ(UnreachedCustomerPlaces(*store), (std::vector<std::string>{"PointInStorage", "PointInTheAir"}));
}

TEST_F(CustomerRoad, ACustomerTakesItemsFromTheTopDownAndHandsOverToTheCheckout) {
    Rack* rack = Stock();
    // A copy made before opening, since the rail's own list shrinks as the customer picks.
    const std::vector<eng::Ref<Product>> before = rack->storedProducts;
    ASSERT_EQ(before.size(), static_cast<std::size_t>(rack->capacity));
    Open();
    CustomerController* c = CustomerAt(CustomerStep::AtTill, 60);
    ASSERT_NE(c, nullptr);
    // What it carries is what left the rail, taken from the top: the rail keeps its bottom items.
    const std::size_t taken = c->boughtProducts.size();
    // With 8 items and 2 taken, the rail must hold 6, equal to the first 6 of the copy, and its
    // top index must be 5.
    ASSERT_GE(taken, 1u);
    ASSERT_EQ(rack->storedProducts.size() + taken, before.size());
    for (std::size_t i = 0; i < rack->storedProducts.size(); ++i) EXPECT_EQ(rack->storedProducts[i], before[i].Get()) << i;
    EXPECT_EQ(rack->occupiedTillIndex, static_cast<int>(rack->storedProducts.size()) - 1);
    for (const Product* p : c->boughtProducts) EXPECT_EQ(p, refs->ProductsManager->GetProduct(0, 0));
    // The index lists run parallel to the items: one entry per item, each 0 because the rail holds
    // product 0 of licence 0.
    EXPECT_EQ(c->boughtProductsIndices, std::vector<int>(taken, 0));
    EXPECT_EQ(c->boughtProductsLicenseNos, std::vector<int>(taken, 0));
    // Handed over: counted at the checkout and standing at the till, its buy position free.
    EXPECT_TRUE(c->isShoppingDone);
    EXPECT_EQ(GameConstants::noOfCustomersAtCheckout, 1);
    ASSERT_NE(c->currentQueuePosition, nullptr);
    EXPECT_TRUE(c->currentQueuePosition->isCheckOutPos);
    EXPECT_EQ(refs->CheckOutQueueController->AllQueuedCustomers, (std::vector<CheckoutCustomer*>{c}));
    EXPECT_FALSE(c->buyPosition);  // the rail's spot is another shopper's now
    // Its record for the checkout restore is a copy of what it carries.
    ASSERT_EQ(refs->CustomersManager->cocDataListForSaving.size(), 1u);
    EXPECT_EQ(refs->CustomersManager->cocDataListForSaving[0].customerIndex, c->customerIndex);
    EXPECT_EQ(refs->CustomersManager->cocDataListForSaving[0].boughtProductsIndices, c->boughtProductsIndices);
}

TEST_F(CustomerRoad, ItemsPerVisitStayWithinTheLimitAndTheRackAndAZeroLimitStillTakesOne) {
    // With a limit of 3 and 2 items on the rail, 1 or 2 may be taken. With a limit of 0 and 8
    // items, exactly 1.
    const struct {
        int maxClones, onRack, least, most;
    } cases[] = {{0, 8, 1, 1}, {3, 2, 1, 2}, {3, 1, 1, 1}};
    for (const auto& c : cases) {
        // Joins both inputs in one number for the failure message: limit 3 with 2 on the rail
        // shows as 32.
        SCOPED_TRACE(c.maxClones * 10 + c.onRack);
        // Boots again so that no case inherits the rail or customers of the one before. It also
        // renews refs, pool and driver, so pointers from an earlier case must not be kept.
        SetUp();
        Rack* rack = Stock();
        // Takes items from the top index until the wanted number is left; the loop ends because
        // each removal shortens storedProducts.
        while (static_cast<int>(rack->storedProducts.size()) > c.onRack)
            rack->OnItemRemoved_Bought(nullptr, rack->occupiedTillIndex);
        Open();
        CustomerController* customer = CustomerAt(CustomerStep::ToRack, 40);
        ASSERT_NE(customer, nullptr);
        refs->ShoppingController->maxClones = c.maxClones;  // read when it starts picking
        ASSERT_TRUE(Until([&] { return customer->isShoppingDone; }, 30));
        const int taken = static_cast<int>(customer->boughtProducts.size());
        EXPECT_GE(taken, c.least);
        EXPECT_LE(taken, c.most);
        EXPECT_EQ(customer->totalClonesToBuy, taken);
    }
}

TEST_F(CustomerRoad, ARackEmptiedBeforeTheCustomerArrivesSendsItOutWithNothing) {
    Rack* rack = Stock();
    Open();
    CustomerController* c = CustomerAt(CustomerStep::ToRack, 40);
    ASSERT_NE(c, nullptr);
    rack->ClearInstProductsEditor();  // taken away under its nose, without a report
    // Waits for both steps to be over, since the customer may pass through picking before it gives
    // up. The next line then tells leaving from any other outcome.
    ASSERT_TRUE(Until([&] { return c->step() != CustomerStep::ToRack && c->step() != CustomerStep::Picking; }, 30));
    EXPECT_EQ(c->step(), CustomerStep::Leaving);
    EXPECT_TRUE(c->boughtProducts.empty());
    EXPECT_FALSE(c->isShoppingDone);  // neither another rack nor the queue
    EXPECT_EQ(c->productsPicked, 0);
    EXPECT_FALSE(rack->buyPosition->isOccupied);
}

TEST_F(CustomerRoad, AStoreClosedBeforeTheDoorSendsTheCustomerBackOut) {
    Stock();
    Open();
    CustomerController* c = CustomerAt(CustomerStep::WalkIn, 10);
    ASSERT_NE(c, nullptr);
    refs->OpenCloseStore->CloseStore(true);
    // The customer is still walking in when the store closes, so the limit leaves time for the
    // walk to the door before it turns.
    ASSERT_TRUE(Until([&] { return c->step() == CustomerStep::Leaving; }, 40));
    EXPECT_LT(c->transform()->position().z, 2.f) << "turned back at the door";
    EXPECT_TRUE(c->boughtProducts.empty());
    EXPECT_EQ(pool->CustomersInShop, 0);
    EXPECT_FALSE(StarterRack()->buyPosition->isOccupied);
}

TEST_F(CustomerRoad, FurnitureSoldOnTheWayMakesTheCustomerLeaveOnce) {
    Stock();
    Open();
    CustomerController* c = CustomerAt(CustomerStep::ToRack, 40);
    ASSERT_NE(c, nullptr);
    // Kept so that the list of active customers can be searched for it after the customer has
    // left.
    const int index = c->customerIndex;
    game.engine().Destroy(refs->FurnitureManager->firstFurniture->gameObject());
    ASSERT_TRUE(Until([&] { return c->step() == CustomerStep::Leaving; }, 5));
    // Runs on after the departure so that a second one would show, for instance as a shop count
    // below zero.
    driver->Wait(2);
    EXPECT_EQ(pool->CustomersInShop, 0);
    EXPECT_EQ(std::count(pool->activatedCustomersIndexes.begin(), pool->activatedCustomersIndexes.end(), index), 0);
    EXPECT_EQ(c->step(), CustomerStep::Leaving);
    EXPECT_FALSE(c->targetRack);
}

TEST_F(CustomerRoad, AWalkedOutCustomerIsBackInThePoolAtASpawnPoint) {
    Stock();
    Open();
    CustomerController* c = CustomerAt(CustomerStep::AtTill, 60);
    ASSERT_NE(c, nullptr);
    // The player has to be at the cash counter before the checkout driver can serve.
    refs->CheckOutTable->GoToCashCounter();
    driver->Wait(1.2);
    const CheckoutDriver::Result served = CheckoutDriver(game.engine(), *driver).Serve(60);
    ASSERT_TRUE(served) << served.error;
    ASSERT_TRUE(Until([&] { return c->step() == CustomerStep::Leaving; }, 10));
    EXPECT_EQ(GameConstants::noOfCustomersAtCheckout, 0);
    EXPECT_TRUE(refs->CustomersManager->cocDataListForSaving.empty());
    // Leaving the scene means being switched off, not destroyed, so c can still be read below.
    ASSERT_TRUE(Until([&] { return !c->gameObject()->activeSelf(); }, 40));
    EXPECT_EQ(c->step(), CustomerStep::Pooled);
    // What the last visit left behind must be cleared, since the same object serves a later
    // customer.
    EXPECT_TRUE(c->boughtProducts.empty());
    EXPECT_EQ(c->productsPicked, 0);
    ASSERT_TRUE(c->spawnPosition);
    EXPECT_EQ(c->transform()->position(), c->spawnPosition->InitialPosition());
    ASSERT_TRUE(c->ShoppingBag);
    EXPECT_FALSE(c->ShoppingBag->activeSelf());
}

}  // namespace
}  // namespace garmora
