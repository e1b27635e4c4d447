// Store and storage expansions: the cards' and signs' looks by count and level, the pop-up and
// its purchase, the store following the count (walls, floors, the navigation mesh, placement
// volumes, dustbins, entrances), and the faults mended: buying out of order or twice through a
// closing pop-up, a pop-up closed unbought leaving a purchase pending, a stored count past the
// walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/store/StoreLayout.h"
#include "foundation/saves/SaveData.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionCardLook.h"
#include "progression/expansions/ExpansionInteractable.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/expansions/ExpansionPopUpCanvas.h"
#include "progression/expansions/ExpansionSettings.h"
#include "progression/expansions/ExpansionsScene.h"
#include "progression/expansions/StorageExpansionCard.h"
#include "progression/expansions/StorageExpansionManager.h"
#include "store_operation/day/DayController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

using Prefs = std::vector<std::pair<std::string, int>>;

// ExpansionLookOf is asked directly, with no game booted. A card at or below the count bought is
// owned whatever the level. For the others the shop level is checked before the predecessor, so a
// card that lacks both shows the level as its reason.
TEST(ExpansionLooks, TheNextOneSellsAtItsLevelTheRestWaitForLevelOrPredecessor) {
    struct Case {
        int bought, level, index, req;
        ExpansionLook look;
    };
    // Each row is bought, level, index, required level, look. With 2 bought, card 4 needs level
    // 12: at level 11 it answers level, and at 12 it answers previous because card 3 is still
    // unbought. Card 3 with its level of 10 turns from level to buy between 9 and 10.
    const Case cases[] = {
        {2, 10, 1, 4, ExpansionLook::owned},    {2, 10, 2, 7, ExpansionLook::owned},
        {2, 10, 3, 10, ExpansionLook::buy},     {2, 9, 3, 10, ExpansionLook::level},
        {2, 12, 4, 12, ExpansionLook::previous}, {2, 11, 4, 12, ExpansionLook::level},
        {0, 3, 1, 4, ExpansionLook::level},     {0, 4, 1, 4, ExpansionLook::buy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpansionLookOf(c.bought, c.level, c.index, c.req), c.look)
            << c.bought << " bought, level " << c.level << ", card " << c.index;
}

TEST(ExpansionContent, BrokenTablesNameTheFieldAndTheShippedOnesPass) {
    // The text is not valid JSON as it stands: the third store row holds the bare word PRICE where
    // a price pair belongs. It parses only after the lambda below has put a pair in.
    const std::string ok = R"({"unlockRoutineDelay": 2, "dustbins": {"B": {"name": "B", "expansion": 1}, "C": {"name": "C", "expansion": 2}},
      "sign": {"board": {"position": [0, 1, 0], "size": [1, 1, 0.1], "color": [0, 0, 0]},
               "post": {"position": [0, 0, 0], "size": [0.1, 1, 0.1], "color": [0, 0, 0]},
               "title": {"position": [0, 1, 0], "textSize": 0.1}, "text": {"position": [0, 1, 0], "textSize": 0.1},
               "target": {"position": [0, 1, 0], "size": [1, 2, 1]}},
      "store": [{"index": 1, "area": "A1", "title": "t", "picture": "p", "price": 500, "reqShopLevel": 4},
                {"index": 2, "area": "A2", "title": "t", "picture": "p", "price": 900, "reqShopLevel": 6},
                {"index": 3, "area": "A3", "title": "t", "picture": "p", PRICE, "reqShopLevel": 8}],
      "storage": [{"index": 1, "area": "S1", "title": "t", "picture": "p", "price": 400, "reqShopLevel": 5}]})";
    // Every call works on its own copy, so the placeholder is there again for the next price. The
    // five letters of PRICE give way to a whole key and value, which lets a case change the type
    // of the value as well as its size. The search is case-sensitive and so passes over the
    // lower-case price keys before it.
    const auto with = [&](const std::string& price) {
        std::string doc = ok;
        doc.replace(doc.find("PRICE"), 5, price);
        return ParseExpansionSettings(doc, "progression/expansions.json").errors;
    };
    EXPECT_TRUE(with(R"("price": 1500)").empty());
    // The path counts rows from 0, so /store/2 is the row whose index is 3. The whole list is
    // compared, which means one bad price must give exactly one error and nothing that follows
    // from it.
    const std::vector<std::string> want{"progression/expansions.json: /store/2/price: must be a whole number above 0"};
    EXPECT_EQ(with(R"("price": 0)"), want);
    EXPECT_EQ(with(R"("price": 12.5)"), want);
    // A number written as a string is refused, not converted.
    EXPECT_EQ(with(R"("price": "500")"), want);
    // This reads the real content folder, so an edit that breaks the expansion tables there fails
    // here too.
    EXPECT_TRUE(ExpansionContentErrors(GARMORA_SOURCE_ASSETS).empty());
}

