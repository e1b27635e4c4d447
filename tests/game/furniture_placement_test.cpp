// Furniture placement: the holding distance, quarter turns and the volume test as tables; then
// in the booted store, taking the starter unit, the green and red looks, placing, turning,
// cancelling and selling (40 % of the price in cents, the sale marks and the files), and the
// decor saves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "foundation/saves/SaveData.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/furniture/PlacementRackComponents.h"
#include "player_stock/furniture/SellFurnitureCanvas.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "engine/ui/Selectable.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// The distance grows in a straight line from 0.1 with the view straight down to 15 straight up,
// over 180 degrees of pitch. At 45 degrees a quarter of that range is used: 0.1 + 14.9 * 0.25 =
// 3.825. The 270 row holds because Euler pitch wraps, so a view raised to -90 is read as 270; the
// 180 row falls past the low end and stops at 0.1.
TEST(PlacementRules, TheHoldingDistanceFollowsThePitch) {
    struct Case {
        float angle, distance;
    };
    // Straight down, level, straight up (270 reads as -90), and 180 kept as it is.
    for (const Case c : {Case{90.f, 0.1f}, Case{0.f, 7.55f}, Case{270.f, 15.f}, Case{180.f, 0.1f}, Case{45.f, 3.825f}})
        EXPECT_NEAR(HoldingDistance(c.angle), c.distance, 1e-4f) << c.angle;
}

// The yaw is first rounded to a quarter and the step is added afterwards, so a turn begun slightly
// off a quarter still ends on one. 89 snaps to 90 and a step of -90 gives 0. A full circle folds
// back, 270 + 90 giving 0, while a negative result stays negative: 0 - 90 gives -90, not 270.
TEST(PlacementRules, AQuarterTurnAimsFromTheSnappedYaw) {
    struct Case {
        float yaw, step, target;
    };
    // The first two rows sit exactly between quarters. 45 / 90 = 0.5 goes to the even 0, so the
    // target is 0 + 90; 135 / 90 = 1.5 goes to the even 2, so it is 180 + 90. Plain rounding away
    // from zero would give 180 for the first row.
    for (const Case c : {Case{45.f, 90.f, 90.f}, Case{135.f, 90.f, 270.f}, Case{0.f, -90.f, -90.f},
                         Case{270.f, 90.f, 0.f}, Case{89.f, -90.f, 0.f}})
        EXPECT_FLOAT_EQ(QuarterTurnTarget(c.yaw, c.step), c.target) << c.yaw << " " << c.step;
    // 225 / 90 = 2.5, and the even neighbour is 2, hence 180 and not 270.
    EXPECT_FLOAT_EQ(SnapYawToQuarter(225.f), 180.f) << "halves to the even quarter";
}

// Both ends of the range count as inside on each axis, so a point exactly on a face, edge or
// corner passes. A single axis out of range is enough to fail, by as little as 0.0001 here.
TEST(PlacementRules, AVolumeHoldsItsFaces) {
    const eng::Vec3 min{-1.f, 0.f, -2.f}, max{1.f, 2.f, 2.f};
    EXPECT_TRUE(InsideVolume({1.f, 0.f, 2.f}, min, max));
    EXPECT_TRUE(InsideVolume({0.f, 1.f, 0.f}, min, max));
    EXPECT_FALSE(InsideVolume({1.0001f, 1.f, 0.f}, min, max));
    EXPECT_FALSE(InsideVolume({0.f, -0.01f, 0.f}, min, max));
}

// The 40 % share is rounded to whole cents before it is paid, so the cash added equals the text
// the player read. 99.99 * 0.4 = 39.996 becomes 40.00, and 0.03 * 0.4 = 0.012 becomes 0.01.
TEST(PlacementRules, ASalePaysWhatThePanelShowsInCents) {
    EXPECT_FLOAT_EQ(FurnitureSellingPrice(99.99f), 40.f) << "not 39.996";
    EXPECT_FLOAT_EQ(FurnitureSellingPrice(240.f), 96.f);
    EXPECT_FLOAT_EQ(FurnitureSellingPrice(137.5f), 55.f);
    EXPECT_FLOAT_EQ(FurnitureSellingPrice(0.03f), 0.01f);
}

