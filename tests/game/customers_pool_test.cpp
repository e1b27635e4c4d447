// The customer pool on a seeded source: its size and the dealing of templates and spawn points,
// twins kept apart, when activation lets customers in, the entrances a store expansion opens,
// and pools with nothing to deal out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/characters/CharacterTable.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "player_stock/products/Product.h"
#include "player_stock/racks/RackKinds.h"
#include "store_operation/movers/MoveOnPath.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

// Builds a pool by hand on a headless engine instead of booting the store: character table,
// stocked racks, templates and entrances are put in by the helpers. A test calls Templates and
// Entrances before the pool is made, opens the store if needed, activates customers and steps the
// engine to see who came in.
class CustomersPool : public ::testing::Test {
protected:
    CustomersPool() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        // A fixed seed makes the shuffles and the random gaps repeat from run to run.
        engine_.random().Seed(7);
        load_ = LoadCharacterTable(eng::AssetsDir(), engine_.GetModule<eng::anim::AnimationModule>()->controllers());
        // These are statics shared by the tests of this process, so an earlier test may have left
        // them changed.
        GameConstants::isTutorial = false;
        GameConstants::isBlackFridayActive = false;
        GameConstants::playerAtCounter = false;
        GameConstants::noOfCustomersAtCheckout = 0;
        pool_ = engine_.CreateObject("CustomersPool")->AddComponent<CustomersPoolManager>();
        pool_->CustomersCatalog.table = &load_.table;
        // Runs after the pool is created, because the reference manager made there is given the
        // pool.
        Stock(10);
    }
    // A shopping service with n stocked racks, each with its own free buy position, so every
    // customer let in has somewhere to go (without a walk-in path it stays on its way in).
    void Stock(int n) {
        auto* refs = engine_.CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();
        refs->CustomersPoolManager = pool_;
        refs->ShoppingController = engine_.CreateObject("Shopping")->AddComponent<ShoppingController>();
        refs->ShoppingController->setEnabled(false);  // its start would set the limit from the queue size
        for (int i = 0; i < n; ++i) {
            auto* rack = engine_.CreateObject("Rack" + std::to_string(i))->AddComponent<ClothesRack>();
            rack->buyPosition = engine_.CreateObject("Spot", rack->transform())->AddComponent<BuyPosition>();
            rack->storedProducts.emplace_back(engine_.CreateObject("Item", rack->transform())->AddComponent<Product>());
            // The one item lies at index 0, so the last occupied index is 0, not the count of 1.
            rack->occupiedTillIndex = 0;
            // The rack is listed by hand, as the disabled shopping service is not asked to look
            // for stocked racks.
            refs->ShoppingController->filledRacks.emplace_back(rack);
        }
    }
    // Several tests change the checkout count, and an assertion may end them early, so it is put
    // back here for the next fixture.
    ~CustomersPool() override { GameConstants::noOfCustomersAtCheckout = 0; }
    // Called while the engine is being constructed, so it may use only members declared before
    // engine_, as dir_ is.
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }
    // n templates with customerIndex 0 … n-1, both genders, from the content's customers.
    void Templates(int n) {
        const auto kinds = load_.table.OfKind(CharacterKind::Customer);
        // An empty list would make the modulo below divide by zero. The assertion leaves just this
        // helper, not the calling test.
        ASSERT_FALSE(kinds.empty());
        auto& list = pool_->CustomersCatalog.allCustomerPrefabList.customerPrefabs;
        list.clear();
        for (int i = 0; i < n; ++i) {
            // Customers of the content are reused in turn: with two of them, five templates come
            // from 0, 1, 0, 1, 0. The new name and index make the copies count as different
            // shoppers.
            CharacterTemplate t = *kinds[static_cast<std::size_t>(i) % kinds.size()];
            t.name = "Shopper" + std::to_string(i);
            t.index = i;
            list.push_back(t);
        }
    }
    SpawnPosition* Spawn(const std::string& name, eng::Vec3 at) {
        auto* go = engine_.CreateObject(name);
        go->transform()->setPosition(at);
        return go->AddComponent<SpawnPosition>();
    }
    // Entrance A with two points, B and C with one each, and one point per entrance for the
    // counter.
    void Entrances() {
        auto& c = pool_->SpawnPositionsCatalog;
        c.spawnPositionsGateA = {Spawn("A1", {-10, 0, -3}), Spawn("A2", {10, 0, -3})};
        c.spawnPositionsGateB = {Spawn("B1", {20, 0, -3})};
        c.spawnPositionsGateC = {Spawn("C1", {30, 0, -3})};
        pool_->SpawnPositionIFD_A = Spawn("IFD_A", {-5, 0, -3});
        pool_->SpawnPositionIFD_B = Spawn("IFD_B", {25, 0, -3});
        pool_->SpawnPositionIFD_C = Spawn("IFD_C", {35, 0, -3});
        // Entrance B opens at expansion 1 and C at expansion 2; A has no threshold.
        pool_->doorBExpansionNo = 1;
        pool_->doorCExpansionNo = 2;
    }
    void Open(bool open) { PrefsManager::setIsStoreOpen(open ? 1 : 0); }
    // Steps in frames of 1/30 s, so the run may end up to a frame past the time asked for.
    void Seconds(float s) {
        for (float t = 0; t < s; t += 1.f / 30) engine_.Step(1.f / 30);
    }
    // Lists the customers in pool order, not in order of arrival.
    std::vector<CustomerController*> Active() {
        std::vector<CustomerController*> out;
        for (auto& c : pool_->customersControllersPool)
            if (c && c->gameObject()->activeSelf()) out.push_back(c.Get());
        return out;
    }
    // Sorted, so that a comparison does not depend on the order in which the points were listed.
    static std::vector<std::string> Names(const std::vector<eng::Ref<SpawnPosition>>& l) {
        std::vector<std::string> out;
        for (auto& s : l) out.push_back(s->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::TempDir dir_;
    eng::Engine engine_;
    CharacterTableLoad load_;
    CustomersPoolManager* pool_ = nullptr;
};

// Eight customers from five templates leave three to repeat, so places 5, 6 and 7 carry the
// indexes of places 0, 1 and 2.
TEST_F(CustomersPool, FiveTemplatesMakeEightCustomersDealtOverTheSpawnPoints) {
    Templates(5);
    Entrances();
    pool_->MakeNewCustomersPool();
    ASSERT_EQ(pool_->customersPool.size(), 8u);
    EXPECT_EQ(pool_->totalPooledCustomers, 8);
    // The first three templates of the shuffled order come twice, in dealing order.
    std::vector<int> order;
    for (auto& c : pool_->customersControllersPool) order.push_back(c->customerIndex);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(i + 5)]);
    // Five different indexes among the eight show that no template was left out.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 5u);
    // Expansion 0: entrance A only; its two points alternate.
    std::map<std::string, int> perPoint;
    for (auto& c : pool_->customersControllersPool) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_EQ(c->CustomersPoolManager, pool_);
        ASSERT_TRUE(c->spawnPosition);
        ++perPoint[c->spawnPosition->gameObject()->name()];
        EXPECT_EQ(c->transform()->position(), c->spawnPosition->InitialPosition());
    }
    // Eight customers dealt in turn over two points give four to each.
    EXPECT_EQ(perPoint, (std::map<std::string, int>{{"A1", 4}, {"A2", 4}}));
    // A rebuild replaces every customer.
    const eng::Ref<eng::GameObject> first = pool_->customersPool[0];
    pool_->MakeNewCustomersPool();
    // A frame passes before the old reference is tested; it reads as false once its object is
    // gone.
    engine_.Step(1.f / 30);
    EXPECT_EQ(pool_->customersPool.size(), 8u);
    EXPECT_FALSE(first);
}

