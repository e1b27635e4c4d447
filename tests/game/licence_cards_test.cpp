// The licences tab's product licence cards and buying a licence: a purchase in whole cents with
// its reports, the card's look by level, language and ownership, an owned licence never sold
// twice, the merge of the licence files over a restart, and a crash right after a purchase.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/licenses/LicenseCard.h"
#include "progression/licenses/LicenseCards.h"
#include "progression/licenses/LicenseFile.h"
#include "progression/licenses/LicenseManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// The tests reach the game through the base's `game`, `driver` and `refs`. Reboot replaces the
// last two, so a card, manager or record pointer taken before it must be fetched again afterwards.
class LicenceCards : public testsupport::StockPlay {
protected:
    // The index is the card's place in the list, which the tests use as the licence number. at()
    // throws on a number out of range.
    LicenseCard* Card(int n) { return refs->StoreUIManager->licenseStoreUI->allLicenseCards.at(static_cast<std::size_t>(n)); }
    std::string RedHint() { return UICanvases::Instance()->hintCanvas->hintText->text(); }
    // A failed ASSERT in here leaves only this helper, and the calling test carries on.
    void OpenLicences() {
        ASSERT_TRUE(driver->Click("Store"));
        driver->WaitReal(0.6);
        ASSERT_TRUE(driver->Click("Licenses"));
        driver->Frames(2);
    }
    nlohmann::json Licences() { return LicensesState(); }
    std::string Look(int n) {
        // The state is kept in a local because the loop holds references into it. Looping straight
        // over a temporary's "cards" would leave them dangling.
        const nlohmann::json state = Licences();
        for (const auto& c : state["cards"])
            if (c["license"] == n) return c["look"];
        // Tells a missing card apart from each real look, so a comparison fails with a readable
        // word.
        return "none";
    }
    // What the unlock reports said, item level first.
    std::vector<std::string> UnlockLevels() {
        // Values are kept in the order reported and other parameters are dropped. Comparing with a
        // one-element list therefore also catches a second level being reported.
        std::vector<std::string> out;
        for (const auto& ev : testsupport::GameplayGame::Analytics())
            if (ev.name == "Unlock")
                for (const auto& [k, v] : ev.params)
                    if (k == "ItemLevel") out.push_back(v);
        return out;
    }
    // A crash goes through Close and an ordinary exit through Leave. The same `game` then boots
    // again, so what was stored before is what the new run finds.
    void Reboot(bool crash) {
        if (crash)
            game.Close();
        else
            game.Leave();
        game.Boot();
        // The old driver was made for the engine of the previous run, so a new one is made before
        // anything is clicked or waited for.
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(1.1);
    }
};

TEST_F(LicenceCards, TheFirstLicenceIsBoughtWithExactlyItsPriceAndReportsItemLevelTwo) {
    ASSERT_NE(AnalyticsManager::Instance(), nullptr);  // the gameplay scene makes the hub
    PrefsManager::setShopLevel(2);
    // One cent below the price of 250, the closest amount that must still be refused.
    PrefsManager::setPlayerCash(249.99f);
    OpenLicences();
    EXPECT_TRUE(driver->HasVisibleText("$250", "Street Style"));
    const std::size_t cardsBefore = Licences()["catalogue"].size();
    ASSERT_TRUE(driver->Click("Buy", "Street Style"));
    EXPECT_EQ(RedHint(), "Not enough cash!");
    // Compared in whole cents, so float noise in 249.99 cannot decide the result.
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 24999);
    EXPECT_EQ(PrefsManager::GetLicenseAt(1), 0);
    // The count is already 1 before anything is bought, because licence 0 is owned from the start.
    // The purchase below takes it to 2.
    EXPECT_EQ(PrefsManager::numOfPurchasedLicenses(), 1);
    EXPECT_FALSE(game.Exists("LicensesData_1.json"));

    int event = -1;
    // The handler writes to a local by reference, so it is unsubscribed under the same key as soon
    // as the click is done. An event of another type leaves `event` at -1.
    LicenseCard::onLicensePurchased.Subscribe(this, [&](int n, ProgressionObjectiveType t) {
        if (t == ProgressionObjectiveType::licenseAvailable) event = n;
    });
    PrefsManager::setPlayerCash(250.f);
    // Cleared after the refused click and the cash change, so the reports read below come from the
    // successful purchase.
    testsupport::GameplayGame::ClearAnalytics();
    ASSERT_TRUE(driver->Click("Buy", "Street Style"));
    LicenseCard::onLicensePurchased.Unsubscribe(this);
    EXPECT_EQ(event, 1);
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 0);
    EXPECT_EQ(PrefsManager::GetLicenseAt(1), 1);
    EXPECT_EQ(UnlockLevels(), std::vector<std::string>{"2"});
    bool designed = false;
    for (const auto& ev : testsupport::GameplayGame::Analytics())
        designed |= ev.kind == "design" && ev.name == "License_Bought_1";
    EXPECT_TRUE(designed);
    EXPECT_EQ(Look(1), "owned");
    EXPECT_TRUE(driver->HasVisibleText("Owned", "Street Style"));
    const nlohmann::json state = Licences();
    EXPECT_EQ(state["owned"], (std::vector<int>{0, 1}));
    EXPECT_EQ(state["purchased"], 2);
    EXPECT_EQ(state["catalogue"].size(), cardsBefore + 6) << "the licence's products join the catalogue";
    // The file holds the whole record, keys in order, the licence owned.
    const std::string file = game.ReadFile("LicensesData_1.json");
    // rfind with position 0 gives 0 only when the text starts with the prefix. The raw text is
    // compared because a parsed json object sorts its keys and would hide their order. The prefix
    // stops at the first product, so product details may change freely.
    EXPECT_EQ(file.rfind(R"({"myLicenseNum":1,"myNumOfProducts":6,"licensePrice":250,"reqShopLevel":2,"isUnLocked":true,"products":[{"productIdentity":)", 0), 0u) << file;
}

