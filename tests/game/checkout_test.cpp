// The checkout: the queue's slots, spots and advance, the subtotal's rounding, the cash offers,
// payment acceptance, the change panel and the card keypad, and the counter's items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/products/Product.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/checkout/CardTerminal.h"
#include "store_operation/checkout/CartItemInteractable.h"
#include "store_operation/checkout/CashChangePanel.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutCustomer.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/checkout/CurrencyHolder.h"
#include "store_operation/checkout/MoneyTable.h"
#include "store_operation/checkout/Payment.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "store_operation/checkout/QueuePosition.h"
#include "store_operation/checkout/WaitForQueuePosition.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

// A customer that records what the checkout asks of it.
class FixtureCustomer : public eng::Component, public CheckoutCustomer {
public:
    // The same object is both the component in the scene and the customer the queue deals with.
    eng::Component& CheckoutComponent() override { return *this; }
    bool IsShoppingDone() const override { return true; }
    // This customer brings no payment object; tests hand amounts to the checkout system
    // themselves.
    Payment* PaymentOf() override { return nullptr; }
    void WalkToQueueSlot() override {
        // The hook is optional. It lets a test act at the very moment the queue sends the customer
        // to a slot.
        if (onSlot) onSlot(*this);
    }
    void WalkToWaitingSpot() override {}
    void StopQueueWaiting() override {}
    void OnSlotTakenFromSpot() override { ++happyFromSpot; }
    void PayBill() override { ++payBills; }
    void OnPayAcceptByPlayer() override {}
    void CollectReceipt() override { ++receipts; }
    void CompleteCheckOut_Cashier(float subtotal, ShoppingBag*) override { cashierSubtotals.push_back(subtotal); }
    // Reactions are appended with a trailing space, so one string shows their order and number:
    // "no no yes " is two refusals and then an acceptance.
    void Blend_Collect_No() override { reactions += "no "; }
    void Blend_Collect_Yes() override { reactions += "yes "; }
    void Blend_Collect_Happy() override { reactions += "happy "; }

    std::function<void(FixtureCustomer&)> onSlot;
    int happyFromSpot = 0, payBills = 0, receipts = 0;
    std::vector<float> cashierSubtotals;
    std::string reactions;
};

// Base of the checkout tests: an engine without a scene, to which each test adds only the objects
// it needs. Game state lives in statics shared by the whole test program, so the constructor sets
// a known start and the destructor clears what a test may have left behind.
class Checkout : public ::testing::Test {
protected:
    Checkout() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        // A fixed seed makes the random choices the same on each run.
        engine_.random().Seed(11);
        GameConstants::isTutorial = false;
        GameConstants::playerAtCounter = true;
        GameConstants::allProductsSpawned = false;
        GameConstants::isQueueAdvancing = false;
        GameConstants::rackWaitingIndexNegated = false;
        GameConstants::isCashierAtCounter = false;
        GameConstants::noOfCustomersAtCheckout = 0;
        // Five slots are in use, the size most queue tests build.
        PrefsManager::setCoQueueCount(5);
        PrefsManager::setIsCashierHired(0);
        SetDecimalSeparator('.');
    }
    ~Checkout() override {
        GameConstants::noOfCustomersAtCheckout = 0;
        GameConstants::playerAtCounter = false;
        GameConstants::isQueueAdvancing = false;
        GameConstants::allProductsSpawned = false;
        SetDecimalSeparator('.');
    }
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }

    // A queue of n default slots (slot 0 at the till) and the given number of waiting spots.
    CheckOutQueueController* Queue(int slots, int spots) {
        auto* q = engine_.CreateObject("Queue")->AddComponent<CheckOutQueueController>();
        for (int i = 0; i < slots; ++i) {
            auto* s = engine_.CreateObject("Slot" + std::to_string(i))->AddComponent<QueuePosition>();
            s->queueIndex = i;
            // Only slot 0 is the till; the others are places in line behind it.
            s->isCheckOutPos = i == 0;
            q->QueuePositions_Default.push_back(s);
        }
        for (int i = 0; i < spots; ++i)
            q->waitForQueuePositions.push_back(engine_.CreateObject("Spot" + std::to_string(i))->AddComponent<WaitForQueuePosition>());
        engine_.Step(1.f / 60.f);  // start: the slot list
        return q;
    }
    FixtureCustomer* Customer(const std::string& name) {
        return engine_.CreateObject(name)->AddComponent<FixtureCustomer>();
    }
    // Gives -1 for a customer without a slot, so whole lines can be compared as lists of numbers.
    static int SlotOf(const CheckoutCustomer* c) { return c->currentQueuePosition ? c->currentQueuePosition->queueIndex : -1; }

    testsupport::TempDir dir_;
    eng::Engine engine_;
};