// The points add up: a higher expansion keeps the earlier entrances. Changing the saved number is
// followed by an explicit update, which rebuilds both the ordinary and the counter list.
TEST_F(CustomersPool, EntrancesOpenWithTheStoreExpansion) {
    Entrances();
    const struct {
        int expansion;
        std::vector<std::string> points, counter;
    } cases[] = {
        {0, {"A1", "A2"}, {"IFD_A"}},
        {1, {"A1", "A2", "B1"}, {"IFD_A", "IFD_B"}},
        {2, {"A1", "A2", "B1", "C1"}, {"IFD_A", "IFD_B", "IFD_C"}},
    };
    for (const auto& c : cases) {
        PrefsManager::setCurrentExpansionNum(c.expansion);
        pool_->UpdateAvailableSpawnPositionsList();
        EXPECT_EQ(Names(pool_->spawnPositions), c.points) << c.expansion;
        EXPECT_EQ(Names(pool_->spawnPositionsIFDs), c.counter) << c.expansion;
    }
}

TEST_F(CustomersPool, TwinsNeverShopTogether) {
    Templates(5);
    Entrances();
    Open(true);
    pool_->ActivateCustomers(8, false);
    // Eight arrivals at most 3 s apart would be over in about 21 s, so after 40 s it is the twins,
    // not the time, that hold the number at five.
    Seconds(40);
    const auto active = Active();
    EXPECT_EQ(active.size(), 5u);
    std::set<int> indexes;
    for (auto* c : active) indexes.insert(c->customerIndex);
    EXPECT_EQ(indexes.size(), 5u);
    EXPECT_EQ(pool_->CustomersInShop, 5);
    EXPECT_EQ(pool_->checkCount, 5);
    // One leaves: its twin may come now.
    CustomerController* gone = active[0];
    // The leaver is taken out of the counts first and then returned to the pool. With the four
    // others still inside, its index is the one free, so the fifth place goes to it or to its
    // twin.
    pool_->UpdateCustomersInShop(true, true, gone->customerIndex, false);
    pool_->ResetCustomer(gone);
    Seconds(10);
    EXPECT_EQ(Active().size(), 5u);
    EXPECT_EQ(pool_->GetActivatedCustomersCount(), 5);
}