struct CardCase {
    int level;
    bool arabic;
    int owned;
    std::string look;
    // Empty means the label is not checked. For an Arabic case this is only the part before the
    // translated word.
    std::string lockedText;
};

TEST_F(LicenceCards, ACardShowsLockedWithItsLevelBuyableOrOwned) {
    LicenseData* four = refs->LicenseManager->GetLicenseAt(4);
    // The table depends on this level: 7 is one short of it and 8 just meets it.
    ASSERT_EQ(four->reqShopLevel, 8);
    for (const CardCase& c : {CardCase{7, false, 0, "locked", "Shop Level 8"}, CardCase{8, false, 0, "buyable", ""},
                              CardCase{7, true, 0, "locked", "8   "}, CardCase{7, false, 1, "owned", ""}}) {
        // Level, ownership and language are all set before UpdateUI, so no case inherits a value
        // from the one before. The last case has level 7 and an owned licence, which shows that
        // ownership outranks a level that is too low.
        PrefsManager::setShopLevel(c.level);
        PrefsManager::SetLicenseAt(4, c.owned);
        eng::loc::Loc()->SetLanguage(c.arabic ? "Arabic" : "English");
        Card(4)->UpdateUI();
        EXPECT_EQ(Look(4), c.look) << c.level << c.arabic << c.owned;
        // In Arabic the level comes first, then three blanks and the shipped word.
        const std::string locked = c.arabic ? c.lockedText + eng::loc::Text("Store/ShopLevel") : c.lockedText;
        if (!c.lockedText.empty()) EXPECT_EQ(Card(4)->lockedBttnText->text(), locked);
        // The price label is filled in whatever the look, even on a locked or owned card.
        EXPECT_EQ(Card(4)->licensePriceText->text(), "$1500");
    }
}

// A file that says not owned under a key of 1 shows owned and cannot be bought again.
TEST_F(LicenceCards, AnOwnedLicenceIsNeverSoldTwice) {
    // A copy, so the contradiction goes into the file and not into the manager's live record.
    LicenseData one = *refs->LicenseManager->GetLicenseAt(1);
    one.isUnLocked = false;
    ASSERT_TRUE(SaveLicenseFile(e().data(), one));
    PrefsManager::SetLicenseAt(1, 1);
    PrefsManager::setShopLevel(2);
    PrefsManager::setPlayerCash(1000.f);
    // Runs after both the file and the key are written, since it is what merges them.
    refs->LicenseManager->InitLicenses();
    Card(1)->UpdateUI();
    EXPECT_EQ(Look(1), "owned");
    // Calls the handler directly, without going through the button. Level 2 and 1000 in cash would
    // allow the purchase, so only ownership can stop it.
    Card(1)->OnLicenseBuyClicked();
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 100000);
    // Setting the key by hand does not raise the count, so 1 here means no purchase went through.
    EXPECT_EQ(PrefsManager::numOfPurchasedLicenses(), 1);
}

