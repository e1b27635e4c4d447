// The storage room and its racks: the door by level and ownership, the licence card and what its
// purchase opens, the seeding and rebuild of the storage units, the slots' filling order across
// racking, taking and a restart, racked boxes rebuilt with their items and never twice, a saved
// rack record that disagrees with itself, and binning a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvas.h"
#include "progression/level/ShopLevelController.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/DustbinInteractable.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/furniture/PlacementRackComponents.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/storage/StorageDoorInteractable.h"
#include "player_stock/storage/StorageManager.h"
#include "player_stock/storage/StorageRack.h"
#include "player_stock/storage/StorageRackInteractable.h"
#include "player_stock/storage/StorageRackItemPositions.h"
#include "player_stock/storage/StoreWallInteractable.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StoreUIManager.h"
#include "player_stock/store/UnlockStorageRoomCard.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// Runs the storage room inside a booted game and compares three views of it: the live racks and
// units, the records the managers keep in memory, and the saved files. The helpers act through the
// handlers that play uses, such as the card's buy click, a rack's OnItemAdded and a box's
// OnPicked, then step the game until the change has settled. Many tests go on to restart the game
// and check what is rebuilt from the files. After a restart refs has to be fetched again, and a
// test that still waits or steps frames needs a new driver on the new engine. The repair of a
// disagreeing rack record is also tested alone, without a game.
class StorageRoom : public testsupport::StockPlay {
protected:
    StorageManager& sm() { return *refs->StorageManager; }
    Furniture* Unit() { return sm().firstStorageFurniture; }
    StorageRack* RackOf(Furniture* f, int j) {
        return f->racksHolder->racks[static_cast<std::size_t>(j)]->GetComponent<StorageRack>();
    }
    // Buys the room as the card does (level and energy given first).
    void Buy() {
        // The required level is read from the card rather than written here, so these tests follow
        // the card if its level changes. The energy of 100 is known in advance, which lets a test
        // expect exactly 85 after the price of 15.
        PrefsManager::setShopLevel(sm().unlockStorageRoomCard->requiredShopLevel);
        PrefsManager::setEnergy(100);
        sm().unlockStorageRoomCard->OnStorageLicenseBuyClicked();
        driver->Frames(2);
        if (closePanel) {
            sm().storageUnlockedAckCloseBttn->onClick.Invoke();
            driver->Wait(1.0);
        }
    }
    // Set to false before Buy to leave the unlock panel standing for a test that checks the panel
    // itself.
    bool closePanel = true;
    // A box of the first product put into the player's hands.
    Box* Carry() {
        Box* box = MakeBox(ProductAt(0, 0), eng::Vec3{1.f, 0.3f, 2.f});
        Pick(box);
        return box;
    }
    // Racks a carried box as the place action does, and waits out the jump.
    int RackNew(StorageRack* rack) {
        Box* box = Carry();
        // The slot has to be read before racking, because OnItemAdded takes the front free index
        // off the list. With free slots 2 and 0 this returns 2. A full rack gives -1.
        const int slot = rack->unOccupiedIndices.empty() ? -1 : rack->unOccupiedIndices.front();
        rack->OnItemAdded();
        driver->Wait(0.3);
        // A non-fatal check, since this helper returns a value and a fatal one needs a void
        // function. The slot is returned even when the check fails.
        EXPECT_EQ(box->storageRack, rack);
        return slot;
    }
    // Picks a racked box up as the pick action does.
    void TakeOff(StorageRack* rack, int slot) {
        // The slot is the index within the rack, not a position in the order of racking. The fatal
        // check below leaves only this helper when the slot is empty; the calling test carries on.
        Box* box = rack->storedBoxes[static_cast<std::size_t>(slot)].Get();
        ASSERT_NE(box, nullptr);
        box->boxInteractable->OnPicked();
        driver->Wait(0.6);
        // Put it down out of the way, so the next box can be carried.
        player()->isCarryingBox = false;
        player()->carriedBox = nullptr;
        // The box is destroyed rather than dropped, so no loose box is left over to be counted or
        // saved by the rest of the test.
        e().Destroy(box->gameObject());
        driver->Frames(2);
    }
    // Finds the rack's target area by the name of its child object, so rack index 1 looks for
    // StorageRackArea_1. Returns null when there is no such child, which TakeUnit does not check
    // for.
    StorageRackInteractable* AreaOf(StorageRack* rack) {
        eng::Transform* t = rack->transform()->Find("StorageRackArea_" + std::to_string(rack->rackIndex));
        return t ? t->gameObject()->GetComponent<StorageRackInteractable>() : nullptr;
    }
    FurniturePlacementManager& pm() { return *refs->furniturePlacementManager; }
    // Picks the unit up as a full hold-to-move ring does, and stops it following the view.
    void TakeUnit(Furniture* unit) {
        AreaOf(RackOf(unit, 0))->OnPickedForPlacement();
        pm().canMoveF = false;
        driver->Frames(1);
    }
    // Puts the held unit at an exact spot and steps two frames, so that the placement check has
    // run on the new position before a test reads isValidOnce. It relies on TakeUnit having
    // cleared canMoveF; otherwise the unit would go on following the view.
    void MoveHeld(Furniture* unit, const eng::Vec3& at) {
        unit->transform()->setPosition(at);
        driver->Frames(2);
    }
    // Reads the list back from the file, not from the manager's memory. The flush comes first so
    // that a write already handed over is on disk before the load.
    std::vector<std::pair<int, FurnitureData>> FileList() {
        game.engine().data().Flush();
        return SaveData::Instance()->LoadFromJsonStorageFurniture();
    }
};