// The limit covers those at the checkout too: with limit 3 and one at the checkout, two are let in
// and checkCount is 2 + 1 = 3. The sale lets customers in although the sign says closed.
TEST_F(CustomersPool, ActivationFollowsTheSignTheSaleAndTheLimit) {
    const struct {
        const char* what;
        bool open, sale;
        int atCheckout, limit;
        // The first count is read after a single frame of 1/30 s: where customers may come, the
        // first enters without a wait.
        std::size_t afterOneSecond, atTheEnd;
    } cases[] = {
        {"closed", false, false, 0, 3, 0, 0},
        {"open", true, false, 0, 3, 1, 3},
        {"sale, closed store", false, true, 0, 4, 1, 4},
        {"checkout full", true, false, 3, 3, 0, 0},
        {"one at the checkout", true, false, 1, 3, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Templates(5);
        Entrances();
        // The engine is shared by the cases, so the pool is rebuilt to drop the customers the
        // previous case let in.
        pool_->MakeNewCustomersPool();
        Open(c.open);
        GameConstants::isBlackFridayActive = c.sale;
        GameConstants::noOfCustomersAtCheckout = c.atCheckout;
        if (c.sale)
            pool_->ActivateBlackFridayCustomers(c.limit, true);
        else
            pool_->ActivateCustomers(c.limit, true);
        engine_.Step(1.f / 30);
        EXPECT_EQ(Active().size(), c.afterOneSecond);
        // The largest limit is 4, which takes at most 9 s to fill at gaps of 3 s; the rest of the
        // time would reveal arrivals beyond it.
        Seconds(30);
        EXPECT_EQ(Active().size(), c.atTheEnd);
        EXPECT_EQ(pool_->checkCount, static_cast<int>(c.atTheEnd) + c.atCheckout);
        GameConstants::isBlackFridayActive = false;
        GameConstants::noOfCustomersAtCheckout = 0;
    }
}

TEST_F(CustomersPool, CustomersComeOneToThreeSecondsApart) {
    Templates(5);
    Entrances();
    Open(true);
    pool_->ActivateCustomers(5, false);
    std::vector<double> arrivals;
    std::size_t seen = 0;
    // Four gaps of at most 3 s need 12 s, so the cap of 600 frames, 20 s, stops only a pool that
    // has stalled.
    for (int frame = 0; frame < 30 * 20 && seen < 5; ++frame) {
        engine_.Step(1.f / 30);
        // Two arrivals in one frame would add a single time, and the size check below would then
        // fail.
        if (Active().size() > seen) {
            seen = Active().size();
            arrivals.push_back(engine_.time().timeAsDouble);
        }
    }
    ASSERT_EQ(arrivals.size(), 5u);
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i] - arrivals[i - 1], 1.0 - 1e-6);
        // An arrival shows at the end of a frame, so the upper bound allows two frames more; the
        // lower one allows only for rounding.
        EXPECT_LE(arrivals[i] - arrivals[i - 1], 3.0 + 2.0 / 30);
    }
}