// ---- the queue

TEST_F(Checkout, TillCustomerLeavingMovesEveryoneUpAndTheFirstWaitingTakesTheLastSlot) {
    // With five slots, A to E get one each, while F and G go to waiting spots.
    auto* q = Queue(5, 4);
    std::vector<FixtureCustomer*> c;
    for (const char* n : {"A", "B", "C", "D", "E", "F", "G"}) {
        c.push_back(Customer(n));
        q->Join(c.back());
        ++GameConstants::noOfCustomersAtCheckout;
    }
    ASSERT_EQ(q->currentEmptyQueueIndex, 5);
    ASSERT_EQ(q->waitingAtRackCustomers.size(), 2u);
    // Kept aside because F gives up the spot when it gets a slot, and the spot itself must then be
    // free.
    WaitForQueuePosition* fSpot = c[5]->currentWaitForQueuePosition;
    ASSERT_TRUE(fSpot && fSpot->isOccupied);

    q->LeaveTill(c[0]);
    // The flag goes up within the call, but the moves follow over later frames; hence the two
    // seconds of stepping before the line is checked.
    EXPECT_TRUE(GameConstants::isQueueAdvancing);
    engine_.StepSeconds(2.f);

    EXPECT_FALSE(GameConstants::isQueueAdvancing);
    // Everyone from B to F has moved one place, F from its spot into the last slot, and G still
    // waits without one.
    EXPECT_EQ((std::vector<int>{SlotOf(c[1]), SlotOf(c[2]), SlotOf(c[3]), SlotOf(c[4]), SlotOf(c[5]), SlotOf(c[6])}),
              (std::vector<int>{0, 1, 2, 3, 4, -1}));
    EXPECT_FALSE(fSpot->isOccupied);
    EXPECT_EQ(c[5]->happyFromSpot, 1);
    EXPECT_EQ(q->waitingAtRackCustomers, (std::vector<CheckoutCustomer*>{c[6]}));
    // The line is full again, so the next free slot is still past the end.
    EXPECT_EQ(q->currentEmptyQueueIndex, 5);
}

TEST_F(Checkout, ShortQueuesLeaveTheCursorAtTheNumberQueued) {
    struct Case {
        // How many join before the first one leaves, and where the cursor must then stand: two
        // leave one in line and the cursor at 1, one leaves nobody and the cursor at 0.
        int queued;
        int cursorAfter;
    };
    for (Case k : {Case{2, 1}, Case{1, 0}}) {
        auto* q = Queue(5, 2);
        // Both cases run in one engine and share the static count, so it starts again from zero
        // with each new queue.
        GameConstants::noOfCustomersAtCheckout = 0;
        std::vector<FixtureCustomer*> c;
        for (int i = 0; i < k.queued; ++i) {
            c.push_back(Customer("Q" + std::to_string(i)));
            q->Join(c.back());
            ++GameConstants::noOfCustomersAtCheckout;
        }
        q->LeaveTill(c[0]);
        engine_.StepSeconds(1.f);
        EXPECT_EQ(q->currentEmptyQueueIndex, k.cursorAfter) << k.queued << " queued";
        // From the cursor on, no slot may still be marked as taken, or the next to join would be
        // sent past a free place.
        for (int s = k.cursorAfter; s < 5; ++s) EXPECT_FALSE(q->AllQueuePositions[static_cast<std::size_t>(s)]->isOccupied) << s;
        if (k.queued == 2) EXPECT_EQ(SlotOf(c[1]), 0);
        // The next customer to join must get the very slot the cursor names.
        EXPECT_EQ(q->GetUnOccupiedQueuePosition()->queueIndex, k.cursorAfter);
    }
}

