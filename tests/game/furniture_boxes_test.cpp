// Furniture-and-decor boxes and decor moves in the booted store: opening a carried box unpacks its
// piece into placement with the next key of its kind, closing packs it back and gives the key back;
// a placed decor piece offers itself to be moved only to empty hands, and a resting finger fills
// the ring only while the view stands still.
#include <gtest/gtest.h>

#include "engine/render/Highlight.h"
#include "engine/script/Script.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/FurnitureBoxInteractable.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorInteractable.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/storage/StorageManager.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// The helpers put a test where play would have led it: a delivered box already in the hands, or a
// decor piece already standing on the floor. From there the tests press the HUD's buttons or rest
// a finger on the screen and check the placement manager, the saved lists and the crosshair ring.
class FurnitureBoxes : public testsupport::StockPlay {
protected:
    // Free floor of the shop, away from the counter and the starter unit.
    const eng::Vec3 kFree{3.5f, 0.f, 7.5f};

    FurniturePlacementManager& pm() { return *refs->furniturePlacementManager; }
    GameplayCanvas& hud() { return *refs->GameplayCanvas; }
    // A missing button counts as hidden, and so does one whose parent is switched off.
    static bool Shown(eng::ui::Button* b) { return b && b->gameObject()->activeInHierarchy(); }

    // A delivered box of the line, picked up from the free floor.
    FurnitureBoxInteractable* CarryBoxOf(Boughtable* line) {
        // The spot only lends its transform for making the box, half a metre above the floor, and
        // is destroyed straight after.
        eng::GameObject* spot = e().CreateObject("BoxSpot");
        spot->transform()->setPosition(kFree + eng::Vec3{0.f, 0.5f, 0.f});
        Box* box = refs->purchaseManager->MakeBox(line, spot->transform());
        e().Destroy(spot);
        driver->Wait(1.5);  // it falls and settles
        // A box that was not made, or one with another kind of handler, gives null. Callers must
        // check for it before they use the result.
        auto* handler = box ? dynamic_cast<FurnitureBoxInteractable*>(box->boxInteractable) : nullptr;
        if (!handler) return nullptr;
        Pick(box);
        return handler;
    }
    Boughtable* DecorLine() { return refs->decorManager->allDecorPrefabs.at(0)->boughtable; }
    Boughtable* StoreFurnitureLine() { return refs->FurnitureManager->allFurniturePrefabs.at(0)->boughtable; }
    Boughtable* StorageFurnitureLine() { return refs->StorageManager->allStorageFurniturePrefabs.at(0)->boughtable; }

    // A decor piece standing on the free floor, as a placed one stands.
    Decor* PlacedDecor() {
        Decor* d = refs->decorManager->makeDecor(0);
        d->transform()->setPosition(kFree + eng::Vec3{-1.5f, 0.f, 1.5f});
        // The piece has not been through placement, so it is entered in the session list by hand.
        refs->decorManager->sessionDecorList.emplace_back(d);
        driver->Frames(2);
        return d;
    }
    void AimAtDecor(Decor* d) {
        // The aim goes to half the height of the body, since the piece's position lies at its foot
        // and a view at that point could hit the floor instead.
        const eng::Vec3 c = d->transform()->position() + eng::Vec3{0.f, d->bodySize.y * 0.5f, 0.f};
        AimFrom(eng::Vec3{c.x, 0.f, c.z - 1.6f}, c);
        // This stops only the helper, so a test goes on after a missed aim and fails further down
        // as well.
        ASSERT_EQ(refs->InteractionManager->currentHitObject, d->decorInteractable->GetComponent<DecorInteractable>());
    }
    eng::Vec2 ScreenCentre() const {
        return {static_cast<float>(eng::Screen::width()) * 0.5f, static_cast<float>(eng::Screen::height()) * 0.5f};
    }
    float Fill() { return hud().crosshairFillImage->fillAmount(); }
    static std::string Hint() { return UICanvases::Current()->hintCanvas->hintText->text(); }
};