// An owned licence keeps every price, one not owned only its gift's; a licence without a file and
// one whose file is short keep none, the short file moved aside with one line.
TEST_F(LicenceCards, TheLicenceFilesMergeOverARestart) {
    LicenseManager* licences = refs->LicenseManager;
    // Works on a copy of the record and marks each listed product as priced by the player. A
    // `gift` of -1 marks none.
    auto priced = [&](int n, std::initializer_list<std::pair<int, float>> prices, int gift = -1) {
        LicenseData d = *licences->GetLicenseAt(n);
        for (const auto& [i, price] : prices) {
            d.products[static_cast<std::size_t>(i)].userPrice = price;
            d.products[static_cast<std::size_t>(i)].hasUserSetPrice = true;
        }
        if (gift >= 0) d.products[static_cast<std::size_t>(gift)].isClaimedAsGift = true;
        return d;
    };
    ASSERT_TRUE(SaveLicenseFile(e().data(), priced(1, {{0, 11.f}, {1, 12.f}})));
    ASSERT_TRUE(SaveLicenseFile(e().data(), priced(2, {{0, 21.f}, {1, 22.f}}, 1)));
    LicenseData shortFile = priced(4, {{0, 41.f}});
    shortFile.products.resize(3);
    ASSERT_TRUE(SaveLicenseFile(e().data(), shortFile));
    PrefsManager::SetLicenseAt(1, 1);
    // Licence 4 is made owned so that only its short file can explain the loss of the 41 price.
    PrefsManager::SetLicenseAt(4, 1);
    eng::Prefs().Save();
    // Reset just before the restart, so the lines counted below come from the new start.
    eng::Log::Reset();
    Reboot(false);
    const nlohmann::json prices = Licences()["prices"];
    const auto name = [&](int n, int i) {
        return refs->LicenseManager->GetLicenseAt(n)->products[static_cast<std::size_t>(i)].product->productName;
    };
    // Pairs that begin with a string become a JSON object, so order does not matter and an extra
    // price fails. The 21 of licence 2 is absent because only its product 1 is a gift.
    EXPECT_EQ(prices, (nlohmann::json{{name(1, 0), 11.0}, {name(1, 1), 12.0}, {name(2, 1), 22.0}})) << prices.dump();
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts lines and not mentions within a line.
    for (const auto& l : eng::Log::Captured()) lines += l.text.find("LicensesData_4.json") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(game.Exists("LicensesData_4.json")) << "moved aside";
    EXPECT_TRUE(game.Exists("LicensesData_1.json"));
    // Licence 4 stays owned without its file, because ownership comes from the key.
    EXPECT_EQ(Licences()["owned"], (std::vector<int>{0, 1, 4}));
}

TEST_F(LicenceCards, ALicenceBoughtJustBeforeACrashIsKeptAndPaidOnce) {
    PrefsManager::setShopLevel(2);
    PrefsManager::setPlayerCash(300.f);
    OpenLicences();
    ASSERT_TRUE(driver->Click("Buy", "Street Style"));
    // The test saves nothing itself after the click, so the purchase has to have stored its own
    // result by now.
    Reboot(true);
    EXPECT_EQ(PrefsManager::GetLicenseAt(1), 1);
    // 300 less one price of 250 leaves 50, or 5000 cents. A second charge or a lost one would show
    // here.
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 5000);
    EXPECT_EQ(PrefsManager::numOfPurchasedLicenses(), 2);
    const nlohmann::json state = Licences();
    EXPECT_EQ(state["owned"], (std::vector<int>{0, 1}));
    bool streetStyle = false;
    // Read after the reboot, so finding this name in the catalogue shows that the products
    // rejoined it from the stored ownership.
    const std::string first = refs->LicenseManager->GetLicenseAt(1)->products[0].product->productName;
    for (const auto& n : state["catalogue"]) streetStyle |= n == first;
    EXPECT_TRUE(streetStyle);
    EXPECT_TRUE(refs->LicenseManager->GetLicenseAt(1)->isUnLocked);
}

}  // namespace
}  // namespace garmora
