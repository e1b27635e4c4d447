// Boxes: the layout a product lies in, printed labels, the box table's checks, and the box in
// the hands: picking, opening by itself after the tutorial, closing, throwing and settling.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/BoxLayoutTable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/store/GameLayers.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// The category alone picks the list, except for caps and glasses, which share a category and are
// told apart by their kind. Kind 7 is neither, so the result is an empty name and not a default
// list.
TEST(BoxLayouts, EachCategoryLiesInItsOwnListAndCapsAndGlassesByTheirKind) {
    struct Case {
        ProductType type;
        int kind;
        const char* list;
    };
    const Case cases[] = {
        {ProductType::clothes, 0, "clothesPositions"},
        {ProductType::purseAndPerfume, 0, "purseAndPerfumePositions"},
        {ProductType::shoes, 0, "shoesPositions"},
        {ProductType::belt, 0, "beltsPositions"},
        {ProductType::capsAndGlasses, static_cast<int>(ProductEnum::cap), "capsPositions"},
        {ProductType::capsAndGlasses, static_cast<int>(ProductEnum::glasses), "glassesPositions"},
        {ProductType::capsAndGlasses, 7, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LayoutListFor(static_cast<int>(c.type), c.kind), c.list) << c.list;
}

// The grid counts places along x, y and z, and the spacing is the step between them. Two places
// 0.2 apart are centred on the middle, giving x = -0.1 and 0.1. With a depth of 1, the third slot
// is already the first of the next layer, one step of 0.05 up.
TEST(BoxLayouts, SlotsFillAColumnThenARowThenALayer) {
    BoxLayoutRecord r;
    r.grid = {2, 2, 1};
    r.spacing = {0.2f, 0.05f, 0.1f};
    const auto slots = r.SlotPositions();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_FLOAT_EQ(slots[0].x, -0.1f);
    EXPECT_FLOAT_EQ(slots[1].x, 0.1f);
    EXPECT_FLOAT_EQ(slots[2].y, 0.05f) << "the second layer lies on the first";
}

TEST(BoxLayouts, TheTableRefusesBrokenLayoutsAndLayoutsTooSmallForTheirProducts) {
    // The smallest table that loads: every list is there with one layout. The clothes grid of 2 x
    // 1 x 1 gives two slots, which the capacity check at the end relies on.
    const std::string full =
        R"({"boxSize": [0.6, 0.4, 0.45], "carryPose": {"position": [0, -0.6, 1], "rotation": [0, 0, 0]},
        "layouts": {"clothesPositions": [{"grid": [2, 1, 1], "spacing": [0.2, 0.1, 0.1]}],
        "shoesPositions": [{"grid": [1, 1, 1], "spacing": [0.1, 0.1, 0.1]}], "purseAndPerfumePositions": [{"grid": [1, 1, 1], "spacing": [0.1, 0.1, 0.1]}],
        "glassesPositions": [{"grid": [1, 1, 1], "spacing": [0.1, 0.1, 0.1]}], "capsPositions": [{"grid": [1, 1, 1], "spacing": [0.1, 0.1, 0.1]}],
        "beltsPositions": [{"grid": [1, 1, 1], "spacing": [0.1, 0.1, 0.1]}]}})";
    BoxLayoutLoad ok = LoadBoxLayoutsFromText(full);
    ASSERT_TRUE(ok.ok()) << ok.errors.front();
    struct Case {
        std::string text, error;
    };
    // Most of these texts have several faults at once, and error names the one that must be among
    // those reported. A position of z = -1 lies behind the eye and 1e5 lies too far ahead; both
    // get the same message.
    const Case cases[] = {
        {"[", "not valid JSON"},
        {R"({"boxSize": [0.6, 0.4, 0.45], "layouts": {}})", "carryPose"},
        {R"({"boxSize": [0.6, 0.4, 0.45], "carryPose": {"position": [0, -0.6, -1], "rotation": [0, 0, 0]}, "layouts": {}})",
         "carryPose.position: must lie in front of the eye, at most 2 away"},
        {R"({"boxSize": [0.6, 0.4, 0.45], "carryPose": {"position": [0, -0.6, 1e5], "rotation": [0, 0, 0]}, "layouts": {}})",
         "carryPose.position: must lie in front of the eye, at most 2 away"},
        {R"({"boxSize": [0.6, 0.4, 0.45], "layouts": {}})", "missing layout list \"clothesPositions\""},
        {R"({"boxSize": [0.6, 0, 0.45], "layouts": {}})", "boxSize[1]"},
        {R"({"boxSize": [0.6, 0.4, 0.45], "layouts": {"hatsPositions": []}})", "unknown layout list \"hatsPositions\""},
        {R"({"boxSize": [0.6, 0.4, 0.45], "layouts": {"clothesPositions": [{"grid": [1.5, 1, 1], "spacing": [0.1, 0.1, 0.1]}]}})",
         "layouts.clothesPositions[0].grid[0]: must be a whole number"},
        {R"({"boxSize": [0.6, 0.4, 0.45], "furnitureBox": {"returnFrom": [0, 0, 3], "returnSeconds": 0}, "layouts": {}})",
         "furnitureBox.returnSeconds: must be a number above 0"},
        {R"({"boxSize": [0.6, 0.4, 0.45], "furnitureBox": {"returnFrom": [0, 3], "returnSeconds": 0.5}, "layouts": {}})",
         "furnitureBox.returnFrom"},
    };
    for (const Case& c : cases) {
        BoxLayoutLoad load = LoadBoxLayoutsFromText(c.text);
        ASSERT_FALSE(load.ok()) << c.text;
        // Searches all errors and not just the first, since the loader goes on after a fault. Two
        // cases share one text without a pose and with no layouts: one looks for carryPose, the
        // other for the missing clothes list, and a single load must report both.
        bool found = false;
        for (const auto& e : load.errors) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.error << " not in: " << load.errors.front();
    }
    // Whether a layout is large enough depends on the products too, so it is checked apart from
    // loading: the small table is valid by itself, but its two clothes slots cannot take the 12
    // tees of one box.
    CatalogueLoad products = LoadProductCatalogue(GARMORA_SOURCE_ASSETS);
    ASSERT_TRUE(products.ok());
    const auto errors = BoxLayoutCapacityErrors(ok.table, products.catalogue);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("holds 2 items, product \"white-basic-tee\" puts 12 in a box"), std::string::npos)
        << errors.front();
    // The real files must pass the same checks. The message after << is built only on failure, so
    // front() is not called on an empty list.
    EXPECT_TRUE(BoxLayoutErrors(GARMORA_SOURCE_ASSETS).empty()) << BoxLayoutErrors(GARMORA_SOURCE_ASSETS).front();
}

