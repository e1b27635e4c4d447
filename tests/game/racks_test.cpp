// Racks: what targeting a rack arms, the refusals of adding and taking back, the request pace,
// the stock report, the rebuild of saved items, customers taking items, and game time.
#include <gtest/gtest.h>

#include <cmath>

#include "player_stock/furniture/FurniturePlacementManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/products/TagboardInteractable.h"
#include "player_stock/racks/RackKinds.h"
#include "player_stock/racks/RackTable.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/ShoppingController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// Fixture for racks driven mostly by direct calls, without the HUD. CarriedBox gives the player
// stock, Saved builds a record to restore from, and Listed tells whether customers can find the
// rack.
class Racks : public testsupport::StockPlay {
protected:
    // A box of the product picked up at a spot in front of the starter rail.
    Box* CarriedBox(Product* p, bool open) {
        Rack* rack = StarterRack();
        const eng::Vec3 at = rack->furniture->transform()->position() +
                             rack->furniture->transform()->forward() * 2.5f + eng::Vec3{0.f, 0.5f, 0.f};
        Box* box = MakeBox(p, at);
        Pick(box);
        // Opened through the box's own handler, so tests that are not about the HUD need no button
        // press.
        if (open) box->boxInteractable->OnOpenBoxClicked();
        driver->Frames(2);
        return box;
    }
    std::string HintText() const { return UICanvases::Instance()->hintCanvas->hintText->text(); }
    GameplayCanvas* Hud() { return refs->GameplayCanvas; }
    SetPriceCanvas* Panel() { return refs->UICanvases->setPriceCanvas; }
    bool Listed(Rack* r) {
        auto& l = refs->ShoppingController->filledRacks;
        return std::find(l.begin(), l.end(), r) != l.end();
    }
    // The rack's saved record holding n items of the product at (licence, index).
    std::pair<int, FurnitureData> Saved(Rack* rack, int licence, int index, int n) {
        // The record sits at the rack's own index inside its piece, so the list is sized to
        // rackIndex + 1. Any racks before it keep default records.
        std::pair<int, FurnitureData> kv{1, FurnitureData{}};
        kv.second.rackComponentsForSaving.resize(static_cast<std::size_t>(rack->rackIndex + 1));
        auto& r = kv.second.rackComponentsForSaving[static_cast<std::size_t>(rack->rackIndex)];
        r.storedProductPrefabLicenseNum = licence;
        r.storedProductPrefabIndexInLicense = index;
        r.numOfStoredProducts = n;
        return kv;
    }
};

// Every slot of every shipped rack stands inside the rack's area across and deep, so no item is
// racked beside the piece it belongs to.
TEST(RackSlots, EverySlotStandsOnItsRack) {
    // Reads the shipped table straight from the source assets, so this test needs no running game.
    const RackTableLoad load = LoadRackTable(GARMORA_SOURCE_ASSETS);
    ASSERT_TRUE(load.ok());
    for (const auto& [id, piece] : load.table.furniture)
        for (std::size_t k = 0; k < piece.racks.size(); ++k) {
            const RackRecord& r = piece.racks[k];
            for (int s = 0; s < r.capacity; ++s) {
                // The slot's offset from the middle of the rack's area. It may reach half the
                // area's size plus 0.01 for rounding, across and deep; height is left unchecked.
                const eng::Vec3 at = r.SlotPosition(s) - r.areaCenter;
                EXPECT_LE(std::abs(at.x), r.areaSize.x / 2 + 0.01f) << id << " rack " << k << " slot " << s;
                EXPECT_LE(std::abs(at.z), r.areaSize.z / 2 + 0.01f) << id << " rack " << k << " slot " << s;
            }
        }
    // Rows: slot 7 of six to a row is the second row's second.
    RackRecord rows;
    // Slot 7 with six to a row is one full row and one step: x is -0.5 + 0.2 = -0.3 and z is -0.15
    // + 0.3 = 0.15.
    rows.firstSlot = {-0.5f, 0.f, -0.15f};
    rows.slotStep = {0.2f, 0.f, 0.f};
    rows.perRow = 6;
    rows.rowStep = {0.f, 0.f, 0.3f};
    EXPECT_NEAR(rows.SlotPosition(7).x, -0.3f, 1e-5f);
    EXPECT_NEAR(rows.SlotPosition(7).z, 0.15f, 1e-5f);
}