TEST_F(Checkout, WithEveryWaitingSpotTakenAnotherCustomerWaitsWhereItStands) {
    // One slot and one spot for three customers: A stands at the till, B takes the spot and the
    // third gets neither. It still counts as queued and as waiting, so it isn't lost when the line
    // moves.
    auto* q = Queue(1, 1);
    auto* a = Customer("A");
    auto* b = Customer("B");
    auto* d = Customer("C");
    for (auto* c : {a, b, d}) q->Join(c);
    EXPECT_NE(b->currentWaitForQueuePosition, nullptr);
    EXPECT_EQ(d->currentWaitForQueuePosition, nullptr);
    EXPECT_EQ(q->AllQueuedCustomers.size(), 3u);
    EXPECT_EQ(q->waitingAtRackCustomers.size(), 2u);
}

TEST_F(Checkout, ACustomerLeavingTheTillDuringAnAdvanceIsNotSkippedAndTheFlagClears) {
    auto* q = Queue(5, 2);
    std::vector<FixtureCustomer*> c;
    for (const char* n : {"A", "B", "C", "D"}) {
        c.push_back(Customer(n));
        q->Join(c.back());
        ++GameConstants::noOfCustomersAtCheckout;
    }
    // B is served the moment it reaches the till, while the advance still walks the line.
    c[1]->onSlot = [&](FixtureCustomer& self) {
        if (SlotOf(&self) == 0) {
            self.onSlot = nullptr;
            q->LeaveTill(&self);
        }
    };
    // Starts the advance that moves B to the till, where B's hook makes it leave at once. This
    // second departure falls inside the first advance, and C must still end at slot 0 and D at
    // slot 1.
    q->LeaveTill(c[0]);
    engine_.StepSeconds(3.f);
    EXPECT_FALSE(GameConstants::isQueueAdvancing);
    EXPECT_EQ(SlotOf(c[2]), 0);
    EXPECT_EQ(SlotOf(c[3]), 1);
    EXPECT_EQ(q->currentEmptyQueueIndex, 2);
    EXPECT_EQ(q->AllQueuedCustomers, (std::vector<CheckoutCustomer*>{c[2], c[3]}));
}

// ---- money

TEST(CheckoutSubtotal, EachScanRoundsToTheCentHalfToEven) {
    // Comparing floats for equality is sound here, because each sum is rounded to whole cents
    // before the next price is added, so errors can't build up. The values 0.125 and 0.375 are
    // exact in binary and so true ties: they go to the even cent, 0.12 and 0.38.
    EXPECT_EQ(AddToSubTotal(AddToSubTotal(AddToSubTotal(0.f, 1.10f), 2.20f), 3.30f), 6.60f);
    EXPECT_EQ(AddToSubTotal(0.f, 0.125f), 0.12f);
    EXPECT_EQ(AddToSubTotal(0.f, 0.375f), 0.38f);
    EXPECT_EQ(AddToSubTotal(19.99f, 0.01f), 20.f);
}

TEST(CheckoutOffer, OffersAreTheWholeAmountsAShopperCouldHandOver) {
    struct Case {
        float bill;
        std::vector<int> offers;
    };
    // Each note value rounds the bill up to its next multiple, and equal results appear once:
    // 12.50 gives 13, 15, 20, 20 and 50, listed as 13, 15, 20, 50. A bill of 20.00 gives 20 itself
    // and then the next multiples of the larger notes, 25, 30, 40 and 50.
    const Case cases[] = {{12.50f, {13, 15, 20, 50}},
                          {7.99f, {8, 10, 20, 50}},
                          {63.25f, {64, 65, 70, 80, 100}},
                          {20.00f, {20, 25, 30, 40, 50}},
                          {50.00f, {50, 55, 60, 100}}};
    for (const Case& c : cases) EXPECT_EQ(Payment::PossiblePayments(c.bill, {1, 5, 10, 20, 50}), c.offers) << c.bill;
}