class Boxes : public testsupport::StockPlay {
protected:
    // Puts the box two units ahead of the player, at the height of the player's own position,
    // within reach of a pick.
    Box* Near(Product* p) {
        return MakeBox(p, player()->transform()->position() + player()->orientation->forward() * 2.f);
    }
};

// A name of up to maxLength characters stays on one line: "Abc Def" has 7. "Abcdef Ghijk" has 12,
// so the space gives way to a line break and the words stay whole.
TEST_F(Boxes, LabelsWrapProductNamesAtElevenCharacters) {
    Box* box = Near(ProductAt(0, 0));
    BoxSpecs* label = box->wearableBox->boxSpecsList.front();
    struct Case {
        const char* name;
        const char* printed;
    };
    for (const Case& c : {Case{"Abc Def", "Abc Def"}, Case{"Abcdef Ghijk", "Abcdef\nGhijk"}}) {
        // A bare product is enough, since the printed name is the one thing compared here.
        Product p;
        p.productName = c.name;
        label->UpdateSpecsProduct(&p);
        EXPECT_EQ(label->productNameText->text, c.printed);
        EXPECT_EQ(label->maxLength, 11);
    }
}

TEST_F(Boxes, EveryPartOfTheShellIsOpaqueShadesIncluded) {
    Box* box = Near(ProductAt(0, 0));
    ASSERT_GE(box->boxMeshObjects.size(), 7u);  // floor, front, back, left, right, two lids; then labels
    // The front wall, index 1, is the measure of brightness for the other parts.
    const eng::Vec4 front = box->boxMeshObjects[1]->GetComponent<eng::MeshRenderer>()->effectiveColor();
    // Depends on the seven shell parts coming first in boxMeshObjects, in the order named above;
    // labels follow and are not checked. Shading has to come from darker colours with alpha kept
    // at 1, so no part may be brighter than the front either.
    for (std::size_t i = 0; i < 7; ++i) {
        eng::GameObject* part = box->boxMeshObjects[i];
        SCOPED_TRACE(part->name());
        const eng::Vec4 c = part->GetComponent<eng::MeshRenderer>()->effectiveColor();
        EXPECT_EQ(c.w, 1.f) << "a see-through part lets what lies behind the box show";
        EXPECT_LE(c.x, front.x);
    }
    // The side walls are a shade darker than the front, so the box reads as a solid.
    EXPECT_LT(box->boxMeshObjects[3]->GetComponent<eng::MeshRenderer>()->effectiveColor().x, front.x);
}

