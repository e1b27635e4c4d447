// The services tab's licence cards and the licences tab's queue upgrades: the upgrade cards' look
// by places owned and level, a purchase in whole cents, a purchase while the queue moves, one
// purchase handler however often a licence card is shown, the licences tab's pages, and the
// table's checks at start.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/persist/TextFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CounterUpdateCard.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/ServiceLicenseCard.h"
#include "player_stock/store/ServicesTabBuilder.h"
#include "player_stock/store/ServicesTabTable.h"
#include "player_stock/store/StoreUIManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "support/StockPlay.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

// Drives the store computer of a running game and checks the services tab's licence cards and the
// licences tab's queue upgrades, then the table behind them. Most tests write level, energy or
// cash straight to PrefsManager, show or refresh the cards, buy through a click or a direct
// handler call, and read the result back from the prefs, the card objects and the ServicesState
// snapshot. The prefs are shared with the game, so a card has to be refreshed after a test changes
// them. The table tests at the end need no running game: they parse JSON text or check an assets
// folder and compare the complete list of errors.
class ServicesTab : public testsupport::StockPlay {
protected:
    StoreUIManager& store() { return *refs->StoreUIManager; }
    LicensesStoreUI& tab() { return *store().licenseStoreUI; }
    template <class C>
    C* Card(const char* name) {
        // The path must match the scene's object names exactly; a name that isn't found gives null
        // instead of a failure here.
        eng::Transform* t = store().transform()->Find(std::string("Panel/ServicesPanel/") + name);
        return t ? t->gameObject()->GetComponent<C>() : nullptr;
    }
    COQueueLicenseCard* queueCard() { return Card<COQueueLicenseCard>("COQueueLicenseCard"); }
    std::string RedHint() { return UICanvases::Instance()->hintCanvas->hintText->text(); }
    // The upgrade cards' looks as the snapshot reads them, in card order.
    std::vector<std::string> Looks() {
        std::vector<std::string> out;
        const nlohmann::json state = ServicesState();
        for (const auto& u : state["queueUpgrades"]) out.push_back(u["look"]);
        return out;
    }
    // The store computer open on the licences tab's checkout-queue page, the cards refreshed.
    void ShowQueuePage() {
        // The store stays open between calls in one test, so the opening clicks are made just the
        // first time.
        if (!store().gameObject()->activeSelf()) {
            Open();
            ASSERT_TRUE(driver->Click("Licenses"));
        }
        // Level and places are changed in the prefs behind the tab's back; switching it off and on
        // makes the cards take them up.
        tab().gameObject()->SetActive(false);
        tab().gameObject()->SetActive(true);
        // Chosen after the switch, because showing the tab again puts it back on page 0.
        tab().OnCOQueueBttnClicked();
        driver->Frames(1);
    }
    void Open() {
        ASSERT_TRUE(driver->Click("Store"));
        driver->WaitReal(0.6);
    }
};

// The game's two upgrades (6 places at level 2, 7 at level 4) and an 8-place card at level 2:
// the level test comes before the next-in-line test.
TEST_F(ServicesTab, UpgradeCardsShowTheirLookByPlacesOwnedAndLevel) {
    // An ASSERT, since the indexes below depend on it: card 0 is the 6-place upgrade and card 1
    // the 7-place one.
    ASSERT_EQ(tab().AllCounterUpdateCards.size(), 2u);
    AddQueueUpgradeCard(e(), store(), QueueUpgradeRecord{8, 400, 2});
    struct Case {
        int level;
        std::vector<std::string> looks;
    };
    // With five places owned, the 6-place card is next in line and the other two wait for an
    // earlier purchase.
    PrefsManager::setCoQueueCount(5);
    // At level 2 the 7-place card still lacks its level 4, while the 8-place card has its level
    // but waits for place 7, hence "previous". At level 4 the 7-place card passes the level test
    // too and then waits for place 6.
    for (const Case& c : {Case{1, {"level", "level", "level"}}, Case{2, {"buyable", "level", "previous"}},
                          Case{4, {"buyable", "previous", "previous"}}}) {
        PrefsManager::setShopLevel(c.level);
        ShowQueuePage();
        EXPECT_EQ(Looks(), c.looks) << "level " << c.level;
    }
    // The loop ended at level 4, so this card now shows the text of the "previous" look; back at
    // level 2 the same label names the missing level instead.
    CounterUpdateCard* seven = tab().AllCounterUpdateCards[1];
    EXPECT_EQ(seven->requiredLvlTxt->text(), "Buy the previous upgrade first");
    EXPECT_EQ(tab().AllCounterUpdateCards[0]->queuePriceText->text(), "$100");
    PrefsManager::setShopLevel(2);
    ShowQueuePage();
    EXPECT_EQ(seven->requiredLvlTxt->text(), "Shop Level 4");

    // Bought at level 4: the card shows bought at once, the others 2 s later.
    PrefsManager::setShopLevel(4);
    ShowQueuePage();
    // More than the $100 price, so cash can't be what stops the purchase.
    PrefsManager::setPlayerCash(500.f);
    tab().AllCounterUpdateCards[0]->purchaseBttn->onClick.Invoke();
    EXPECT_EQ(PrefsManager::coQueueCount(), 6);
    EXPECT_EQ(Looks(), (std::vector<std::string>{"bought", "previous", "previous"}));
    // The two waits straddle the 2 s delay: at 1.9 s the next card is unchanged, at 2.1 s it has
    // moved on.
    driver->Wait(1.9);
    EXPECT_EQ(Looks()[1], "previous");
    driver->Wait(0.2);
    // Six places are owned now, which makes the 7-place card next; the 8-place one still waits for
    // it.
    EXPECT_EQ(Looks(), (std::vector<std::string>{"bought", "buyable", "previous"}));
}