// ---- the door

struct DoorCase {
    int level;
    int owned;
    // Compared with both the door's and the shutter's text, and only when the room is not owned.
    std::string text;
    bool doorTarget;   // the door leads to the services tab
    bool wallMarker;   // the plain marker is targeted instead
    bool doorShown;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DoorCase. A failing case is then named, for example, level 3 owned 0.
void PrintTo(const DoorCase& c, std::ostream* os) { *os << "level " << c.level << " owned " << c.owned; }

// The parameter comes from WithParamInterface because StorageRoom is already a test fixture;
// TestWithParam would bring in the Test base a second time.
class StorageDoor : public StorageRoom, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(StorageDoor, TheDoorFollowsTheLevelAndTheLicence) {
    const DoorCase c = GetParam();
    // Level and ownership are stored before the restart, so the door is judged by what the start
    // makes of saved values and not by a live purchase or level-up.
    PrefsManager::setShopLevel(c.level);
    PrefsManager::setStorage(c.owned);
    game.Restart();
    refs = ReferenceManager::Instance();
    EXPECT_EQ(sm().unlockStorageRoomCard->requiredShopLevel, 3);
    const bool open = c.owned == 1;
    EXPECT_EQ(sm().door->activeSelf(), c.doorShown);
    if (!open) {
        EXPECT_EQ(sm().doorText->text, c.text);
        EXPECT_EQ(sm().shutterText->text, c.text);
        EXPECT_EQ(sm().storageDoorInteractable->gameObject()->activeSelf(), c.doorTarget);
        EXPECT_EQ(sm().doorStoreWallInteractable->gameObject()->activeSelf(), c.wallMarker);
    } else {
        EXPECT_FALSE(sm().storageShutterInteractable->canInteract);
        EXPECT_FALSE(sm().shutterLock->activeInHierarchy());
        // An owned room must start with its shutter already at the open position, with no opening
        // to wait for, as no frame is stepped between the restart and this check.
        EXPECT_NEAR(sm().shutter->transform()->position().y, sm().shutterOpenPos->position().y, 1e-4);
        EXPECT_TRUE(Unit()->gameObject()->activeSelf());
    }
}

// One case on each side of the required level 3 and one for an owned room: level 2 gets the plain
// marker, level 3 gets the door that leads to the services tab, and level 7 with the licence has
// no door at all.
INSTANTIATE_TEST_SUITE_P(
    Levels, StorageDoor,
    ::testing::Values(DoorCase{2, 0, "AVAILABLE AT \nLEVEL 3", false, true, true},
                      DoorCase{3, 0, "UNLOCK STORAGE \nFROM SERVICES!", true, false, true},
                      DoorCase{7, 1, "", false, false, false}));

TEST_F(StorageRoom, ALevelUpToTheRoomsLevelMakesTheDoorLeadToTheCard) {
    PrefsManager::setShopLevel(2);
    // Called directly so that the texts match level 2 before the level-up. The assertion after it
    // makes sure the later text is a change and not a leftover.
    sm().OnStorageUnlockAvailable();
    ASSERT_EQ(sm().doorText->text, "AVAILABLE AT \nLEVEL 3");
    // The checkout that completes level 2.
    ShopLevelController* level = refs->shopLevelController;
    level->currentLevel = 2;
    // One customer short of the level, so the single ServeCustomer call completes it whatever
    // customersToLevelUp is: with 10 needed, the count goes from 9 to 10.
    level->currentXP = level->customersToLevelUp - 1;
    level->ServeCustomer();
    EXPECT_EQ(sm().doorText->text, "UNLOCK STORAGE \nFROM SERVICES!");
    EXPECT_TRUE(sm().storageDoorInteractable->gameObject()->activeSelf());
    // Using the door opens the services tab with the card highlighted.
    sm().storageDoorInteractable->OpenServicesPanel();
    driver->Frames(2);
    EXPECT_TRUE(refs->StoreUIManager->servicesPanel->activeInHierarchy());
    EXPECT_TRUE(sm().unlockStorageRoomCard->highlighterGO->activeSelf());
}

// ---- the licence card

TEST_F(StorageRoom, TheCardRefusesWithoutEnergyAndTakesNothing) {
    PrefsManager::setShopLevel(3);
    // One below the price of 15, the closest case that must still be refused. A refusal leaves the
    // energy at 14, the licence unset and the door in place.
    PrefsManager::setEnergy(14);
    sm().unlockStorageRoomCard->OnStorageLicenseBuyClicked();
    EXPECT_EQ(PrefsManager::energy(), 14);
    EXPECT_EQ(PrefsManager::storage(), 0);
    EXPECT_TRUE(sm().door->activeSelf());
}

TEST_F(StorageRoom, BuyingOpensTheRoomThenShowsThePanelThenAddsTheShopCards) {
    // A listener after the manager's three sees the room open, the panel up and the cards in.
    bool allDone = false;
    // Subscribed after the game has started, so it comes after the manager's own listeners. It
    // records only that the door is gone, the licence stored and the energy down to 85; the panel
    // and the card's buttons are checked once Buy has returned.
    UnlockStorageRoomCard::onStorageLicensePurchased.Subscribe(this, [&] {
        allDone = !sm().door->activeSelf() && PrefsManager::storage() == 1 && PrefsManager::energy() == 85;
    });
    closePanel = false;
    Buy();
    EXPECT_TRUE(sm().storageUnlockedAckPanel->gameObject()->activeSelf());
    // The listener holds a reference to the local allDone, so it must be removed before this test
    // returns; a later purchase would otherwise write to a dead variable.
    UnlockStorageRoomCard::onStorageLicensePurchased.Unsubscribe(this);
    EXPECT_TRUE(allDone);
    EXPECT_EQ(PrefsManager::energy(), 100 - 15);
    EXPECT_TRUE(sm().unlockStorageRoomCard->purchasedBttn->activeSelf());
    EXPECT_FALSE(sm().unlockStorageRoomCard->buyServiceBttn->gameObject()->activeSelf());
    EXPECT_TRUE(Unit()->gameObject()->activeSelf());
    // The panel's button closes it.
    sm().storageUnlockedAckCloseBttn->onClick.Invoke();
    driver->Wait(1.0);
    EXPECT_FALSE(sm().storageUnlockedAckPanel->gameObject()->activeSelf());
}

// ---- seeding and rebuild

TEST_F(StorageRoom, TheFirstRunSeedsTheSceneUnitUnderKeyOne) {
    EXPECT_EQ(PrefsManager::numOfInstStorageRacks(), 1);
    EXPECT_EQ(eng::Prefs().GetInt(StorageManager::kFirstStorageRackSavedPref, 0), 1);
    const auto list = FileList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, 1);
    EXPECT_EQ(list[0].second.furniturePrefabIndexInStorageManager, 0);
    ASSERT_EQ(list[0].second.rackComponentsForSaving.size(), 2u);
    // The three slots of a fresh rack are listed free in ascending order. Slots are taken from the
    // front of this list, so the first box goes to slot 0.
    EXPECT_EQ(list[0].second.rackComponentsForSaving[0].unOccupiedIndices, (std::vector<int>{0, 1, 2}));
}