// Each case boots the store with the prefs it needs, acts through signs, cards or the pop-up, and
// then reads the outcome from the prefs, the logged events and the JSON state. The helpers replace
// driver and refs at every boot, so pointers taken from the scene before a Boot or Restart must
// not be used after it.
class Expansions : public testsupport::StockPlay {
protected:
    ExpansionManager& m() { return *refs->expansionManager; }
    void Boot(Prefs prefs) {
        // The driver is built over the running engine, so it is dropped before the game closes and
        // made again only when the next engine is up.
        driver.reset();
        game.Close();
        // The tutorial is done unless the case says otherwise.
        if (std::none_of(prefs.begin(), prefs.end(), [](const auto& p) { return p.first == "TutorialCompleted"; }))
            prefs.push_back({"TutorialCompleted", 1});
        game.BootWithPrefs(prefs);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(1.1);
    }
    // Unlike Boot this passes no prefs: the game comes back with what it had stored, which is what
    // the tests of saved positions need.
    void Restart() {
        driver.reset();
        game.Restart();
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(1.1);
    }
    nlohmann::json State() { return ExpansionsState(); }
    // Looks at sign n from a couple of metres in front of it and presses the action button.
    void UseSign(int n) {
        // Signs are numbered from 1 and the vector from 0. A number outside the range throws from
        // at() instead of reading past the end.
        const eng::Transform* sign = StoreLayout::Find()->expansionSigns.at(static_cast<std::size_t>(n - 1));
        const eng::Vec3 at = sign->position();
        AimFrom(at + eng::Vec3{-1.8f, 0.f, 0.f}, at + eng::Vec3{0.f, 1.3f, 0.f});  // the signs face into the store
        // A failed ASSERT leaves only this helper, not the test that called it, so a missed aim is
        // followed by further failures in the caller. The first message is the one to read.
        ASSERT_EQ(refs->InteractionManager->currentHitObject.Get(), m().expansionInteractables.at(static_cast<std::size_t>(n - 1)))
            << "not aiming at the sign";
        ASSERT_TRUE(driver->Click("Use"));
        driver->WaitReal(0.6);
    }
    int Count(const std::string& designEvent) {
        int n = 0;
        // The name must match in full and the kind must be design, so Expansion_Unlocked_1 and
        // Expansion_Unlocked_PopUp are counted apart.
        for (const auto& ev : testsupport::GameplayGame::Analytics())
            if (ev.kind == "design" && ev.name == designEvent) ++n;
        return n;
    }
    // A walk between the two points that stays indoors (never out past the front walls).
    bool ReachesIndoors(const eng::Vec3& from, const eng::Vec3& to) {
        std::vector<eng::Vec3> corners;
        bool complete = false;
        const eng::NavMeshModule* nav = eng::NavMeshModule::Current();
        eng::Vec3 a, b;
        // Both points are first moved onto the mesh, at most 0.3 away. A point with no floor near
        // it therefore answers false before any path is asked for, and a path that ends short of
        // its goal counts as no path.
        if (!nav || !nav->SamplePosition(from, &a, 0.3f) || !nav->SamplePosition(to, &b, 0.3f) ||
            !nav->CalculatePath(a, b, corners, &complete) || !complete)
            return false;
        // Checking the corners is enough: a straight leg between two points with z above 0 cannot
        // dip below 0. Without this check a complete route leading out of the front and back in
        // would pass as an indoor one.
        return std::all_of(corners.begin(), corners.end(), [](const eng::Vec3& c) { return c.z > 0.f; });
    }
    std::string RedHint() { return UICanvases::Instance()->hintCanvas->hintText->text(); }
};

