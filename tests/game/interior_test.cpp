// The store's floor and wall looks: the cards' looks and buttons, previews put back on close, a
// cash purchase taken in whole cents and kept through a crash, the list scrolled to the selected
// card, a reward granted after the panel closed, the day end leaving the HUD hidden, the free
// and selected looks owned when the record is gone, and the table's content errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/interior/InteriorScene.h"
#include "player_stock/interior/InteriorSettings.h"
#include "player_stock/interior/StoreInteriorManager.h"
#include "services/ads/AdRewardDispatcher.h"
#include "store_operation/day/DayController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

using Prefs = std::vector<std::pair<std::string, int>>;

// Plays the interior design panel through clicks in a booted game and checks the result in three
// places: the materials on the floor and walls, the state reported as JSON, and the saved
// StoreInteriorData.json. Tests call Boot first, which replaces the running game with one that has
// the given settings, and then usually Open. A preview changes just the materials, while a
// purchase or a claimed reward changes the selected index and the owned list as well, so the tests
// read these separately. Cards are addressed by index in the state and by name in clicks.
class Interior : public testsupport::StockPlay {
protected:
    StoreInteriorManager& m() { return *refs->storeInteriorManager; }
    // The driver works on the game's engine, so it goes before the game is closed and is made anew
    // after the boot. refs is read again because the old one belonged to the closed game.
    void Boot(Prefs prefs) {
        driver.reset();
        game.Close();
        prefs.push_back({"TutorialCompleted", 1});
        game.BootWithPrefs(prefs);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(1.1);
    }
    void Open() {
        ASSERT_TRUE(driver->Click("interiorDesignBttn"));
        driver->Frames(2);
        ASSERT_TRUE(m().panelOpen());
    }
    // Reads the state anew at each call, so a result kept from before a click is out of date. i
    // counts cards from 0 in table order.
    nlohmann::json Card(const char* kind, int i) { return StoreInteriorState()["cards"][kind][i]; }
    std::string FloorTexture() { return m().floorMRs.at(0)->sharedMaterial()->texture; }
    eng::Vec4 WallColor() { return m().allWallsMRs.at(0)->sharedMaterial()->color; }
};

// A card's look says how it stands, whether or not it is previewed. Its buttons come with the
// preview and go when another card is previewed.
TEST_F(Interior, CardsShowTheirLookAndOnlyTheLastPreviewedCardItsButtons) {
    Boot({});
    Open();
    EXPECT_EQ(Card("floor", 0)["look"], "selected");
    EXPECT_EQ(Card("floor", 1)["look"], "cash");
    EXPECT_EQ(Card("floor", 3)["look"], "rewarded");
    EXPECT_EQ(Card("floor", 0)["buttons"], nlohmann::json({"selected"})) << "the selected card is previewed at opening";
    EXPECT_EQ(Card("floor", 1)["buttons"], nlohmann::json::array());
    ASSERT_TRUE(driver->Click("Preview", "Stone Tiles"));
    driver->Frames(1);
    EXPECT_EQ(FloorTexture(), "tiles") << "the preview is on the floor at once";
    EXPECT_EQ(Card("floor", 2)["buttons"], nlohmann::json({"purchase"}));
    EXPECT_EQ(Card("floor", 0)["buttons"], nlohmann::json::array());
    EXPECT_TRUE(driver->HasVisibleText("$150", "Stone Tiles"));
    ASSERT_TRUE(driver->Click("Preview", "Checkerboard"));
    driver->Frames(1);
    EXPECT_EQ(Card("floor", 2)["buttons"], nlohmann::json::array());
    EXPECT_TRUE(driver->HasVisibleText("Watch Ad", "Checkerboard"));
    // The wall tab previews the selected wall again each time it is pressed.
    ASSERT_TRUE(driver->Click("WallTabBttn"));
    ASSERT_TRUE(driver->Click("Preview", "Red Brick"));
    driver->Frames(1);
    EXPECT_EQ(m().allWallsMRs.at(0)->sharedMaterial()->texture, "brick");
    ASSERT_TRUE(driver->Click("WallTabBttn"));
    driver->Frames(1);
    EXPECT_EQ(m().allWallsMRs.at(0)->sharedMaterial()->texture, "plaster");
    // Close: the selected looks back on the store, the HUD back, the panel shut.
    ASSERT_TRUE(driver->Click("Preview", "Red Brick"));
    ASSERT_TRUE(driver->Click("CloseBttn"));
    driver->Frames(1);
    EXPECT_FALSE(m().panelOpen());
    // The floor was still on Checkerboard's preview when the wall tab was opened, so closing has
    // to restore both surfaces and not just the one in view.
    EXPECT_EQ(FloorTexture(), "planks");
    EXPECT_EQ(m().allWallsMRs.at(0)->sharedMaterial()->texture, "plaster");
    EXPECT_FALSE(GameConstants::playerAtInteriorDesign);
    EXPECT_TRUE(refs->GameplayCanvas->gameObject()->activeSelf());
}

