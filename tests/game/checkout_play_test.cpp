// Serving at the counter in the real gameplay scene, with customers that stand in line, lay their
// items out, pay and leave: cash and card payments through the counter view's own buttons, the
// order of effects of an accepted payment, the cash, and the queue moving up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/products/ShelfPrice.h"
#include "scene/CheckoutDriver.h"
#include "scene/GameScenes.h"
#include "store_operation/checkout/CartItemInteractable.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/checkout/Payment.h"
#include "store_operation/checkout/PosDisplay.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "support/GameplayGame.h"
#include "support/TillCustomer.h"

namespace garmora {
namespace {

using testsupport::TillCustomer;

// Plays the checkout through the whole game scene. Boot must come first, as it fills the pointers
// the other helpers use; ToCounter puts the player at the till; Queue adds customers who write
// what they do into the shared journal, which Of then reads back for one of them.
class CheckoutPlay : public ::testing::Test {
protected:
    // Boots the game with the tutorial done; the separator is the run's, so it is set first.
    void Boot(char separator = '.') {
        SetDecimalSeparator(separator);
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        ASSERT_NE(refs->CheckOutTable, nullptr);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        checkout = std::make_unique<CheckoutDriver>(game.engine(), *driver);
        // One product serves for all the customers, so a bill depends only on the number of items.
        product = refs->ProductsManager->GetProduct(0, 0);
        ASSERT_NE(product, nullptr);
    }
    // The counter flag and the separator are global and outlive the fixture, so they are put back
    // for whichever test runs next.
    void TearDown() override {
        GameConstants::playerAtCounter = false;
        SetDecimalSeparator('.');
    }
    void ToCounter() {
        refs->CheckOutTable->GoToCashCounter();
        // The walk to the counter takes game time; the flag is checked only after this wait.
        driver->Wait(1.2);
        ASSERT_TRUE(GameConstants::playerAtCounter);
    }
    // Builds a customer carrying the same product `items` times and joins it to the line. The
    // count of customers at the checkout is raised here by hand, next to the join.
    TillCustomer* Queue(const std::string& name, int items) {
        auto* c = TillCustomer::Make(game.engine(), name, std::vector<Product*>(static_cast<std::size_t>(items), product));
        c->journal = &journal;
        ++GameConstants::noOfCustomersAtCheckout;
        refs->CheckOutQueueController->Join(c);
        return c;
    }
    float Price() const { return ShelfPrice(*product); }
    // The texts the till's screen shows.
    std::vector<std::string> TillTexts() {
        // The till's screen is found as the parent of its end panel, so the panel has to remain a
        // direct child of the screen.
        const eng::Transform* screen = refs->CheckOutSystem->posDisplay->endPanel->transform()->parent();
        std::vector<std::string> out;
        // Keeps a visible text if the screen is among its ancestors. The inner loop climbs from
        // the text's own object to the root, where the parent is null, and stops at the first
        // match.
        for (const eng::ui::Text* t : game.engine().GetModule<eng::ui::UiSystem>()->VisibleTexts())
            for (const eng::Transform* at = t->gameObject()->transform(); at; at = at->parent())
                if (at == screen) {
                    out.push_back(t->text());
                    break;
                }
        return out;
    }
    // Journal lines read "name event". The space in the prefix keeps "Ann" from matching a longer
    // name, and the cut removes both name and space: "Ann pays" becomes "pays".
    std::vector<std::string> Of(const std::string& who) const {
        std::vector<std::string> out;
        for (const auto& j : journal)
            if (j.rfind(who + " ", 0) == 0) out.push_back(j.substr(who.size() + 1));
        return out;
    }

