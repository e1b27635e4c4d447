// The game's canvases as the player sees them, rendered off screen at the window shapes players
// use: the interface's pictures show where plain colours stood, and the hint line's words stay on
// its backing panel. Measured by the colours the pictures are made of, not by golden files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/backend/Screenshot.h"
#include "engine/input/InputSystem.h"
#include "engine/persist/Preferences.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxLookPanel.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "scene/GameScenes.h"
#include "store_operation/day/DayController.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

// One pixel's colour without alpha, in the 0 to 255 range of the image bytes, so the colour tests
// below can subtract channels as plain ints.
struct Rgb {
    int r, g, b;
};

// A test here sets a window shape with Screen, renders with Shoot, takes a widget's rectangle from
// RectOf and counts matching pixels in it. Screen has to come before RectOf, as the layout depends
// on the window's size.
class CanvasPictures : public ::testing::Test {
protected:
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        driver = std::make_unique<eng::PlayDriver>(game.engine());
        canvases = UICanvases::Instance();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use canvases without checking it again.
        ASSERT_NE(canvases, nullptr);
        driver->WaitReal(1.0);
    }
    void TearDown() override {
        // The capture renders this game's engine, so it is dropped while the game is still open.
        // Left to its member destructor, it would go only after Close.
        capture.reset();
        game.Close();
    }
    void Screen(int w, int h) {
        // The renderer and the input system each hold a screen size and must be given the same
        // one. The two frames after that let the interface settle at the new shape before anything
        // is measured.
        game.engine().GetModule<eng::RenderSystem>()->SetViewportSize(w, h);
        game.engine().GetModule<eng::InputSystem>()->SetScreenSize(w, h);
        driver->Frames(2);
    }
    eng::gl::Image Shoot() {
        // Made at the first shot and kept for the later ones in the same test. A failed render is
        // reported with the capture's own error text, but does not stop the test.
        if (!capture) capture = std::make_unique<eng::gl::ScreenshotCapture>(eng::PictureFolders());
        eng::gl::Image img = capture->Render(game.engine());
        EXPECT_FALSE(img.rgba.empty()) << capture->error();
        return img;
    }
    eng::ui::Rect RectOf(const eng::GameObject* go) { return Ui().ScreenRectOf(go); }
    eng::ui::UiSystem& Ui() { return *game.engine().GetModule<eng::ui::UiSystem>(); }
    // How many pixels of a screen rectangle (y up) pass the test.
    template <class Pred>
    static int Count(const eng::gl::Image& img, const eng::ui::Rect& r, Pred pred) {
        int n = 0;
        // The rectangle is cut to the image, so a widget partly outside the window never reads
        // past the pixels.
        for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(img.height, static_cast<int>(r.max().y)); ++y)
            for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(img.width, static_cast<int>(r.max().x)); ++x) {
                // Rectangles count y from the bottom and image rows from the top, hence the flip:
                // in a 720 pixel high image, y = 10 reads row 709.
                const std::uint8_t* p = img.At(x, img.height - 1 - y);
                n += pred(Rgb{p[0], p[1], p[2]}) ? 1 : 0;
            }
        return n;
    }
    // Not cut to the image, unlike Count: a widget hanging off the screen keeps its full area but
    // loses matches, so the minimum shares below get harder to reach.
    static int Area(const eng::ui::Rect& r) { return static_cast<int>(r.width() * r.height()); }

    testsupport::GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    std::unique_ptr<eng::gl::ScreenshotCapture> capture;
    UICanvases* canvases = nullptr;
};

// Blue below 110 keeps this apart from Skin, which needs blue above 130: no pixel can pass both.
bool Yellow(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 110; }
// Green has to lead red by more than 50 and blue by more than 40, so greys and whites fail however
// bright they are.
bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 50 && c.g > c.b + 40; }
bool Skin(Rgb c) { return c.r > 215 && c.g > 170 && c.g < 225 && c.b > 130 && c.b < 200 && c.r > c.b + 40; }

struct Shape {
    const char* name;
    int width, height;
};
// Proportions of 16:9, 4:3 and 64:27. The picture tests take the first two; the hint line test
// goes through all three.
constexpr Shape kShapes[] = {{"1280x720", 1280, 720}, {"800x600", 800, 600}, {"2560x1080", 2560, 1080}};

TEST_F(CanvasPictures, TheTopBarShowsTheCashNoteAndTheEnergyBolt) {
    for (const Shape& shape : {kShapes[0], kShapes[1]}) {
        Screen(shape.width, shape.height);
        const eng::gl::Image img = Shoot();
        const eng::Transform* cashIcon = canvases->topBarCanvas->transform()->Find("CashBar/Background/Icon");
        const eng::Transform* energyIcon = canvases->topBarCanvas->transform()->Find("EnergyBar/Background/Icon");
        ASSERT_TRUE(cashIcon && energyIcon) << "the bars' icons";
        const eng::ui::Rect cash = RectOf(cashIcon->gameObject()), energy = RectOf(energyIcon->gameObject());
        // The limits are shares of the icon's area, so they hold at any scale. An icon of 40 by 40
        // has 1600 pixels: the note needs more than 320 green ones, the bolt more than 160 and
        // fewer than 800 yellow ones.
        EXPECT_GT(Count(img, cash, Green), Area(cash) / 5) << "the green note, " << shape.name;
        EXPECT_GT(Count(img, energy, Yellow), Area(energy) / 10) << "the yellow bolt, " << shape.name;
        EXPECT_LT(Count(img, energy, Yellow), Area(energy) / 2) << "a bolt, not a yellow box, " << shape.name;
    }
}