TEST_F(StorageRoom, ALowestKeyOfAnotherTemplateHidesTheSceneUnitAndBuildsItsOwn) {
    FurnitureData r;
    // This is the only record, so 2 is the lowest key, but its template index is 1 while the
    // scene's own unit is seeded with template 0. The scene unit therefore cannot stand for it and
    // has to be hidden.
    r.myKey = 2;
    r.furniturePrefabIndexInStorageManager = 1;
    r.furniturePosition = Vector3Data(eng::Vec3{2.f, 0.f, 12.5f});
    r.rackComponentsForSaving.resize(3);
    sm().storageFurnitureDataListForSaving = {{2, r}};  // what the pause writes
    PrefsManager::setStorage(1);
    game.Restart();
    refs = ReferenceManager::Instance();
    EXPECT_FALSE(Unit()->gameObject()->activeSelf());
    ASSERT_EQ(sm().sessionStorageFurnitureList.size(), 1u);
    Furniture* built = sm().sessionStorageFurnitureList[0].Get();
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built, Unit());
    EXPECT_EQ(built->myIndexInStorageFurnitureManager, 1);
    EXPECT_EQ(built->furnitureDataKVP.second.myKey, 2);
    EXPECT_FLOAT_EQ(built->transform()->position().x, 2.f);
    // The capacity of 4 comes with template 1; the scene unit's racks hold three boxes.
    EXPECT_EQ(RackOf(built, 0)->capacity, 4);
}