TEST_F(Checkout, WithEnsureChangeAWholeBillIsNeverPaidExactly) {
    auto* pay = engine_.CreateObject("Payment")->AddComponent<Payment>();
    // The offer is drawn at random, so one draw proves little. A bill of 20 is the telling case,
    // since the exact amount is among its normal offers.
    for (int i = 0; i < 200; ++i) {
        const int offer = pay->CalculatePayment(20.f, true);
        EXPECT_GT(offer, 20);
    }
}

// Adds a checkout system with a customer already at the till. Tests set the bill directly, call
// ReceivePayment for what the customer hands over and ConfirmRemainingPayment for what the player
// answers.
class CheckoutPayment : public Checkout {
protected:
    void SetUp() override {
        system = engine_.CreateObject("CheckOutSystem")->AddComponent<CheckOutSystem>();
        customer = Customer("Payer");
        system->currentCustomer = customer;
        engine_.Step(1.f / 60.f);
        // Assigned again after the first frame, in which the system starts, so that tests begin
        // with a payer whatever the start does to the field.
        system->currentCustomer = customer;
    }
    // Sets the subtotal without scanning and gives the player a known amount of cash, so the
    // results can be worked out by hand.
    void Bill(float subTotal, float cash) {
        system->subTotal = subTotal;
        PrefsManager::setPlayerCash(cash);
    }
    CheckOutSystem* system = nullptr;
    FixtureCustomer* customer = nullptr;
};

TEST_F(CheckoutPayment, OverpaidChangeIsAcceptedWhileThePlayerHoldsItAndTakenBack) {
    // For a bill of 12.50 paid with 20, 7.50 is due, but the player hands over 10. Holding 10.00
    // is just enough: the sale adds 12.50, making 22.50, and the extra 2.50 is later taken back,
    // leaving 20.00. With 9.99 the change is refused and the cash stays as it was.
    struct Case {
        float cash;
        bool accepted;
        float cashAtOnce, cashLater;
    };
    for (Case k : {Case{10.f, true, 22.50f, 20.00f}, Case{9.99f, false, 9.99f, 9.99f}}) {
        Bill(12.50f, k.cash);
        customer->reactions.clear();
        system->ReceivePayment(20.f, PaymentType::Cash);
        EXPECT_FLOAT_EQ(system->RemainingToGive, 7.50f);
        EXPECT_EQ(system->ConfirmRemainingPayment(10.f, PaymentType::Cash), k.accepted) << k.cash;
        EXPECT_FLOAT_EQ(PrefsManager::playerCash(), k.cashAtOnce) << k.cash;
        // Long enough for the delayed withdrawal of the extra change to have happened.
        engine_.StepSeconds(1.6f);
        EXPECT_FLOAT_EQ(PrefsManager::playerCash(), k.cashLater) << k.cash;
        EXPECT_EQ(customer->reactions, k.accepted ? "happy " : "no ") << k.cash;
        system->ResetCheckOut();
        // Put back by hand after the reset, since the next sale needs a payer.
        system->currentCustomer = customer;
    }
}

TEST_F(CheckoutPayment, ExactChangeFromCoinsAndNoChangeDueAreAccepted) {
    Bill(12.50f, 100.f);
    system->ReceivePayment(20.f, PaymentType::Cash);
    // The coins add up to exactly the 7.50 due, and these values have no rounding error in binary.
    for (float v : {5.f, 1.f, 1.f, 0.5f}) system->GiveRemaining(v);
    EXPECT_TRUE(system->ConfirmRemainingPayment(system->RemainingPayment, PaymentType::Cash));
    // Only the subtotal is credited; neither the 20 received nor the change given passes through
    // the player's cash.
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 112.50f);

    system->ResetCheckOut();
    system->currentCustomer = customer;
    Bill(20.f, 100.f);
    system->ReceivePayment(20.f, PaymentType::Cash);
    // With nothing due, zero is the lowest amount accepted; even a cent below it is refused.
    EXPECT_FALSE(system->ConfirmRemainingPayment(-0.01f, PaymentType::Cash));
    EXPECT_TRUE(system->ConfirmRemainingPayment(0.f, PaymentType::Cash));
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 120.f);
}