TEST_F(Expansions, CardsAndSignsAtTwoBoughtAcrossLevels) {
    struct Case {
        int level;
        std::vector<std::string> looks;
        std::string sign3;  // its text; signs 1 and 2 are hidden
        bool interactable;
    };
    // The two levels lie on either side of the third card's requirement of 10, so the card, its
    // sign's text and whether the sign can be used must all change together.
    const Case cases[] = {
        {9, {"owned", "owned", "level"}, "Reach Shop Level 10", false},
        {10, {"owned", "owned", "buy"}, "$3000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Boot({{"currentExpansion", 2}, {"shopLevel", c.level}});
        const nlohmann::json s = State();
        std::vector<std::string> looks;
        for (const auto& card : s["store"]["cards"]) looks.push_back(card["look"]);
        // Comparing whole lists also fixes the number of store cards at three.
        EXPECT_EQ(looks, c.looks);
        EXPECT_EQ(s["signs"][0]["shown"], false);
        EXPECT_EQ(s["signs"][1]["shown"], false);
        EXPECT_EQ(s["signs"][2]["shown"], true);
        EXPECT_EQ(s["signs"][2]["text"], c.sign3);
        EXPECT_EQ(s["signs"][2]["title"], "EXPANSION 4") << "the sign of the card with index 3";
        EXPECT_EQ(s["signs"][2]["interactable"], c.interactable);
        // The lock text is read only below level 10, since at 10 this card is for sale and not
        // locked.
        if (c.level < 10) EXPECT_EQ(m().expansionCards[2]->lockedBttnText->text(), "Shop Level 10");
    }
    // Nothing bought at level 10: card 2 asks for card 1 first, and only sign 1 shows.
    Boot({{"currentExpansion", 0}, {"shopLevel", 10}});
    // Level 10 is enough for this card, so the missing predecessor is the only reason left to
    // show.
    EXPECT_EQ(m().expansionCards[1]->lockedBttnText->text(), "Unlock the previous expansion first");
    EXPECT_EQ(State()["signs"][0]["shown"], true);
    EXPECT_EQ(State()["signs"][1]["shown"], false);
    // Before the tutorial is done no sign shows.
    Boot({{"currentExpansion", 0}, {"shopLevel", 10}, {"TutorialCompleted", 0}});
    // Boot adds a finished tutorial only when the prefs do not mention it, so the explicit 0 above
    // is kept.
    const nlohmann::json state = State();
    for (const auto& sign : state["signs"]) EXPECT_EQ(sign["shown"], false);
}

TEST_F(Expansions, DustbinsFollowTheCount) {
    // B from expansion 1 on; C at exactly expansion 2.
    const bool b[] = {false, true, true, true}, c[] = {false, false, true, false};
    // The arrays are indexed by the count. The step from 2 to 3 is the telling one: B stays while
    // C goes again.
    for (int bought = 0; bought <= 3; ++bought) {
        SCOPED_TRACE(bought);
        Boot({{"currentExpansion", bought}, {"shopLevel", 10}});
        EXPECT_EQ(State()["dustbins"]["B"], b[bought]);
        EXPECT_EQ(State()["dustbins"]["C"], c[bought]);
    }
}

TEST_F(Expansions, TheSignsPopUpBuysOnceAndTheFloorJoinsTheStore) {
    Boot({{"currentExpansion", 0}, {"shopLevel", 4}});
    // The first expansion costs 500, so 1200 leaves 700. That would pay for it a second time, so a
    // double purchase would show as 200 left and could not be hidden by a lack of money.
    PrefsManager::setPlayerCash(1200.f);
    const eng::Vec3 doorA{0.f, 0.f, 1.f}, inExpansion{12.f, 0.f, 5.f};
    // The same walk is tried before and after the purchase, so the later success must come from
    // the purchase.
    EXPECT_FALSE(ReachesIndoors(doorA, inExpansion)) << "the wall stands between";
    UseSign(1);
    ASSERT_TRUE(m().expansionPopUpCanvas->IsOpen());
    EXPECT_TRUE(driver->HasVisibleText("$ 500"));
    EXPECT_TRUE(driver->HasVisibleText("Corner Wing"));
    EXPECT_EQ(Count("Expansion_PopUp_Opened"), 1);
    ASSERT_TRUE(driver->Click("YesBtn"));
    // Three frames are enough for the purchase but not for the pop-up to finish closing, which is
    // the moment a second tap could still arrive.
    driver->Frames(3);
    // A second tap while it closes buys nothing more.
    driver->Click("YesBtn");
    // The result of the second click is not checked on purpose: whether or not the button still
    // takes it, the count, the cash and the events below must show one purchase.
    driver->Frames(2);
    EXPECT_EQ(PrefsManager::currentExpansionNum(), 1);
    // Cash is a float, so it is compared in whole cents.
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 70000);
    EXPECT_EQ(Count("Expansion_Unlocked_1"), 1);
    EXPECT_EQ(Count("Expansion_Unlocked_PopUp"), 1);
    EXPECT_EQ(Count("Expansion_PopUp_Purchased"), 1);
    EXPECT_FALSE(ExpansionManager::expansionPopUpActive);
    // In the purchase's frames: the wall is gone, the floor is there, the mesh reaches it.
    const nlohmann::json s = State();
    // In this JSON library braces around a single string make an array of one, so this asks for
    // exactly one wall left standing, not for a plain string.
    EXPECT_EQ(s["store"]["walls"], nlohmann::json{"Expansion1RightWall"}) << "only the wall closing expansion 2";
    EXPECT_EQ(s["areas"]["store"], (nlohmann::json{"ShopFloorArea", "ExpansionArea1"}));
    EXPECT_TRUE(ReachesIndoors(doorA, inExpansion));
    EXPECT_TRUE(ReachesIndoors({12.f, 0.f, 1.f}, inExpansion)) << "entrance B lets customers in";
    EXPECT_EQ(s["dustbins"]["B"], true);
    EXPECT_EQ(s["signs"][0]["shown"], false);
    driver->WaitReal(0.6);
    EXPECT_FALSE(m().expansionPopUpCanvas->gameObject()->activeSelf());
    // The bought sign takes no aim (its collider goes with it), so its hint does not come back
    // where it stood.
    const ExpansionInteractable* bought = m().expansionInteractables.at(0);
    EXPECT_FALSE(bought->canInteract);
    ASSERT_NE(bought->interactableCollider, nullptr);
    EXPECT_FALSE(bought->interactableCollider->enabled());
    // The player still stands and looks where UseSign left them, so this gives the aim time to
    // find the sign again if it still could.
    driver->Wait(1.f);
    EXPECT_NE(refs->InteractionManager->currentHitObject.Get(), bought);
    EXPECT_FALSE(driver->HasVisibleText("Interact to unlock this expansion. Corner Wing"));
}