// ---- slots

// The scene's own unit keeps the saved free order across a restart (its racks start before the
// rebuild); a unit rebuilt from its template refills ascending.
TEST_F(StorageRoom, SlotsFillInTheOrderTheyWereFreedAcrossARestart) {
    Buy();
    StorageRack* rack = RackOf(Unit(), 0);
    EXPECT_EQ(RackNew(rack), 0);
    EXPECT_EQ(RackNew(rack), 1);
    EXPECT_EQ(RackNew(rack), 2);
    EXPECT_TRUE(rack->unOccupiedIndices.empty());
    // Slot 2 is freed before slot 0 on purpose. Freed slots join the end of the list, giving 2
    // then 0, which an ascending refill could not be mistaken for.
    TakeOff(rack, 2);
    TakeOff(rack, 0);
    EXPECT_EQ(rack->unOccupiedIndices, (std::vector<int>{2, 0}));
    EXPECT_EQ(rack->numOfStoredBoxes, 1);
    // The record follows at once.
    const auto& saved = Unit()->furnitureDataKVP.second.rackComponentsForSaving[0];
    EXPECT_EQ(saved.occupiedIndices, (std::vector<int>{1}));
    EXPECT_EQ(saved.unOccupiedIndices, (std::vector<int>{2, 0}));
    game.Restart();
    refs = ReferenceManager::Instance();
    driver = std::make_unique<eng::PlayDriver>(game.engine());
    driver->Wait(1.1);
    rack = RackOf(Unit(), 0);
    EXPECT_EQ(rack->occupiedIndices, (std::vector<int>{1}));
    EXPECT_EQ(rack->unOccupiedIndices, (std::vector<int>{2, 0}));
    // The free order 2, 0 survived the restart, so the next box goes to slot 2. A rack that had
    // sorted its free slots would give 0.
    EXPECT_EQ(RackNew(rack), 2);
}