TEST_F(Interior, ACashPurchaseTakesThePriceInWholeCentsAndSurvivesACrash) {
    struct Case {
        float cash;
        bool bought;
        float left;
    };
    // The short purse first: the next case plays on in the same data folder.
    for (const Case c : {Case{99.99f, false, 99.99f}, Case{100.f, true, 0.f}}) {
        Boot({});
        PrefsManager::setPlayerCash(c.cash);
        Open();
        ASSERT_TRUE(driver->Click("Preview", "Walnut Boards"));
        driver->Frames(1);
        driver->Frames(4);
        const auto clicked = driver->Click("$100", "Walnut Boards");
        ASSERT_TRUE(clicked) << clicked.error;
        driver->Frames(2);
        // Counted in cents, 99.99 is 9999, one short of 10000: the purchase is refused and the
        // purse stays as it was. 100 is exactly enough and leaves 0.
        EXPECT_FLOAT_EQ(PrefsManager::playerCash(), c.left) << c.cash;
        EXPECT_EQ(PrefsManager::currentFloorTexture(), c.bought ? 1 : 0) << c.cash;
        EXPECT_EQ(driver->HasVisibleText("Not enough cash!"), !c.bought) << c.cash;
        if (!c.bought) continue;
        EXPECT_EQ(Card("floor", 1)["buttons"], nlohmann::json({"selected"}));
        EXPECT_EQ(Card("floor", 0)["look"], "unlocked");
        EXPECT_EQ(game.ReadFile("StoreInteriorData.json"), R"({"unlockedFloorTextures":[0,1],"unlockedWallTextures":[0]})")
            << "written at the purchase, not at the next pause";
        // A crash right after: the look is still owned and on the floor.
        driver.reset();
        game.Close();
        // Passes no settings, so the selection and the ownership have to come from what the
        // purchase saved.
        game.BootWithPrefs({});
        refs = ReferenceManager::Instance();
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        driver->Frames(2);
        EXPECT_EQ(StoreInteriorState()["unlocked"]["floor"], nlohmann::json({0, 1}));
        EXPECT_EQ(FloorTexture(), "planks") << "Walnut Boards tints the same boards";
        // The colour is what proves the purchase: both looks use the planks picture, so the
        // texture check would pass with the first look too.
        EXPECT_EQ(m().floorMRs.at(0)->sharedMaterial()->color, (eng::Vec4{0.52f, 0.38f, 0.27f, 1.f}));
    }
}

