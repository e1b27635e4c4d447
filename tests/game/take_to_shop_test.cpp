// The level-up panel's way to the store's cards: the position tables of both licence sets, the
// expansions and the counter updates; the delayed scroll and its length; one highlight on the
// card, in view; the services tab while a licence is missing; an unset number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/licenses/LicenseCard.h"
#include "progression/store/TakeToShopController.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using C = TakeToShopController;

TEST(TakeToShopTables, EachCardNumberHasItsScrollPosition) {
    struct Case {
        // A function pointer lets one loop drive all five tables; they share the signature of a
        // card number in and a scroll position out.
        float (*remap)(int);
        int input;
        float value;
    };
    // The inputs sit at the edges of the tables. Old licences run down to 0 at card 12, yet 13
    // gives 1 again, so a number past the end goes back to the start of the list and is not
    // clamped to its last row. Card 3 gives 1 as well, and 4 is where the first step down begins.
    const Case cases[] = {
        {C::RemapOldLicenseIndexToRectValueNoPromo, 4, 0.7f},   {C::RemapOldLicenseIndexToRectValueNoPromo, 9, 0.3f},
        {C::RemapOldLicenseIndexToRectValueNoPromo, 12, 0.f},   {C::RemapOldLicenseIndexToRectValueNoPromo, 3, 1.f},
        {C::RemapOldLicenseIndexToRectValueNoPromo, 13, 1.f},   {C::RemapNewLicenseIndexToRectValueNoPromo, 4, 0.77f},
        {C::RemapNewLicenseIndexToRectValueNoPromo, 10, 0.23f}, {C::RemapNewLicenseIndexToRectValueNoPromo, 14, 0.f},
        {C::RemapNewLicenseIndexToRectValueNoPromo, 15, 1.f},   {C::RemapExpansionIndexToRectValueNoPromo, 2, 1.f},
        {C::RemapExpansionIndexToRectValueNoPromo, 4, 0.5f},    {C::RemapExpansionIndexToRectValueNoPromo, 7, 0.f},
        {C::RemapExpansionIndexToRectValueNoPromo, 10, 1.f},    {C::RemapStorageExpansionIndexToRectValueNoPromo, 6, 0.5f},
        {C::RemapCounterUpdatesIndexToRectValueNoPromo, 3, 1.f}, {C::RemapCounterUpdatesIndexToRectValueNoPromo, 4, 0.f},
        {C::RemapCounterUpdatesIndexToRectValueNoPromo, 5, 0.f}, {C::RemapCounterUpdatesIndexToRectValueNoPromo, 6, 1.f},
    };
    // The floats are compared exactly, so a remap has to return the very value listed and not one
    // computed close to it.
    for (const Case& c : cases) EXPECT_EQ(c.remap(c.input), c.value) << c.input;
}

class TakeToShop : public ::testing::Test {
protected:
    // A test's own pairs go in after the defaults. The new-set cases name isSmallStoreActive and
    // isNewLicensesActive a second time with 1 and rely on the later pair winning.
    eng::Engine& Boot(const std::vector<std::pair<std::string, int>>& prefs = {}) {
        std::vector<std::pair<std::string, int>> all = {
            {"TutorialCompleted", 1}, {"LicenseTutPref", 1}, {"isSmallStoreActive", 0}, {"isNewLicensesActive", 0}};
        all.insert(all.end(), prefs.begin(), prefs.end());
        eng::Engine& e = game.BootWithPrefs(all);
        e.StepSeconds(1.f, 0.05f);
        return e;
    }
    eng::Engine& e() { return game.engine(); }
    // Looked up again on each call, because a test that closes and boots the game twice gets a new
    // panel and a new controller.
    LevelUpCanvas* Panel() { return UICanvases::Instance()->levelUpCanvas; }
    C* Go() { return Panel()->takeToShopController; }
    // Takes a new snapshot at every call, so two calls with steps between them show different
    // moments.
    nlohmann::json Canvas() { return e().GetModule<eng::StateSnapshot>()->Take()["storeCanvas"]; }
    LicensesStoreUI* Licences() { return UICanvases::Instance()->storeUICanvas->licenseStoreUI; }

    testsupport::GameplayGame game;
};

