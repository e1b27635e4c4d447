// Gift boxes: the table, the draw by the store's racks (3:1, no racks, a category no licence
// holds), the countdown to the second and the box's end, and the claim after a rewarded ad: in
// the hands, keyed, saved, and marked as a gift in its licence's file, also through the copy
// after the countdown ran out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "progression/gifts/GiftBoxSettings.h"
#include "progression/gifts/GiftBoxSpawnManager.h"
#include "progression/gifts/GiftsScene.h"
#include "progression/licenses/LicenseManager.h"
#include "services/ads/AdRewardDispatcher.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// Each faulty text breaks one rule, and the complete error list is compared, so an extra or
// differently worded message fails too. The values 0 and 601 lie just outside the allowed range,
// 1.5 inside it but not whole.
TEST(GiftBoxContent, TheShippedTableLoadsAndABadStayTimeIsNamed) {
    EXPECT_TRUE(GiftsContentErrors(GARMORA_SOURCE_ASSETS).empty());
    EXPECT_EQ(LoadGiftBoxSettings(GARMORA_SOURCE_ASSETS).settings.boxStayTime, 60);
    const std::pair<const char*, const char*> cases[] = {
        {R"({"boxStayTime": 0})", "events/gift_boxes.json: boxStayTime: must be a whole number from 1 to 600"},
        {R"({"boxStayTime": 601})", "events/gift_boxes.json: boxStayTime: must be a whole number from 1 to 600"},
        {R"({"boxStayTime": 1.5})", "events/gift_boxes.json: boxStayTime: must be a whole number from 1 to 600"},
        {R"({})", "events/gift_boxes.json: missing field \"boxStayTime\""},
        {R"({"boxStayTime": 60, "delay": 3})", "events/gift_boxes.json: unknown field \"delay\""},
    };
    for (const auto& [text, error] : cases)
        EXPECT_EQ(ParseGiftBoxSettings(text, "events/gift_boxes.json").errors, std::vector<std::string>{error}) << text;
    // The upper limit itself is accepted, which together with the refused 601 pins the boundary.
    EXPECT_TRUE(ParseGiftBoxSettings(R"({"boxStayTime": 600})", "x").ok());
}

