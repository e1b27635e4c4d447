// Customers waiting at the checkout on the booted store: the waiting poses they shift through,
// the phone they hold in one of them, and the head that turns to the player at the till.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "scene/CheckoutDriver.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/customers/CustomerAnimatorController.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "store_operation/lookat/LookAtIk.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

class CustomerWaiting : public ::testing::Test {
protected:
    void TearDown() override { GameConstants::playerAtCounter = false; }
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        driver->Wait(0.5);
    }
    // A pooled character standing where it is, out of the pool's road, waiting in its poses from
    // the given one (the random draw made to give it).
    CustomerController* Waiter(int pose) {
        CustomerController* c = refs->CustomersPoolManager->customersControllersPool.front().Get();
        c->isSavedCustomer = true;
        c->gameObject()->SetActive(true);
        CustomerAnimatorController* anim = c->AnimatorController;
        anim->waitStateShuffle_Delays = {1.f, 2.f, 3.f, 4.f, 5.f};
        anim->waitStateChange_Time = 0.5f;
        eng::Random& random = game.engine().random();
        std::uint64_t seed = 1;
        for (;; ++seed) {
            random.Seed(seed);
            if (random.RangeInclusive(1, 5) == pose) break;
        }
        random.Seed(seed);
        anim->Trigger_Blend_COWaits();
        return c;
    }
    float Pose(CustomerController* c) { return c->AnimatorController->currentWaitStateValue; }
    bool Phone(CustomerController* c) { return c->MobilePhone->activeSelf(); }
    void ShowPhone(CustomerController* c) { c->MobilePhone->SetActive(true); }

    testsupport::GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    ReferenceManager* refs = nullptr;
};

TEST_F(CustomerWaiting, PosesFollowEachOtherByTheirOwnTimesAndFiveJumpsBackToOne) {
    // Waits of 1 to 5 s by pose, blends of 0.5 s; each wait is that of the pose being left.
    CustomerController* c = Waiter(5);
    ASSERT_TRUE(c->MobilePhone);
    EXPECT_EQ(Pose(c), 5.f);
    ShowPhone(c);
    driver->Wait(4.95);
    EXPECT_EQ(Pose(c), 5.f);
    driver->Wait(0.1);  // 5.05 s: pose 1 at once, no blend, the phone put away
    EXPECT_EQ(Pose(c), 1.f);
    EXPECT_FALSE(Phone(c));
    driver->Wait(1.2);  // 6.25 s: blending from one to two
    EXPECT_GT(Pose(c), 1.1f);
    EXPECT_LT(Pose(c), 1.9f);
    driver->Wait(2.75);  // 9.0 s: three (two left at 7 s after 1 s, blended by 7.5 s)
    EXPECT_EQ(Pose(c), 3.f);
    ShowPhone(c);
    driver->Wait(0.55);  // 9.55 s: three to four keeps the phone
    EXPECT_EQ(Pose(c), 4.f);
    EXPECT_TRUE(Phone(c));
    driver->Wait(3.0);  // 12.55 s: four to five puts it away
    EXPECT_EQ(Pose(c), 5.f);
    EXPECT_FALSE(Phone(c));
    driver->Wait(3.5);  // 16.05 s: five lasted four's 4 s from its blend's start
    EXPECT_EQ(Pose(c), 1.f);
}

TEST_F(CustomerWaiting, LeavingThePlaceStopsThePoses) {
    CustomerController* c = Waiter(2);
    c->StopQueueWaiting();
    driver->Wait(12);
    EXPECT_EQ(Pose(c), 2.f);
}

TEST_F(CustomerWaiting, TheTillCustomerLooksUpAtThePlayerAndAwayWalkingOut) {
    Rack* rack = refs->FurnitureManager->firstFurniture->racksHolder->racksComponents.front();
    rack->productEditor = refs->ProductsManager->GetProduct(0, 0);
    rack->FillRackEditor();
    refs->ShoppingController->PopulateFilledRacks();
    refs->OpenCloseStore->OpenStore(true);
    CustomerController* c = nullptr;
    for (double t = 0; t < 90 && !c; t += 1.0 / 30) {
        for (auto& ref : refs->CustomersPoolManager->customersControllersPool)
            if (ref && ref->gameObject()->activeSelf() && ref->step() == CustomerStep::AtTill) c = ref.Get();
        if (!c) driver->Wait(1.0 / 30);
    }
    ASSERT_NE(c, nullptr);
    auto* look = c->GetComponent<LookAtIk>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->HEAD_IK.Get(), refs->PlayerController->playerCam->gameObject());
    EXPECT_TRUE(look->ikActive);
    EXPECT_LT(look->currentLookAtWeight, 0.1f);
    driver->Wait(1.0);
    EXPECT_NEAR(look->currentLookAtWeight, 0.5f, 0.05f);
    driver->Wait(1.1);
    EXPECT_EQ(look->currentLookAtWeight, 1.f);

    refs->CheckOutTable->GoToCashCounter();
    driver->Wait(1.2);
    CheckoutDriver till(game.engine(), *driver);
    ASSERT_TRUE(till.Serve());
    for (double t = 0; t < 5 && look->ikActive; t += 1.0 / 30) driver->Wait(1.0 / 30);
    EXPECT_EQ(look->currentLookAtWeight, 0.f);
    EXPECT_FALSE(look->ikActive);
}

}  // namespace
}  // namespace garmora