TEST_F(StorageRoom, AFullRackOffersNoPlaceActionAndAFreedSlotIsFilledFirst) {
    Buy();
    StorageRack* rack = RackOf(Unit(), 1);
    for (int i = 0; i < 3; ++i) RackNew(rack);
    // A box must be in hand here, so that the full rack is the only reason left for the disabled
    // button.
    Carry();
    eng::Transform* areaT = rack->transform()->Find("StorageRackArea_1");
    auto* area = areaT ? areaT->gameObject()->GetComponent<StorageRackInteractable>() : nullptr;
    ASSERT_NE(area, nullptr);
    area->OnRaycastHit();
    EXPECT_FALSE(refs->GameplayCanvas->actionBttn->enabled()) << "a full rack offers no place action";
    area->OnRaycastExit();
    player()->isCarryingBox = false;
    // The box is reached through carriedBox, so it has to be destroyed before that pointer is
    // cleared on the next line.
    e().Destroy(player()->carriedBox->gameObject());
    player()->carriedBox = nullptr;
    driver->Frames(2);
    TakeOff(rack, 0);
    Carry();
    area->OnRaycastHit();
    EXPECT_TRUE(refs->GameplayCanvas->actionBttn->enabled());
    area->OnRaycastExit();
    rack->OnItemAdded();
    // Read without waiting for the jump: the slot is claimed inside OnItemAdded. Slots 1 and 2
    // were still occupied, and the refilled slot 0 joins the end of the list.
    EXPECT_EQ(rack->occupiedIndices.back(), 0);
}

TEST_F(StorageRoom, ARackedBoxComesBackClosedInItsSlotWithItsItemsHalfASecondLater) {
    Buy();
    StorageRack* rack = RackOf(Unit(), 0);
    RackNew(rack);
    Box* box = rack->storedBoxes[0].Get();
    // 7 of its 12 items left.
    while (box->wearableBox->instProducts.size() > 7) {
        e().Destroy(box->wearableBox->instProducts.back()->gameObject());
        box->wearableBox->instProducts.pop_back();
    }
    // The items were removed behind the game's back, so the unit's record is taken again by hand;
    // without this the save could still hold the full box.
    sm().AssignStorageFurnitureDataKVPValueStorageF(Unit());
    // Copied now because the box itself does not outlive the session that ends on the next line.
    const int key = box->boxData.myKey;
    game.Leave();
    game.Boot();
    refs = ReferenceManager::Instance();
    driver = std::make_unique<eng::PlayDriver>(game.engine());
    rack = RackOf(Unit(), 0);
    Box* rebuilt = rack->storedBoxes[0].Get();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->boxData.myKey, key);
    EXPECT_TRUE(rebuilt->isRackedBox);
    EXPECT_FALSE(rebuilt->boxInteractable->isBoxOpen);
    EXPECT_EQ(rebuilt->wearableBox->instProducts.size(), 0u) << "the items come 0.5 s after start";
    driver->Wait(0.6);
    EXPECT_EQ(rebuilt->wearableBox->instProducts.size(), 7u);
    // The rebuilt box stood empty for its first half second, and the record must not have taken
    // over that 0 in place of the saved 7.
    EXPECT_EQ(sm().storageFurnitureDataListForSaving.back().second.rackComponentsForSaving[0].numOfBoxProducts[0], 7);
}

// A box rebuilt loose at start and racked before its first snapshot was once listed loose in the
// box file and racked in the storage file, and came back twice.
TEST_F(StorageRoom, ABoxRebuiltLooseAndRackedComesBackOnlyOnItsRack) {
    Buy();
    MakeBox(ProductAt(0, 0), eng::Vec3{1.f, 0.3f, 2.f});
    game.Restart();  // the box is rebuilt from the box file
    refs = ReferenceManager::Instance();
    driver = std::make_unique<eng::PlayDriver>(game.engine());
    driver->Wait(1.1);
    Box* loose = nullptr;
    for (Box* b : e().FindObjectsOfType<Box>()) loose = b;
    ASSERT_NE(loose, nullptr);
    Pick(loose);
    RackOf(Unit(), 0)->OnItemAdded();
    driver->Wait(0.3);
    game.Restart();
    refs = ReferenceManager::Instance();
    // A box listed in both files would be built once from each and give two here. The next check
    // makes sure the one that remains is the racked one.
    EXPECT_EQ(e().FindObjectsOfType<Box>().size(), 1u);
    EXPECT_NE(RackOf(Unit(), 0)->storedBoxes[0].Get(), nullptr);
}