TEST_F(Boxes, AnUnknownLayoutGivesNoSlotsAndKeepsTheLastChoice) {
    Box* box = Near(ProductAt(0, 0));
    BoxPositions* positions = box->wearableBox->boxPositions;
    // Makes a valid choice first, so there is something to keep when the unknown kind is asked
    // for.
    positions->GetBoxPositionsTs(ProductAt(1, 3));  // a cap
    const std::size_t caps = positions->boxPositionsTs.size();
    Product odd;
    odd.productType = ProductType::capsAndGlasses;
    odd.productEnum = static_cast<ProductEnum>(7);
    // The returned list is empty, while the member boxPositionsTs still holds the slots for caps.
    // A caller must go by the returned value; the member may belong to an earlier product.
    EXPECT_TRUE(positions->GetBoxPositionsTs(&odd).empty());
    EXPECT_EQ(positions->boxPositionsTs.size(), caps);
    // For a product without a layout even index 0 has no slot, so callers have to expect null.
    EXPECT_EQ(positions->SlotFor(&odd, 0), nullptr);
}

// With one box in the hands, the second is refused for one of three reasons: stacking is off,
// which gives no hint, the box is a furniture box, or the stack is full.
TEST_F(Boxes, ASecondBoxIsRefusedWhileOneIsCarriedUnlessStackingAllowsIt) {
    Box* carried = Near(ProductAt(0, 0));
    Pick(carried);
    Box* other = Near(ProductAt(0, 1));
    BoxesStackManager* stack = refs->boxesStackManager;
    struct Case {
        bool active;
        bool furnitureBox;
        bool restricted;
        const char* hint;
    };
    stack->SetStackCapacity(0);  // full with nothing on it
    // The second case is a furniture box and meets a full stack as well. Its hint shows that the
    // kind of box is checked before the capacity.
    for (const Case& c : {Case{false, false, true, ""}, Case{true, true, true, "Only product boxes are stackable!"},
                          Case{true, false, true, "Boxes carrying limit reached."}}) {
        stack->isStackingActive = c.active;
        other->boxInteractable->isFurnitureBox = c.furnitureBox;
        // Cleared for each case, so a hint left by the one before cannot pass for a new one.
        UICanvases::Instance()->hintCanvas->hintText->setText("");
        EXPECT_EQ(other->boxInteractable->IsStackingRestricted(), c.restricted);
        EXPECT_EQ(UICanvases::Instance()->hintCanvas->hintText->text(), c.hint);
    }
}

TEST_F(Boxes, AfterTheTutorialsOpenBoxStepAPickedBoxOpensByItself) {
    // Step 8 is past the step that teaches opening a box, so no click on Open is needed below.
    PrefsManager::setTutorialStep(8);
    Box* box = Near(ProductAt(0, 0));
    Pick(box);
    EXPECT_TRUE(box->boxInteractable->isBoxOpen);
    // The count is the full quantity of a new box, and it must be visible as well as correct.
    EXPECT_EQ(box->itemCountText->text, "COUNT: 12");
    EXPECT_TRUE(box->itemCountText->gameObject()->activeInHierarchy());
}