// The next expansion's navigation mesh is built ahead on a worker from the start and after each
// build and storage purchase; a purchase takes it while the store stands as it was built for,
// and it is the very mesh a build in the purchase's frame makes. A piece moved since (no build
// followed) makes the purchase build its own, over the piece where it now stands.
TEST_F(Expansions, APurchaseTakesTheMeshBuiltAheadWhileTheStoreStandsAsItWasBuiltFor) {
    struct Case {
        const char* what;
        bool storageFirst, pieceMoved, taken;
    };
    // The last column says whether the first purchase may use the mesh prepared ahead. Only the
    // moved piece changes what that mesh was built from in the shop.
    const Case cases[] = {
        {"as built for", false, false, true},
        {"a storage expansion bought since", true, false, true},
        {"a piece moved since", false, true, false},
    };
    for (const Case& c : cases) {
        Boot({{"currentExpansion", 0}, {"shopLevel", 12}});
        PrefsManager::setPlayerCash(100000.f);
        eng::NavMeshModule& nav = *eng::NavMeshModule::Current();
        if (c.storageFirst) {
            refs->storageExpansionManager->expansionCards.at(0)->OnExpansionBuyClicked();
            driver->Frames(2);
        }
        if (c.pieceMoved) {
            // The piece is moved through its transform alone, without the placement manager, so
            // nothing learns of the move and the prepared mesh still has the piece in its old
            // place.
            Starter()->transform()->setPosition({3.f, 0.f, 3.f});
            driver->Frames(2);
        }
        for (int n = 1; n <= 2; ++n) {
            // Without this wait the worker might not be done, and usedPrebuilt would depend on
            // timing instead of on whether the mesh still fits the store.
            nav.WaitForPrebuilds();
            m().expansionCards.at(static_cast<std::size_t>(n - 1))->OnExpansionBuyClicked();
            ASSERT_EQ(PrefsManager::currentExpansionNum(), n) << c.what;
            // The moved piece was in the first one's sources only: the second is built ahead anew.
            EXPECT_EQ(nav.usedPrebuilt(), c.taken || n == 2) << c.what << ", expansion " << n;
            // Checksum and polygon count are kept now because the rebuild below replaces the mesh
            // they describe.
            const std::uint32_t taken = nav.meshChecksum();
            const std::size_t polys = nav.polygonCount();
            // Two empty results would compare equal as well, so a zero checksum is ruled out
            // first.
            ASSERT_NE(taken, 0u);
            // Built again there, with no kept file to load: the same mesh.
            game.engine().data().Flush();
            // With the kept files left in place, the rebuild could load the mesh from disk and the
            // comparison would prove nothing about building it.
            for (const auto& f : std::filesystem::directory_iterator(game.dir()))
                if (f.path().filename().string().rfind("navmesh-", 0) == 0) std::filesystem::remove(f.path());
            ASSERT_TRUE(StoreLayout::Find()->RebuildNavMesh());
            // This makes sure the second mesh really was built on the spot, neither taken from the
            // worker nor loaded from a file.
            EXPECT_FALSE(nav.usedPrebuilt() || nav.loadedFromCache());
            EXPECT_EQ(nav.meshChecksum(), taken) << c.what << ", expansion " << n;
            EXPECT_EQ(nav.polygonCount(), polys);
            driver->Frames(2);
        }
        EXPECT_TRUE(ReachesIndoors({0.f, 0.f, 1.f}, {12.f, 0.f, 5.f})) << c.what;
    }
}