TEST_F(StorageRoom, RackedRecordsNoRackClaimsAreRebuiltLoose) {
    Buy();
    RackNew(RackOf(Unit(), 0));
    game.Leave();
    // Written between leaving and booting: leaving saves the files, so an earlier edit would be
    // overwritten, and a later one would miss the load.
    game.WriteFile(SaveData::kStorageFurnitureFile, "{ not json");
    game.Boot();
    refs = ReferenceManager::Instance();
    const auto boxes = e().FindObjectsOfType<Box>();
    ASSERT_EQ(boxes.size(), 1u) << "the box's record is rebuilt loose rather than lost";
    EXPECT_FALSE(boxes[0]->isRackedBox);
}

// ---- moving and selling a unit

TEST_F(StorageRoom, AHeldUnitStopsTargetingFitsInTheRoomOnlyAndIsRecordedWherePlaced) {
    Buy();
    Furniture* unit = Unit();
    const eng::Vec3 home = unit->transform()->position();
    TakeUnit(unit);
    ASSERT_EQ(pm().furniture.Get(), unit);
    EXPECT_FALSE(refs->InteractionManager->castRay) << "nothing else arms the action button mid-placement";
    EXPECT_TRUE(unit->groundGrid->activeSelf()) << "the standing units show their grids";
    MoveHeld(unit, {3.5f, home.y, 7.5f});
    EXPECT_FALSE(pm().isValidOnce) << "the shop floor is not its volume";
    // A shift of 0.2 along x stays inside the room, yet is far larger than the tolerance of the
    // position check after the restart.
    const eng::Vec3 moved = home + eng::Vec3{0.2f, 0.f, 0.f};
    MoveHeld(unit, moved);
    ASSERT_TRUE(pm().isValidOnce);
    // Kept as the whole text of the file, so any write caused by the placement would show as a
    // difference, even though the record in memory has the new position by then.
    const std::string before = game.ReadFile(SaveData::kStorageFurnitureFile);
    pm().PlaceFurniture();
    EXPECT_FALSE(pm().IsHolding());
    EXPECT_TRUE(refs->InteractionManager->castRay);
    EXPECT_FALSE(unit->groundGrid->activeSelf());
    EXPECT_EQ(sm().sessionStorageFurnitureList.size(), 1u) << "listed once";
    ASSERT_EQ(sm().storageFurnitureDataListForSaving.size(), 1u);
    EXPECT_FLOAT_EQ(sm().storageFurnitureDataListForSaving[0].second.furniturePosition.x, moved.x);
    EXPECT_EQ(game.ReadFile(SaveData::kStorageFurnitureFile), before) << "a move waits for the pause";
    game.Restart();
    refs = ReferenceManager::Instance();
    EXPECT_NEAR(glm::distance(Unit()->transform()->position(), moved), 0.f, 1e-4f);
}

TEST_F(StorageRoom, AClosedRoomsHiddenUnitIsNotAmongThoseStanding) {
    // The unit already exists and is listed before the purchase but is inactive, so it must not
    // count as standing.
    EXPECT_TRUE(pm().storage.present().empty());
    Buy();
    EXPECT_EQ(pm().storage.present(), (std::vector<Furniture*>{Unit()}));
}

// The boxes go with the unit unpaid; their records went on lingering in the box file, so a
// restart brought them back loose.
TEST_F(StorageRoom, ASoldUnitTakesItsRackedBoxesRecordsAndBothFilesAreWrittenAtOnce) {
    Buy();
    RackNew(RackOf(Unit(), 0));
    RackNew(RackOf(Unit(), 1));
    Box* loose = MakeBox(ProductAt(0, 0), eng::Vec3{1.f, 0.3f, 2.f});
    const int looseKey = loose->boxData.myKey;
    // Two racked boxes and the loose one each have a record in the box list, racked or not. The
    // sale must remove exactly the two racked ones, which is why the loose box's key is kept for
    // comparison.
    ASSERT_EQ(refs->BoxesManager->boxesDataListForSaving.size(), 3u);
    const float cash = PrefsManager::playerCash();
    TakeUnit(Unit());
    pm().ShowSellingPanel();
    // Read before the sale, while the panel still shows this unit's price. The cash afterwards
    // must be the old cash plus this price alone.
    const float price = pm().sellingPrice;
    pm().OnSold();
    driver->Wait(0.6);
    EXPECT_FALSE(pm().IsHolding());
    EXPECT_TRUE(sm().sessionStorageFurnitureList.empty());
    EXPECT_TRUE(FileList().empty()) << "the storage file is written at once, empty";
    const auto& kept = refs->BoxesManager->boxesDataListForSaving;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].first, looseKey);
    const eng::json::Json boxFile = eng::json::Json::parse(game.ReadFile(SaveData::kBoxesFile));
    EXPECT_EQ(boxFile["boxesDataList"].size(), 1u) << "the box file follows at once";
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), cash + price) << "the racked boxes are not paid for";
    game.Restart();
    refs = ReferenceManager::Instance();
    EXPECT_EQ(e().FindObjectsOfType<Box>().size(), 1u) << "only the loose box comes back";
    EXPECT_TRUE(pm().storage.present().empty());
}

