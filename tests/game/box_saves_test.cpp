// Box saves: the keyed save list (refresh order in the file, key order after a start), written on
// pause only, the early tutorial's boxes left out, and the rebuild of the loose boxes at start by
// record kind, with records the content cannot rebuild kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/PlacementBoxComponents.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/storage/StorageManager.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// Compares three views of the same boxes: the manager's keyed list, the keys in the JSON file and
// the loose boxes in the scene. Across StartAgain the tests carry over only plain values such as
// keys and positions, then look the boxes up again by key, since the pointers they took before
// belong to the earlier session.
class BoxSaves : public testsupport::StockPlay {
protected:
    BoxesManager& boxes() { return *refs->BoxesManager; }
    // Two units ahead of the player and shifted sideways by across, where a negative value is to
    // the left. It reads the player's pose at the time of the call, so spots taken without a move
    // in between line up in a row.
    eng::Vec3 Spot(float across) {
        return player()->transform()->position() + player()->orientation->forward() * 2.f +
               player()->orientation->right() * across;
    }
    // Keeps the order of the list, so comparing the result checks the order as well as the
    // contents.
    static std::vector<int> Keys(const std::vector<std::pair<int, BoxData>>& list) {
        std::vector<int> out;
        for (const auto& [k, v] : list) out.push_back(k);
        return out;
    }
    // Reads the file itself and not the manager's list. The keys come in the order of the array,
    // which is how a test tells refresh order from key order.
    std::vector<int> FileKeys() {
        std::vector<int> out;
        eng::json::Json j = eng::json::Json::parse(game.ReadFile(SaveData::kBoxesFile));
        for (const auto& e : j["boxesDataList"]) out.push_back(e["key"].get<int>());
        return out;
    }
    // Starts the app again over the same data folder; with pause false it ends as in a crash.
    void StartAgain(bool pauseFirst) {
        // The driver is made from the running engine, so it is let go before that engine ends and
        // made anew once Boot has returned.
        driver.reset();
        if (pauseFirst) game.Leave();
        game.Boot();
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        // The fixture's cached references are fetched again; otherwise the helpers would go on
        // asking the managers of the earlier start.
        refs = ReferenceManager::Instance();
    }
    // Entries of sessionBoxes can be empty handles, so these are skipped and callers may use every
    // pointer returned without a check.
    std::vector<Box*> LooseBoxes() {
        std::vector<Box*> out;
        for (const auto& b : boxes().sessionBoxes)
            if (b) out.push_back(b.Get());
        return out;
    }
    // Gives null when no live box has the key, which the tests also use to show that a record
    // brought no box back.
    Box* BoxKeyed(int key) {
        for (Box* b : LooseBoxes())
            if (b->boxDataKVP.first == key) return b;
        return nullptr;
    }
};

TEST_F(BoxSaves, TheFileHoldsRefreshOrderAndAStartReadsItBackInKeyOrder) {
    std::vector<Box*> made;
    for (int i = 0; i < 3; ++i) made.push_back(MakeBox(ProductAt(0, 0), Spot(-1.f + i)));
    driver->Wait(6.0);  // every box has landed and let its body go
    EXPECT_TRUE(game.Exists(SaveData::kBoxesFile)) << "written a short time after the boxes changed";
    // The three boxes get consecutive keys in the order they are made, so the others are first + 1
    // and first + 2.
    const int first = made[0]->boxDataKVP.first;
    made[0]->transform()->setPosition(made[0]->transform()->position() + eng::Vec3{0.f, 0.f, 0.25f});
    // Refreshing a record moves it to the end of the list: {first, first+1, first+2} becomes
    // {first+1, first+2, first}, and the pause below writes it in that order.
    boxes().AssignBoxDataKVPValue(made[0]);
    const eng::Vec3 moved = made[0]->transform()->position();
    game.engine().SetApplicationPause(true);
    game.engine().SetApplicationPause(false);
    EXPECT_EQ(FileKeys(), (std::vector<int>{first + 1, first + 2, first}));

    // A change made just before the app ends without a pause is lost (it was to be written 2 s on).
    const eng::Vec3 paused = made[1]->transform()->position();
    // The shift of 0.5 is far above the 0.01 tolerance used at the end, so the check can tell the
    // paused position from the later one.
    made[1]->transform()->setPosition(paused + eng::Vec3{0.f, 0.f, 0.5f});
    boxes().AssignBoxDataKVPValue(made[1]);
    StartAgain(false);
    // The file held first at the end; after the start the list is sorted by key again.
    EXPECT_EQ(Keys(boxes().boxesDataListForSaving), (std::vector<int>{first, first + 1, first + 2}));
    ASSERT_EQ(LooseBoxes().size(), 3u);
    Box* again = BoxKeyed(first);
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(glm::distance(again->transform()->position(), moved), 0.f, 1e-2f);
    EXPECT_EQ(again->wearableBox->instProducts.size(), static_cast<std::size_t>(ProductAt(0, 0)->quantityPerBox));
    EXPECT_TRUE(again->isSavedBox);
    EXPECT_NEAR(BoxKeyed(first + 1)->transform()->position().z, paused.z, 1e-2f);
}