TEST_F(Expansions, TooLittleCashKeepsThePopUpOpenForNo) {
    Boot({{"currentExpansion", 0}, {"shopLevel", 4}});
    // One cent short of the price of 500.
    PrefsManager::setPlayerCash(499.99f);
    UseSign(1);
    ASSERT_TRUE(driver->Click("YesBtn"));
    EXPECT_EQ(RedHint(), "Not enough cash!");
    EXPECT_EQ(PrefsManager::currentExpansionNum(), 0);
    // A refused purchase must not close the pop-up, or the No button would have nothing to act on
    // in the next step.
    EXPECT_TRUE(m().expansionPopUpCanvas->IsOpen());
    ASSERT_TRUE(driver->Click("NoBtn"));
    driver->WaitReal(0.6);
    EXPECT_FALSE(m().expansionPopUpCanvas->gameObject()->activeSelf());
    EXPECT_EQ(Count("Expansion_PopUp_Closed"), 1);
}

TEST_F(Expansions, APopUpClosedUnboughtLeavesNoPopUpPurchaseBehind) {
    Boot({{"currentExpansion", 0}, {"shopLevel", 4}});
    // 600 covers the price, so the card can buy once the pop-up has been turned down.
    PrefsManager::setPlayerCash(600.f);
    UseSign(1);
    ASSERT_TRUE(driver->Click("NoBtn"));
    driver->WaitReal(0.6);
    EXPECT_FALSE(ExpansionManager::expansionPopUpActive);
    m().expansionCards[0]->OnExpansionBuyClicked();  // the card on the expansions page
    EXPECT_EQ(PrefsManager::currentExpansionNum(), 1);
    EXPECT_EQ(Count("Expansion_Unlocked_1"), 1);
    // If closing left the pop-up's flag set, this purchase from the card would be reported as one
    // made through the pop-up. The plain unlock event above must still come once.
    EXPECT_EQ(Count("Expansion_Unlocked_PopUp"), 0);
    EXPECT_EQ(Count("Expansion_PopUp_Purchased"), 0);
}