TEST_F(Interior, TheListScrollsToTheSelectedCardInASecond) {
    Boot({{"currentFloorTexture", 6}});
    ASSERT_EQ(m().allFloorTextureCards.size(), 8u);
    Open();
    // The first reading falls at 0.5 seconds, during the scroll, and the second at 1.1, after its
    // end. Index 6 of 8 cards gives 6 / 8 = 0.75. A list that jumped there at once would already
    // read 0.75 here and fail the bound of 0.7.
    driver->Wait(0.5);
    const float half = m().floorScrollRect->horizontalNormalizedPosition();
    driver->Wait(0.6);
    EXPECT_GT(half, 0.05f);
    EXPECT_LT(half, 0.7f);
    EXPECT_NEAR(m().floorScrollRect->horizontalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_EQ(FloorTexture(), "tiles") << "Blue Tiles, the selected floor, previewed at opening";
}

TEST_F(Interior, ARewardedLookIsGrantedWhenTheAdIsWatchedAndListedOnce) {
    Boot({});
    Open();
    ASSERT_TRUE(driver->Click("WallTabBttn"));
    ASSERT_TRUE(driver->Click("Preview", "Sage Plaster"));
    driver->Frames(1);
    ASSERT_TRUE(driver->Click("Watch Ad", "Sage Plaster"));
    EXPECT_EQ(AdRewardDispatcher::RewardAdType, RewardedAdType::wallTexture);
    EXPECT_EQ(PrefsManager::currentWallTexture(), 0) << "nothing changes before the reward";
    ASSERT_TRUE(driver->Click("CloseBttn"));
    driver->Frames(1);
    // The reward lands after the panel closed: the look is selected and owned, once.
    m().OnWallTextureRewardClaimed();
    m().OnWallTextureRewardClaimed();
    EXPECT_EQ(PrefsManager::currentWallTexture(), 2);
    EXPECT_EQ(StoreInteriorState()["unlocked"]["wall"], nlohmann::json({0, 2}));
    EXPECT_EQ(game.ReadFile("StoreInteriorData.json"), R"({"unlockedFloorTextures":[0],"unlockedWallTextures":[0,2]})");
    // The panel was closed before the claim, so the selected looks are put on the surfaces again
    // before the wall colour is read.
    m().ResetTextures();
    EXPECT_EQ(WallColor(), (eng::Vec4{0.74f, 0.84f, 0.72f, 1.f}));
}

// A second card's ad button tapped after the first card's ad began (its show refuses the second
// request) does not take the reward from the first.
TEST_F(Interior, TheRewardGoesToTheCardWhoseRequestStartedTheAd) {
    Boot({});
    driver->WaitReal(3.0);  // the rewarded ad is loaded
    Open();
    // Two cards ask in turn. rewardedFloorBttnIndex follows the latest request and ends at 6, but
    // the grant goes by the request whose ad is showing, which still holds 3.
    m().AskForAd(*m().allFloorTextureCards.at(3));
    ASSERT_EQ(AdRewardDispatcher::shownRequest.askerIndex, 3) << "Checkerboard's ad shows";
    m().AskForAd(*m().allFloorTextureCards.at(6));
    EXPECT_EQ(m().rewardedFloorBttnIndex, 6);
    m().OnFloorTextureRewardClaimed();
    EXPECT_EQ(PrefsManager::currentFloorTexture(), 3);
    EXPECT_EQ(StoreInteriorState()["unlocked"]["floor"], nlohmann::json({0, 3}));
}

// Leaving by the day's end restores the floor as closing does, but does not show the HUD again,
// which would put it on screen together with the day-end panels.
TEST_F(Interior, TheDayEndLeavesTheDesignWithTheHudStillHidden) {
    Boot({});
    Open();
    ASSERT_TRUE(driver->Click("Preview", "Stone Tiles"));
    refs->DayController->EndDay();
    driver->Frames(1);
    EXPECT_FALSE(m().panelOpen());
    EXPECT_EQ(FloorTexture(), "planks");
    EXPECT_FALSE(refs->GameplayCanvas->gameObject()->activeSelf()) << "the day-end panels follow";
}

TEST_F(Interior, WithTheRecordGoneTheFreeAndSelectedLooksAreStillOwned) {
    // Marks the first-time setup as already done, so the owned looks have to be worked out from
    // the settings: for the floor 0 as the free look plus 2 as the selected one, for the walls 0
    // in both roles.
    Boot({{"IsStoreInteriorInitOnce", 1}, {"currentFloorTexture", 2}});
    EXPECT_EQ(StoreInteriorState()["unlocked"]["floor"], nlohmann::json({0, 2}));
    EXPECT_EQ(StoreInteriorState()["unlocked"]["wall"], nlohmann::json({0}));
    EXPECT_EQ(game.ReadFile("StoreInteriorData.json"), R"({"unlockedFloorTextures":[0,2],"unlockedWallTextures":[0]})");
    Open();
    EXPECT_EQ(Card("floor", 2)["buttons"], nlohmann::json({"selected"}));
    // A selection past the looks (a hand-edited preference) is not owned, and the floor keeps a look.
    game.WriteFile("StoreInteriorData.json", R"({"unlockedFloorTextures":[],"unlockedWallTextures":[]})");
    // There are 8 floors, so 99 is out of range and adds nothing to the empty lists; the free look
    // 0 is still owned.
    Boot({{"currentFloorTexture", 99}});
    EXPECT_EQ(StoreInteriorState()["unlocked"]["floor"], nlohmann::json({0}));
    EXPECT_FALSE(FloorTexture().empty());
}

TEST(InteriorContent, ABrokenLookIsNamedAndTheShippedTablePasses) {
    EXPECT_EQ(StoreInteriorContentErrors(GARMORA_SOURCE_ASSETS), std::vector<std::string>{});
    // Five looks with four faults: B has an unknown payment method and a price with cents, D names
    // a picture that does not exist, and W is the first wall look but costs 5. A and C are valid
    // and must not be reported.
    const std::string doc = R"({"surfaces": {"floor": "shopFloor", "walls": "wallInterior"},
        "previewCamPos": {"position": [0, 3, 0], "rotation": [30, 0, 0]}, "canvasesToTurnOffOn": [], "table": "T",
        "floors": [{"name": "A", "texture": "planks", "color": [1, 1, 1], "tiling": [1, 1], "paymentMethod": "cash", "price": 0},
                   {"name": "B", "texture": "planks", "color": [1, 1, 1], "tiling": [1, 1], "paymentMethod": "coins", "price": 12.5},
                   {"name": "C", "texture": "planks", "color": [1, 1, 1], "tiling": [1, 1], "paymentMethod": "cash", "price": 1},
                   {"name": "D", "texture": "marble-x", "color": [1, 1, 1], "tiling": [1, 1], "paymentMethod": "cash", "price": 1}],
        "walls": [{"name": "W", "texture": "plaster", "color": [1, 1, 1], "tiling": [1, 1], "paymentMethod": "rewardedAd", "price": 5}]})";
    const auto load = ParseInteriorSettings(doc, "interior/interior.json",
                                            std::filesystem::path(GARMORA_SOURCE_ASSETS) / "pictures" / "textures");
    // The whole list is compared in order, so parsing has to go on after a fault and report floors
    // before walls. B yields two entries. Paths count from 0, which makes D /floors/3.
    EXPECT_EQ(load.errors, (std::vector<std::string>{
                               "interior/interior.json: /floors/1/paymentMethod: must be \"cash\" or \"rewardedAd\"",
                               "interior/interior.json: /floors/1/price: must be a whole number of dollars of at least 0",
                               "interior/interior.json: /floors/3/texture: no picture named 'textures/marble-x'",
                               "interior/interior.json: /walls/0/price: the store's own look (the first) must be free",
                           }));
}

}  // namespace
}  // namespace garmora