// Each kind takes its key from its own counter; closing gives it back, so a second opening takes
// the same key, and the other counters never move.
TEST_F(FurnitureBoxes, OpeningTakesTheNextKeyOfItsKindAndClosingGivesItBack) {
    // The values 0, 1 and 2 also index the array that counters() returns, so both must keep the
    // same order.
    enum Kind { decor, store, storage };
    auto counters = [] {
        return std::array<int, 3>{PrefsManager::numOfInstDecor(), PrefsManager::numOfInstRacks(),
                                  PrefsManager::numOfInstStorageRacks()};
    };
    for (Kind kind : {decor, store, storage}) {
        SCOPED_TRACE(kind);
        Boughtable* line = kind == decor ? DecorLine() : kind == store ? StoreFurnitureLine() : StorageFurnitureLine();
        FurnitureBoxInteractable* box = CarryBoxOf(line);
        ASSERT_NE(box, nullptr);
        // Read with the box already in the hands, so the difference measured below comes from
        // opening alone.
        const std::array<int, 3> before = counters();
        std::array<int, 3> opened = before;
        opened[kind] += 1;
        int firstKey = 0;
        // With a counter at 4, opening makes it 5 and the piece gets key 5, cancelling puts it
        // back to 4, and the second round must hand out 5 again. A key not given back would make
        // the second one 6.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(driver->Click("Open"));
            driver->Frames(1);
            EXPECT_EQ(counters(), opened);
            // Decor and furniture keep their keys in different records, and the box fills only the
            // one for its kind.
            const int key = kind == decor ? box->instDecor->decorData.myKey : box->instFurniture->furnitureDataKVP.second.myKey;
            EXPECT_EQ(key, opened[kind]);
            if (round == 0) firstKey = key;
            EXPECT_EQ(key, firstKey) << "opened again: the same key";
            EXPECT_TRUE(pm().IsHolding());
            ASSERT_TRUE(driver->Click("Cancel"));
            driver->Frames(1);
            EXPECT_EQ(counters(), before);
            EXPECT_FALSE(pm().IsHolding());
            EXPECT_EQ(box->instFurniture, nullptr);
            EXPECT_EQ(box->instDecor, nullptr);
            // The box needs half a second to return to the hands before it can be opened again.
            driver->Wait(0.6);
        }
        // The hands must be free before the next kind's box is picked up.
        box->OnThrown();
        driver->Wait(0.5);
    }
}

TEST_F(FurnitureBoxes, AnOpenedBoxLeavesTheHandsHiddenAndComesBackFromInFrontInHalfASecond) {
    FurnitureBoxInteractable* box = CarryBoxOf(DecorLine());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(driver->Click("Open"));
    driver->Frames(1);
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_FALSE(player()->isCarryingBox);
    // isCarryingBox turns false while carriedBox keeps pointing at the hidden box, so code that
    // asks whether the hands hold something must choose between the two with care.
    EXPECT_EQ(player()->carriedBox, box) << "still the carried box";
    ASSERT_NE(box->instDecor, nullptr);
    EXPECT_EQ(box->instDecorGO->name(), "potted-plant");
    EXPECT_TRUE(pm().IsRising());
    for (eng::ui::Button* b : {hud().throwBttn, hud().openBoxBttn, hud().closeBoxBttn, hud().placeBoxBttn})
        EXPECT_FALSE(Shown(b)) << b->gameObject()->name();
    EXPECT_TRUE(Shown(hud().placeFurnitureBttn));

    driver->Wait(0.6);
    ASSERT_TRUE(driver->Click("Cancel"));
    EXPECT_TRUE(box->gameObject()->activeSelf());
    EXPECT_TRUE(player()->isCarryingBox);
    EXPECT_TRUE(box->isBoxPicked);
    const eng::Vec3 from = box->transform()->localPosition();
    EXPECT_GT(from.z, 3.f) << "it starts well in front of the view";
    // Looks halfway through the return: at 0.25 s the box is still under way, and at 0.55 s it
    // must rest exactly on its carrying place.
    driver->Wait(0.25);
    EXPECT_GT(glm::distance(box->transform()->localPosition(), box->pickPos->localPosition()), 0.05f);
    driver->Wait(0.3);
    EXPECT_NEAR(glm::distance(box->transform()->localPosition(), box->pickPos->localPosition()), 0.f, 1e-4f);
    EXPECT_TRUE(Shown(hud().openBoxBttn));
    EXPECT_TRUE(Shown(hud().throwBttn));
    EXPECT_TRUE(Shown(hud().placeBoxBttn));
    EXPECT_FALSE(Shown(hud().placeFurnitureBttn));
    EXPECT_FALSE(Shown(hud().rotateLeftBttn));
}