TEST_F(Expansions, TheDayEndClosesAnOpenPopUpUnbought) {
    Boot({{"currentExpansion", 0}, {"shopLevel", 4}});
    // There is money enough to buy, so a count of 0 at the end shows that closing bought nothing,
    // not that the cash fell short.
    PrefsManager::setPlayerCash(600.f);
    UseSign(1);
    ASSERT_TRUE(m().expansionPopUpCanvas->IsOpen());
    refs->DayController->DayEndPressed();
    driver->WaitReal(0.6);
    EXPECT_FALSE(m().expansionPopUpCanvas->gameObject()->activeSelf());
    EXPECT_FALSE(ExpansionManager::expansionPopUpActive);
    EXPECT_EQ(PrefsManager::currentExpansionNum(), 0);
}

TEST_F(Expansions, OnlyTheNextExpansionAtItsLevelIsSold) {
    Boot({{"currentExpansion", 0}, {"shopLevel", 6}});
    // The cash is ample, so the refusals that follow can only come from the order and the level.
    PrefsManager::setPlayerCash(10000.f);
    m().expansionCards[1]->OnExpansionBuyClicked();  // expansion 2 before 1
    m().expansionCards[2]->OnExpansionBuyClicked();  // expansion 3, level 10 not reached
    EXPECT_EQ(PrefsManager::currentExpansionNum(), 0);
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 1000000);
    m().expansionCards[0]->OnExpansionBuyClicked();
    // The second call follows in the same frame and finds the expansion owned. Exactly one price
    // is taken: 10000 less 500 is 9500, or 950000 cents.
    m().expansionCards[0]->OnExpansionBuyClicked();
    EXPECT_EQ(PrefsManager::currentExpansionNum(), 1);
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 950000);
}

TEST_F(Expansions, AStoredCountPastTheWallsOpensThemAllAndIsKept) {
    Boot({{"currentExpansion", 9}, {"shopLevel", 12}});
    const nlohmann::json s = State();
    EXPECT_EQ(s["store"]["bought"], 9);
    EXPECT_EQ(s["store"]["walls"], nlohmann::json::array());
    for (const auto& card : s["store"]["cards"]) EXPECT_EQ(card["look"], "owned");
    // The shop floor and the three expansion areas.
    EXPECT_EQ(s["areas"]["store"].size(), 4u);
    EXPECT_EQ(s["dustbins"]["C"], false) << "three walls: the count is taken as 3";
    // The count is limited only where it is used; the stored number must not be written back as 3.
    EXPECT_EQ(PrefsManager::currentExpansionNum(), 9);
}