TEST_F(BoxSaves, BoxesOfTheTutorialBeforeStepThirteenAreNotRecorded) {
    struct Case {
        int step;
        bool recorded;
    };
    // A static flag that outlives this test, so the last line puts it back for the tests that
    // follow.
    GameConstants::isTutorial = true;
    // The two steps on either side of the limit: 12 must leave no record, 13 must leave one. The
    // box has a key in both cases; what differs is whether RecordOf finds it.
    for (const Case c : {Case{12, false}, Case{13, true}}) {
        PrefsManager::setTutorialStep(c.step);
        Box* box = MakeBox(ProductAt(0, 0), Spot(0.f));
        EXPECT_EQ(boxes().RecordOf(box->boxDataKVP.first) != nullptr, c.recorded) << "step " << c.step;
    }
    GameConstants::isTutorial = false;
}

TEST_F(BoxSaves, RemovingARecordLeavesTheOthersAndABoxNeverRecordedChangesNothing) {
    Box* a = MakeBox(ProductAt(0, 0), Spot(-1.f));
    Box* b = MakeBox(ProductAt(0, 0), Spot(1.f));
    boxes().DestroyBoxFromList(a, a->boxDataKVP);
    EXPECT_EQ(Keys(boxes().boxesDataListForSaving), (std::vector<int>{b->boxDataKVP.first}));
    // A null box with key 0 must be accepted and match nothing, so the record of b stays.
    boxes().DestroyBoxFromList(nullptr, {0, BoxData{}});
    EXPECT_EQ(Keys(boxes().boxesDataListForSaving), (std::vector<int>{b->boxDataKVP.first}));
}