// The booted store plus helpers for one held piece. The tests move the piece by hand and let
// frames run, so the manager's own per-frame check decides whether the spot is valid.
class Placement : public testsupport::StockPlay {
protected:
    FurniturePlacementManager& pm() { return *refs->furniturePlacementManager; }
    // Free floor of the shop, away from the counter and the starter unit.
    const eng::Vec3 kFree{3.5f, 0.f, 7.5f};

    // Takes the starter unit and stops it following the view, so the test moves it.
    Furniture* TakeStarter() {
        // The order matters: the hold starts first, then canMoveF is cleared, because while it is
        // set the piece follows the view and would leave the position a test gives it. The frame
        // that follows lets the manager run once with the piece held still.
        Furniture* unit = Starter();
        pm().StartPlacingFurniture(unit);
        pm().canMoveF = false;
        driver->Frames(1);
        return unit;
    }
    // Validity is judged while frames run, not when the position is set, so reading isValidOnce
    // straight after setPosition would return the answer for the old place.
    void MoveHeld(eng::Transform* t, const eng::Vec3& at) {
        t->setPosition(at);
        driver->Frames(2);
    }
    // Reads the first ghost renderer and dereferences its override, so it needs a piece whose look
    // has already been applied.
    eng::Vec4 Ghost(Furniture* f) { return *f->placementRackComponents->furnitureMeshrenderers.front()->colorOverride(); }
    float Yaw(Furniture* f) { return f->transform()->eulerAngles().y; }
    // The driver goes first because it was built on the engine that the restart replaces. The
    // driver and refs are then fetched anew; a Furniture or Decor pointer taken before the call
    // belongs to the old scene, so tests ask Starter() or the managers again.
    void Restart() {
        driver.reset();
        game.Restart();
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        refs = ReferenceManager::Instance();
        driver->Wait(1.1);
    }
    // Parses what is on disk at this moment, so a change still waiting in memory does not show
    // here.
    eng::json::Json FurnitureFile() { return eng::json::Json::parse(game.ReadFile(SaveData::kFurnitureFile)); }
};

// The second unit exists in the scene but is inactive and absent from the session list. Code that
// walks sessionFurnitureList therefore sees one piece on a first start, the one made from the
// first template index.
TEST_F(Placement, TheSecondStarterUnitStaysAwayUnlessTheStoreUsesIt) {
    Furniture* second = refs->FurnitureManager->secondFurniture;
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(Starter()->myIndexInFurnitureManager, FurnitureManager::kFirstFurnitureTemplateIndex);
    EXPECT_EQ(refs->FurnitureManager->sessionFurnitureList.size(), 1u);
}