// Placing the unpacked piece takes the box away for good.
TEST_F(FurnitureBoxes, PlacingTheUnpackedDecorRecordsItUnderItsKeyAndTheBoxIsGone) {
    FurnitureBoxInteractable* box = CarryBoxOf(DecorLine());
    ASSERT_NE(box, nullptr);
    const std::size_t boxes = refs->BoxesManager->boxesDataListForSaving.size();
    // The Ref turns empty when the box is destroyed, whereas the plain pointer would be left
    // dangling and must not be used after the piece is placed.
    const eng::Ref<FurnitureBoxInteractable> held(box);
    ASSERT_TRUE(driver->Click("Open"));
    driver->Wait(0.6);
    Decor* piece = box->instDecor;
    // Keeps the piece on the spot set by hand until Place is pressed.
    pm().canMoveF = false;
    piece->transform()->setPosition(kFree + eng::Vec3{-1.5f, 0.f, 1.f});
    driver->Frames(2);
    ASSERT_TRUE(driver->Click("Place"));
    driver->Frames(2);
    EXPECT_FALSE(pm().IsHolding());
    EXPECT_FALSE(held.Get()) << "the box is destroyed";
    EXPECT_EQ(refs->BoxesManager->boxesDataListForSaving.size(), boxes - 1);
    // The next line reads the last element, which is undefined on an empty list, so the test has
    // to stop here if nothing was recorded.
    ASSERT_FALSE(refs->decorManager->decorDataListForSaving.empty());
    EXPECT_EQ(refs->decorManager->decorDataListForSaving.back().first, PrefsManager::numOfInstDecor());
    EXPECT_EQ(player()->carriedBox, nullptr);
}

TEST_F(FurnitureBoxes, ClosingInTheTutorialShowsOnlyTheOpenButtonUnlessItIsRestricted) {
    struct Case {
        bool limit, open;
    };
    FurnitureBoxInteractable* box = CarryBoxOf(DecorLine());
    ASSERT_NE(box, nullptr);
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.limit);
        ASSERT_TRUE(driver->Click("Open"));
        driver->Wait(0.6);
        // The tutorial flags are set only after the box is open, so they affect the closing and
        // not the opening.
        GameConstants::isTutorial = true;
        GameConstants::tutCloseOpenBtnLimit = c.limit;
        box->OnCloseDecorBoxClicked();
        driver->Wait(0.6);
        EXPECT_EQ(Shown(hud().openBoxBttn), c.open);
        EXPECT_FALSE(Shown(hud().throwBttn));
        EXPECT_FALSE(Shown(hud().placeBoxBttn));
        // These are static and outlive the round, so they are put back at once. Otherwise they
        // would change the next opening and the tests that run later in the same process.
        GameConstants::isTutorial = false;
        GameConstants::tutCloseOpenBtnLimit = false;
        // The restricted close leaves the open button hidden, so the box's normal buttons are
        // brought back.
        box->SetUp_Show_OpenBoxBtn();
    }
}

TEST_F(FurnitureBoxes, DecorOffersItselfToMoveOnlyToEmptyHandsAndAFullHoldPicksItUp) {
    Decor* d = PlacedDecor();
    FurnitureBoxInteractable* box = CarryBoxOf(DecorLine());
    ASSERT_NE(box, nullptr);
    // Kept before aiming, so that the check can show the hint was left untouched, not merely that
    // it differs from the decor one.
    const std::string hintBefore = Hint();
    // The aim does hit the piece even with a box in hand, as the helper asserts. Being hit and
    // being offered are separate things.
    AimAtDecor(d);
    HighlightState* light = d->decorInteractable->GetComponent<DecorInteractable>()->highlightState;
    EXPECT_FALSE(light->highlightEffect->isOn()) << "carrying: not offered";
    EXPECT_NE(Hint(), "Tap and hold to move furniture.");
    EXPECT_EQ(Hint(), hintBefore);

    box->OnThrown();
    driver->Wait(0.5);
    // The piece is already the current hit, so the view has to leave it and come back for it to be
    // offered afresh now that the hands are empty.
    AimFrom(kFree + eng::Vec3{3.f, 0.f, -3.f}, kFree + eng::Vec3{3.f, 0.5f, -1.f});  // away, then back
    AimAtDecor(d);
    EXPECT_TRUE(light->highlightEffect->isOn());
    EXPECT_TRUE(hud().actionBttnContinuous->isPickForPlacement);
    EXPECT_EQ(Hint(), "Tap and hold to move furniture.");

    // The action button held: a full ring takes about 1.32 s.
    ASSERT_TRUE(driver->Hold("Use", 1.2));
    // The ring gains 0.75 a second and the piece is taken at 0.99, which needs 1.32 s. After 1.2 s
    // it stands at about 0.9.
    EXPECT_FALSE(pm().IsHolding()) << "1.2 s is not enough";
    // 0.9 drains at 1.25 a second in about 0.72 s, so one second empties the ring and the next
    // hold starts from zero.
    driver->Wait(1.0);
    EXPECT_FLOAT_EQ(Fill(), 0.f) << "drained";
    ASSERT_TRUE(driver->Hold("Use", 1.4));
    EXPECT_EQ(pm().decor.Get(), d);
}