// The unit's solid body once enclosed its shelves, so the crosshair met it (or the rack's target
// area) before any racked box and a racked box could never be picked up again.
TEST_F(StorageRoom, TheCrosshairMeetsARackedBoxFirstAndTheRackAtAnEmptySlot) {
    Buy();
    StorageRack* rack = RackOf(Unit(), 1);
    RackNew(rack);
    const eng::Vec3 front = Unit()->transform()->forward();
    // Returns the first interactable met by a ray from an eye 2 units in front of the point and
    // 0.3 above it, or null. The eye is about 2.02 away, so the reach of 5 goes past the point,
    // and whatever lies nearer is what gets returned.
    auto firstHit = [&](const eng::Vec3& at) -> eng::GameObject* {
        const eng::Vec3 eye = at + front * 2.f + eng::Vec3{0.f, 0.3f, 0.f};
        eng::RaycastHit h;
        const bool hit = eng::Physics::Raycast(eye, glm::normalize(at - eye), &h, 5.f,
                                               refs->InteractionManager->allInteractable);
        return hit ? h.gameObject() : nullptr;
    };
    Box* box = rack->storedBoxes[0].Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(firstHit(box->transform()->position()), box->boxInteractable->gameObject());
    // The only box went to slot 0, so slot 1 is empty. The aim is raised by 0.2 from the slot's
    // position to where a box would be, and the ray must find the rack's area there.
    EXPECT_EQ(firstHit(rack->storageRackItemsPositions[1]->transform()->position() + eng::Vec3{0.f, 0.2f, 0.f}),
              AreaOf(rack)->gameObject());
}

// ---- a saved rack record that disagrees with itself

struct RepairCase {
    std::vector<int> occupied, unoccupied;
    int count;
    int arrays;  // length of the per-slot arrays
    std::vector<int> wantOccupied, wantUnoccupied;
    // The expected return value of the repair: true when anything in the record had to be altered.
    bool changed;
};

TEST(StorageRackRecord, IsRepairedToWhatAgrees) {
    const std::vector<RepairCase> cases = {
        {{1}, {0, 2}, 1, 3, {1}, {0, 2}, false},
        {{0, 0, 5}, {1}, 4, 3, {0}, {1, 2}, true},  // repeated and outside the rack
        {{2}, {}, 1, 2, {}, {0, 1, 2}, true},       // no box data for slot 2
        {{}, {2, 0}, 2, 3, {}, {2, 0, 1}, true},    // a count with no slot, a slot in no list
    };
    // Each record is repaired for a rack of three slots. In the second case the repeated 0 and the
    // outside 5 are dropped, leaving 0 occupied; free slot 1 stays, the unlisted slot 2 is added
    // after it, and the count drops from 4 to 1. In the last case the free order 2, 0 is kept and
    // the missing 1 goes to the end.
    for (const RepairCase& c : cases) {
        RackComponentsForSaving r;
        r.occupiedIndices = c.occupied;
        r.unOccupiedIndices = c.unoccupied;
        r.numOfStoredBoxes = c.count;
        // All five per-slot arrays get the same length. With length 2 they cover slots 0 and 1
        // only, so a box listed in slot 2 has no data to be rebuilt from and its slot becomes
        // free.
        for (auto* v : {&r.storedBoxesIndicesInBoxManager, &r.boxProductPrefabLicenseNum,
                        &r.boxProductPrefabIndexInLicense, &r.numOfBoxProducts, &r.boxKeys})
            v->assign(static_cast<std::size_t>(c.arrays), 0);
        EXPECT_EQ(RepairStorageRackRecord(r, 3), c.changed);
        EXPECT_EQ(r.occupiedIndices, c.wantOccupied);
        EXPECT_EQ(r.unOccupiedIndices, c.wantUnoccupied);
        EXPECT_EQ(r.numOfStoredBoxes, static_cast<int>(c.wantOccupied.size()));
    }
}