// Walks one held piece through valid, blocked and outside spots and checks the flag, the ghost
// colour and the grid material together, since the three have to change as one.
TEST_F(Placement, AHeldPieceTurnsGreenOnFreeFloorAndRedOverAnotherOrOffTheFloor) {
    Furniture* unit = TakeStarter();
    ASSERT_TRUE(pm().IsHolding());
    EXPECT_TRUE(unit->placementRackComponents->gameObject()->activeSelf()) << "the ghost shows";
    EXPECT_TRUE(unit->groundGrid->activeSelf()) << "placed pieces show their grids";
    MoveHeld(unit->transform(), kFree);
    EXPECT_TRUE(pm().isValidOnce);
    EXPECT_EQ(Ghost(unit), pm().validColor);
    EXPECT_EQ(unit->placementRackComponents->placementRackGrid->groundGridMeshRend->sharedMaterial(), pm().validMat);

    // Over a box lying on the floor, then out of the store by the street.
    MakeBox(ProductAt(0, 0), kFree + eng::Vec3{2.f, 0.3f, 0.f});
    // Same x and z as the box, so the two volumes overlap although this is still shop floor.
    MoveHeld(unit->transform(), kFree + eng::Vec3{2.f, 0.f, 0.f});
    EXPECT_FALSE(pm().isValidOnce);
    EXPECT_EQ(Ghost(unit), pm().inValidColor);
    EXPECT_EQ(unit->placementRackComponents->placementRackGrid->groundGridMeshRend->sharedMaterial(), pm().inValidMat);
    // Back to a valid spot first, so that the red at the street comes from leaving the floor and
    // is not left over from the box.
    MoveHeld(unit->transform(), kFree);
    MoveHeld(unit->transform(), {0.f, 0.f, -3.f});
    EXPECT_FALSE(pm().isValidOnce);
    // Placing on an invalid spot must be a plain refusal: the hold goes on and the piece is not
    // moved to some nearby valid place.
    const eng::Vec3 before = unit->transform()->position();
    pm().PlaceFurniture();
    EXPECT_TRUE(pm().IsHolding()) << "an invalid piece is not placed";
    EXPECT_EQ(unit->transform()->position(), before);

    // The look is applied when validity changes, not every frame.
    MoveHeld(unit->transform(), kFree);
    // The zero colour is a marker that neither look uses. The next move goes from one valid spot
    // to another 0.2 away, so validity does not change; if the look were applied again, the marker
    // would be overwritten by validColor.
    unit->placementRackComponents->furnitureMeshrenderers.front()->setColorOverride(eng::Vec4{0.f});
    MoveHeld(unit->transform(), kFree + eng::Vec3{0.2f, 0.f, 0.f});
    EXPECT_EQ(Ghost(unit), eng::Vec4{0.f});
}

// The kind flags on the piece choose which volume it is checked against. With the starter unit
// switched from products to storage, the spot that is green in the other tests turns invalid and
// one in the storage room becomes valid.
TEST_F(Placement, StorageFurnitureIsTestedAgainstTheStorageRoomOnly) {
    Furniture* unit = Starter();
    unit->isProductsFurniture = false;
    unit->isStorageFurniture = true;
    pm().StartPlacingFurniture(unit);
    pm().canMoveF = false;
    MoveHeld(unit->transform(), kFree);
    EXPECT_FALSE(pm().isValidOnce) << "the shop floor is not its volume";
    MoveHeld(unit->transform(), {-4.f, 0.f, 12.f});
    EXPECT_TRUE(pm().isValidOnce);
}

// Follows a move from the held piece through the in-memory record to the file and back into a new
// scene. Placing updates the record, the pause writes it, and the restart reads it.
TEST_F(Placement, APlacedAndTurnedPieceReachesItsFileAtThePauseAndStandsThereAfterARestart) {
    Furniture* unit = TakeStarter();
    MoveHeld(unit->transform(), kFree);
    pm().RotateRight90();
    // A turn takes time to play, so the test lets it finish before asking for the next one. The
    // yaw goes from 180 to 270, then to 360, which reads as 0.
    driver->Wait(0.6);
    pm().RotateRight90();
    driver->Wait(0.6);
    EXPECT_NEAR(Yaw(unit), 0.f, 0.01f) << "two right turns from 180";
    // Taken just before placing, so the later comparison shows that PlaceFurniture itself wrote
    // nothing.
    const std::string before = game.ReadFile(SaveData::kFurnitureFile);
    pm().PlaceFurniture();
    EXPECT_FALSE(pm().IsHolding());
    EXPECT_FALSE(unit->placementRackComponents->gameObject()->activeSelf());
    EXPECT_FALSE(unit->groundGrid->activeSelf());
    // Ray casting has to come back when the hold ends, or the player could no longer target
    // anything in the store.
    EXPECT_TRUE(refs->InteractionManager->castRay);
    EXPECT_EQ(game.ReadFile(SaveData::kFurnitureFile), before) << "a move waits for the pause";
    game.engine().SetApplicationPause(true);
    game.engine().SetApplicationPause(false);
    const eng::json::Json file = FurnitureFile();
    const auto& pos = file["furnitureDataList"][0]["furnitureDataValue"]["furniturePosition"];
    EXPECT_FLOAT_EQ(pos["x"].get<float>(), kFree.x);
    EXPECT_FLOAT_EQ(pos["z"].get<float>(), kFree.z);
    Restart();
    EXPECT_NEAR(glm::distance(Starter()->transform()->position(), kFree), 0.f, 1e-4f);
    EXPECT_NEAR(Yaw(Starter()), 0.f, 0.01f);
}