// A finger resting on the piece, the joystick idle: the ring fills at 0.75 a second only while
// the view does not turn, drains at 1.25 a second once the finger lifts, and at 0.99 the piece is
// taken to be moved.
TEST_F(FurnitureBoxes, ARestingFingerFillsTheRingOnlyWhileTheViewStandsStill) {
    Decor* d = PlacedDecor();
    AimAtDecor(d);
    auto* hold = d->decorInteractable->GetComponent<DecorInteractable>();
    const eng::Vec2 centre = ScreenCentre();
    // The view is aimed at the piece, so the centre of the screen lies on it.
    driver->Press(eng::PlayDriver::kTapFinger, centre);
    ASSERT_TRUE(hold->furnitureMesh->isMouseDown);

    // The finger drags the view two pixels each way, frame by frame, and
    // ends where it began: no fill.
    for (int i = 0; i < 30; ++i) driver->Move(eng::PlayDriver::kTapFinger, centre + eng::Vec2{i % 2 ? 0.f : 2.f, 0.f});
    EXPECT_EQ(refs->InteractionManager->currentHitObject, hold) << "the view stayed on the piece";
    EXPECT_FLOAT_EQ(Fill(), 0.f);

    driver->WaitReal(0.6);
    // 0.6 s at 0.75 a second.
    EXPECT_NEAR(Fill(), 0.45f, 0.03f);
    driver->Release(eng::PlayDriver::kTapFinger, centre);
    const float lifted = Fill();
    driver->WaitReal(0.2);
    // 0.2 s at 1.25 a second takes off 0.25.
    EXPECT_NEAR(Fill(), lifted - 0.25f, 0.03f);
    EXPECT_FALSE(pm().IsHolding());

    driver->Press(eng::PlayDriver::kTapFinger, centre);
    // The ring still holds about 0.2 from the first press, so 1.3 s brings it past 0.99. From an
    // empty ring 1.3 s would give only 0.975 and the piece would not be taken, so this wait
    // depends on the short drain before it.
    driver->WaitReal(1.3);
    driver->Release(eng::PlayDriver::kTapFinger, centre);
    EXPECT_EQ(pm().decor.Get(), d) << "taken to be moved";
    EXPECT_FLOAT_EQ(Fill(), 0.f);
    EXPECT_TRUE(Shown(hud().placeFurnitureBttn));
    // While a piece is being placed the ray is off, so nothing else can be aimed at.
    EXPECT_FALSE(refs->InteractionManager->castRay);
}

TEST_F(FurnitureBoxes, TapOnRestsTheFingerForItsSecondsAndRefusesBadOnes) {
    Decor* d = PlacedDecor();
    AimAtDecor(d);
    struct Case {
        const char* script;
        int exit;
        const char* message;
    };
    // Zero seconds is refused as well as a missing name or an extra word, and each message must
    // tell the writer of the script what was wrong.
    const Case bad[] = {
        {"tap-on potted-plant 0\n", eng::kScriptBad, "SECONDS must be a number above 0"},
        {"tap-on\n", eng::kScriptBad, "usage: tap-on NAME [SECONDS]"},
        {"tap-on potted-plant 1 2\n", eng::kScriptBad, "too many arguments"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.script);
        eng::ScriptPlayer script(e());
        const eng::ScriptOutcome out = script.PlaySource(c.script);
        EXPECT_EQ(out.exitCode, c.exit);
        EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
    }
    eng::ScriptPlayer tap(e());
    ASSERT_EQ(tap.PlaySource("tap-on potted-plant\n").exitCode, eng::kScriptOk);
    EXPECT_FALSE(pm().IsHolding()) << "a tap is no hold";
    // The unscaled clock is used because the rest is measured in real seconds.
    const double start = e().time().unscaledTimeAsDouble;
    eng::ScriptPlayer rest(e());
    const eng::ScriptOutcome out = rest.PlaySource("tap-on potted-plant 1.5\n");
    ASSERT_EQ(out.exitCode, eng::kScriptOk) << out.message;
    EXPECT_GE(e().time().unscaledTimeAsDouble - start, 1.5);
    // 1.5 s is longer than the 1.32 s a full ring takes, so the rest ends with the piece in hand.
    EXPECT_EQ(pm().decor.Get(), d);
}

}  // namespace
}  // namespace garmora