TEST_F(CanvasPictures, TheDayEndPointerIsAHandNotAYellowBox) {
    DayController* day = ReferenceManager::Instance()->DayController;
    // The button and its hand are switched on directly, so no day has to be played to its end
    // first.
    day->dayEndBtn->SetActive(true);
    day->dayEndBtnHand->SetActive(true);
    for (const Shape& shape : {kShapes[0], kShapes[1]}) {
        Screen(shape.width, shape.height);
        const eng::gl::Image img = Shoot();
        const eng::ui::Rect hand = RectOf(day->dayEndBtnHand);
        EXPECT_GT(Count(img, hand, Skin), Area(hand) / 8) << shape.name;
        EXPECT_LT(Count(img, hand, Yellow), Area(hand) / 2) << shape.name;
        for (const eng::ui::Text* t : Ui().VisibleTexts()) EXPECT_NE(t->text(), "TAP");
    }
}

TEST_F(CanvasPictures, TheBoxPanelShowsThePictureOfWhatTheBoxHolds) {
    // A box of black tees: the picture's dark shirt on the panel, where a blank square stood.
    Product* tee = ReferenceManager::Instance()->ProductsManager->GetProduct(0, 1);
    ASSERT_NE(tee, nullptr);
    // Pins down which product the ids 0 and 1 give: the dark pixel count below makes sense only
    // for a black shirt.
    ASSERT_EQ(tee->productName, "Black Basic Tee");
    eng::GameObject* go = game.engine().CreateObject("LookedAtBox");
    auto* box = go->AddComponent<WearableBox>();
    box->isProductsBox = true;
    box->wearableBox = box;
    box->product = tee;
    // The last index of a full box: with 12 to a box, this would be 11.
    box->occupiedTillIndex = tee->quantityPerBox - 1;
    BoxSpecsCanvas* panel = canvases->boxSpecsCanvas->gameObject()->GetComponent<BoxSpecsCanvas>();
    ASSERT_NE(panel, nullptr);
    panel->ShowBoxSpecs(box);
    driver->WaitReal(0.6);
    for (const Shape& shape : {kShapes[0], kShapes[1]}) {
        Screen(shape.width, shape.height);
        const eng::gl::Image img = Shoot();
        const eng::ui::Rect picture = RectOf(panel->renderImage->gameObject());
        // Two opposite checks: near-black pixels must cover more than a sixth of the picture, and
        // the light, warm tone of an empty square must stay under a twentieth.
        const int shirt = Count(img, picture, [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; });
        const int blank = Count(img, picture, [](Rgb c) { return c.r > 200 && c.g > 180 && c.b > 140; });
        EXPECT_GT(shirt, Area(picture) / 6) << shape.name;
        EXPECT_LT(blank, Area(picture) / 20) << shape.name;
    }
}

TEST_F(CanvasPictures, EveryHintLineStaysOnItsBackingPanelAtEveryWindowShape) {
    eng::ui::Text* line = canvases->hintCanvas->hintText.Get();
    ASSERT_NE(line, nullptr);
    // The panel is found as a sibling of the text, by name under their common parent.
    const eng::GameObject* panel = line->transform()->parent()->Find("Background")->gameObject();
    for (const char* hint : {"Interact to pick and stock items.", "Tap and hold to move furniture.",
                             "You have given extra $ 1234.56.", "Boxes carrying limit reached."}) {
        for (const Shape& shape : kShapes) {
            Screen(shape.width, shape.height);
            // Shown again for each shape, because the text is emptied further down to take the
            // second shot.
            canvases->ShowRedHint(hint);
            driver->WaitReal(0.6);  // popped, at rest
            const eng::gl::Image with = Shoot();
            line->setText("");
            const eng::gl::Image without = Shoot();
            // The words' ink: where the two pictures differ.
            int left = with.width, right = -1, top = with.height, bottom = -1;
            for (int y = 0; y < with.height; ++y)
                for (int x = 0; x < with.width; ++x) {
                    const std::uint8_t *a = with.At(x, y), *b = without.At(x, y);
                    // The channel differences are added up, so three channels off by 20 make 60
                    // and still count as equal. Small rendering noise therefore cannot stretch the
                    // words' box.
                    if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60)
                        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                }
            // The words' box was measured in image rows, from the top down, so the panel's
            // rectangle is flipped to match before the edges are compared.
            const eng::ui::Rect back = RectOf(panel).FlippedY(static_cast<float>(with.height));
            const std::string where = std::string(hint) + " at " + shape.name;
            // With no differing pixel, right is still -1 and left is still the image width.
            // Stopping here gives a clear message instead of four misleading edge failures.
            ASSERT_GE(right, 0) << "no words drawn: " << where;
            EXPECT_GE(left, back.min.x) << where;
            EXPECT_LE(right, back.max().x) << where;
            EXPECT_GE(top, back.min.y) << where;
            EXPECT_LE(bottom, back.max().y) << where;
        }
    }
}

}  // namespace
}  // namespace garmora