TEST(GiftBoxContent, TheStoreHasOneSpotForEachCategory) {
    std::ifstream in(std::string(GARMORA_SOURCE_ASSETS) + "/layout/store.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string doc = text.str();
    // The shipped layout has to parse first; otherwise the errors below could not be put down to
    // the edits made to it.
    ASSERT_TRUE(ParseStoreLayout(doc, "layout/store.json").ok());
    // The belts' spot made a second shoes spot.
    const std::string belt = R"("category": "belt")";
    // One edit gives two faults, since shoes then have two spots and belts none. Both must be
    // reported, in this order.
    doc.replace(doc.find(belt), belt.size(), R"("category": "shoes")");
    EXPECT_EQ(ParseStoreLayout(doc, "layout/store.json").errors,
              (std::vector<std::string>{"layout/store.json: objects: needs one giftBoxSpawn of category \"shoes\", found 2",
                                        "layout/store.json: objects: needs one giftBoxSpawn of category \"belt\", found 0"}));
    const std::string shoes = R"("category": "shoes")";
    // Replaces the first shoes entry in the text. Just the front error is compared, because the
    // altered counts may add others behind it.
    doc.replace(doc.find(shoes), shoes.size(), R"("category": "hats")");
    EXPECT_NE(ParseStoreLayout(doc, "layout/store.json").errors.front().find("unknown product category \"hats\""),
              std::string::npos);
}

// 65 seconds are one minute and 5 left over, shown as "01:05" with the padding zero; 600, the
// longest stay the table allows, still fits two digits of minutes.
TEST(GiftBoxCountdown, MinutesAndSecondsInTwoDigits) {
    const std::pair<int, const char*> cases[] = {{42, "00:42"}, {60, "01:00"}, {65, "01:05"}, {600, "10:00"}, {0, "00:00"}};
    for (const auto& [t, text] : cases) EXPECT_EQ(GiftBoxSpawnManager::CountdownText(t), text) << t;
}

class Gifts : public testsupport::StockPlay {
protected:
    // Looked up through refs at every call, so it follows when a test boots another game and
    // replaces refs.
    GiftBoxSpawnManager& m() { return *refs->giftBoxSpawnManager; }
    nlohmann::json State() { return GiftsState(); }
    // Every rack of the store's furniture made a rack of the category.
    void AllRacks(ProductType type) {
        // The draw goes by the racks' categories, so giving them all one category makes its
        // outcome certain. Racks added later are not touched.
        for (const auto& piece : refs->FurnitureManager->sessionFurnitureList)
            for (Rack* rack : piece->racksHolder->racksComponents) rack->storableProductType = type;
    }
    // A fresh cycle with a one-second wait and the stay time given; the box stands after it.
    void SpawnSoon(int stay) {
        // The delay stays at one second after this helper, so the following cycle is just as
        // short. A test that must not meet a second box has to raise it again afterwards.
        m().newBoxSpawnDelay = 1;
        m().boxStayTime = stay;
        m().SpawnBox();
        // The extra 0.05 s puts the test just past the spawn, and later one-second steps then land
        // shortly after each tick rather than on it.
        driver->Wait(1.05);
    }
    // Null once the box has been destroyed, which tests use to see that it is gone.
    WearableBox* Live() { return m().wearableBox.Get(); }
    // Counts by kind and exact name, so other analytics records with similar names do not add to
    // the result.
    int Designs(const std::string& name) {
        const auto& r = eng::svc::LocalAnalytics::Instance()->records();
        return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const eng::svc::AnalyticsRecord& a) {
            return a.kind == "design" && a.name == name;
        }));
    }
    // Has to run before the pick: the rewarded ad must be ready by then, and its outcome is chosen
    // in advance. The test stops if none becomes ready within the limit.
    void WatchNextAd() {
        auto* network = e().GetModule<eng::ads::LocalAdNetwork>();
        ASSERT_TRUE(e().StepUntil([&] { return network->IsReady(eng::ads::Format::Rewarded); }, 600));
        network->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    }
    void AdPlaysOut() {
        // The ad runs on the real clock, unlike the countdowns that Wait moves on. After its
        // length and a small margin, a few frames let the reward reach the game.
        driver->WaitReal(e().GetModule<eng::ads::LocalAdNetwork>()->settings.adSeconds + 0.1);
        driver->Frames(4);
    }
    std::string LicenceFile(int n) { return game.ReadFile(SaveData::LicenseFileName(n)); }
};

TEST_F(Gifts, AfterTheTutorialTheCycleWaitsTheRemoteDelay) {
    nlohmann::json s = State();
    EXPECT_EQ(s["active"], true);
    EXPECT_EQ(s["state"], "waiting");
    // The 30-second wait began with the scene, and the fixture has already used about 1.1 s of it,
    // leaving 28.9. The wait further down adds 0.1 to pass the spawn.
    EXPECT_NEAR(s["nextIn"].get<double>(), 30.0 - 1.1, 0.1);
    EXPECT_EQ(s["box"], nullptr);
    driver->Wait(30.0 - 1.1 + 0.1);
    s = State();
    EXPECT_EQ(s["state"], "box");
    EXPECT_EQ(s["box"]["name"], "GiftBox");
    EXPECT_EQ(s["box"]["timer"], "01:00");
    EXPECT_EQ(s["badge"], true);
    EXPECT_TRUE(driver->HasVisibleText("New gift box!"));
    EXPECT_EQ(Designs("GiftBox_Spawned"), 1);
    driver->Wait(3.0);
    EXPECT_EQ(State()["badge"], false) << "the badge pops in, stays 2 s and goes";
    ASSERT_NE(Live(), nullptr);
    EXPECT_FALSE(Live()->isBoxEmpty);
    // occupiedTillIndex is the index of the last filled place, so the number of items is one more.
    EXPECT_EQ(Live()->occupiedTillIndex + 1, Live()->product->quantityPerBox) << "a full box";
    EXPECT_FALSE(Live()->boxInteractable->isBoxOpen);
}

TEST_F(Gifts, DuringTheTutorialThereIsNone) {
    // The fixture has already booted a game with the tutorial done. This boot replaces it, so refs
    // and driver, which belong to the old game, have to be fetched again before use.
    game.BootWithPrefs({{"TutorialCompleted", 0}});
    refs = ReferenceManager::Instance();
    driver = std::make_unique<eng::PlayDriver>(game.engine());
    // Longer than the 30-second delay, so a running cycle would have produced a box by now.
    driver->Wait(35);
    const nlohmann::json s = State();
    EXPECT_EQ(s["active"], false);
    EXPECT_EQ(s["state"], "off");
    EXPECT_EQ(s["box"], nullptr);
}