// One record of each kind, written as a previous run left them.
TEST_F(BoxSaves, TheStartRebuildsEachLooseBoxByItsKindAndKeepsWhatItCannotRebuild) {
    const eng::Vec3 at = Spot(0.f);
    // Builds the part common to all kinds: key, template index and a place in the row, 0.4 above
    // the spot. What makes each kind is set on the copy afterwards; fields left alone keep their
    // defaults, as the item count of the empty box does.
    auto record = [&](int key, int templ, float across) {
        BoxData d;
        d.myKey = key;
        d.boxPrefabIndexInBoxesManager = templ;
        d.boxPosition = Vector3Data(at + eng::Vec3{across, 0.4f, 0.f});
        return d;
    };
    std::vector<std::pair<int, BoxData>> saved;
    BoxData racked = record(1, 0, -3.f);
    racked.isRackedBox = true;
    racked.numOfItems = 2;
    BoxData closed = record(2, 0, -2.f);
    closed.numOfItems = 3;
    BoxData open = record(3, 0, -1.f);
    open.numOfItems = 2;
    open.isBoxOpen = true;
    BoxData empty = record(4, 0, 0.f);
    // Template 6 serves furniture, decor and storage alike. The two flags choose the catalogue the
    // index is looked up in, and with neither set it is the furniture catalogue.
    BoxData furniture = record(5, 6, 1.f);
    furniture.furniturePrefabIndexInFurnitureCatalogue = 2;
    BoxData decor = record(6, 6, 2.f);
    decor.isDecorBox = true;
    decor.furniturePrefabIndexInFurnitureCatalogue = 1;
    BoxData storage = record(7, 6, 3.f);
    storage.isStorageFurnitureBox = true;
    // Two different reasons for a record to stay unbuilt: this one names a template that is not
    // there, the next a known template with furniture index 99.
    BoxData unknown = record(8, 42, 4.f);
    BoxData gone = record(9, 6, 5.f);
    gone.furniturePrefabIndexInFurnitureCatalogue = 99;
    // Storage, with key 7, goes in first, so the key order expected after the start cannot simply
    // be the order of the file.
    for (const BoxData& d : {storage, racked, closed, open, empty, furniture, decor, unknown, gone})
        saved.emplace_back(d.myKey, d);
    SaveData::Instance()->SaveIntoJsonBoxes(saved);
    // The coming start is without a pause, so the records must be on disk before it.
    game.engine().data().Flush();
    // Clears older messages so that the ones looked for below come from this start.
    eng::Log::ClearCaptured();
    StartAgain(false);

    EXPECT_EQ(Keys(boxes().boxesDataListForSaving), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // No storage rack holds the racked box: it comes back loose rather than lost.
    ASSERT_NE(BoxKeyed(1), nullptr);
    EXPECT_FALSE(BoxKeyed(1)->isRackedBox);
    // Both keys are still in the list checked above, yet no box exists for them and the log names
    // each one.
    for (int key : {8, 9}) {
        EXPECT_EQ(BoxKeyed(key), nullptr);
        EXPECT_TRUE(testsupport::GameplayGame::Logged("boxes: saved box " + std::to_string(key) + " not rebuilt"));
    }
    Product* tee = ProductAt(0, 0);
    Box* c = BoxKeyed(2);
    Box* o = BoxKeyed(3);
    Box* e = BoxKeyed(4);
    ASSERT_TRUE(c && o && e);
    EXPECT_EQ(c->wearableBox->product, tee);
    EXPECT_EQ(c->wearableBox->instProducts.size(), 3u);
    EXPECT_FALSE(c->boxInteractable->isBoxOpen);
    EXPECT_FALSE(boxes().IsEmptyListed(c));
    EXPECT_TRUE(boxes().IsEmptyListed(e));
    EXPECT_TRUE(e->wearableBox->instProducts.empty());
    EXPECT_TRUE(o->boxInteractable->isBoxOpen);
    // Looks at the first item only, so the box must hold at least one.
    auto shown = [](Box* b) { return b->wearableBox->instProducts.front()->gameObject()->activeSelf(); };
    EXPECT_FALSE(shown(o)) << "the items of a box saved open show only as it opens";
    EXPECT_FALSE(shown(c));
    driver->Wait(0.25);
    EXPECT_TRUE(shown(o));
    EXPECT_FALSE(shown(c));

    Box* f = BoxKeyed(5);
    Box* d = BoxKeyed(6);
    Box* s = BoxKeyed(7);
    ASSERT_TRUE(f && d && s);
    EXPECT_EQ(f->furnitureAndDecorBox->furniture, refs->FurnitureManager->allFurniturePrefabs[2]);
    EXPECT_EQ(d->furnitureAndDecorBox->decor, refs->decorManager->allDecorPrefabs[1]);
    EXPECT_TRUE(d->furnitureAndDecorBox->isDecorBox);
    // The storage record set no index, and the first storage prefab comes back.
    EXPECT_EQ(s->furnitureAndDecorBox->furniture, refs->StorageManager->allStorageFurniturePrefabs[0]);
    EXPECT_TRUE(s->furnitureAndDecorBox->isStorageFurnitureBox);
    EXPECT_EQ(f->ContentName(), refs->FurnitureManager->allFurniturePrefabs[2]->furnitureName);
    // The placement ghost shows what each restored box holds.
    auto ghostPictures = [](Box* b) {
        std::vector<std::string> names;
        for (eng::MeshRenderer* q : b->GetComponent<PlacementBoxComponents>()->quads) names.push_back(q->material().texture);
        return names;
    };
    const std::string furniturePicture = refs->FurnitureManager->allFurniturePrefabs[2]->furnitureRender;
    const std::string decorPicture = refs->decorManager->allDecorPrefabs[1]->decorRender;
    ASSERT_FALSE(furniturePicture.empty());
    EXPECT_EQ(ghostPictures(f), (std::vector<std::string>{furniturePicture, furniturePicture}));
    EXPECT_EQ(ghostPictures(d), (std::vector<std::string>{decorPicture, decorPicture}));
    EXPECT_EQ(ghostPictures(c), (std::vector<std::string>{tee->productRender, tee->productRender}));

    // What could not be rebuilt is written back at the next pause.
    game.engine().SetApplicationPause(true);
    const std::vector<int> keys = FileKeys();
    for (int key : {1, 8, 9}) EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST_F(BoxSaves, AnUnreadableBoxFileIsMovedAsideBeforeThePauseWritesTheName) {
    // The text breaks off inside the first record, so it cannot be parsed.
    game.WriteFile(SaveData::kBoxesFile, R"({"boxesDataList":[{"key":1,"boxDataValue":{"myKey":1,)");
    StartAgain(false);
    EXPECT_TRUE(LooseBoxes().empty());
    // Gives the pause one record to write under the file's usual name, which would overwrite the
    // broken text had it not been moved first.
    MakeBox(ProductAt(0, 0), Spot(0.f));
    game.engine().SetApplicationPause(true);
    std::string aside;
    // The end of the name is not known beforehand, so the folder is searched by prefix.
    for (const std::string& n : game.engine().data().List())
        if (n.starts_with("BoxesSaveData.json.corrupt-")) aside = n;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(game.ReadFile(aside), R"({"boxesDataList":[{"key":1,"boxDataValue":{"myKey":1,)");
    EXPECT_EQ(FileKeys().size(), 1u);
}

}  // namespace
}  // namespace garmora