TEST_F(TakeToShop, ALicenceCardScrollsIntoViewAfterTheDelayAndFlashesOnce) {
    // The licences page begins with licence 0's card, as the tables count: a licence past the
    // first row lands in view, not one row off.
    struct Case {
        // Counted from 0, while the tables count cards from 1: licence 3 of the old set expects
        // 0.7, the table's value for card 4, and licence 8 expects 0.3, the value for card 9.
        int licence;
        bool newSet;
        double scroll;
        float seconds;  // how long the scroll takes
    };
    // Licence 2 is the case that ends at scroll 1, and its scroll takes 0.1 s where the others
    // take 0.5 s.
    for (const Case c : {Case{3, false, 0.7, 0.5f}, Case{8, false, 0.3, 0.5f}, Case{2, false, 1.0, 0.1f},
                         Case{4, true, 0.77, 0.5f}, Case{7, true, 0.5, 0.5f}, Case{12, true, 0.0, 0.5f}}) {
        // On the first pass nothing has been booted yet, so Close has to accept a game that is not
        // open.
        game.Close();
        const int set = c.newSet ? 1 : 0;
        Boot({{"isSmallStoreActive", set}, {"isNewLicensesActive", set}});
        // The number has to be in the panel before the call, which takes no argument and finds the
        // card through it.
        Panel()->currentLicenseIndex = c.licence;
        Go()->OpenShop_Licenses();
        // Stops short of the 0.25 s delay: the page has already changed, but the scroll and the
        // highlight are still to come.
        e().StepSeconds(0.2f, 0.05f);
        EXPECT_EQ(Canvas()["page"], "licences");
        EXPECT_EQ(Canvas()["highlighted"], nullptr) << "not before 0.25 s";
        // The 0.05 s completes the delay, and the rest stops 0.02 s before the scroll ends. For a
        // 0.5 s scroll that is 0.73 s of 0.75 s, so a card that flashed at the start of its scroll
        // would be caught here.
        e().StepSeconds(0.05f + c.seconds - 0.02f, 0.01f);
        // The card list counts from 0 like the licence, so no 1 is added here.
        LicenseCard* card = Licences()->allLicenseCards[static_cast<std::size_t>(c.licence)];
        EXPECT_EQ(card->cardAnimPlays, 0) << c.licence;
        e().StepSeconds(0.1f, 0.01f);
        // Exactly one play: a highlight started again on every frame after the scroll would count
        // more.
        EXPECT_EQ(card->cardAnimPlays, 1) << c.licence;
        const nlohmann::json canvas = Canvas();
        EXPECT_EQ(canvas["open"], true);
        EXPECT_NEAR(canvas["scroll"].get<double>(), c.scroll, 1e-6) << c.licence;
        EXPECT_EQ(canvas["highlighted"]["kind"], "licence");
        EXPECT_EQ(canvas["highlighted"]["index"], c.licence);
        EXPECT_EQ(canvas["highlighted"]["inView"], true) << c.licence;
    }
}

TEST_F(TakeToShop, AnUnsetNumberOpensTheTabWithoutScrollOrHighlight) {
    Boot();
    // Zero stands for no number. The tab still opens, and the 1 s that follows outlasts the 0.25 s
    // delay and the 0.5 s scroll, so a late highlight would show.
    Panel()->currentLicenseIndex = 0;
    Go()->OpenShop_Licenses();
    e().StepSeconds(1.f, 0.05f);
    EXPECT_EQ(Canvas()["page"], "licences");
    EXPECT_EQ(Canvas()["highlighted"], nullptr);
    // The store is still on the licences page from the first half, so this also shows the page
    // changing to another tab.
    Panel()->currentExpansionIndex = 0;
    Go()->OpenShop_Expansions();
    e().StepSeconds(1.f, 0.05f);
    EXPECT_EQ(Canvas()["page"], "expansions");
    EXPECT_EQ(Canvas()["highlighted"], nullptr);
}

// The preferences from Boot grant neither licence, so both calls end on the services page with the
// outline of the matching card switched on, whatever number was asked for.
TEST_F(TakeToShop, WithoutTheirLicenceStorageAndCounterUpdatesLeadToTheServicesCard) {
    Boot();
    StoreUIManager* store = UICanvases::Instance()->storeUICanvas;
    Panel()->currentStorageExpIndex = 1;
    Go()->OpenShop_StorageExpansions();
    e().StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(Canvas()["page"], "services");
    EXPECT_TRUE(store->storageCardOutline->activeSelf());
    EXPECT_EQ(Canvas()["highlighted"]["kind"], "service");
    // The second half needs a new game: the first call has left the services page open, and the
    // page check would pass without the counter call doing anything.
    game.Close();
    Boot();
    // The earlier pointer belongs to the game just closed, so the store is fetched again before
    // its outline is read.
    store = UICanvases::Instance()->storeUICanvas;
    Panel()->currentCounterUpdateIndex = 4;
    Go()->OpenShop_CounterUpdates();
    e().StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(Canvas()["page"], "services");
    EXPECT_TRUE(store->cashCounterCardOutline->activeSelf());
}

}  // namespace
}  // namespace garmora