TEST_F(Gifts, TheCategoryIsDrawnByRacksThreeToOneAndClothesWithoutRacks) {
    m().GetAvailableTypesOfRacks();
    std::size_t racks = 0;
    for (const auto& piece : refs->FurnitureManager->sessionFurnitureList) racks += piece->racksHolder->racksComponents.size();
    // One entry per rack and not per piece of furniture, so a piece with many racks weighs more in
    // the draw.
    EXPECT_EQ(m().sessionFurnituresRackTypes.size(), racks);

    // A fixed seed gives the same 4000 draws in each run, so the ratio check cannot fail by
    // chance.
    m().random().Seed(7);
    m().sessionFurnituresRackTypes = {ProductType::clothes, ProductType::shoes, ProductType::clothes, ProductType::clothes};
    int clothes = 0, shoes = 0;
    for (int i = 0; i < 4000; ++i) {
        const ProductType t = m().SelectProductType();
        // The comparison adds 1 or 0. With three of four entries being clothes, about 3000 against
        // 1000 is expected, a ratio of 3.
        clothes += t == ProductType::clothes;
        shoes += t == ProductType::shoes;
    }
    EXPECT_EQ(clothes + shoes, 4000);
    EXPECT_NEAR(static_cast<double>(clothes) / shoes, 3.0, 0.25);

    std::vector<eng::Ref<Furniture>> none;
    // Swapping empties the store's list and keeps the pieces in the local one; the same swap after
    // the loop puts them back.
    std::swap(none, refs->FurnitureManager->sessionFurnitureList);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(m().Draw());
        EXPECT_EQ(m().boxProductType, ProductType::clothes);
        EXPECT_EQ(m().product->productType, ProductType::clothes);
        EXPECT_EQ(m().targetPos->gameObject()->name(), "ClothesGiftBoxSpawnPos");
    }
    std::swap(none, refs->FurnitureManager->sessionFurnitureList);
}

TEST_F(Gifts, ACategoryNoLicenceHoldsSkipsTheCycleAndWaitsAgain) {
    AllRacks(ProductType::belt);
    std::vector<LicenseData*> withoutBelts;
    // Keeps the licences without a belt product. An entry with no product is passed over by the
    // null check before its type is read.
    for (LicenseData* l : refs->LicenseManager->allLicenses)
        if (std::none_of(l->products.begin(), l->products.end(),
                         [](const ProductLicense& p) { return p.product && p.product->productType == ProductType::belt; }))
            withoutBelts.push_back(l);
    // From here the local list holds the full set and the manager the reduced one, until the
    // second swap restores them.
    std::swap(withoutBelts, refs->LicenseManager->allLicenses);
    EXPECT_FALSE(m().GetLicAndProd(ProductType::belt));
    SpawnSoon(5);
    nlohmann::json s = State();
    EXPECT_EQ(s["state"], "waiting");
    EXPECT_EQ(s["box"], nullptr);
    // The skipped cycle ended at 1.0 s and the test stands at 1.05, so 0.95 of the new one-second
    // wait is left.
    EXPECT_NEAR(s["nextIn"].get<double>(), 0.95, 0.06) << "the next wait has begun";
    EXPECT_EQ(Designs("GiftBox_Spawned"), 0);
    std::swap(withoutBelts, refs->LicenseManager->allLicenses);
    driver->Wait(1.0);
    EXPECT_EQ(State()["state"], "box") << "the next cycle draws again";
    EXPECT_EQ(State()["box"]["category"], "belt");
}

TEST_F(Gifts, AFiveSecondBoxCountsDownToTheSecondAndIsGoneASecondAfterZero) {
    SpawnSoon(5);
    // Six texts for a stay of five seconds: "00:00" is shown for a full second too, so the box
    // disappears six seconds after it spawned.
    for (const char* text : {"00:05", "00:04", "00:03", "00:02", "00:01", "00:00"}) {
        EXPECT_EQ(State()["box"]["timer"], text);
        driver->Wait(1.0);
    }
    const nlohmann::json s = State();
    EXPECT_EQ(s["state"], "waiting");
    EXPECT_EQ(s["box"], nullptr);
    EXPECT_EQ(Live(), nullptr);
    // An empty handle says little about the scene, so the scene is searched for a leftover object
    // as well.
    for (Box* box : e().FindObjectsOfType<Box>()) EXPECT_NE(box->gameObject()->name(), "GiftBox") << "the live box is gone";
}