TEST_F(CheckoutPayment, TooLittleChangeIsRefusedAndChangesNothing) {
    Bill(12.50f, 100.f);
    system->ReceivePayment(20.f, PaymentType::Cash);
    system->GiveRemaining(5.f);
    int ends = 0;
    // Counts announced checkouts in a local variable, so it has to be unsubscribed from the static
    // event before the test ends.
    CheckOutSystem::OnEndCheckout.Subscribe(this, [&] { ++ends; });
    EXPECT_FALSE(system->ConfirmRemainingPayment(system->RemainingPayment, PaymentType::Cash));
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 100.f);
    // A refusal keeps the payment open and the 5 already given, so adding 2.50 reaches the 7.50
    // due.
    EXPECT_TRUE(system->awaitingPayment);
    system->GiveRemaining(2.5f);
    EXPECT_TRUE(system->ConfirmRemainingPayment(system->RemainingPayment, PaymentType::Cash));
    EXPECT_EQ(ends, 1);
    CheckOutSystem::OnEndCheckout.Unsubscribe(this);
}

TEST_F(CheckoutPayment, ACardAmountMustBeTheSubtotalToTheCent) {
    Bill(12.34f, 50.f);
    system->ReceivePayment(12.34f, PaymentType::Card);
    // Unlike cash, where too much change may be accepted, a card amount is refused on both sides
    // of the bill, here by a single cent.
    EXPECT_FALSE(system->ConfirmRemainingPayment(12.35f, PaymentType::Card));
    EXPECT_FALSE(system->ConfirmRemainingPayment(12.33f, PaymentType::Card));
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 50.f);
    EXPECT_TRUE(system->ConfirmRemainingPayment(12.34f, PaymentType::Card));
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 62.34f);
    EXPECT_EQ(customer->reactions, "no no yes ");
}

TEST_F(CheckoutPayment, TheReceiptGoesToTheCustomerASecondAfterAcceptance) {
    Bill(5.f, 0.f);
    system->ReceivePayment(5.f, PaymentType::Card);
    ASSERT_TRUE(system->ConfirmRemainingPayment(5.f, PaymentType::Card));
    // Stops short of the second, and the next step goes just past it to 1.1 s, so the delay is
    // pinned from both sides.
    engine_.StepSeconds(0.9f);
    EXPECT_EQ(customer->receipts, 0);
    engine_.StepSeconds(0.2f);
    EXPECT_EQ(customer->receipts, 1);
}

// ---- the change panel and the money on the counter

TEST_F(CheckoutPayment, UndoAndResetKeepTheChangeAndTheMoneyInStep) {
    auto* holder = engine_.CreateObject("CurrencyHolder")->AddComponent<CurrencyHolder>();
    // The templates are registered under the names the code derives from their values, and their
    // build functions do nothing because only the number of pieces is checked.
    for (float v : {5.f, 1.f, 0.25f})
        holder->CurrencyPrefabs.push_back(eng::Prefab{CurrencyTemplateName(v), [](eng::GameObject&) {}});
    auto* panel = engine_.CreateObject("CashPanel")->AddComponent<CashChangePanel>();
    panel->checkOutSystem = system;
    panel->currencyHolder = holder;
    engine_.Step(1.f / 60.f);
    Bill(12.50f, 100.f);
    system->ReceivePayment(20.f, PaymentType::Cash);

    panel->OnClickUndo();  // nothing given yet
    EXPECT_FLOAT_EQ(system->RemainingPayment, 0.f);
    // Gives 7 in three pieces. Undo removes only the last, so the list, the pieces on the table
    // and the running sum must all show 5 and 1, which make 6.
    for (float v : {5.f, 1.f, 1.f}) panel->GiveRemaining(v);
    panel->OnClickUndo();
    EXPECT_EQ(panel->remainChangecontainer, (std::vector<float>{5.f, 1.f}));
    EXPECT_EQ(holder->CurrencyOnTable.size(), 2u);
    EXPECT_FLOAT_EQ(system->RemainingPayment, 6.f);

    SetDecimalSeparator(',');
    panel->GiveRemaining(0.25f);  // "0,25" still finds the 0.25 coin
    EXPECT_EQ(holder->CurrencyOnTable.size(), 3u);

    // A reset must clear the same three places that giving filled; a leftover in one would put the
    // next undo out of step.
    panel->OnClickReset();
    EXPECT_TRUE(panel->remainChangecontainer.empty());
    EXPECT_TRUE(holder->CurrencyOnTable.empty());
    EXPECT_FLOAT_EQ(system->RemainingPayment, 0.f);
}