// Customers walk around the piece where it stands now, and through where it stood.
TEST_F(Placement, APlacedPieceBlocksTheCustomersWayAtItsNewPlaceOnly) {
    Furniture* unit = Starter();
    // Finds the floor point under the centre of the unit's rack collider: the local centre is
    // turned by the unit's rotation and added to its position, and the height is dropped to floor
    // level. The unit's own origin may lie off that centre. The cast needs the rack's collider to
    // be a box. Being a lambda, it gives the current spot each time it is called.
    auto bodyAt = [&] {
        const eng::BoxCollider* c = static_cast<eng::BoxCollider*>(unit->racksHolder->rackMesh->myCollider);
        const eng::Transform* t = c->transform();
        eng::Vec3 p = t->position() + t->rotation() * c->center();
        p.y = 0.f;
        return p;
    };
    auto* nav = e().GetModule<eng::NavMeshModule>();
    ASSERT_NE(nav, nullptr);
    // The small radius of 0.1 keeps the query from finding walkable floor beside the piece and
    // reporting a blocked point as free.
    auto walkable = [&](const eng::Vec3& p) {
        eng::Vec3 on;
        return nav->SamplePosition(p, &on, 0.1f);
    };
    const eng::Vec3 home = bodyAt();
    ASSERT_FALSE(walkable(home));
    TakeStarter();
    MoveHeld(unit->transform(), kFree);
    const eng::Vec3 there = bodyAt();
    // Checked while the piece already hovers there: a held piece does not block customers. The way
    // changes when it is placed, and then at both spots, the new one closing and the old one
    // opening.
    ASSERT_TRUE(walkable(there));
    pm().PlaceFurniture();
    EXPECT_FALSE(walkable(there));
    EXPECT_TRUE(walkable(home));
}

// A piece from a box starts below the floor and rises before it can be steered or placed. It is
// squared to the nearest quarter of the view: a yaw of 100 gives 90.
TEST_F(Placement, AnUnpackedPieceRisesSquaredToTheViewThenFollowsIt) {
    Furniture* piece = refs->FurnitureManager->makeFurniture(0);
    ASSERT_NE(piece, nullptr);
    // Facing a little off a quarter turn.
    eng::GameObject* spot = e().CreateObject("Facing");
    spot->transform()->SetPositionAndRotation(player()->transform()->position(), eng::Euler({0.f, 100.f, 0.f}));
    player()->TakePlayerTo(spot->transform());
    driver->Frames(2);
    // Read before the hold starts, from the camera root, because the snapped yaw is derived from
    // the view and not from the spot object.
    const float yaw = player()->playerCamRoot->eulerAngles().y;
    pm().StartPlacingFurnitureBoxOpen(piece);
    EXPECT_TRUE(pm().IsRising());
    EXPECT_FLOAT_EQ(pm().snappedYRotation, SnapYawToQuarter(yaw));
    EXPECT_NEAR(piece->transform()->position().y, -2.f, 1e-4f);
    // Adding 360 and taking the remainder brings a negative snapped yaw into the range Euler
    // angles are read in: -90 becomes 270, while 90 stays 90.
    EXPECT_NEAR(Yaw(piece), std::fmod(SnapYawToQuarter(yaw) + 360.f, 360.f), 0.01f);
    pm().PlaceFurniture();
    EXPECT_TRUE(pm().IsHolding()) << "no place while it rises";
    // Long enough for the rise to end. After it canMoveF is set again and the piece closes in on
    // pickedFTempPos, so the last check allows a small lag.
    driver->Wait(0.6);
    EXPECT_FALSE(pm().IsRising());
    EXPECT_TRUE(pm().canMoveF);
    EXPECT_NEAR(piece->transform()->position().y, 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(pm().pickedFTempPos, piece->transform()->position()), 0.f, 0.2f);
}