// The carried box, closed and open with its items shown, on the screen of the box camera: it
// covers at most the bottom quarter (the sign and the view ahead stay clear).
TEST_F(Boxes, TheCarriedBoxCoversAtMostTheBottomQuarterOfTheScreen) {
    PrefsManager::setTutorialStep(8);  // a picked box opens by itself
    Box* box = Near(ProductAt(0, 0));
    Pick(box);
    ASSERT_TRUE(box->boxInteractable->isBoxOpen);
    driver->Wait(1.0);  // the lids have swung open
    // Open comes first because the pick has already opened the box; the second round closes it and
    // waits for the lids.
    for (bool open : {true, false}) {
        if (!open) {
            ASSERT_TRUE(driver->Click("Close"));
            driver->Wait(1.0);
        }
        for (const auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
            // Two screen shapes, 16:9 and 4:3. The limit moves with the height: 180 of 720 pixels,
            // 150 of 600.
            e().GetModule<eng::RenderSystem>()->SetViewportSize(w, h);
            // Start values beyond any screen, so the first corner replaces both.
            float top = -1e9f, bottom = 1e9f;
            for (eng::MeshRenderer* r : box->gameObject()->GetComponentsInChildren<eng::MeshRenderer>()) {
                const eng::Bounds b = r->mesh().LocalBounds();
                const eng::Mat4 world = r->transform()->localToWorldMatrix();
                // The bits of k choose min or max for each axis, which covers all eight corners: k
                // = 5 takes max x, min y and max z. The corners enclose the mesh, so the measured
                // top can lie above the drawn one but not below it.
                for (int k = 0; k < 8; ++k) {
                    const eng::Vec3 corner{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z};
                    // Measured through the box camera, since that is the one whose picture of the
                    // carried box counts. Screen y grows upwards, so the largest value is the top
                    // edge.
                    const float y = player()->boxCam->WorldToScreenPoint(eng::Vec3(world * eng::Vec4(corner, 1.f))).y;
                    top = std::max(top, y);
                    bottom = std::min(bottom, y);
                }
            }
            // A top within the lowest quarter passes; the next check makes sure that the box has
            // not simply dropped out of the picture.
            EXPECT_LE(top, 0.25f * static_cast<float>(h)) << (open ? "open" : "closed") << " at " << w << "x" << h;
            EXPECT_GT(top, 0.f) << "the box is in view";
        }
    }
}

// Looks just before and just after the moment: at 0.5 s the items must still show, at 0.65 s they
// must be gone. Hiding them at the click would make them vanish under a lid that is still open.
TEST_F(Boxes, ClosingHidesTheItemsSixTenthsOfASecondLater) {
    Box* box = Near(ProductAt(0, 0));
    Pick(box);
    ASSERT_TRUE(driver->Click("Open"));
    // Gives the opening two frames to switch the items on before they are looked at.
    driver->Frames(2);
    Product* top = box->wearableBox->instProducts.back().Get();
    ASSERT_TRUE(top->gameObject()->activeSelf());
    ASSERT_TRUE(driver->Click("Close"));
    driver->Wait(0.5);
    EXPECT_TRUE(top->gameObject()->activeSelf()) << "the lid is still closing";
    driver->Wait(0.15);
    EXPECT_FALSE(top->gameObject()->activeSelf());
}

TEST_F(Boxes, AnEmptyBoxThrownTwiceIsListedOnceAndPickingItUnlistsIt) {
    Box* box = Near(ProductAt(0, 0));
    // Empties the box by hand. The list and the index of the last filled slot have to agree, and
    // -1 stands for no slot filled.
    box->wearableBox->instProducts.clear();
    box->wearableBox->occupiedTillIndex = -1;
    // Two full rounds of picking and throwing. Each pick takes the box off the empty list and each
    // throw puts it back, so one entry must remain, not two.
    for (int i = 0; i < 2; ++i) {
        Pick(box);
        ASSERT_TRUE(driver->Click("Throw"));
        driver->Wait(1.0);
    }
    box->boxInteractable->PopulateEmptyBoxesList();  // listing again adds nothing
    EXPECT_EQ(refs->BoxesManager->sessionEmptyBoxes.size(), 1u);
    Pick(box);
    EXPECT_TRUE(refs->BoxesManager->sessionEmptyBoxes.empty());
}