// ---- the card keypad

TEST_F(Checkout, TheKeypadTakesAtMostTwoDecimalsAndSevenWholeDigits) {
    // The keys pressed in order, with "undo" as the test's own word for the undo button, and the
    // text the keypad must then hold.
    struct Case {
        char separator;
        std::vector<std::string> keys;
        std::string shown;
    };
    // A separator typed first gets a zero in front, and one undo takes both away. A third decimal,
    // a second separator, the other locale's separator and an eighth whole digit are ignored,
    // while a leading zero stays.
    const Case cases[] = {
        {'.', {"."}, "0."},
        {'.', {".", "undo"}, ""},
        {'.', {"1", ".", "2", "3", "4"}, "1.23"},
        {'.', {"1", ".", ".", "5"}, "1.5"},
        {'.', {"0", "5"}, "05"},
        {',', {"1", "2", ",", "5", "0"}, "12,50"},
        {',', {"1", "."}, "1"},
        {'.', {"1", "2", "3", "4", "5", "6", "7", "8"}, "1234567"},
        {'.', {"undo"}, ""},
    };
    for (const Case& c : cases) {
        SetDecimalSeparator(c.separator);
        auto* pad = engine_.CreateObject("Keypad")->AddComponent<CardTerminal>();
        // Called once the global separator has been set, so the new keypad works with this case's
        // character.
        pad->SetDecimalSeparator();
        for (const std::string& k : c.keys) k == "undo" ? pad->OnClickUndo() : pad->InPut(k);
        EXPECT_EQ(pad->InputValue, c.shown) << c.separator << " " << c.keys.size();
    }
    SetDecimalSeparator(',');
    EXPECT_EQ(ReadAmount("12,50"), 12.5f);
    EXPECT_EQ(ReadAmount("05"), 5.f);
    EXPECT_EQ(TillMoneyText(7.5f), "$7,50");
    SetDecimalSeparator('.');
    // Eight whole digits are too many to read as an amount and give no value, in line with the
    // limit of seven on the keypad.
    EXPECT_FALSE(ReadAmount("12345678").has_value());
    EXPECT_EQ(PlainNumberText(20.f), "20");
}

TEST_F(CheckoutPayment, TheKeypadsOkPaysTheTypedAmountAndKeepsItWhenRefused) {
    auto* pad = engine_.CreateObject("Keypad")->AddComponent<CardTerminal>();
    pad->checkOutSystem = system;
    Bill(7.5f, 0.f);
    pad->OnClickOk();  // nothing typed: nothing happens
    EXPECT_EQ(customer->reactions, "");
    // 7.4 is ten cents short of the bill of 7.50, so it is refused. The text stays, and a single
    // undo and a 5 turn it into 7.5, which counts as 7.50.
    for (const char* k : {"7", ".", "4"}) pad->InPut(k);
    pad->OnClickOk();
    EXPECT_EQ(pad->InputValue, "7.4");
    pad->OnClickUndo();
    pad->InPut("5");
    pad->OnClickOk();
    EXPECT_EQ(customer->reactions, "no yes ");
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 7.5f);
}

// ---- the counter's items