    // Declared before the two drivers, which are built on its engine; members are destroyed in
    // reverse order, so the drivers go first.
    testsupport::GameplayGame game;
    ReferenceManager* refs = nullptr;
    std::unique_ptr<eng::PlayDriver> driver;
    std::unique_ptr<CheckoutDriver> checkout;
    Product* product = nullptr;
    std::vector<std::string> journal;
};

TEST_F(CheckoutPlay, ThreeQueuedCustomersAreServedAndTheQueueMovesUp) {
    Boot();
    ToCounter();
    // A braced list is evaluated from left to right, which guarantees that Ann joins first, Bob
    // second and Cid third.
    std::vector<TillCustomer*> line = {Queue("Ann", 2), Queue("Bob", 1), Queue("Cid", 3)};
    line[0]->pays = PaymentType::Cash;
    line[1]->pays = PaymentType::Card;
    const float startCash = PrefsManager::playerCash();
    std::vector<long long> cashAtEnd;
    // The event is static and the handler writes to a local list, so it must be unsubscribed
    // before the test returns.
    CheckOutSystem::OnEndCheckout.Subscribe(this, [&] { cashAtEnd.push_back(eng::ToCents(PrefsManager::playerCash())); });
    // Sums are kept in whole cents, so they can be compared exactly without float error.
    long long expected = eng::ToCents(startCash);
    std::vector<long long> expectedAtEnd;
    for (TillCustomer* c : line) {
        const CheckoutDriver::Result r = checkout->Serve(60);
        ASSERT_TRUE(r) << c->gameObject()->name() << ": " << r.error;
        float sub = 0;
        // Adds the price item by item with the till's own rounding; one multiplication could round
        // differently.
        for (std::size_t k = 0; k < c->items.size(); ++k) sub = AddToSubTotal(sub, Price());
        expected += eng::ToCents(sub);
        expectedAtEnd.push_back(expected);
        // Up by exactly the subtotal, whatever change or card amount was handed over (extra change
        // is taken back 1.5 s later; the driver gives exact change).
        EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), expected) << c->gameObject()->name();
        driver->Wait(3.0);  // the customer takes its receipt and leaves; the next moves up
        EXPECT_TRUE(c->left) << c->gameObject()->name();
    }
    CheckOutSystem::OnEndCheckout.Unsubscribe(this);
    // Each entry was read inside the announcement, so a credit made afterwards would leave the
    // previous total in the list. Equal lengths also show one announcement per customer.
    EXPECT_EQ(cashAtEnd, expectedAtEnd) << "the cash is credited before the end of the checkout is announced";
    // Returns the list's length when the entry is missing, which makes the order check below fail.
    auto pos = [](const std::vector<std::string>& v, const std::string& what) {
        return std::find(v.begin(), v.end(), what) - v.begin();
    };
    for (const char* who : {"Ann", "Bob", "Cid"}) {
        const std::vector<std::string> j = Of(who);
        const auto pays = pos(j, "pays"), accepts = pos(j, "accepts"), receipt = pos(j, "receipt");
        // The receipt has to be the last entry but one, directly before "leaves": in a journal of
        // five entries it stands at index 3.
        EXPECT_TRUE(pays < accepts && accepts < receipt && receipt + 1 == static_cast<long>(j.size()) - 1) << who;
        EXPECT_EQ(j.back(), "leaves") << who;
    }
    const std::vector<std::string> bob = Of("Bob"), cid = Of("Cid");
    // Bob joined behind one customer and Cid behind two, so their journals must open with each
    // slot on the way to the till; a skipped slot would show here.
    EXPECT_EQ((std::vector<std::string>{bob[0], bob[1]}), (std::vector<std::string>{"slot 1", "slot 0"}));
    EXPECT_EQ((std::vector<std::string>{cid[0], cid[1], cid[2]}), (std::vector<std::string>{"slot 2", "slot 1", "slot 0"}));
    EXPECT_TRUE(refs->CheckOutQueueController->AllQueuedCustomers.empty());
    EXPECT_EQ(refs->CheckOutQueueController->currentEmptyQueueIndex, 0);
    EXPECT_EQ(GameConstants::noOfCustomersAtCheckout, 0);
    const nlohmann::json snap = CheckoutDriver::Snapshot();
    EXPECT_EQ(snap["slots"][0], nullptr);
    EXPECT_EQ(snap["playerAtCounter"], true);
}

TEST_F(CheckoutPlay, AWrongChangeIsRefusedWithARedHintAndTheChangeCanBeMended) {
    Boot();
    ToCounter();
    TillCustomer* ann = Queue("Ann", 1);
    // Pay by cash: tap the items, then the notes.
    for (int i = 0; i < 600 && !ann->payment->gameObject()->activeInHierarchy(); ++i) {
        if (refs->ProductsSpawner->NextTappableItem() && refs->ProductsSpawner->NextTappableItem()->Tappable())
            ASSERT_TRUE(checkout->TapOn("counter-item"));
        driver->Frames(2);
    }
    // Set before the tap, so the test decides between cash and card and not the customer.
    ann->payment->paymentType = PaymentType::Cash;
    ASSERT_TRUE(checkout->TapOn("payment"));
    driver->Frames(3);
    ASSERT_TRUE(refs->CheckOutSystem->CashPanel->activeInHierarchy());
    const nlohmann::json due = CheckoutDriver::Snapshot();
    EXPECT_EQ(due["panel"], "change");
    EXPECT_EQ(due["paymentType"], "cash");
    const float cash = PrefsManager::playerCash();
    ASSERT_TRUE(driver->Click("OkBttn"));  // nothing given: too little unless nothing is due
    driver->Wait(0.4);
    // The customer may hand over the exact bill, and then the OK above has already been accepted.
    // Only when change is due is the refusal checked and the change given. The threshold is a
    // tenth of a cent, so a float remainder doesn't count as change.
    if (refs->CheckOutSystem->RemainingToGive > 0.001f) {
        EXPECT_TRUE(driver->HasVisibleText("Incorrect payment amount"));
        EXPECT_EQ(Of("Ann").back(), "refuses");
        EXPECT_FLOAT_EQ(PrefsManager::playerCash(), cash);
        ASSERT_TRUE(checkout->GiveChange());
    }
    driver->Frames(3);
    // Both branches end here with an accepted payment, so the cash must have grown by the bill for
    // one item in either case.
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), eng::ToCents(cash) + eng::ToCents(AddToSubTotal(0, Price())));
    EXPECT_FALSE(refs->CheckOutSystem->CashPanel->activeInHierarchy());
    // The accepted payment's "Thank you!" is all the till shows, until its screen is reset.
    EXPECT_EQ(TillTexts(), std::vector<std::string>{"Thank you!"});
    // Waits slightly longer than the panel's own life time, so the check follows a changed
    // setting.
    driver->Wait(refs->CheckOutSystem->posDisplay->endPanelLifeTime + 0.2f);
    EXPECT_EQ(TillTexts(), std::vector<std::string>{"Ready"});
}