TEST_F(CustomersPool, AtTheCounterCustomersStartFromTheEntrancesCounterPoint) {
    Templates(2);
    Entrances();
    Open(true);
    // Set before the activation and kept through the first frame, because the starting point
    // depends on it while the customer is let in.
    GameConstants::playerAtCounter = true;
    pool_->ActivateCustomers(1, false);
    engine_.Step(1.f / 30);
    // Cleared ahead of the assertions, so that an early return cannot leave the static set.
    GameConstants::playerAtCounter = false;
    ASSERT_EQ(Active().size(), 1u);
    EXPECT_EQ(Active()[0]->spawnPosition->gameObject()->name(), "IFD_A");
    EXPECT_EQ(Active()[0]->transform()->position(), Active()[0]->spawnPosition->InitialPosition());
}

TEST_F(CustomersPool, NothingToDealMakesAnEmptyPoolThatLetsNobodyIn) {
    Open(true);
    // No template.
    Entrances();
    pool_->ActivateCustomers(5, false);
    Seconds(5);
    EXPECT_TRUE(pool_->customersPool.empty());
    EXPECT_EQ(pool_->CustomersInShop, 0);
    // An activation that finds nobody to let in must also end, not stay pending.
    EXPECT_FALSE(pool_->activatingCustomers);
    // Templates, but no spawn point.
    Templates(3);
    pool_->SpawnPositionsCatalog = {};
    // The earlier pool was built without templates, so it is made again to show that templates
    // alone are not enough.
    pool_->MakeNewCustomersPool();
    pool_->ActivateCustomers(5, false);
    Seconds(5);
    EXPECT_TRUE(pool_->customersPool.empty());
    EXPECT_EQ(pool_->checkCount, 0);
}

TEST_F(CustomersPool, AReturnWithNoSpawnPointLeftKeepsTheCustomersOwn) {
    Templates(2);
    Entrances();
    pool_->MakeNewCustomersPool();
    CustomerController* c = pool_->customersControllersPool[0].Get();
    SpawnPosition* own = c->spawnPosition.Get();
    pool_->SpawnPositionsCatalog = {};
    // The working list is emptied along with the catalog it is built from, so the return finds no
    // point in either.
    pool_->spawnPositions.clear();
    // Made active first, so that the check for an inactive customer shows the return took place.
    c->gameObject()->SetActive(true);
    pool_->ResetCustomer(c);
    EXPECT_EQ(c->spawnPosition.Get(), own);
    EXPECT_FALSE(c->gameObject()->activeSelf());
}

