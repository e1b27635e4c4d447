// Free box placement: the holding distance and the ghost's height as tables; then in the booted
// store, the place button's timing, the ghost (unrotated size, axis-aligned, on the floor),
// quarter turns, tint writes only on a flip, placing (refused while red) and cancelling.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/boxes/BoxPlacementManager.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/PlacementBoxComponents.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/store/GameLayers.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// Follows a carried box from the hands to the floor or back. The first two tests call the distance
// and height functions alone; the rest work on a box picked up in the store, where Place swaps the
// real box for a ghost, a second Place sets it down and Cancel takes it back. Frames must run
// between an action and its check where the ghost's place or validity matters, since those are
// worked out as frames pass. GameConstants::isTutorial is shared by the whole program, so the test
// that sets it clears it again.
TEST(BoxPlacementRules, TheGhostIsHeldNearerTheLowerThePlayerLooks) {
    struct Case {
        float pitch, distance;
    };
    for (const Case c : {Case{90.f, 0.1f}, Case{0.f, 5.05f}, Case{-90.f, 10.f}, Case{45.f, 2.575f}}) {
        // Looking up arrives as an angle below 360, so -90 becomes 270 here. The distance falls
        // evenly from 10 at -90 to 0.1 at 90: at 45 it is 0.1 + 9.9 * 45 / 180, or 2.575.
        const float angle = c.pitch < 0 ? c.pitch + 360.f : c.pitch;  // the camera's Euler x
        EXPECT_NEAR(HoldingDistance(angle, kBoxFarthest), c.distance, 1e-4f) << c.pitch;
    }
}

TEST(BoxPlacementRules, TheGhostStandsOnTheSurfaceFoundElseAtItsOwnHeight) {
    EXPECT_FLOAT_EQ(BoxGhostHeight(true, 0.f, 0.05f, 0.4f, 0.7f), 0.15f);
    EXPECT_FLOAT_EQ(BoxGhostHeight(true, 1.04f, 0.f, 0.4f, 0.7f), 1.24f);
    EXPECT_FLOAT_EQ(BoxGhostHeight(false, 0.f, 0.05f, 0.4f, 0.7f), 0.7f);
}

class BoxPlacement : public testsupport::StockPlay {
protected:
    BoxPlacementManager* placement() { return refs->boxPlacementManager; }
    GameplayCanvas* hud() { return refs->GameplayCanvas; }
    bool Visible(eng::ui::Button* b) { return b && b->gameObject()->activeInHierarchy(); }

    // A closed box picked up in the middle of the shop floor, its place button shown.
    Box* Near() { return MakeBox(ProductAt(0, 0), player()->transform()->position() + player()->orientation->forward() * 2.f); }
    Box* Carried() {
        Box* box = Near();
        Pick(box);
        return box;
    }
    // A failed ASSERT returns from this helper alone, and the calling test goes on. The two frames
    // let the ghost take its place before a test measures it.
    void StartPlacing() {
        ASSERT_TRUE(driver->Click("Place"));
        driver->Frames(2);
        ASSERT_TRUE(placement()->IsPlacing());
    }
};

TEST_F(BoxPlacement, ThePlaceButtonShowsHalfASecondAfterTheCarriedBoxChangesAndNeverInTheTutorial) {
    Box* box = Near();
    Pick(box);  // the pick's end shows it
    ASSERT_TRUE(Visible(hud()->placeBoxBttn));
    // Hidden by hand so that its return can be put down to the call on the next line; 0.45 s and
    // 0.55 s then bracket the half second.
    hud()->placeBoxBttn->gameObject()->SetActive(false);
    player()->PlayerBoxState(true, box->boxInteractable);
    driver->Wait(0.45);
    EXPECT_FALSE(Visible(hud()->placeBoxBttn));
    driver->Wait(0.1);
    EXPECT_TRUE(Visible(hud()->placeBoxBttn));

    ASSERT_TRUE(driver->Click("Throw"));
    driver->Wait(1.0);
    EXPECT_FALSE(Visible(hud()->placeBoxBttn)) << "the delayed call finds no box in the hands";

    GameConstants::isTutorial = true;
    box->boxInteractable->OnPicked();
    driver->Wait(1.0);
    // Proves that the box is in the hands, so the button stays hidden because of the tutorial and
    // not for want of a box.
    ASSERT_TRUE(box->boxInteractable->isBoxPicked);
    EXPECT_FALSE(Visible(hud()->placeBoxBttn));
    GameConstants::isTutorial = false;
}

TEST_F(BoxPlacement, TheGhostIsTheUnrotatedBoxAxisAlignedOnTheFloorWithTargetingOff) {
    Box* box = Carried();
    StartPlacing();
    auto* parts = box->GetComponent<PlacementBoxComponents>();
    EXPECT_TRUE(box->placementBox->activeSelf());
    EXPECT_FALSE(box->realBox->activeSelf());
    EXPECT_FALSE(box->wearableBox->instProducts.front()->gameObject()->activeSelf()) << "items hidden";
    EXPECT_FALSE(Visible(hud()->throwBttn));
    EXPECT_FALSE(Visible(hud()->placeBoxBttn));
    EXPECT_FALSE(refs->InteractionManager->castRay);
    EXPECT_TRUE(placement()->tablesMeshes->activeSelf());
    EXPECT_TRUE(player()->isCarryingBox) << "the player still holds it";
    // A few millimetres inside the box on every side, whatever the box's turn in the hands.
    const eng::Vec3 size = parts->placementBoxBounds->transform()->localScale();
    EXPECT_NEAR(placement()->halfExtents.x, size.x * 0.5f, 1e-4f);
    EXPECT_NEAR(placement()->halfExtents.z, size.z * 0.5f, 1e-4f);
    EXPECT_NEAR(box->transform()->eulerAngles().y, 0.f, 1e-3f);
    // The position is the box's centre, so half its height puts the base at floor height 0.
    EXPECT_NEAR(box->transform()->position().y, parts->boxHeight * 0.5f, 1e-3f) << "resting on the floor";
    EXPECT_TRUE(placement()->isValidOnce) << "the open floor is free";
}

