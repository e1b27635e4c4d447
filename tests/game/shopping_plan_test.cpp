// The shopping service's plan: the item budget from the owned licences and its split into rack
// visits and items per visit, the visits a customer plans, and the buy positions it is handed.
#include <gtest/gtest.h>

#include <set>

#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/ShoppingController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

TEST(ShoppingBudget, SplitsIntoVisitsFirstThenItemsPerVisit) {
    // The expected visits are the smallest count whose square reaches the budget, and the items
    // are the budget divided by the visits, rounded up. A budget of 5 needs 3 visits, as 2 × 2 is
    // too few, and 5 / 3 rounds up to 2; the product, 6, may exceed the budget.
    const struct {
        int budget, products, clones;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 2}, {4, 2, 2}, {5, 3, 2}, {6, 3, 2},
                 {7, 3, 3}, {9, 3, 3}, {10, 4, 3}, {12, 4, 3}, {13, 4, 4}};
    for (const auto& c : cases) {
        int p = 0, k = 0;
        ShoppingController::SplitBudget(c.budget, p, k);
        EXPECT_EQ(p, c.products) << c.budget;
        EXPECT_EQ(k, c.clones) << c.budget;
    }
}

class ShoppingPlan : public testsupport::StockPlay {
protected:
    ShoppingController* shop() { return refs->ShoppingController; }
    // Writes all ten slots, so a case with fewer licences also clears those set by the case
    // before.
    void Licences(int owned) {
        for (int i = 0; i < 10; ++i) PrefsManager::SetLicenseAt(i, i < owned ? 1 : 0);
    }
    // The starter rack filled by its own fill operation, listed as stocked.
    Rack* Stocked() {
        Rack* rack = StarterRack();
        // A repeated call leaves existing stock alone and only lists the racks again.
        if (rack->storedProducts.empty()) {
            rack->productEditor = ProductAt(0, 0);
            rack->FillRackEditor();
        }
        shop()->PopulateFilledRacks();
        return rack;
    }
    // Created on first use and then shared, so fields such as totalProductsToBuy carry over
    // between calls within a test.
    CustomerController* Customer() {
        if (!customer_) customer_ = e().CreateObject("PlanCustomer")->AddComponent<CustomerController>();
        return customer_;
    }
    CustomerController* customer_ = nullptr;
};

TEST_F(ShoppingPlan, TheBudgetFollowsTheLicencesUpToTheCap) {
    Rack* rack = Stocked();
    // The budget is licenseOne plus one item for each further licence, up to the cap: 3 licences
    // give 2 + 2 = 4, and 9 give 2 + 8 = 10, which a cap of 6 cuts to 6 and so to 3 visits of 2.
    const struct {
        int licences, licenseOne, cap;
        int maxItems, visits, clones;
    } cases[] = {
        {1, 2, 12, 2, 2, 1},
        {3, 2, 12, 4, 2, 2},
        {9, 2, 12, 10, 4, 3},
        {9, 2, 6, 6, 3, 2},  // the cap applies before the split
    };
    for (const auto& c : cases) {
        Licences(c.licences);
        shop()->LicenseOneMaxItemsBought = c.licenseOne;
        shop()->MaxItemsBoughtCap = c.cap;
        // The request below takes the position, so it is freed for each case. That same request
        // works out maxItems, maxUniqueProducts and maxClones, which is why they are read only
        // afterwards.
        rack->buyPosition->isOccupied = false;
        ASSERT_EQ(shop()->Get_UnOccupied_BuyPosition(Customer()), rack->buyPosition) << c.licences;
        EXPECT_EQ(shop()->maxItems, c.maxItems) << c.licences;
        EXPECT_EQ(shop()->maxUniqueProducts, c.visits) << c.licences;
        EXPECT_EQ(shop()->maxClones, c.clones) << c.licences;
        EXPECT_TRUE(rack->buyPosition->isOccupied);
        EXPECT_EQ(Customer()->targetRack, rack);
    }
}

TEST_F(ShoppingPlan, PlannedVisitsStayBelowTheVisitsAllowedAndTheRackedProducts) {
    Rack* rack = Stocked();
    FurnitureManager* furniture = refs->FurnitureManager;
    // The largest plan is one less than the visits allowed and no more than the racked products: 9
    // licences allow 4 visits, so up to 3 are planned with five products racked, but only 2 with
    // two.
    const struct {
        int licences, racked;
        std::set<int> visits;
    } cases[] = {
        {1, 5, {1}},        // 2 × 1: the bound 2 excludes 2
        {5, 5, {1, 2}},     // 3 × 2: never 3
        {9, 5, {1, 2, 3}},  // 4 × 3
        {9, 1, {1}},        // one racked product: one visit whatever the budget
        {9, 2, {1, 2}},
    };
    shop()->LicenseOneMaxItemsBought = 2;
    shop()->MaxItemsBoughtCap = 12;
    for (const auto& c : cases) {
        Licences(c.licences);
        // Repeats one product to set the list's length, which is what the expected visits go by.
        furniture->uniqueProductsRacked.assign(static_cast<std::size_t>(c.racked), ProductAt(0, 0));
        std::set<int> seen;
        // The plan varies from call to call, so it is drawn 200 times: the set must hold every
        // expected value and nothing else.
        for (int i = 0; i < 200; ++i) {
            rack->buyPosition->isOccupied = false;
            shop()->Get_UnOccupied_BuyPosition(Customer());
            seen.insert(Customer()->totalProductsToBuy);
        }
        EXPECT_EQ(seen, c.visits) << c.licences << " licences, " << c.racked << " racked";
    }
}

TEST_F(ShoppingPlan, NoStockOrNoFreeSpotHandsOutNothing) {
    // An arbitrary mark: still finding 7 after the request shows that no plan was written.
    Customer()->totalProductsToBuy = 7;
    shop()->filledRacks.clear();
    EXPECT_EQ(shop()->Get_UnOccupied_BuyPosition(Customer()), nullptr);
    EXPECT_EQ(Customer()->totalProductsToBuy, 7) << "no plan without stock";
    Rack* rack = Stocked();
    rack->buyPosition->isOccupied = true;
    EXPECT_EQ(shop()->Get_UnOccupied_BuyPosition(Customer()), nullptr);
    EXPECT_EQ(Customer()->buyPosition, nullptr);
    EXPECT_EQ(shop()->Get_Next_UnOccupied_BuyPosition(Customer()), nullptr);
    // Freed, the same rack comes again for the next visit.
    rack->buyPosition->isOccupied = false;
    EXPECT_EQ(shop()->Get_Next_UnOccupied_BuyPosition(Customer()), rack->buyPosition);
}

TEST_F(ShoppingPlan, ARackReportedTwiceIsListedOnce) {
    Rack* rack = Stocked();
    // Stocked() has already listed the rack, so both of these are repeats, and a single removal
    // must then empty the list.
    shop()->UpdateShoppingInventory(rack, true);
    shop()->UpdateShoppingInventory(rack, true);
    EXPECT_EQ(std::count(shop()->filledRacks.begin(), shop()->filledRacks.end(), rack), 1);
    shop()->UpdateShoppingInventory(rack, false);
    EXPECT_TRUE(shop()->filledRacks.empty());
}

}  // namespace
}  // namespace garmora