TEST_F(ServicesTab, AnUpgradeIsPaidInWholeCents) {
    PrefsManager::setShopLevel(2);
    ShowQueuePage();
    CounterUpdateCard* six = tab().AllCounterUpdateCards[0];
    // One cent short of the price: 9999 against 10000. The refusal must leave both cash and places
    // as they were.
    PrefsManager::setPlayerCash(99.99f);
    six->OnQueueUpdateBuy();
    EXPECT_EQ(RedHint(), "Not enough cash!");
    EXPECT_EQ(PrefsManager::coQueueCount(), 5);
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 9999);
    // Exactly the price is enough and leaves 0 cents.
    PrefsManager::setPlayerCash(100.f);
    six->OnQueueUpdateBuy();
    EXPECT_EQ(PrefsManager::coQueueCount(), 6);
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 0);
    six->OnQueueUpdateBuy();  // a second tap buys nothing more
    EXPECT_EQ(PrefsManager::coQueueCount(), 6);
}

// Cash, places, the customer maximum and the event at once; the queue's places only once the
// queue has stopped moving.
TEST_F(ServicesTab, BuyingWhileTheQueueMovesRebuildsThePlacesWhenItStops) {
    PrefsManager::setShopLevel(2);
    PrefsManager::setPlayerCash(150.f);
    ShowQueuePage();
    CheckOutQueueController* queue = refs->CheckOutQueueController;
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->SlotCount(), 5);
    std::vector<int> events;
    // The event belongs to the class, not to one card, and the handler refers to a local vector,
    // so it has to be unsubscribed before the test returns.
    CounterUpdateCard::onCOCUpdatePurchased.Subscribe(this, [&](int n, ProgressionObjectiveType t) {
        events.push_back(n);
        EXPECT_EQ(t, ProgressionObjectiveType::counterUpdateAvailable);
    });
    // Set by hand to hold the queue in its moving state for as long as the test needs.
    GameConstants::isQueueAdvancing = true;
    CounterUpdateCard* six = tab().AllCounterUpdateCards[0];
    six->OnQueueUpdateBuy();
    CounterUpdateCard::onCOCUpdatePurchased.Unsubscribe(this);
    // One purchase raises the event once, with a count of 1 and not the new total of 6.
    EXPECT_EQ(events, std::vector<int>{1});
    // 150 - 100 leaves 50 dollars, checked as 5000 cents.
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 5000);
    EXPECT_EQ(refs->CustomersPoolManager->maxActiveCustomers, 6);
    // Several frames pass to show that the rebuild waits for the flag and not merely for the next
    // frame.
    driver->Frames(5);
    EXPECT_EQ(queue->SlotCount(), 5) << "the queue still moves";
    EXPECT_TRUE(six->rebuildPending());
    GameConstants::isQueueAdvancing = false;
    driver->Frames(2);
    EXPECT_EQ(queue->SlotCount(), 6);
    EXPECT_FALSE(six->rebuildPending());
}