TEST_F(Gifts, PickingAsksABoxAdAndTheGrantPutsItInTheHandsMarkedInAnUnownedLicence) {
    AllRacks(ProductType::belt);  // belts come in licence 4, not owned yet
    // The licence must be unowned for this test to show that a gift can be marked there all the
    // same.
    ASSERT_EQ(PrefsManager::GetLicenseAt(4), 0);
    // The counter also gives out the keys: the claimed box gets the next number, so both are
    // expected at keysBefore + 1.
    const int keysBefore = PrefsManager::numOfInstBoxes();
    SpawnSoon(60);
    ASSERT_NE(Live(), nullptr);
    WearableBox* gift = Live();
    const std::string product = gift->product->productName;
    EXPECT_EQ(State()["box"]["category"], "belt");
    m().newBoxSpawnDelay = 30;  // no next box while the test looks
    WatchNextAd();
    auto* network = e().GetModule<eng::ads::LocalAdNetwork>();
    const int shows = network->shows;
    Pick(gift);
    EXPECT_EQ(AdRewardDispatcher::RewardAdType, RewardedAdType::Box);
    EXPECT_EQ(network->shows, shows + 1) << "one rewarded ad asked";
    AdPlaysOut();
    EXPECT_TRUE(player()->isCarryingBox);
    // The player carries the same box that was picked, not the copy used when the countdown has
    // run out.
    ASSERT_EQ(player()->carriedBox, gift->boxInteractable);
    EXPECT_FALSE(gift->boxInteractable->isRewardedBox);
    EXPECT_EQ(PrefsManager::numOfInstBoxes(), keysBefore + 1);
    EXPECT_EQ(gift->boxDataKVP.first, keysBefore + 1);
    EXPECT_NE(refs->BoxesManager->RecordOf(keysBefore + 1), nullptr) << "saved as an ordinary box";
    const nlohmann::json s = State();
    EXPECT_EQ(s["state"], "waiting");
    EXPECT_EQ(s["lastClaimed"]["product"], product);
    EXPECT_EQ(s["lastClaimed"]["license"], 4);
    EXPECT_EQ(s["lastClaimed"]["key"], keysBefore + 1);
    const int index = s["lastClaimed"]["indexInLicense"];
    driver->WaitReal(0.2);  // the file is written off the frame
    const nlohmann::json file = nlohmann::json::parse(LicenceFile(4));
    // Walks all products of the licence, so it proves both that the gift is marked and that its
    // neighbours are not.
    for (int i = 0; i < static_cast<int>(file["products"].size()); ++i)
        EXPECT_EQ(file["products"][i]["isClaimedAsGift"], i == index) << i;
    EXPECT_EQ(Designs("Rewarded_BoxClaimed"), 1);
}

TEST_F(Gifts, ARewardAfterTheCountdownRanOutGrantsTheCopyAndTheWaitBeginsAgain) {
    SpawnSoon(1);
    const std::string product = Live()->product->productName;
    driver->Wait(2.1);  // "00:01", "00:00", gone
    ASSERT_EQ(Live(), nullptr);
    ASSERT_EQ(State()["state"], "waiting");
    // Called directly, without an ad, to stand for a reward that arrives after the box has gone.
    m().OnBoxClaimed();
    driver->Frames(3);
    driver->Wait(0.6);
    ASSERT_TRUE(player()->isCarryingBox);
    EXPECT_EQ(player()->carriedBox->wearableBox->product->productName, product);
    const nlohmann::json s = State();
    EXPECT_EQ(s["lastClaimed"]["product"], product);
    EXPECT_EQ(s["state"], "waiting");
    // Without a restart at the claim, about 0.15 s more of the wait would be used up, which falls
    // outside the tolerance.
    EXPECT_NEAR(s["nextIn"].get<double>(), 1.0 - 0.6, 0.1) << "a new full wait from the claim";
    // A second late reward has nothing left to grant.
    const int keys = PrefsManager::numOfInstBoxes();
    // The copy was used up by the first claim, so no box is made and the key counter stands still.
    m().OnBoxClaimed();
    driver->Frames(3);
    EXPECT_EQ(PrefsManager::numOfInstBoxes(), keys);
}

}  // namespace
}  // namespace garmora
