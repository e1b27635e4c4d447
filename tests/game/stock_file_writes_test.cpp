// When the stock files are written during play: 2 s after the first change since the last write,
// all the changes of those 2 s in one write, nothing while nothing changes, at once when the
// clock ends the day; and an item moving between a box and a rack is in exactly one of their
// records at every frame.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/saves/SaveData.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/BoxesManager.h"
#include "store_operation/day/DayController.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

class StockFileWrites : public testsupport::StockPlay {
protected:
    void SetUp() override {
        StockPlay::SetUp();
        driver->Wait(3.0);  // what the start changed is written
    }
    BoxesManager& boxes() { return *refs->BoxesManager; }
    Box* NewBox() {
        return MakeBox(ProductAt(0, 0), player()->transform()->position() + player()->orientation->forward() * 2.f);
    }
    // The file's identity: each write puts a new file in place.
    ino_t Inode(const std::string& name) {
        game.engine().data().Flush();
        struct stat st {};
        return ::stat(game.File(name).c_str(), &st) == 0 ? st.st_ino : 0;
    }
    int ItemsOnRackRecord(Rack* rack) {
        for (const auto& [key, d] : refs->FurnitureManager->furnitureDataListForSaving)
            if (key == rack->furniture->furnitureDataKVP.first)
                return d.rackComponentsForSaving[static_cast<std::size_t>(rack->rackIndex)].numOfStoredProducts;
        return -1;
    }
};

TEST_F(StockFileWrites, AChangeIsWrittenTwoSecondsLaterAndNothingWhileNothingChanges) {
    NewBox();
    driver->Wait(1.9);
    EXPECT_FALSE(game.Exists(SaveData::kBoxesFile)) << "written before its 2 s";
    driver->Wait(0.2);
    ASSERT_TRUE(game.Exists(SaveData::kBoxesFile));
    driver->Wait(8.0);  // the refreshes of the landing and of the body let go (5 s on) are written too
    const ino_t boxes = Inode(SaveData::kBoxesFile), furniture = Inode(SaveData::kFurnitureFile);
    driver->Wait(6.0);
    EXPECT_EQ(Inode(SaveData::kBoxesFile), boxes) << "rewritten with nothing changed";
    EXPECT_EQ(Inode(SaveData::kFurnitureFile), furniture);
    EXPECT_FALSE(SaveData::Instance()->HasChangedFiles());
}

TEST_F(StockFileWrites, ChangesAtEveryFrameAreWrittenOncePerTwoSeconds) {
    Box* box = NewBox();
    driver->Wait(3.0);
    int writes = 0;
    ino_t last = Inode(SaveData::kBoxesFile);
    for (int frame = 0; frame < 6 * 60; ++frame) {
        box->transform()->setPosition(box->transform()->position() + eng::Vec3{0.f, 0.f, 0.001f});
        boxes().AssignBoxDataKVPValue(box);
        driver->Frames(1);
        if (const ino_t now = Inode(SaveData::kBoxesFile); now != last) {
            ++writes;
            last = now;
        }
    }
    EXPECT_EQ(writes, 3);
}

TEST_F(StockFileWrites, TheClockEndingTheDayWritesTheStockAtOnce) {
    Box* box = NewBox();
    driver->Wait(3.0);
    box->transform()->setPosition(box->transform()->position() + eng::Vec3{0.f, 0.f, 0.5f});
    boxes().AssignBoxDataKVPValue(box);
    const ino_t before = Inode(SaveData::kBoxesFile);
    DayController* day = refs->DayController;
    day->StartDay();
    day->timeOfDay = day->endTime;
    driver->Frames(1);
    EXPECT_NE(Inode(SaveData::kBoxesFile), before);
    EXPECT_FALSE(SaveData::Instance()->HasChangedFiles());
}

TEST_F(StockFileWrites, BoxesOfTheTutorialBeforeStepThirteenNeverReachTheFile) {
    GameConstants::isTutorial = true;
    PrefsManager::setTutorialStep(12);
    NewBox();
    driver->Wait(3.0);
    EXPECT_FALSE(game.Exists(SaveData::kBoxesFile));
}

TEST_F(StockFileWrites, AnItemInFlightIsInTheRecordOfTheRackOrOfTheBoxNeverBothOrNeither) {
    Box* box = NewBox();
    driver->Wait(1.0);
    Pick(box);
    Rack* rack = StarterRack();
    const int perBox = ProductAt(0, 0)->quantityPerBox;
    auto inRecords = [&] { return ItemsOnRackRecord(rack) + boxes().RecordOf(box->boxDataKVP.first)->numOfItems; };
    rack->wearableBox = box->wearableBox;
    rack->OnItemAdded();
    for (int frame = 0; frame < 15; ++frame) {  // the jump onto the rack takes 0.2 s
        EXPECT_EQ(inRecords(), perBox) << "frame " << frame << " of the add";
        driver->Frames(1);
    }
    EXPECT_EQ(ItemsOnRackRecord(rack), 1);
    rack->OnItemRemoved();
    for (int frame = 0; frame < 15; ++frame) {
        EXPECT_EQ(inRecords(), perBox) << "frame " << frame << " of the take-back";
        driver->Frames(1);
    }
    EXPECT_EQ(ItemsOnRackRecord(rack), 0);
}

}  // namespace
}  // namespace garmora