TEST_F(StorageRoom, ADisagreeingSavedRackIsRebuiltFromWhatAgreesWithOneLine) {
    Buy();
    RackNew(RackOf(Unit(), 0));
    auto& r = sm().storageFurnitureDataListForSaving.back().second.rackComponentsForSaving[0];
    // Slot 0 really holds a box; the repeated 0, the slot 7 and the count of 5 do not agree with
    // it. The repair should come down to one box in slot 0.
    r.occupiedIndices = {0, 0, 7};
    r.numOfStoredBoxes = 5;
    game.Leave();  // the pause writes the broken record
    // Cleared after leaving and before booting, so only lines logged by the load are counted. The
    // record has three faults but must give a single line.
    eng::Log::ClearCaptured();
    game.Boot();
    refs = ReferenceManager::Instance();
    int lines = 0;
    for (const auto& l : eng::Log::Captured()) lines += l.text.find("disagreed") != std::string::npos;
    EXPECT_EQ(lines, 1);
    StorageRack* rack = RackOf(Unit(), 0);
    EXPECT_EQ(rack->numOfStoredBoxes, 1);
    EXPECT_EQ(rack->occupiedIndices, (std::vector<int>{0}));
    EXPECT_NE(rack->storedBoxes[0].Get(), nullptr);
}

// ---- the dustbin

TEST_F(StorageRoom, LookingAtABinWithoutABoxShowsTheHintAndArmsNothing) {
    auto bins = e().FindObjectsOfType<DustbinInteractable>();
    ASSERT_EQ(bins.size(), 2u);
    bins[0]->OnRaycastHit();
    EXPECT_FALSE(refs->GameplayCanvas->actionBttn->enabled());
    bins[0]->OnRaycastExit();
}

TEST_F(StorageRoom, ABinnedFullBoxIsGoneWithItsItemsAndItsRecord) {
    Box* box = Carry();
    const int key = box->boxData.myKey;
    const std::size_t items = box->wearableBox->instProducts.size();
    ASSERT_GT(items, 0u);
    // A plain pointer cannot show that the box has been destroyed; this reference turns false when
    // it is, which the checks below depend on.
    eng::Ref<Box> ref(box);
    auto bins = e().FindObjectsOfType<DustbinInteractable>();
    auto* audio = e().GetModule<eng::audio::AudioModule>();
    const std::string clip = refs->SoundManager->boxThrowInDustbinSFX.audioClip;
    const std::size_t before = audio && audio->silent() ? audio->silent()->CountOf(clip) : 0;
    bins[0]->OnRaycastHit();
    // Binning goes through the action button, so it works only if looking at the bin with a box in
    // hand has armed it.
    refs->GameplayCanvas->actionBttn->onClick.Invoke();
    // The waits add up to three moments: at 0.15 s there is no sound yet, at 0.25 s it has played
    // once and the box still exists, and at 0.5 s the box is gone.
    driver->Wait(0.15);
    EXPECT_EQ(audio->silent()->CountOf(clip), before) << "the sound waits for the drop from the lid";
    driver->Wait(0.1);
    EXPECT_EQ(audio->silent()->CountOf(clip), before + 1);
    EXPECT_TRUE(ref) << "still falling in";
    driver->Wait(0.25);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(player()->isCarryingBox);
    // The record must go with the box, or the next start would rebuild it from the box file.
    EXPECT_EQ(refs->BoxesManager->RecordOf(key), nullptr);
    EXPECT_EQ(PrefsManager::numOfInstBoxes(), 0);
    EXPECT_EQ(refs->InteractionManager->castRay, true);
}

}  // namespace
}  // namespace garmora