TEST_F(ServicesTab, ALicenceCardHoldsOnePurchaseHandlerAfterThreeOpenings) {
    ASSERT_NE(AnalyticsManager::Instance(), nullptr);  // the gameplay scene makes the hub
    PrefsManager::setShopLevel(2);
    // Enough for two purchases at 10 each, so a doubled handler could show up as 5 left instead of
    // 15.
    PrefsManager::setEnergy(25);
    // Each pass shows the card again; a handler added on every showing would pile up to three.
    for (int i = 0; i < 3; ++i) {
        Open();
        ASSERT_TRUE(driver->Click("Services"));
        driver->Frames(2);
        ASSERT_TRUE(driver->HasVisibleText("LEVEL 2", "Checkout Queue"));
        ASSERT_TRUE(driver->Click("Close"));
        driver->WaitReal(0.6);
    }
    EXPECT_EQ(queueCard()->buyServiceBttn->onClick.Count(), 1u);
    Open();
    ASSERT_TRUE(driver->Click("Services"));
    driver->Frames(2);
    // Cleared after the openings, so the list below holds what the purchase and the frames after
    // it send.
    testsupport::GameplayGame::ClearAnalytics();
    ASSERT_TRUE(driver->Click("10", "Checkout Queue"));
    driver->WaitReal(0.6);
    EXPECT_EQ(PrefsManager::energy(), 15);
    EXPECT_EQ(PrefsManager::coQueueUpdateLicense(), 1);
    EXPECT_TRUE(driver->HasVisibleText("CHECKOUT QUEUE UNLOCKED!"));
    EXPECT_EQ(ServicesState()["queueLicense"]["look"], "bought");
    std::vector<std::string> names;
    for (const auto& ev : testsupport::GameplayGame::Analytics())
        if (ev.service != "backend") names.push_back(ev.name);  // the backend's copy of a design event aside
    // The comparison covers the order as well as the names, so moving one of these calls in the
    // purchase breaks it.
    EXPECT_EQ(names, (std::vector<std::string>{"Queue_License_Unlocked_2", "CurrencySink", "Unlock"}));
    ASSERT_TRUE(driver->Click("Next"));
    driver->WaitReal(0.6);
    EXPECT_FALSE(queueCard()->COQueueUpdateInstPanel->gameObject()->activeSelf());
    // The licences tab now offers the checkout-queue page.
    ASSERT_TRUE(driver->Click("Licenses"));
    driver->Frames(2);
    ASSERT_TRUE(driver->Click("Checkout Queue"));
    driver->Frames(2);
    EXPECT_EQ(tab().ShownPage(), 3);
    EXPECT_TRUE(driver->HasVisibleText("6 Places"));
}

TEST_F(ServicesTab, TheCashierLicenceRefusesWithoutEnergyAndLeavesItsButtonBelowItsLevel) {
    auto* cashier = Card<HireCashierLicenseCard>("CashierLicenseCard");
    ASSERT_NE(cashier, nullptr);
    // The level is met, which leaves energy as the reason for the refusal.
    PrefsManager::setShopLevel(5);
    // One less than the 20 the purchase costs; the refusal must change neither energy nor licence.
    PrefsManager::setEnergy(19);
    // The store is never opened in this test, so the card is brought up to date by hand before its
    // handler is called.
    cashier->UpdateAvailableStatus();
    cashier->OnCashierLicenseBuy();
    EXPECT_EQ(RedHint(), "Not enough energy.");
    EXPECT_EQ(PrefsManager::energy(), 19);
    EXPECT_EQ(PrefsManager::cashierLicense(), 0);
    int raised = 0;
    HireCashierLicenseCard::onCashierLicensePurchased.Subscribe(this, [&](int n, ProgressionObjectiveType t) {
        // Adds 1 for an event with both expected values and 0 for any other, so a wrong argument
        // leaves the count short.
        raised += n == -1 && t == ProgressionObjectiveType::cashierAvailable;
    });
    PrefsManager::setEnergy(20);
    cashier->OnCashierLicenseBuy();
    HireCashierLicenseCard::onCashierLicensePurchased.Unsubscribe(this);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(PrefsManager::energy(), 0);
    EXPECT_EQ(PrefsManager::cashierLicense(), 1);
    EXPECT_TRUE(cashier->HireCashierInstPanel->gameObject()->activeSelf());
}

// One row: the two prefs to set, and whether each page's button should then be shown.
struct TabCase {
    int queueLicence, storage;
    bool queueTab, storageTab;
};

TEST_F(ServicesTab, TheLicencesTabOffersTheQueueAndStoragePagesOnceOwned) {
    Open();
    ASSERT_TRUE(driver->Click("Licenses"));
    // All four combinations, so a button that followed the other page's pref would fail in the two
    // middle rows.
    for (const TabCase c : {TabCase{0, 0, false, false}, TabCase{1, 0, true, false}, TabCase{0, 1, false, true},
                            TabCase{1, 1, true, true}}) {
        PrefsManager::setCoQueueUpdateLicense(c.queueLicence);
        PrefsManager::setStorage(c.storage);
        // The buttons are set when the tab is shown, so the new prefs need a fresh showing.
        tab().gameObject()->SetActive(false);
        tab().gameObject()->SetActive(true);
        EXPECT_EQ(tab().coQueueBttn->gameObject()->activeSelf(), c.queueTab) << c.queueLicence << c.storage;
        EXPECT_EQ(tab().storageBttn->gameObject()->activeSelf(), c.storageTab) << c.queueLicence << c.storage;
        EXPECT_EQ(tab().ShownPage(), 0);
    }
    // Choosing a page must move the selected sprite: the expansion button gains it and the licence
    // button goes back to its unselected one.
    tab().OnExpansionBttnClicked();
    EXPECT_EQ(tab().ShownPage(), 1);
    EXPECT_EQ(tab().expansionBttnImage->sprite, tab().expansionBttnSelectedSprite);
    EXPECT_EQ(tab().licenseBttnImage->sprite, tab().licenseBttnUnSelectedSprite);
}

