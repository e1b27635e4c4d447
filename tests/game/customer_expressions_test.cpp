// Expression bubbles over customers while the sale event runs: the gate, the length of a sequence,
// a new sequence replacing the running one, and the angry repeats of a customer waiting for a slot.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/products/ProductsManager.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/WaitForQueuePosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomerExpressions.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "support/GameplayGame.h"
#include "support/TillCustomer.h"

namespace garmora {
namespace {

// Boots the gameplay scene and takes the first pooled customer as the subject. The tests start
// sequences on its expressions directly, let game time pass through the driver and look at which
// bubble is shown.
class Expressions : public ::testing::Test {
protected:
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(0.2);
        customer = refs->CustomersPoolManager->customersControllersPool.front().Get();
        // Set before the object is activated, so the flag already holds when the customer wakes.
        customer->isSavedCustomer = true;  // stands where it is
        customer->gameObject()->SetActive(true);
        faces = customer->customerExpressions;
        // A fatal failure in SetUp skips the test body, so the tests use these pointers and pools
        // unchecked.
        ASSERT_NE(faces, nullptr);
        ASSERT_FALSE(faces->happyExpressions.empty());
        // The flag is static and outlives the game of this test, so TearDown clears it for the
        // tests that follow.
        GameConstants::isBlackFridayActive = true;
    }
    void TearDown() override { GameConstants::isBlackFridayActive = false; }
    static bool In(const std::vector<eng::Ref<eng::GameObject>>& pool, const eng::GameObject* go) {
        for (const auto& r : pool)
            if (r.Get() == go) return true;
        return false;
    }

    // The game is declared before the driver built on its engine, so the driver is destroyed
    // first. The raw pointers below belong to the scene.
    testsupport::GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    ReferenceManager* refs = nullptr;
    CustomerController* customer = nullptr;
    CustomerExpressions* faces = nullptr;
};

TEST_F(Expressions, NothingShowsOutsideTheSaleEvent) {
    GameConstants::isBlackFridayActive = false;
    faces->Show_ExpressionSeq_Angry();
    // A sequence asked for outside the sale still changes the selected pool; the gate holds back
    // just the bubble.
    EXPECT_EQ(faces->selectedPool, &faces->angryExpressions);  // the pool is switched all the same
    driver->Wait(0.5);
    EXPECT_EQ(faces->ShownBubble(), nullptr);
}

// The lengths are random, hence four runs. Three bubbles last 9 to 15 s and five last 15 to 25 s,
// so the 30 s cap is reached only by a sequence that fails to end.
TEST_F(Expressions, ASequenceShowsThreeToFiveBubblesOfThreeToFiveSecondsThenNone) {
    for (int run = 0; run < 4; ++run) {
        faces->Show_ExpressionSeq_Happy();
        const int count = faces->expressionCount;
        EXPECT_GE(count, 3);
        EXPECT_LE(count, 5);
        double shown = 0;
        while (faces->ShownBubble() && shown < 30) {
            EXPECT_TRUE(In(faces->happyExpressions, faces->ShownBubble()));
            EXPECT_GE(faces->waitTime, 3.f);
            EXPECT_LE(faces->waitTime, 5.f);
            driver->Wait(0.05);
            shown += 0.05;
        }
        // Time is counted in polls of 0.05 s, so the bounds leave two polls of slack.
        EXPECT_GE(shown, 3.0 * count - 0.1);
        EXPECT_LE(shown, 5.0 * count + 0.1);
        driver->Wait(1.0);
        EXPECT_EQ(faces->ShownBubble(), nullptr);
    }
}

TEST_F(Expressions, AnAngrySequenceReplacesAHappyOneAndAResetHidesIt) {
    faces->Show_ExpressionSeq_Happy();
    driver->Wait(1.0);
    ASSERT_TRUE(In(faces->happyExpressions, faces->ShownBubble()));
    faces->Show_ExpressionSeq_Angry();
    EXPECT_TRUE(In(faces->angryExpressions, faces->ShownBubble()));
    // The happy bubbles are checked one by one, since ShownBubble returns a single object and
    // would not reveal a second one left on.
    for (const auto& r : faces->happyExpressions) EXPECT_FALSE(r->activeSelf());
    faces->ResetExpressions();
    EXPECT_EQ(faces->ShownBubble(), nullptr);
    // Six seconds outlast the longest bubble of 5 s, so a sequence still running after the reset
    // would have brought up its next one.
    driver->Wait(6.0);
    EXPECT_EQ(faces->ShownBubble(), nullptr);
}

TEST_F(Expressions, ACustomerOnAWaitingSpotIsAngryAtOnceAndEveryTenSecondsUntilASlot) {
    // Every slot is taken: the customer joins on a waiting spot, where it stands already.
    CheckOutQueueController* queue = refs->CheckOutQueueController;
    std::vector<testsupport::TillCustomer*> line;
    Product* tee = refs->ProductsManager->GetProduct(0, 0);
    for (int i = 0; i < queue->SlotCount(); ++i) {
        line.push_back(testsupport::TillCustomer::Make(game.engine(), "Line" + std::to_string(i), {tee}));
        // The test raises the checkout count itself before each Join, here and for the customer
        // under test.
        ++GameConstants::noOfCustomersAtCheckout;
        queue->Join(line.back());
    }
    // SetUp made the customer a saved one to keep it still; that is undone here so that it joins
    // the queue like an ordinary shopper.
    customer->isSavedCustomer = false;
    customer->CustomersPoolManager = nullptr;  // out of the pool's counts
    customer->boughtProducts = {tee};
    customer->isShoppingDone = true;
    ++GameConstants::noOfCustomersAtCheckout;
    queue->Join(customer);
    // A waiting spot is given because the loop above took the queue's slots.
    ASSERT_NE(customer->currentWaitForQueuePosition, nullptr);
    double t = 0;
    while (!faces->ShownBubble() && t < 20) {
        driver->Wait(0.05);
        t += 0.05;
    }
    ASSERT_NE(faces->ShownBubble(), nullptr) << "angry on arrival";
    EXPECT_TRUE(In(faces->angryExpressions, faces->ShownBubble()));
    // The next sequence begins 10 s after the first, whatever the first's length.
    const int first = faces->expressionCount;
    // The reset hides the bubble but leaves the ten-second repeat running. The poll notices the
    // first bubble up to 0.05 s late, so 9.9 s falls at most 9.95 s after its start, and the
    // further 0.2 s passes the 10 s mark.
    faces->ResetExpressions();
    driver->Wait(9.9);
    EXPECT_EQ(faces->ShownBubble(), nullptr);
    driver->Wait(0.2);
    EXPECT_TRUE(In(faces->angryExpressions, faces->ShownBubble())) << first;
    // A slot at last: no more repeats.
    queue->MobilizeWaitingAtRackCustomers();
    customer->OnSlotTakenFromSpot();
    faces->ResetExpressions();
    // Longer than the repeat interval, so one more angry sequence would show. A happy bubble is
    // accepted, an angry one is not.
    driver->Wait(10.5);
    EXPECT_TRUE(faces->ShownBubble() == nullptr || In(faces->happyExpressions, faces->ShownBubble()));
}

}  // namespace
}  // namespace garmora