TEST_F(Boxes, ALandedBoxLosesItsBodyFiveSecondsLaterEvenWhenItsItemsChangeMeanwhile) {
    Box* box = Near(ProductAt(0, 0));
    Pick(box);
    ASSERT_TRUE(driver->Click("Throw"));
    // isOnceThrown turns true when the thrown box lands, and the five seconds count from there,
    // not from the click.
    ASSERT_TRUE(e().StepUntil([&] { return box->boxInteractable->isOnceThrown; }, 180));
    // Changing the items is a step of its own and must not cancel or restart the removal of the
    // body that is already waiting.
    box->boxInteractable->BoxProductsState(true, false);  // a later step of another kind
    driver->Wait(5.2);
    // Both the cached pointer and the component must be gone. A pointer kept after the removal
    // would lead to a destroyed body.
    EXPECT_EQ(box->boxInteractable->rb, nullptr);
    EXPECT_FALSE(box->boxInteractable->isOnceThrown);
    EXPECT_EQ(box->GetComponent<eng::Rigidbody>(), nullptr);
    // The record is refreshed once the box rests, so a save holds the place where it came to lie
    // and not a point on its way through the air.
    const BoxData* record = refs->BoxesManager->RecordOf(box->boxDataKVP.first);
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->boxPosition.y, box->transform()->position().y, 1e-4f) << "the resting pose is recorded";
}

// Boxes thrown at the starter wall shelf from near and far, straight on and from the sides, high
// and low: each comes to rest outside the shelf's collider (never sunk into it or frozen against
// it in the air), on the floor or on the shelf.
TEST_F(Boxes, AThrownBoxRestsOutsideTheWallShelfItHits) {
    Furniture* shelf = Starter();
    // The test needs the size of the shelf's collider, which a box collider has; any other kind
    // gives null and stops the test here.
    auto* solid = dynamic_cast<eng::BoxCollider*>(shelf->racksHolder->rackMesh->myCollider);
    ASSERT_NE(solid, nullptr);
    const eng::Vec3 front = shelf->transform()->forward();
    const eng::Vec3 right = shelf->transform()->right();
    const eng::Vec3 base = shelf->transform()->position();
    // Half the depth leads from the shelf's middle to its front face. The distances in the table
    // count from that face, so 0.5 is half a metre of free space and not half a metre from the
    // centre.
    const float depth = solid->size().z * 0.5f;
    struct Case {
        float distance, side, aimHeight;  // from the shelf's front; sideways; the point aimed at
    };
    const Case cases[] = {
        {0.5f, 0.f, 1.0f}, {0.8f, 0.f, 0.9f}, {1.2f, 0.f, 1.4f}, {1.6f, 0.f, 0.5f}, {0.6f, 0.6f, 1.2f},
        {0.7f, -0.6f, 0.7f}, {1.0f, 0.9f, 1.8f}, {0.9f, -0.9f, 0.3f}, {0.4f, 0.3f, 1.6f}, {2.0f, -0.3f, 1.0f},
    };
    // Furniture and ground are the layers that may block or bear the box, so other things in the
    // shop cannot influence the two queries below.
    const eng::LayerMask solids = eng::LayerMask::Of(GameLayers::kFurniture) | eng::LayerMask::Of(GameLayers::kGround);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.distance << " m, " << c.side << " m aside, aiming at "
                                        << c.aimHeight << " m");
        // Each box starts 2.5 in front of the shelf, clear of it, and is picked up from there
        // before the player moves to the place of the case.
        Box* box = MakeBox(ProductAt(0, 0), base + front * 2.5f + eng::Vec3{0.f, 0.3f, 0.f});
        Pick(box);
        const eng::Vec3 target = base + front * depth + eng::Vec3{0.f, c.aimHeight, 0.f};
        // The player stands in front of the face and to the side, and aims at the middle of the
        // face at the given height. For {0.6, 0.6, 1.2} the throw comes in at 45 degrees seen from
        // above.
        AimFrom(base + front * (depth + c.distance) + right * c.side, target);
        ASSERT_TRUE(driver->Click("Throw"));
        // Covers the flight and the five seconds after landing, so the body has been removed and
        // the box can no longer move.
        driver->Wait(7.0);
        auto* collider = box->GetComponent<eng::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        const eng::Transform* bt = box->transform();
        const eng::Vec3 centre = bt->TransformPoint(collider->center());
        // Each side is drawn in by 1 cm, so a box merely touching or leaning on the shelf does not
        // count as sunk into it.
        const eng::Vec3 half = collider->size() * 0.5f - eng::Vec3{0.01f};
        EXPECT_EQ(box->boxInteractable->rb, nullptr) << "the box has come to rest";
        bool insideShelf = false;
        for (eng::Collider* hit : eng::Physics::OverlapBox(centre, half, bt->rotation(), solids))
            insideShelf = insideShelf || hit == solid;
        EXPECT_FALSE(insideShelf) << "the box rests sunk into the shelf at " << centre.x << ", " << centre.y << ", "
                                  << centre.z;
        // Something bears it from below: the floor or the shelf.
        float lowest = 1e9f;
        // Runs through the eight corners by the bits of k and keeps the lowest height. The box may
        // have come to rest tilted, so half its height below the centre would not do.
        for (int k = 0; k < 8; ++k)
            lowest = std::min(lowest, bt->TransformPoint(collider->center() + eng::Vec3{k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f,
                                                                                     k & 4 ? 1.f : -1.f} *
                                                                                     (collider->size() * 0.5f)).y);
        eng::RaycastHit below;
        // Starts 5 cm above the lowest corner and is 10 cm long, so it finds a surface up to 5 cm
        // below that corner. A box frozen higher up finds none.
        EXPECT_TRUE(eng::Physics::Raycast({centre.x, lowest + 0.05f, centre.z}, {0, -1, 0}, &below, 0.1f, solids))
            << "the box hangs in the air, its lowest corner at " << lowest;
        // Clears the way, so the next throw meets the shelf and not an earlier box. The two frames
        // let the removal take effect.
        e().Destroy(box->gameObject());
        driver->Frames(2);
    }
}