class CounterItems : public CheckoutPayment {
protected:
    void SetUp() override {
        // Runs first because the spawner needs the system, and the tests the customer, that it
        // creates.
        CheckoutPayment::SetUp();
        spawner = engine_.CreateObject("ProductsSpawner")->AddComponent<ProductsSpawner>();
        spawner->checkOutSystem = system;
        // Three positions for up to eight products, so a full basket has to reuse places on the
        // counter.
        for (int i = 0; i < 3; ++i) spawner->spawnPositions.push_back(engine_.CreateObject("Spot" + std::to_string(i)));
        for (int i = 0; i < 8; ++i) {
            auto* p = engine_.CreateObject("Product" + std::to_string(i))->AddComponent<Product>();
            p->productType = ProductType::shoes;
            // Eight items at this price make 8.80, three make 3.30 and two make 2.20, the totals
            // the tests expect.
            p->unitPrice = 1.10f;
            p->contentId = "p" + std::to_string(i);
            products.push_back(p);
        }
        engine_.Step(1.f / 60.f);
    }
    ProductsSpawner* spawner = nullptr;
    std::vector<Product*> products;
};

TEST_F(CounterItems, AnItemIsTappableSixTenthsOfASecondAfterItIsLaid) {
    spawner->SpawnProducts({products[0]}, customer);
    engine_.StepSeconds(0.2f + 1.f / 60.f);  // the first wait, then the item is laid
    CartItemInteractable* item = spawner->NextTappableItem();
    ASSERT_NE(item, nullptr);
    // At 0.58 s the item must still refuse taps, and 0.05 s later, past the 0.6 s limit, accept
    // them.
    engine_.StepSeconds(0.58f);
    EXPECT_FALSE(item->Tappable());
    engine_.StepSeconds(0.05f);
    EXPECT_TRUE(item->Tappable());
}

TEST_F(CounterItems, EightItemsScannedAsTheyLandChargeTheWholeSubtotalOnce) {
    spawner->SpawnProducts(products, customer);
    // && binds tighter than ||, so the first 30 frames run in any case, as nothing lies on the
    // counter at the start. After that the loop goes on while an item is left to tap, for at most
    // 600 frames.
    for (int frame = 0; frame < 600 && spawner->NextTappableItem() != nullptr || frame < 30; ++frame) {
        engine_.Step(1.f / 60.f);
        for (const auto& ref : spawner->cartInteractablesOnTable)
            if (CartItemInteractable* it = ref.Get(); it && it->Tappable()) it->onMouseDown();
    }
    EXPECT_EQ(spawner->NextTappableItem(), nullptr);
    // Scanned items stay in the list, so its length is the number laid out and not the number left
    // to scan.
    EXPECT_EQ(spawner->cartInteractablesOnTable.size(), 8u);
    EXPECT_FLOAT_EQ(system->subTotal, 8.80f);
    // The bill is asked for once, after the last item, and not with each scan.
    EXPECT_EQ(customer->payBills, 1);
}

TEST_F(CounterItems, ASecondLayoutStartsFromAnEmptyCounterAndZero) {
    system->subTotal = 4.f;  // left by a customer who never reached the till's reset
    spawner->SpawnProducts({products[0], products[1]}, customer);
    engine_.StepSeconds(1.5f);
    for (const auto& ref : spawner->cartInteractablesOnTable) ref->Scan();
    // Two items at 1.10; had the old 4.00 been kept, this would read 6.20.
    EXPECT_FLOAT_EQ(system->subTotal, 2.20f);
}

TEST_F(CounterItems, ACashierHiredMidCheckoutScansEachItemOnceAndCreditsOnce) {
    spawner->SpawnProducts({products[0], products[1], products[2]}, customer);
    engine_.StepSeconds(1.5f);
    spawner->cartInteractablesOnTable[0]->Scan();  // the player had scanned one
    PrefsManager::setIsCashierHired(1);
    GameConstants::isCashierAtCounter = true;
    eng::GameObject* cashierObj = engine_.CreateObject("Cashier");
    // Kept inactive until it is set up, so the cashier's start can't run before isSavedCashier
    // says that it already stands at the counter.
    cashierObj->SetActive(false);
    auto* cashier = cashierObj->AddComponent<CashierController>();
    cashier->isSavedCashier = true;  // standing at the counter
    cashierObj->SetActive(true);
    CashierManager::currentHiredCashier = cashier;
    spawner->ReSpawnProducts();
    spawner->ScanProducts();  // the cashier's arrival asks again
    engine_.Step(1.f / 60.f);
    EXPECT_TRUE(cashier->isWorking);
    engine_.StepSeconds(3.f);
    // A single entry of 3.30 shows two things: the item the player had scanned wasn't charged
    // again, and the second scan request brought no second credit.
    EXPECT_EQ(customer->cashierSubtotals, (std::vector<float>{3.30f}));
    EXPECT_EQ(spawner->cartInteractablesOnTable.size(), 3u);
    PrefsManager::setIsCashierHired(0);
    GameConstants::isCashierAtCounter = false;
    // The static reference would otherwise outlive the cashier, which belongs to this test's
    // engine.
    CashierManager::currentHiredCashier = eng::Ref<CashierController>{};
}

}  // namespace
}  // namespace garmora

