// The checkout line saved at a pause and built again at the next start: who comes back, where they
// stand, what they carry, the file's exact text, and the saved records that cannot come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/products/ProductsManager.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "store_operation/checkout/QueuePosition.h"
#include "store_operation/checkout/WaitForQueuePosition.h"
#include "store_operation/customers/CustomerAnimatorController.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "support/CheckoutLine.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

using testsupport::CheckoutList;
using testsupport::CheckoutRecord;
// Record takes a template number, the product indices and the licence numbers, the last two as
// comma-separated lists paired by position. Record(4, "0,0,1", "0,0,0") is template 4 with three
// products from licence 0. List joins records into the saved file's text.
auto Record = CheckoutRecord;
auto List = CheckoutList;

// Starts the game from a saved checkout line and looks at who returns. BootWith takes the file's
// text and the counted number separately, so a test can make the two disagree.
class CheckoutRestore : public ::testing::Test {
protected:
    // A returning player's store whose last pause saw `count` at the checkout and left the list.
    void BootWith(const std::string& list, int count) {
        testsupport::BootWithCheckoutLine(game, list, count);
        Bind();
    }
    // Has to run after each start of the game, because the pointers belong to the scene just
    // built. It stands apart from BootWith for the test that starts with other preferences.
    void Bind() {
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        queue = refs->CheckOutQueueController;
        manager = refs->CustomersManager;
        driver = std::make_unique<eng::PlayDriver>(game.engine());
    }
    // Skips references that no longer point to a customer and keeps the manager's order, so an
    // index here follows the order of the accepted records.
    std::vector<CustomerController*> Restored() const {
        std::vector<CustomerController*> out;
        for (const auto& c : manager->restoredCustomers)
            if (c) out.push_back(c.Get());
        return out;
    }
    // The pause is what writes the line to its file; tests read the file right afterwards.
    void Pause() { game.engine().SetApplicationPause(true); }

    GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    ReferenceManager* refs = nullptr;
    CheckOutQueueController* queue = nullptr;
    CustomersManager* manager = nullptr;
};

TEST_F(CheckoutRestore, SevenComeBackFiveInTheSlotsInOrderAndTwoOnWaitingSpots) {
    // Seven records for five slots. Product indices and licences pair up: the second record, "0,1"
    // with "0,0", means products 0 and 1 of licence 0.
    const std::vector<std::string> records = {Record(0, "0", "0"), Record(1, "0,1", "0,0"), Record(2, "1", "0"),
                                              Record(3, "0", "0"),  Record(4, "1,1", "0,0"), Record(0, "0", "0"),
                                              Record(1, "1", "0")};
    BootWith(List(records), 7);
    // The split into five and two below rests on this number, so the test stops if the scene has
    // another one.
    ASSERT_EQ(queue->SlotCount(), 5);
    const std::vector<CustomerController*> back = Restored();
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(GameConstants::noOfCustomersAtCheckout, 7);
    EXPECT_EQ(queue->currentEmptyQueueIndex, 5);
    EXPECT_EQ(queue->AllQueuedCustomers.size(), 7u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(back[i]->currentQueuePosition, nullptr) << i;
        EXPECT_EQ(back[i]->currentQueuePosition->queueIndex, i);
        EXPECT_TRUE(back[i]->currentQueuePosition->isOccupied);
        EXPECT_EQ(queue->AllQueuedCustomers[i], back[i]);
        EXPECT_TRUE(back[i]->isSavedCustomer);
        EXPECT_TRUE(back[i]->gameObject()->activeSelf());
    }
    for (int i = 5; i < 7; ++i) {
        EXPECT_EQ(back[i]->currentQueuePosition, nullptr);
        ASSERT_NE(back[i]->currentWaitForQueuePosition, nullptr);
        EXPECT_TRUE(back[i]->currentWaitForQueuePosition->isOccupied);
        EXPECT_EQ(back[i]->step(), CustomerStep::Waiting);
    }
    // The two who found no slot must not share a waiting spot.
    EXPECT_NE(back[5]->currentWaitForQueuePosition, back[6]->currentWaitForQueuePosition);
    // What they carry, rebuilt from (index in licence, licence number); the till customer lays out.
    EXPECT_EQ(back[1]->boughtProducts,
              (std::vector<Product*>{refs->ProductsManager->GetProduct(0, 0), refs->ProductsManager->GetProduct(0, 1)}));
    // Only the first in line is at the till, and its single product is what the counter's spawner
    // holds.
    EXPECT_EQ(back[0]->step(), CustomerStep::AtTill);
    EXPECT_EQ(refs->ProductsSpawner->productPrefabs.size(), 1u);
    // The list saved at the next pause is the one restored.
    Pause();
    // The text must match to the character, so loading followed by saving neither reorders nor
    // changes a record.
    EXPECT_EQ(game.ReadFile(SaveData::kCOCustomersFile), List(records));
}

TEST_F(CheckoutRestore, ThreeComeBackInSlotsZeroToTwoAndAQueueSlotStartsWaitingLater) {
    BootWith(List({Record(2, "0", "0"), Record(0, "1", "0"), Record(4, "0,0,1", "0,0,0")}), 3);
    const std::vector<CustomerController*> back = Restored();
    ASSERT_EQ(back.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i]->currentQueuePosition->queueIndex, i);
    EXPECT_EQ(queue->currentEmptyQueueIndex, 3);
    EXPECT_EQ(back[1]->step(), CustomerStep::Queued);
    // The waiting poses start 2 to 6 s after it appears.
    EXPECT_EQ(back[1]->AnimatorController->currentWaitStateValue, 0.f);
    // The pose may start at any moment from 2 to 6 s. The check at 1.9 s comes before the earliest
    // start and the one at 6.1 s after the latest, so the random delay can't change the outcome.
    driver->Wait(1.9);
    EXPECT_EQ(back[1]->AnimatorController->currentWaitStateValue, 0.f);
    driver->Wait(4.2);
    EXPECT_GE(back[1]->AnimatorController->currentWaitStateValue, 1.f);
}