// A box thrown onto the shop floor is in the customers' way once it lies still: a path across the
// floor bends round it; picked up again, it is out of the way and the path runs straight.
TEST_F(Boxes, CustomersWalkRoundABoxLyingOnTheShopFloor) {
    Box* box = Near(ProductAt(0, 0));
    Pick(box);
    ASSERT_TRUE(driver->Click("Throw"));
    // Long enough for the box to land and lose its body, after which it becomes an obstacle; while
    // still in motion it would not count as lying in the way.
    driver->Wait(7.0);
    auto* obstacle = box->GetComponent<eng::NavMeshObstacle>();
    ASSERT_NE(obstacle, nullptr);
    ASSERT_TRUE(obstacle->isActiveAndEnabled()) << "the resting box is an obstacle";
    auto* nav = eng::NavMeshModule::Current();
    // Taken while the box lies on the floor. The later query uses the same points, although the
    // box has by then left them.
    const eng::ObstacleFootprint footprint = eng::ObstacleFootprint::Of(*obstacle);
    // From 1.2 m on one side of the box to 1.2 m on the other, across its longer side.
    const eng::Vec3 across = footprint.axisZ * 1.2f, c = footprint.center;
    std::vector<eng::Vec3> path;
    ASSERT_TRUE(nav->CalculatePath(c - across, c + across, path));
    // A straight path has just its start and its end, so more than two points mean at least one
    // corner.
    ASSERT_GT(path.size(), 2u) << "the path bends round the box";
    // Every leg must keep the agent's radius away from the box, less 1 cm for rounding. Looking at
    // the corners alone would miss a leg that cuts across the box between them.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_FALSE(footprint.Crosses(path[i], path[i + 1], nav->settings.agentRadius - 0.01f)) << "leg " << i;
    // The pick has to switch the obstacle off at once, since the next path is asked for without
    // any wait in between.
    Pick(box);
    EXPECT_FALSE(obstacle->isActiveAndEnabled()) << "a carried box is in nobody's way";
    ASSERT_TRUE(nav->CalculatePath(c - across, c + across, path));
    EXPECT_EQ(path.size(), 2u);
}

}  // namespace
}  // namespace garmora
