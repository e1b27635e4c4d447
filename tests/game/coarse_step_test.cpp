// The game at coarse frame steps (a slow window before it stepped fixed steps, or a slow
// machine): a customer still walks to the rail, shops and reaches the till.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

// Runs one test per frame step: it boots a game, stocks a single rack, opens the store, then
// advances the engine by that fixed step until a pooled customer reports the till or 60 simulated
// seconds pass. The parameter is the step in seconds, and it changes nothing in the setup.
class CoarseStep : public ::testing::TestWithParam<float> {};

TEST_P(CoarseStep, ACustomerReachesTheTill) {
    testsupport::GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}});
    eng::PlayDriver driver(game.engine());
    driver.Wait(1.1);
    ReferenceManager* refs = ReferenceManager::Instance();
    ASSERT_NE(refs, nullptr);
    Rack* rack = refs->FurnitureManager->firstFurniture->racksHolder->racksComponents.front();
    rack->productEditor = refs->ProductsManager->GetProduct(0, 0);
    rack->FillRackEditor();
    refs->ShoppingController->PopulateFilledRacks();
    refs->OpenCloseStore->OpenStore(true);
    const float step = GetParam();
    bool atTill = false;
    // The limit counts simulated seconds, not frames, so each step size gets the same game time:
    // about 3600 steps at 1/60, 720 at 1/12 and 240 at 0.25.
    for (float t = 0; t < 60 && !atTill; t += step) {
        game.engine().Step(step);
        // Pool entries may be null or inactive, so both are ruled out before the customer's step
        // is read.
        for (auto& c : refs->CustomersPoolManager->customersControllersPool)
            if (c && c->gameObject()->activeSelf() && c->step() == CustomerStep::AtTill) atTill = true;
    }
    EXPECT_TRUE(atTill) << "no customer at the till after 60 s at a step of " << step << " s";
}

INSTANTIATE_TEST_SUITE_P(Steps, CoarseStep, ::testing::Values(1.f / 60, 1.f / 12, 0.25f));

}  // namespace
}  // namespace garmora