TEST_F(BoxPlacement, AQuarterTurnAimsFromTheSnappedYaw) {
    Box* box = Carried();
    StartPlacing();
    struct Case {
        float yaw;
        bool right;
        float target;
    };
    // Yaw is first snapped to a quarter, then 90 is added or taken off: 135 snaps to 180 and gives
    // 270 or 90, while 45 snaps down to 0 and gives 90. The aim is not wrapped, so a left turn
    // from 0 is -90.
    for (const Case c : {Case{0.f, true, 90.f}, Case{0.f, false, -90.f}, Case{45.f, true, 90.f}, Case{135.f, true, 270.f},
                         Case{135.f, false, 90.f}}) {
        box->transform()->setRotation(eng::Euler({0.f, c.yaw, 0.f}));
        if (c.right) placement()->RotateRight90();
        else placement()->RotateLeft90();
        EXPECT_FLOAT_EQ(placement()->targetY, c.target) << c.yaw << (c.right ? " right" : " left");
    }
    driver->Wait(0.6);
    EXPECT_NEAR(box->transform()->eulerAngles().y, 90.f, 0.1f) << "the last turn ends at its aim";
}

TEST_F(BoxPlacement, TheTintIsWrittenOnlyWhenValidityFlips) {
    Carried();
    StartPlacing();
    // Forgets the last result, so the first true below counts as a flip; the repeats write
    // nothing, which leaves three writes. No frame runs in between to add its own.
    placement()->ResetBools();
    const int before = placement()->tintWrites;
    for (bool free : {true, true, false, false, true}) placement()->ApplyValidity(free);
    EXPECT_EQ(placement()->tintWrites - before, 3);
}

TEST_F(BoxPlacement, ARedGhostIsNotPlacedAndAGreenOneIsSetDownWhereItStands) {
    Box* box = Carried();
    StartPlacing();
    // Something solid where the ghost stands.
    eng::GameObject* crate = e().CreateObject("Obstacle");
    crate->setLayer(GameLayers::kFurniture);
    crate->transform()->setPosition(box->transform()->position());
    crate->AddComponent<eng::BoxCollider>()->setSize(eng::Vec3{0.3f});
    driver->Frames(2);
    ASSERT_FALSE(placement()->isValidOnce);
    ASSERT_TRUE(driver->Click("Place"));
    driver->Frames(2);
    EXPECT_TRUE(placement()->IsPlacing()) << "refused while red";
    e().Destroy(crate);
    driver->Frames(2);
    ASSERT_TRUE(placement()->isValidOnce);

    // Read before the press, so the record and the box's later height are compared with where the
    // ghost stood.
    const eng::Vec3 ghostAt = box->transform()->position();
    ASSERT_TRUE(driver->Click("Place"));
    driver->Frames(1);
    EXPECT_FALSE(placement()->IsPlacing());
    EXPECT_FALSE(player()->isCarryingBox);
    EXPECT_TRUE(box->realBox->activeSelf());
    EXPECT_FALSE(box->placementBox->activeSelf());
    EXPECT_FALSE(placement()->tablesMeshes->activeSelf());
    EXPECT_TRUE(refs->InteractionManager->castRay);
    const BoxData* record = refs->BoxesManager->RecordOf(box->boxDataKVP.first);
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->boxPosition.x, ghostAt.x, 1e-4f) << "recorded where it was placed";
    // A closed box shows its items until the close clip hides them 0.6 s later.
    Product* top = box->wearableBox->instProducts.back().Get();
    EXPECT_TRUE(top->gameObject()->activeSelf());
    driver->Wait(0.65);
    EXPECT_FALSE(top->gameObject()->activeSelf());
    EXPECT_FALSE(Visible(hud()->openBoxBttn)) << "no open button for a box on the floor";
    // A second of play would show the box falling or being pushed if it had been set down at the
    // wrong height.
    driver->Wait(1.0);
    EXPECT_NEAR(box->transform()->position().y, ghostAt.y, 0.01f) << "it stays where it was set down";
}

TEST_F(BoxPlacement, CancellingTakesTheBoxBackIntoTheHandsOpen) {
    Box* box = Carried();
    // Starts closed, so the open box after Cancel is the cancel's doing.
    ASSERT_FALSE(box->boxInteractable->isBoxOpen);
    StartPlacing();
    ASSERT_TRUE(driver->Click("Cancel"));
    EXPECT_FALSE(placement()->IsPlacing());
    EXPECT_TRUE(box->boxInteractable->isBoxOpen);
    // The hands get time to take the box back, so carrying is checked after 0.6 s, while the end
    // of placing is checked at once.
    driver->Wait(0.6);
    EXPECT_TRUE(player()->isCarryingBox);
    EXPECT_TRUE(box->realBox->activeSelf());
    EXPECT_FALSE(box->placementBox->activeSelf());
    EXPECT_TRUE(Visible(hud()->placeBoxBttn));
    EXPECT_TRUE(Visible(hud()->closeBoxBttn));
}

}  // namespace
}  // namespace garmora