// The hold is changed in both position and yaw before the cancel, so the return has to restore
// both. The save record is checked too, since a later pause would otherwise write the abandoned
// spot.
TEST_F(Placement, ACancelledMovePutsThePieceBackAndRecordsItThere) {
    Furniture* unit = Starter();
    const eng::Vec3 home = unit->transform()->position();
    const eng::Quat turn = unit->transform()->rotation();
    TakeStarter();
    MoveHeld(unit->transform(), kFree);
    pm().RotateLeft90();
    driver->Wait(0.6);
    pm().OnCancelClicked();
    driver->Wait(0.6);
    EXPECT_FALSE(pm().IsHolding());
    EXPECT_NEAR(glm::distance(unit->transform()->position(), home), 0.f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(unit->transform()->rotation(), turn)), 1.f, 1e-4f);
    EXPECT_FALSE(refs->GameplayCanvas->placeBoxBttn->gameObject()->activeSelf()) << "no box is carried";
    // The starter unit is the one piece in the store, so the last record in the list is its own.
    const auto& rec = refs->FurnitureManager->furnitureDataListForSaving.back().second;
    EXPECT_NEAR(rec.furniturePosition.x, home.x, 1e-4f);
}

// Covers the whole sale: panel text, payment, sale mark, file and next start. The $96.00 is 40 %
// of a price of 240.
TEST_F(Placement, SellingTheStarterUnitPaysFortyPercentAndKeepsItAwayAfterARestart) {
    TakeStarter();
    const float cash = PrefsManager::playerCash();
    pm().ShowSellingPanel();
    driver->Wait(0.5);
    SellFurnitureCanvas& sell = *refs->sellFurnitureCanvas;
    EXPECT_EQ(sell.sellingPriceText->text(), "$96.00");
    EXPECT_NEAR(sell.sellFurniturePanel->transform()->localScale().x, 1.f, 1e-4f);
    ASSERT_TRUE(driver->Click("Sell", "You get back"));
    // The first tap has already paid while the panel is still closing. The cash check below
    // expects one payment of 96, so this call must add nothing.
    pm().OnSold();  // a second tap while it shrinks
    driver->Wait(0.6);
    EXPECT_FALSE(pm().IsHolding());
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), cash + 96.f);
    EXPECT_EQ(PrefsManager::firstFurnitureSold(), 1);
    EXPECT_TRUE(refs->FurnitureManager->sessionFurnitureList.empty());
    // The immediate write matters because a pause with an empty save list leaves the file alone.
    // Without it the old record would stay on disk after the last piece is sold.
    EXPECT_EQ(game.ReadFile(SaveData::kFurnitureFile), R"({"furnitureDataList":[]})") << "written at once";
    EXPECT_FALSE(sell.sellFurnitureBG->activeSelf());
    EXPECT_FALSE(sell.gameObject()->activeSelf());
    Restart();
    EXPECT_FALSE(Starter()->gameObject()->activeSelf());
    EXPECT_TRUE(refs->FurnitureManager->sessionFurnitureList.empty());
}

TEST_F(Placement, DecorIsRebuiltInKeyOrderAndSellingTheOnlyPieceEmptiesItsFile) {
    DecorManager& dm = *refs->decorManager;
    // The pieces are added with key 3 before key 1, so key order after the restart cannot come
    // from the order of adding. Each stands at kFree.x plus its key, which lets the position tell
    // them apart.
    for (int key : {3, 1}) {
        Decor* d = dm.makeDecor(key == 3 ? 1 : 0);
        ASSERT_NE(d, nullptr);
        d->decorData.myKey = key;
        d->transform()->setPosition(kFree + eng::Vec3{static_cast<float>(key), 0.f, 0.f});
        // Key and position are set first, because this call copies the piece's present state into
        // its save record.
        dm.AssignDecorDataKVPValue(d);
        dm.sessionDecorList.emplace_back(d);
    }
    game.engine().SetApplicationPause(true);
    game.engine().SetApplicationPause(false);
    Restart();
    DecorManager& again = *refs->decorManager;
    ASSERT_EQ(again.sessionDecorList.size(), 2u);
    EXPECT_EQ(again.sessionDecorList[0]->decorData.myKey, 1);
    EXPECT_EQ(again.sessionDecorList[0]->myIndexInDecorManager, 0);
    EXPECT_FLOAT_EQ(again.sessionDecorList[1]->transform()->position().x, kFree.x + 3.f);

    // The front piece is taken both times: a finished sale removes it, so the other one moves up.
    // The wait lets the sale end before the next hold starts.
    for (int i = 0; i < 2; ++i) {
        Decor* d = again.sessionDecorList.front().Get();
        pm().StartPlacingDecor(d);
        pm().ShowSellingPanel();
        pm().OnSold();
        driver->Wait(0.6);
    }
    EXPECT_EQ(game.ReadFile(SaveData::kDecorFile), R"({"decorDataList":[]})");
    Restart();
    EXPECT_TRUE(refs->decorManager->sessionDecorList.empty());
}