// The rack decides on being targeted what the HUD offers, from the carried box: whether there is
// one, whether it is open and whether its product suits the rack. Moving the furniture is for
// empty hands alone.
TEST_F(Racks, TargetingTheRackArmsWhatTheCarriedBoxAllows) {
    struct Case {
        const char* what;
        int licence, index;  // -1: empty hands
        bool open;
        bool placeMode, takeBack, moveMode;
        const char* hint;
    };
    // Sneakers are refused by the kind of product, not by the box: theirs is open like the last
    // row's, yet nothing is armed and no hint shows.
    const Case cases[] = {
        {"empty hands", -1, 0, false, false, false, true, "Tap and hold to move furniture."},
        {"a closed box of tees", 0, 0, false, false, false, false, nullptr},
        {"an open box of sneakers", 1, 5, true, false, false, false, nullptr},
        {"an open box of tees", 0, 0, true, true, true, false, "Interact to place items on rack."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh game. The framework has already run SetUp once, so the first pass
        // takes that game down, and the last one is left for the framework's own TearDown.
        // Pointers are therefore fetched anew inside the loop.
        TearDown();
        SetUp();
        if (c.licence >= 0) CarriedBox(ProductAt(c.licence, c.index), c.open);
        // Cleared after the pick-up and before aiming, so a hint found later was put there by
        // targeting the rack.
        UICanvases::Instance()->hintCanvas->hintText->setText("");
        Rack* rack = StarterRack();
        AimAtRack(rack);
        driver->Wait(0.2);
        ASSERT_EQ(refs->InteractionManager->currentHitObject, rack->rackInteractableComponent);
        EXPECT_TRUE(rack->enabled()) << "the targeted rack listens";
        ContinuousButtonHandler* hold = Hud()->actionBttnContinuous;
        // A mode flag counts just while the button is on, so the two are read together.
        EXPECT_EQ(hold->isOn && hold->isPlaceInRack, c.placeMode);
        EXPECT_EQ(hold->isOn && hold->isPickForPlacement, c.moveMode);
        EXPECT_EQ(Hud()->takeProductFromRackBttn->gameObject()->activeSelf(), c.takeBack);
        EXPECT_EQ(HintText(), c.hint ? c.hint : "");
    }
}

// Each refusal is set up by changing one thing on the carried box and putting it back. The rack
// stays full throughout, which also shows the order of the checks: a mismatch and an empty box are
// both reported ahead of the capacity.
TEST_F(Racks, AddingAndTakingBackRefuseWithTheirRedHints) {
    Box* box = CarriedBox(ProductAt(0, 0), true);
    Rack* rack = StarterRack();
    // No aiming happens in this test, so the rack is enabled by hand as targeting would do.
    rack->setEnabled(true);
    // Clears the showing flag and the text before acting, so the hint returned belongs to this act
    // and not to the one before.
    auto hintAfter = [&](auto act) {
        UICanvases::Instance()->isRackHintShowing = false;
        UICanvases::Instance()->hintCanvas->hintText->setText("");
        act();
        driver->Wait(0.3);
        return HintText();
    };
    // Fill the rail, then one more.
    for (int i = 0; i < rack->capacity; ++i) {
        rack->OnItemAdded();
        // Each item is given time to land before the next is sent.
        driver->Wait(0.25);
    }
    EXPECT_EQ(rack->occupiedTillIndex, rack->capacity - 1);
    EXPECT_EQ(hintAfter([&] { rack->OnItemAdded(); }), "Rack has reached its capacity.");
    // A full box takes nothing back.
    WearableBox* w = box->wearableBox;
    const int left = w->occupiedTillIndex;
    // Makes the box look full by its last index alone, without adding items. The real index is put
    // back before the other checks use the box.
    w->occupiedTillIndex = w->product->quantityPerBox - 1;
    EXPECT_EQ(hintAfter([&] { rack->OnItemRemoved(); }), "No space in box.");
    w->occupiedTillIndex = left;
    EXPECT_EQ(rack->occupiedTillIndex, rack->capacity - 1);
    // Another product, both ways: the capacity message never shows for it.
    Product* other = ProductAt(0, 1);
    Product* own = w->product;
    w->product = other;
    EXPECT_EQ(hintAfter([&] { rack->OnItemAdded(); }), "Products don't match.");
    EXPECT_EQ(hintAfter([&] { rack->OnItemRemoved(); }), "Products don't match.");
    // The product has to match again, or the empty-box check below would meet the mismatch first.
    w->product = own;
    // An emptied box.
    w->instProducts.clear();
    // The list and the last index describe the same stock, so they are emptied together; -1 means
    // no items.
    w->occupiedTillIndex = -1;
    EXPECT_EQ(hintAfter([&] { rack->OnItemAdded(); }), "Box is empty.");
}

// Drives the held button frame by frame and notes on which frames a request goes out. The first is
// immediate and the rest follow eleven frames apart, so sixty frames give six; the seventh would
// fall on frame 66.
TEST_F(Racks, HoldingThePlaceButtonAsksOncePerElevenFramesAtSixtyFramesASecond) {
    CarriedBox(ProductAt(0, 0), true);
    Rack* rack = StarterRack();
    AimAtRack(rack);
    std::vector<int> frames;
    int frame = 0;
    // Its address is the key for the subscription. The lambda refers to local variables, so it has
    // to be unsubscribed before the test returns.
    int owner = 0;
    RackInteractable::onPlaceProductInRackClicked.Subscribe(&owner, [&] { frames.push_back(frame); });
    ContinuousButtonHandler* hold = Hud()->actionBttnContinuous;
    ASSERT_TRUE(hold->isOn && hold->isPlaceInRack);
    hold->isPointerDown = true;
    // Uses the outer frame variable, not one of its own, because the subscriber reads it while
    // each frame runs.
    for (frame = 0; frame < 60; ++frame) driver->Frames(1);
    hold->isPointerDown = false;
    RackInteractable::onPlaceProductInRackClicked.Unsubscribe(&owner);
    EXPECT_EQ(frames, (std::vector<int>{0, 11, 22, 33, 44, 55}));
}

// Holds once for less than the full ring and once for longer, to tell a cancelled pick-up from a
// finished one.
TEST_F(Racks, HoldingWithEmptyHandsFillsTheRingThatDrainsWhenLetGoAndPicksTheRackUpWhenFull) {
    Rack* rack = StarterRack();
    AimAtRack(rack);
    ContinuousButtonHandler* hold = Hud()->actionBttnContinuous;
    ASSERT_TRUE(hold->isOn && hold->isPickForPlacement);
    eng::ui::Image* ring = Hud()->crosshairFillImage;
    hold->isPointerDown = true;
    driver->Wait(1.0);
    hold->isPointerDown = false;
    // One second fills three quarters, so a full ring takes about 1.33 seconds. The first hold
    // stops short of that, and the later one of 1.4 seconds passes it.
    EXPECT_NEAR(ring->fillAmount(), 0.75f, 0.02f);
    // Slightly longer than the 0.6 seconds the ring needs to drain, so the second hold starts from
    // zero.
    driver->Wait(0.62);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.f) << "drained in 0.6 s";
    eng::Log::Reset();
    hold->isPointerDown = true;
    driver->Wait(1.4);
    EXPECT_EQ(refs->furniturePlacementManager->furniture.Get(), rack->furniture) << "picked up after 1.32 s";
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.f);
    EXPECT_FALSE(refs->InteractionManager->castRay) << "targeting rests while the piece is held";
}

