// The tutorial's checkout step in the real gameplay scene: the start of the tutorial customers
// (cash and progress back to their starting values), three of them served at the counter only by
// the keys the guide's hands show, and their count on the objective line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "progression/level/ShopLevelController.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "scene/CheckoutDriver.h"
#include "scene/TutorialPointers.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/TutorialCustomers.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

class TutorialCheckouts : public ::testing::Test {
protected:
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        ASSERT_NE(refs->TutorialController, nullptr);
        customers = refs->TutorialController->tutorialCustomers;
        ASSERT_NE(customers, nullptr);
        pool = refs->TutorialController->CustomerPoolManagerTut;
        ASSERT_NE(pool, nullptr);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        // The tutorial at its open-the-store step's end, with a player who had done well.
        GameConstants::isTutorial = true;
        PrefsManager::setTutorialStep(11);
        PrefsManager::setPlayerCash(999);
        refs->shopLevelController->LevelUp_Testing(3);
    }
    void TearDown() override {
        GameConstants::isTutorial = false;
        GameConstants::playerAtCounter = false;
    }
    std::string Line() const {
        const ObjectiveController* line = refs->ObjectiveController;
        return line && line->objectiveTxt ? line->objectiveTxt->text() : "<no line>";
    }

    testsupport::GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    ReferenceManager* refs = nullptr;
    TutorialCustomers* customers = nullptr;
    CustomersPoolManager* pool = nullptr;
};

TEST_F(TutorialCheckouts, TheirStartPutsCashAndLevelBackAndHalfASecondLaterBringsThree) {
    ASSERT_EQ(refs->shopLevelController->currentLevel, 4);
    PrefsManager::setCustomersServed(7);
    customers->ActivateTutorialCustomers();
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 500.f);
    EXPECT_EQ(refs->shopLevelController->currentLevel, 1);
    EXPECT_EQ(PrefsManager::customersServed(), 0);
    driver->Wait(0.4);
    EXPECT_FALSE(pool->gameObject()->activeSelf());
    driver->Wait(0.2);
    EXPECT_TRUE(pool->gameObject()->activeSelf());
    EXPECT_EQ(pool->customersPool.size(), 3u);
    EXPECT_EQ(pool->maxActiveCustomers, 3);
}

TEST_F(TutorialCheckouts, ThreeGuidedCheckoutsCountFromZeroToThreeThenThePoolIsOff) {
    Rack* rack = refs->FurnitureManager->firstFurniture->racksHolder->racksComponents.front();
    rack->productEditor = refs->ProductsManager->GetProduct(0, 0);
    customers->tutRack = rack;
    PrefsManager::setIsStoreOpen(1);  // the sign was used at the open-the-store step
    customers->ActivateTutorialCustomers();
    refs->CheckOutTable->GoToCashCounter();
    driver->Wait(1.2);
    ASSERT_TRUE(GameConstants::playerAtCounter);
    PrefsManager::setTutorialStep(12);  // the counter step done, as the tutorial does on arrival
    customers->UpdatePerformedCOsObjText();
    EXPECT_EQ(Line(), "Serve the customers.\n<color=#00FF00>(0/3)</color>");
    EXPECT_EQ(TutorialGuideSnapshot()["count"], "0/3");

    // The first checkout only by what the pointers show: the items, the notes, each note of the
    // change and OK.
    std::vector<std::string> tapped;
    for (int taps = 0; taps < 40 && ShopLevelController::tutorialCustomersServed == 0; ++taps) {
        for (int f = 0; f < 60 * 60 && VisiblePointers(game.engine()).empty(); ++f) driver->Frames(1);
        const std::vector<eng::GameObject*> shown = VisiblePointers(game.engine());
        const CheckoutDriver::Result r = TapPointed(game.engine(), *driver, 60);
        ASSERT_TRUE(r) << "tap " << taps << ": " << r.error;
        tapped.push_back(shown.empty() ? "" : shown.front()->name() == "Hand" ? PointerTarget(shown.front())->name() : shown.front()->name());
        driver->Frames(2);
    }
    EXPECT_EQ(ShopLevelController::tutorialCustomersServed, 1);
    ASSERT_GE(tapped.size(), 4u);
    EXPECT_EQ(tapped.front(), "tutCOProductHand");
    EXPECT_NE(std::find(tapped.begin(), tapped.end(), "tutTakePaymentHand"), tapped.end());
    EXPECT_EQ(tapped.back(), "OkBttn");
    EXPECT_EQ(Line(), "Serve the customers.\n<color=#00FF00>(1/3)</color>");

    CheckoutDriver checkout(game.engine(), *driver);
    const char* payments[] = {"card", nullptr};
    for (int n = 2; n <= 3; ++n) {
        CheckOutSystem* system = refs->CheckOutSystem;
        // The guide's track is built when the customer pays; it shows a hand at once.
        const CheckoutDriver::Result r = checkout.ServeGuided(120);
        ASSERT_TRUE(r) << "checkout " << n << ": " << r.error;
        EXPECT_FALSE(system->tutorialTrack.empty()) << n;
        if (payments[n - 2]) {
            EXPECT_EQ(PaymentTypeName(system->currentPaymentType), std::string(payments[n - 2])) << n;
        }
        EXPECT_EQ(Line(), "Serve the customers.\n<color=#00FF00>(" + std::to_string(n) + "/3)</color>");
    }
    EXPECT_FALSE(pool->gameObject()->activeSelf());
    EXPECT_EQ(pool->maxActiveCustomers, 0);
    EXPECT_EQ(VisiblePointers(game.engine()).size(), 0u);
}

}  // namespace
}  // namespace garmora