// ---- the table

TEST(ServicesTabTable, RefusesABadFieldNamingItsPointer) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Both licences are valid and the braces are left off, so a row can append its own upgrades
    // and be the single source of errors.
    const std::string ok = R"("queueLicense": {"energy": 10, "level": 2}, "cashierLicense": {"energy": 20, "level": 5})";
    // The first upgrade follows the five starting places and must therefore own 6. A missing field
    // is reported at the object that lacks it, an unknown one at the field itself.
    for (const Case& c : {
             Case{R"(, "queueUpgrades": [{"places": 6, "price": 100, "level": 2}, {"places": 7, "price": 0, "level": 4}])",
                  "store/services_tab.json: /queueUpgrades/1/price: must be a whole number of dollars from 1 to "
                  "100000000, not 0"},
             Case{R"(, "queueUpgrades": [{"places": 7, "price": 100, "level": 2}])",
                  "store/services_tab.json: /queueUpgrades/0/places: upgrade 0 must own 6 places, not 7"},
             Case{R"(, "queueUpgrades": [{"places": 6, "price": 100}])",
                  "store/services_tab.json: /queueUpgrades/0: missing field \"level\""},
             Case{R"(, "queueUpgrades": [{"places": 6, "price": 100, "level": 2, "colour": 1}])",
                  "store/services_tab.json: /queueUpgrades/0/colour: unknown field"},
         }) {
        const ServicesTabLoad load = ParseServicesTab("{" + ok + c.text + "}");
        EXPECT_EQ(load.errors, std::vector<std::string>{c.error}) << c.text;
    }
    // Energy may be 0 where a price starts at 1. The empty upgrade list adds no error here, as the
    // match with the layout is left to ServicesTabErrors.
    EXPECT_EQ(ParseServicesTab(R"({"queueLicense": {"energy": -1, "level": 2}, "cashierLicense": {"energy": 1, "level": 1},
                                   "queueUpgrades": []})")
                  .errors,
              std::vector<std::string>{"store/services_tab.json: /queueLicense/energy: must be a whole energy amount "
                                       "from 0 to 1000000, not -1"});
}

TEST(ServicesTabTable, EveryUpgradePlaceOfTheLayoutHasItsUpgradeAndNoMore) {
    EXPECT_TRUE(ServicesTabErrors(GARMORA_SOURCE_ASSETS).empty());
    testsupport::TempDir assets;
    // The next steps overwrite the table, so they work on a copy and leave the source assets
    // alone.
    std::filesystem::copy(GARMORA_SOURCE_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
    // The stream is a temporary: it closes at the end of the statement, so the whole text is on
    // disk before the check reads it.
    std::ofstream(assets.path() / kServicesTabFile) << R"({"queueLicense": {"energy": 10, "level": 2},
        "cashierLicense": {"energy": 20, "level": 5},
        "queueUpgrades": [{"places": 6, "price": 100, "level": 2}, {"places": 7, "price": 250, "level": 4},
                          {"places": 8, "price": 400, "level": 6}]})";
    // The layout's names run one behind the places: entry 2 owns place 8 and would need
    // QueueSlotUpgrade7.
    EXPECT_EQ(ServicesTabErrors(assets.path()),
              std::vector<std::string>{"store/services_tab.json: /queueUpgrades/2/places: the store layout has no "
                                       "QueueSlotUpgrade7 for place 8"});
    std::ofstream(assets.path() / kServicesTabFile) << R"({"queueLicense": {"energy": 10, "level": 2},
        "cashierLicense": {"energy": 20, "level": 5}, "queueUpgrades": [{"places": 6, "price": 100, "level": 2}]})";
    // The opposite mismatch: the table stops at 6 places while the layout goes on to 7. With no
    // entry to blame, the error points at the list.
    EXPECT_EQ(ServicesTabErrors(assets.path()),
              std::vector<std::string>{"store/services_tab.json: /queueUpgrades: no upgrade for the layout's "
                                       "QueueSlotUpgrade6 (7 places)"});
}

}  // namespace
}  // namespace garmora