TEST_F(CheckoutPlay, TheCardKeypadWithACommaTakesTheSubtotalAndRefusesACentOff) {
    Boot(',');
    ToCounter();
    TillCustomer* ann = Queue("Ann", 3);
    for (int i = 0; i < 600 && !ann->payment->gameObject()->activeInHierarchy(); ++i) {
        if (auto* item = refs->ProductsSpawner->NextTappableItem(); item && item->Tappable())
            ASSERT_TRUE(checkout->TapOn("counter-item"));
        driver->Frames(2);
    }
    ann->payment->paymentType = PaymentType::Card;
    ASSERT_TRUE(checkout->TapOn("payment"));
    driver->Wait(1.0);  // the card's way into the reader
    ASSERT_TRUE(refs->CheckOutSystem->CardTerminalObj->activeInHierarchy());
    EXPECT_TRUE(driver->HasVisibleText(","));  // the separator key
    const float total = refs->CheckOutSystem->subTotal;
    // One cent more than the bill, written as the till writes money with its leading currency sign
    // cut off: "$7,50" would become "7,50".
    const std::string typed = TillMoneyText(AddToSubTotal(total, 0.01f)).substr(1);
    // Maps each character to its button's name: '7' is clicked as "Key7" and the comma as
    // "SeparatorKey".
    for (char c : typed) ASSERT_TRUE(driver->Click(c == ',' ? "SeparatorKey" : std::string("Key") + c));
    ASSERT_TRUE(driver->Click("OkKey"));
    driver->Wait(0.4);
    EXPECT_TRUE(driver->HasVisibleText("Incorrect payment amount"));
    EXPECT_TRUE(refs->CheckOutSystem->CardTerminalObj->activeInHierarchy());
    const float cash = PrefsManager::playerCash();
    // The refused amount stays on the keypad, so it is undone one character at a time before the
    // right amount is typed.
    for (std::size_t i = 0; i < typed.size(); ++i) ASSERT_TRUE(driver->Click("UndoKey"));
    ASSERT_TRUE(checkout->TypeAmount());
    driver->Frames(2);
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), eng::ToCents(cash) + eng::ToCents(total));
}

TEST_F(CheckoutPlay, ServingUnderAStoppedClockGivesUpAfterAsManyRealSeconds) {
    Boot();
    ToCounter();
    Queue("Ann", 1);
    game.engine().time().timeScale = 0.f;  // as behind a full-screen ad waiting for its Close
    // Measured on the unscaled clock, since game time doesn't advance at a time scale of 0.
    const double realStart = game.engine().time().unscaledTimeAsDouble;
    const CheckoutDriver::Result r = checkout->Serve(5);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.error.find("the game clock stood still"), std::string::npos) << r.error;
    // The limit of 5 passed to Serve has to run out in real seconds; 0.2 s are allowed for the
    // frames around it.
    EXPECT_NEAR(game.engine().time().unscaledTimeAsDouble - realStart, 5.0, 0.2);
    game.engine().time().timeScale = 1.f;
}

TEST_F(CheckoutPlay, ServingAwayFromTheCounterFailsAndLeavingRestoresTheWalk) {
    Boot();
    // The player has not yet gone to the counter, so serving must end with code 1.
    EXPECT_EQ(checkout->Serve(5).code, 1);
    ToCounter();
    EXPECT_EQ(checkout->TapOn("counter-item").code, 1);  // nothing on the counter
    ASSERT_TRUE(driver->Click("Leave"));
    driver->Wait(0.5);
    // Leaving has to undo all three effects of standing at the till: the flag, the table that
    // can't be used again, and the counter camera.
    EXPECT_FALSE(GameConstants::playerAtCounter);
    EXPECT_TRUE(refs->CheckOutTable->canInteract);
    EXPECT_FALSE(refs->CheckOutTable->cashCounterCam->activeSelf());
}

}  // namespace
}  // namespace garmora