TEST_F(CheckoutRestore, APooledTwinStaysOutWhileItsRestoredTemplateIsInTheShop) {
    BootWith(List({Record(3, "0", "0")}), 1);
    EXPECT_EQ(refs->CustomersPoolManager->activatedCustomersIndexes, std::vector<int>{3});
    // Asks for a new customer many times over, so that a pool that ignored the reserved index 3
    // would have ample chance to bring the twin out.
    for (int i = 0; i < 40; ++i) refs->CustomersPoolManager->ActivateNextCustomer(true);
    for (const auto& ref : refs->CustomersPoolManager->customersControllersPool)
        if (ref && ref->gameObject()->activeSelf()) EXPECT_NE(ref->customerIndex, 3) << ref->gameObject()->name();
}

TEST_F(CheckoutRestore, TheFileHoldsTheLineAsCompactJson) {
    // An empty line is still written, as an empty list and not as an empty file.
    BootWith(List({}), 0);
    EXPECT_TRUE(Restored().empty());
    Pause();
    EXPECT_EQ(game.ReadFile(SaveData::kCOCustomersFile), R"({"cocList":[]})");
    // The fields go in by position: template 3, then product indices 0 and 2, then licence 1 for
    // both.
    manager->cocDataListForSaving = {COCData{3, {0, 2}, {1, 1}}};
    manager->SaveCOCData();
    EXPECT_EQ(game.ReadFile(SaveData::kCOCustomersFile),
              R"({"cocList":[{"customerIndex":3,"boughtProductsIndices":[0,2],"boughtProductsLicenseNos":[1,1]}]})");
}

TEST_F(CheckoutRestore, DuringTheTutorialTheLineGetsNoRecord) {
    game.BootWithPrefs({{"TutorialCompleted", 0}});
    Bind();
    // Set by hand before the customer goes to the checkout, since that is the moment at which a
    // record would be added.
    GameConstants::isTutorial = true;
    CustomerController* c = refs->CustomersPoolManager->customersControllersPool.front().Get();
    c->isShoppingDone = true;
    c->GoToCheckout();
    EXPECT_TRUE(manager->cocDataListForSaving.empty());
    // The pause writes the file during the tutorial as well, but the list in it must be empty.
    Pause();
    EXPECT_EQ(game.ReadFile(SaveData::kCOCustomersFile), R"({"cocList":[]})");
}

// The bad record always stands between two good ones, so its path is /cocList/1 and the test sees
// that loading goes on after it.
TEST_F(CheckoutRestore, ARecordThatCannotMakeACustomerIsLeftOutWithALine) {
    const struct {
        const char* name;
        std::string record;
        const char* line;
    } cases[] = {
        {"unknown template", Record(99, "0", "0"), "/cocList/1: left out: no customer template 99"},
        {"unknown product", Record(1, "0,99", "0,0"), "/cocList/1: left out: no product 99 in licence 0"},
        {"unknown licence", Record(1, "0", "42"), "/cocList/1: left out: no product 0 in licence 42"},
        {"lists of unequal length", Record(1, "0,1", "0"), "/cocList/1: left out: 2 product indices but 1 licence numbers"},
        {"empty bag", Record(1, "", ""), "/cocList/1: left out: an empty bag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line about 3 counted and 2 returned is the same in each case, so the log is cleared
        // first; otherwise an earlier case could satisfy the check.
        eng::Log::Reset();
        BootWith(List({Record(0, "0", "0"), c.record, Record(2, "1", "0")}), 3);
        EXPECT_TRUE(GameplayGame::Logged(c.line));
        EXPECT_TRUE(GameplayGame::Logged("the day counted 3 at the checkout; 2 came back"));
        const std::vector<CustomerController*> back = Restored();
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0]->customerIndex, 0);
        EXPECT_EQ(back[1]->customerIndex, 2);
        // The third record moves up into slot 1, so the record left out leaves no gap in the line.
        EXPECT_EQ(back[1]->currentQueuePosition->queueIndex, 1);
        EXPECT_EQ(GameConstants::noOfCustomersAtCheckout, 2);
        EXPECT_EQ(queue->currentEmptyQueueIndex, 2);
        // Ends this game before the next round starts another on the same fixture.
        game.Leave();
    }
}

TEST_F(CheckoutRestore, MoreRecordsThanPlacesLeavesTheRestOut) {
    std::vector<std::string> records;
    // Twenty records share templates 0 to 4, so the same template comes back several times; here
    // the shortage is one of places, not of templates.
    for (int i = 0; i < 20; ++i) records.push_back(Record(i % 5, "0", "0"));
    BootWith(List(records), 20);
    const int places = queue->SlotCount() + static_cast<int>(queue->waitForQueuePositions.size());
    // With twenty places or more nothing would be left out and the test would prove nothing.
    ASSERT_LT(places, 20);
    EXPECT_EQ(static_cast<int>(Restored().size()), places);
    EXPECT_EQ(GameConstants::noOfCustomersAtCheckout, places);
    // Records count from 0, so the first one left out has the number of places as its index: with
    // 9 places, 11 records from /cocList/9 on.
    EXPECT_TRUE(GameplayGame::Logged(std::to_string(20 - places) + " saved checkout customers from /cocList/" +
                                     std::to_string(places) + " left out: every slot and waiting spot is taken"));
}

}  // namespace
}  // namespace garmora