TEST_F(Racks, TheStockReportReachesTheShoppingListOnlyWhenTheStateChanges) {
    Rack* rack = StarterRack();
    // In debug mode the controller logs the reports it receives, which is how the test counts
    // those that got through.
    refs->ShoppingController->isDebug = true;
    eng::Log::Reset();
    std::vector<bool> listed;
    // Five reports hold three changes of state: the repeated add and the repeated remove are
    // swallowed by the rack, while the list reads correctly after each call.
    for (bool add : {true, true, false, false, true}) {
        rack->UpdateFilledRacks(add);
        listed.push_back(Listed(rack));
    }
    std::vector<std::string> passed;
    for (const auto& l : eng::Log::Captured())
        if (l.text == "OnItemAdded" || l.text == "OnItemRemoved") passed.push_back(l.text);
    EXPECT_EQ(passed, (std::vector<std::string>{"OnItemAdded", "OnItemRemoved", "OnItemAdded"}));
    EXPECT_EQ(listed, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_TRUE(GameConstants::productsAvailable);
}

TEST_F(Racks, ARackRebuiltWithFiveItemsShowsItsTagHalfASecondLater) {
    Rack* rack = StarterRack();
    // The restore puts items straight into their slots, which is why positions are compared with
    // no wait.
    rack->InstSavedItemsOnGameStart(Saved(rack, 0, 2, 5));
    ASSERT_EQ(rack->occupiedTillIndex, 4);
    EXPECT_EQ(rack->storedProductID, ProductAt(0, 2)->productID);
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(glm::length(rack->storedProducts[i]->transform()->position() - rack->itemsPositions[i]->position()),
                  1e-4f);
    // Real-time waits of 0.45 and 0.1 seconds bracket the half second: the tag is still blank
    // before it and filled after.
    driver->WaitReal(0.45);
    EXPECT_EQ(rack->setPriceInteractable->TagText(), "");
    driver->WaitReal(0.1);
    EXPECT_EQ(rack->setPriceInteractable->TagText(), "$7.50");
    EXPECT_TRUE(std::find(refs->FurnitureManager->uniqueProductsRacked.begin(),
                          refs->FurnitureManager->uniqueProductsRacked.end(),
                          ProductAt(0, 2)) != refs->FurnitureManager->uniqueProductsRacked.end());
}

// The three records fail for different reasons: an unknown address, a count above capacity, and a
// product of the wrong kind. The same rack is used for all, so each refusal has to leave it as
// empty as it was found.
TEST_F(Racks, ABadSavedRackIsRefusedWholeAndLeftEmpty) {
    struct Case {
        const char* what;
        int licence, index, count;
    };
    for (const Case& c : {Case{"an address with no product", 0, 99, 3}, Case{"more items than capacity", 0, 0, 9},
                          Case{"shoes on a clothes rail", 1, 5, 2}}) {
        SCOPED_TRACE(c.what);
        Rack* rack = StarterRack();
        // Cleared per case, so the error found below was logged for this record and not for an
        // earlier one.
        eng::Log::Reset();
        rack->InstSavedItemsOnGameStart(Saved(rack, c.licence, c.index, c.count));
        EXPECT_EQ(rack->occupiedTillIndex, -1);
        EXPECT_TRUE(rack->storedProducts.empty());
        EXPECT_EQ(rack->storedProductID, ProductID::none);
        EXPECT_FALSE(rack->isOnceOnProductAdded);
        EXPECT_TRUE(testsupport::GameplayGame::Logged("Error while Instantiating first rack items: "));
    }
}

TEST_F(Racks, ARackOfFourAsksForAPriceAsTheFourthItemLands) {
    Box* box = CarriedBox(ProductAt(0, 0), true);
    Rack* rack = StarterRack();
    // Lowered so that the fourth item fills the rack; the price request depends on the capacity,
    // not on a fixed count.
    rack->capacity = 4;
    rack->setEnabled(true);
    for (int i = 0; i < 3; ++i) {
        rack->OnItemAdded();
        driver->Wait(0.25);
    }
    EXPECT_FALSE(Panel()->IsOpen());
    rack->OnItemAdded();
    // Three frames are too few for the item to land. The panel opening after the further 0.25
    // seconds ties it to the landing, not to the request.
    driver->Frames(3);
    EXPECT_FALSE(Panel()->IsOpen()) << "not before the item lands";
    driver->Wait(0.25);
    EXPECT_TRUE(Panel()->IsOpen());
    // Four of twelve items are gone, so eight remain and the last index is 7.
    EXPECT_EQ(box->wearableBox->occupiedTillIndex, 12 - 4 - 1);
}

TEST_F(Racks, CustomersTakeItemsFromTheEndAndTheLastOneEmptiesTheRack) {
    Rack* rack = StarterRack();
    rack->InstSavedItemsOnGameStart(Saved(rack, 0, 0, 2));
    driver->WaitReal(0.6);
    // Called by hand so the restored rack is on the shopping list before a customer takes from it.
    refs->ShoppingController->PopulateFilledRacks();
    ASSERT_TRUE(Listed(rack));
    auto* customer = e().CreateObject("Customer")->AddComponent<CustomerController>();
    // Asking for the position also claims it, so the second call finds it taken and gets null.
    EXPECT_EQ(rack->Get_UnOccupied_BuyPosition(), rack->buyPosition);
    EXPECT_EQ(rack->Get_UnOccupied_BuyPosition(), nullptr) << "one customer at a time";
    rack->OnItemRemoved_Bought(customer, 5);  // past the end: ignored
    EXPECT_EQ(rack->occupiedTillIndex, 1);
    // Items go from the last index down. Taking index 1 leaves one item, and taking index 0
    // empties the rack, clears its product and tag, and drops it from the shopping list.
    rack->OnItemRemoved_Bought(customer, 1);
    rack->OnItemRemoved_Bought(customer, 0);
    EXPECT_EQ(customer->boughtProducts, (std::vector<Product*>{ProductAt(0, 0), ProductAt(0, 0)}));
    EXPECT_EQ(customer->boughtProductsIndices, (std::vector<int>{0, 0}));
    EXPECT_EQ(rack->occupiedTillIndex, -1);
    EXPECT_EQ(rack->storedProductID, ProductID::none);
    EXPECT_EQ(rack->setPriceInteractable->TagText(), "");
    EXPECT_FALSE(Listed(rack));
    const auto& record = rack->furniture->furnitureDataKVP.second.rackComponentsForSaving[0];
    EXPECT_EQ(record.numOfStoredProducts, 0);
    EXPECT_EQ(record.storedProductPrefabIndexInLicense, 0) << "an emptied rack keeps its last product's address";
}

// The second item is counted as soon as it is sent, so a customer can take it before it lands. The
// landing must then find nothing to settle.
TEST_F(Racks, ACustomerTakingItemsWhileOneFliesBreaksNothing) {
    Box* box = CarriedBox(ProductAt(0, 0), true);
    Rack* rack = StarterRack();
    rack->setEnabled(true);
    auto* customer = e().CreateObject("Customer")->AddComponent<CustomerController>();
    rack->OnItemAdded();
    driver->Wait(0.25);
    rack->OnItemAdded();  // in flight now
    driver->Frames(2);
    while (rack->occupiedTillIndex >= 0) rack->OnItemRemoved_Bought(customer, rack->occupiedTillIndex);
    driver->Wait(0.4);
    EXPECT_EQ(rack->occupiedTillIndex, -1);
    EXPECT_FALSE(Panel()->IsOpen());
    // Both items reach the customer, the flying one included, and the box is down by the same two:
    // 12 - 2 - 1 = 9.
    EXPECT_EQ(customer->boughtProducts.size(), 2u);
    EXPECT_EQ(box->wearableBox->occupiedTillIndex, 9);
}

TEST_F(Racks, NothingSettlesWhileGameTimeStandsStill) {
    CarriedBox(ProductAt(0, 0), true);
    Rack* rack = StarterRack();
    rack->setEnabled(true);
    rack->OnItemAdded();
    // Stops game time while WaitReal still runs on the real clock, so a whole second passes
    // without the item moving.
    eng::Time::setTimeScale(0);
    driver->WaitReal(1.0);
    EXPECT_EQ(rack->setPriceInteractable->TagText(), "") << "the item has not landed";
    // The time scale is global, so it is set back here; the wait below needs game time to run.
    eng::Time::setTimeScale(1);
    driver->Wait(0.25);
    // With game time running the same item lands within 0.25 seconds, and the tag shows the cost,
    // as no price has been set.
    EXPECT_EQ(rack->setPriceInteractable->TagText(), "$6.00");
}

}  // namespace
}  // namespace garmora