namespace garmora {
namespace {

TEST(CheckoutNumbersLocale, TheSystemSeparatorFollowsTheLocaleVariablesInTheirOrder) {
    struct Case {
        // A null pointer means the variable is not set for this case.
        const char *lcAll, *lcNumeric, *lang;
        char separator;
    };
    // The first variable set wins, in the order LC_ALL, LC_NUMERIC, LANG: "en_US" in LC_NUMERIC
    // gives a point although LANG is French, and "C" in LC_ALL beats a German LANG. With none set
    // the result is a point.
    const Case cases[] = {{nullptr, nullptr, nullptr, '.'},           {nullptr, nullptr, "de_DE.UTF-8", ','},
                          {nullptr, "en_US.UTF-8", "fr_FR.UTF-8", '.'}, {"ru_RU.UTF-8", "en_GB", nullptr, ','},
                          {"C", nullptr, "de_DE", '.'},                 {nullptr, nullptr, "pt_BR", ','}};
    auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG")};
    // Copied as strings because the pointers from getenv may stop being valid once setenv changes
    // the variables. Afterwards the pointers serve only to tell an unset variable from an empty
    // one.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
    for (const Case& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_NUMERIC", c.lcNumeric);
        set("LANG", c.lang);
        EXPECT_EQ(SystemDecimalSeparator(), c.separator) << (c.lang ? c.lang : "-");
    }
    set("LC_ALL", saved[0] ? keep[0].c_str() : nullptr);
    set("LC_NUMERIC", saved[1] ? keep[1].c_str() : nullptr);
    set("LANG", saved[2] ? keep[2].c_str() : nullptr);
}

// Apart from the first, each document has one mistake, and the error must name its path. Values
// and labels are otherwise valid, so no other complaint should come first.
TEST(CheckoutContent, TheMoneyTableRefusesADenominationWithoutItsTemplate) {
    struct Case {
        const char* doc;
        const char* error;  // "" when it loads
    };
    const Case cases[] = {
        {R"({"denominations":[{"value":0.25,"label":"25c"}],"templates":[{"name":"0.25"}]})", ""},
        {R"({"denominations":[{"value":0.25,"label":"25c"}],"templates":[{"name":"0.5"}]})",
         "t.json: /denominations/0/value: no money template named '0.25'"},
        {R"({"denominations":[{"value":0,"label":"x"}],"templates":[]})", "t.json: /denominations/0/value: must be"},
        {R"({"denominations":[],"templates":[]})", "t.json: /denominations: must be a list of at least one"},
        {R"({"endPanelLifeTime":0,"denominations":[{"value":1,"label":"$1"}],"templates":[{"name":"1"}]})",
         "t.json: /endPanelLifeTime: must be"},
        {R"({"tip":1,"denominations":[{"value":1,"label":"$1"}],"templates":[{"name":"1"}]})", "t.json: /tip: unknown field"},
    };
    for (const Case& c : cases) {
        const MoneyTableLoad load = ParseMoneyTable(c.doc, "t.json");
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(load.ok()) << c.doc << (load.errors.empty() ? "" : load.errors[0]);
        } else {
            ASSERT_FALSE(load.errors.empty()) << c.doc;
            // Only the first error is compared, and only its beginning, so the wording after the
            // given text may change freely.
            EXPECT_EQ(load.errors[0].rfind(c.error, 0), 0u) << load.errors[0];
        }
    }
}

}  // namespace
}  // namespace garmora