// A record the content cannot rebuild is left out with one line and stays in the save list, so
// the next write keeps it; the good records load.
TEST_F(Placement, ADecorRecordOfAnUnknownTemplateOrABadPoseIsSkippedAndKept) {
    // Key 1 is a good record. Key 2 asks for template 99, which does not exist, and key 3 has a
    // rotation of four zeros, which is no valid quaternion.
    game.WriteFile(SaveData::kDecorFile,
                   R"({"decorDataList":[)"
                   R"({"key":1,"decorDataValue":{"decorPrefabIndexInDecorManager":0,"myKey":1,)"
                   R"("decorPosition":{"x":3.0,"y":0.0,"z":7.0},"decorRotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}}},)"
                   R"({"key":2,"decorDataValue":{"decorPrefabIndexInDecorManager":99,"myKey":2,)"
                   R"("decorPosition":{"x":1.0,"y":0.0,"z":7.0},"decorRotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}}},)"
                   R"({"key":3,"decorDataValue":{"decorPrefabIndexInDecorManager":1,"myKey":3,)"
                   R"("decorPosition":{"x":1.0,"y":0.0,"z":7.0},"decorRotation":{"x":0.0,"y":0.0,"z":0.0,"w":0.0}}}]})");
    // Cleared before the restart so that the two lines looked for below come from this load.
    eng::Log::Reset();
    Restart();
    DecorManager& dm = *refs->decorManager;
    ASSERT_EQ(dm.sessionDecorList.size(), 1u);
    EXPECT_EQ(dm.sessionDecorList[0]->decorData.myKey, 1);
    EXPECT_TRUE(testsupport::GameplayGame::Logged("decor: saved piece 2 not rebuilt: no template 99"));
    EXPECT_TRUE(testsupport::GameplayGame::Logged("decor: saved piece 3 not rebuilt: its pose"));
    game.engine().SetApplicationPause(true);
    const std::string file = game.ReadFile(SaveData::kDecorFile);
    EXPECT_NE(file.find(R"("key":2)"), std::string::npos);
    EXPECT_NE(file.find(R"("key":3)"), std::string::npos);
}

// Hiding is separate from cancelling: the piece and the sale canvas go inactive together,
// IsHolding stays true, and the opposite call shows both again. After the hold has ended the same
// call must leave the placed unit visible.
TEST_F(Placement, AnotherViewHidesTheHeldPieceAndItsButtonsWithoutEndingTheHold) {
    Furniture* unit = TakeStarter();
    pm().SetPlacingFurnitureState(false);
    EXPECT_FALSE(unit->gameObject()->activeSelf());
    EXPECT_FALSE(refs->sellFurnitureCanvas->gameObject()->activeSelf());
    EXPECT_TRUE(pm().IsHolding());
    pm().SetPlacingFurnitureState(true);
    EXPECT_TRUE(unit->gameObject()->activeSelf());
    EXPECT_TRUE(refs->sellFurnitureCanvas->gameObject()->activeSelf());
    pm().OnCancelClicked();
    driver->Wait(0.6);
    pm().SetPlacingFurnitureState(false);
    EXPECT_TRUE(unit->gameObject()->activeSelf()) << "nothing held, nothing hidden";
}

}  // namespace
}  // namespace garmora