// Runs the leave methods through member pointers, with the same checks for each. The flags say
// whether the customer walks the exit path or vanishes at once, whether its buy position is given
// up, and whether the pool lets a replacement in.
TEST_F(CustomersPool, EveryLeaveLeavesTheCountsAndEndsBackInThePool) {
    using Leave = void (CustomerController::*)();
    const struct {
        const char* what;
        Leave leave;
        bool walksOut, freesSpot, letsMoreIn;
    } cases[] = {
        {"no buy position when let in", &CustomerController::LeaveShop_OnEnable_NoBuyPosition, false, false, false},
        {"over the limit", &CustomerController::LeaveShop_MaxCustomersLimitReached, false, true, false},
        {"store closed", &CustomerController::LeaveShop_StoreClosed, true, true, false},
        {"no buy position at the door", &CustomerController::LeaveShop_OnReachStore_NoBuyPosition, true, false, false},
        {"furniture sold", &CustomerController::LeaveShop_FurnitureSold, true, true, true},
        {"rack empty", &CustomerController::LeaveShop_RackEmpty, true, true, true},
    };
    eng::GameObject* out = engine_.CreateObject("PathLeaveShop");
    engine_.CreateObject("Street", out->transform())->transform()->setPosition({-12, 0, -3});
    pool_->paths_LeaveShop = {out};
    BuyPosition* spot = engine_.CreateObject("Spot")->AddComponent<BuyPosition>();
    // An empty shop frees every buy position and takes the limit from the shopping service again.
    ReferenceManager::Instance()->ShoppingController->maxCustomersDebug = true;
    // With a limit of one, a leave that lets more in brings exactly one customer, so the counts
    // below are 0 or 1.
    ReferenceManager::Instance()->ShoppingController->maxInShopCustomersDebug = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Templates(3);
        Entrances();
        pool_->MakeNewCustomersPool();
        Open(true);
        pool_->ActivateCustomers(1, true);
        ASSERT_EQ(Active().size(), 1u);
        CustomerController* customer = Active()[0];
        // Replaces the buy position the customer was given, so that one known spot shows whether
        // it was freed. It is marked taken again for each case.
        spot->isOccupied = true;
        customer->buyPosition = spot;
        const int index = customer->customerIndex;
        (customer->*c.leave)();
        // Out of the counts; a leave that lets more in brings the next customer at once.
        const int inShop = c.letsMoreIn ? 1 : 0;
        EXPECT_EQ(pool_->CustomersInShop, inShop);
        EXPECT_EQ(pool_->GetActivatedCustomersCount(), inShop);
        // Left out when a replacement comes, since that customer may carry the same index.
        if (!c.letsMoreIn)
            EXPECT_EQ(std::count(pool_->activatedCustomersIndexes.begin(), pool_->activatedCustomersIndexes.end(), index),
                      0);
        EXPECT_EQ(spot->isOccupied, !c.freesSpot);
        EXPECT_EQ(customer->gameObject()->activeSelf(), c.walksOut);
        if (c.walksOut) {
            EXPECT_EQ(customer->moveOnPath->Path.Get(), out);
            // Ends the walk at once instead of stepping along the path; reaching its end is what
            // returns the customer to the pool.
            customer->moveOnPath->Stop();  // out in the street
            EXPECT_FALSE(customer->gameObject()->activeSelf());
        }
        // Four seconds exceed the longest gap of 3 s, so an arrival that should not happen would
        // show by now.
        Seconds(4);
        EXPECT_EQ(Active().size(), c.letsMoreIn ? 1u : 0u);
    }
}

// A leave is reported although nobody came in and index 3 was not activated; both counts stay at 0
// instead of going to -1.
TEST_F(CustomersPool, CountsNeverGoBelowZero) {
    pool_->UpdateCustomersInShop(true, true, 3, false);
    EXPECT_EQ(pool_->CustomersInShop, 0);
    EXPECT_EQ(pool_->checkCount, 0);
}

}  // namespace
}  // namespace garmora