TEST_F(Expansions, APieceAcrossTheOldWallIsGreenAndStandsThereAfterARestart) {
    Boot({{"currentExpansion", 1}, {"shopLevel", 4}});
    FurniturePlacementManager& pm = *refs->furniturePlacementManager;
    Furniture* unit = Starter();
    pm.StartPlacingFurniture(unit);
    // With canMoveF off, the position set by hand below is the one that gets judged and placed.
    pm.canMoveF = false;
    driver->Frames(1);
    const eng::Vec3 acrossTheWall{8.f, 0.f, 6.5f};
    unit->transform()->setPosition(acrossTheWall);
    // Validity is worked out as frames run, so it is read only after the piece has stood there for
    // a while.
    driver->Frames(2);
    EXPECT_TRUE(pm.isValidOnce) << "where the wall stood is floor now";
    pm.PlaceFurniture();
    EXPECT_FALSE(pm.IsHolding());
    Restart();
    EXPECT_NEAR(glm::distance(Starter()->transform()->position(), acrossTheWall), 0.f, 1e-4f);
    // With the expansion not bought there, the piece is rebuilt where it was saved all the same.
    PrefsManager::setCurrentExpansionNum(0);
    Restart();
    EXPECT_NEAR(glm::distance(Starter()->transform()->position(), acrossTheWall), 0.f, 1e-4f);
    EXPECT_NE(game.ReadFile(SaveData::kFurnitureFile).find("\"x\""), std::string::npos);
}

TEST_F(Expansions, TheStoragePageSellsStorageExpansionsThatGrowTheRoom) {
    Boot({{"currentStorageExpansion", 0}, {"shopLevel", 5}});
    // 450 less the first storage price of 400 leaves 50, the 5000 cents checked below.
    PrefsManager::setPlayerCash(450.f);
    StorageExpansionManager& st = *refs->storageExpansionManager;
    // The second card's text is refreshed by hand, as no page is opened here.
    st.expansionCards[1]->UpdateUI();
    EXPECT_EQ(st.expansionCards[1]->lockedBttnText->text(), "Shop Level 9");
    st.expansionCards[0]->OnExpansionBuyClicked();
    EXPECT_EQ(PrefsManager::currentStorageExpansionNum(), 1);
    EXPECT_EQ(eng::ToCents(PrefsManager::playerCash()), 5000);
    EXPECT_EQ(Count("Storage_Expansion_Unlocked_1"), 1);
    const nlohmann::json s = State();
    EXPECT_EQ(s["storage"]["walls"], nlohmann::json{"StorageExpansion1RightWall"}) << "only the wall closing expansion 2";
    EXPECT_EQ(s["areas"]["storage"], (nlohmann::json{"StorageArea", "StorageExpansionArea1"}));
    // The values of every Unlock event are searched, whatever key they stand under, so the test
    // does not depend on the parameter's name.
    bool upgraded = false;
    for (const auto& ev : testsupport::GameplayGame::Analytics())
        if (ev.name == "Unlock")
            for (const auto& [k, v] : ev.params) upgraded = upgraded || v == "Upgraded";
    EXPECT_TRUE(upgraded) << "a storage expansion reports Upgraded";
    // A storage piece stands on the new floor.
    FurniturePlacementManager& pm = *refs->furniturePlacementManager;
    Furniture* unit = Starter();
    // The starter unit is a shop piece, so its two flags are swapped to have it judged as storage
    // furniture.
    unit->isProductsFurniture = false;
    unit->isStorageFurniture = true;
    pm.StartPlacingFurniture(unit);
    pm.canMoveF = false;
    unit->transform()->setPosition({12.f, 0.f, 12.f});
    driver->Frames(2);
    EXPECT_TRUE(pm.isValidOnce);
}

}  // namespace
}  // namespace garmora
