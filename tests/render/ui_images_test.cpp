// How the interface's images are drawn: simple, nine-slice, tiled, radially filled and fitted to
// the sprite's aspect, measured in off-screen pictures by what they cover (border widths, filled
// area, repeats), not by golden files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Setup.h"
#include "engine/backend/Offscreen.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using eng::ui::Image;

// A sprite drawn pixel by pixel.
void WriteSprite(const fs::path& file, int w, int h, const std::function<std::array<std::uint8_t, 4>(int x, int y)>& at) {
    eng::gl::Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = at(x, y);
            img.rgba.insert(img.rgba.end(), p.begin(), p.end());
        }
    ASSERT_TRUE(eng::gl::WritePng(file.string(), img));
}

constexpr std::array<std::uint8_t, 4> kGreen{0, 255, 0, 255}, kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

class UiImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "frame": a 16-pixel square, a 4-pixel green border round a red middle, sliced at 4.
        WriteSprite(sprites_.path() / "frame.png", 16, 16, [](int x, int y) {
            return (x < 4 || y < 4 || x >= 12 || y >= 12) ? kGreen : kRed;
        });
        // "stripe": 8 pixels wide, white on the left half, black on the right.
        WriteSprite(sprites_.path() / "stripe.png", 8, 8, [](int x, int) { return x < 4 ? kWhite : kBlack; });
        // "wide": twice as wide as tall, all white.
        WriteSprite(sprites_.path() / "wide.png", 32, 16, [](int, int) { return kWhite; });
        std::ofstream(sprites_.path() / "slices.json") << R"({"pixelsPerUnit": 1, "sliced": {"frame": [4, 4, 4, 4]}})";

        eng::EngineOptions o;
        o.dataDir = data_.path();
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        engine_->GetModule<eng::RenderSystem>()->SetViewportSize(1280, 720);  // one canvas unit, one pixel
        canvas_ = eng::ui::CreateCanvas(*engine_, "Fixture");
        capture_ = std::make_unique<eng::gl::ScreenshotCapture>(std::vector<fs::path>{sprites_.path()});
    }
    void TearDown() override {
        capture_.reset();
        engine_.reset();
    }

    // An image of the size, centred on the screen.
    Image* Add(const std::string& sprite, Image::Type type, eng::Vec2 size, eng::ui::Color color = eng::ui::Color::White()) {
        Image* img = eng::ui::CreateImage(canvas_->transform(), "Image", color, size);
        img->sprite = sprite;
        img->type = type;
        return img;
    }
    eng::gl::Image Shoot() {
        engine_->Step(1 / 60.f);
        eng::gl::Image img = capture_->Render(*engine_);
        EXPECT_FALSE(img.rgba.empty()) << capture_->error();
        return img;
    }

    testsupport::TempDir sprites_, data_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::gl::ScreenshotCapture> capture_;
    eng::GameObject* canvas_ = nullptr;
};

bool IsGreen(const std::uint8_t* p) { return p[1] > 160 && p[0] < 100; }
bool IsRed(const std::uint8_t* p) { return p[0] > 160 && p[1] < 100; }
bool IsLit(const std::uint8_t* p) { return p[0] + p[1] + p[2] > 300; }

// Pixels of a kind along the screen's middle row, counted from the left edge of a centred width.
int RunFromLeft(const eng::gl::Image& img, int width, bool (*kind)(const std::uint8_t*)) {
    int n = 0;
    for (int x = 640 - width / 2; x < 640 + width / 2 && kind(img.At(x, 360)); ++x) ++n;
    return n;
}
int RunFromTop(const eng::gl::Image& img, int height, bool (*kind)(const std::uint8_t*)) {
    int n = 0;
    for (int y = 360 - height / 2; y < 360 + height / 2 && kind(img.At(640, y)); ++y) ++n;
    return n;
}

TEST_F(UiImagesTest, SlicedBordersKeepTheirWidthAtEverySizeWhileSimpleStretches) {
    struct Case {
        eng::Vec2 size;
    };
    for (const Case c : {Case{{40, 40}}, Case{{200, 100}}, Case{{400, 60}}}) {
        Image* img = Add("frame", Image::Type::Sliced, c.size);
        const eng::gl::Image shot = Shoot();
        const int w = static_cast<int>(c.size.x), h = static_cast<int>(c.size.y);
        EXPECT_NEAR(RunFromLeft(shot, w, IsGreen), 4, 1) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(RunFromTop(shot, h, IsGreen), 4, 1) << c.size.x << "x" << c.size.y;
        EXPECT_TRUE(IsRed(shot.At(640, 360))) << "the middle stretches";
        img->gameObject()->SetActive(false);
    }
    // Drawn simple, the 4-pixel border of a 16-pixel sprite grows with the rectangle: 200 wide, 50.
    Add("frame", Image::Type::Simple, {200, 100});
    const eng::gl::Image shot = Shoot();
    EXPECT_NEAR(RunFromLeft(shot, 200, IsGreen), 50, 2);
    EXPECT_NEAR(RunFromTop(shot, 100, IsGreen), 25, 2);
}

TEST_F(UiImagesTest, TiledRepeatsTheSpriteAtItsOwnSize) {
    Add("stripe", Image::Type::Tiled, {80, 40});
    const eng::gl::Image shot = Shoot();
    int rises = 0;  // black to white steps along the middle row: one per repeat after the first
    for (int x = 601; x < 680; ++x) rises += IsLit(shot.At(x, 360)) && !IsLit(shot.At(x - 1, 360));
    EXPECT_EQ(rises, 9);
    EXPECT_NEAR(RunFromLeft(shot, 80, IsLit), 4, 1);
}

TEST_F(UiImagesTest, RadialFillCoversItsShareFromItsOriginClockwise) {
    Image* img = Add("", Image::Type::Filled, {200, 200}, {0, 0, 1, 1});
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = 0;  // bottom
    img->fillClockwise = true;
    for (float amount : {0.f, 0.25f, 0.5f, 1.f}) {
        img->setFillAmount(amount);
        const eng::gl::Image shot = Shoot();
        int filled = 0;
        for (int y = 260; y < 460; ++y)
            for (int x = 540; x < 740; ++x) filled += shot.At(x, y)[2] > 128;
        EXPECT_NEAR(filled / 40000.f, amount, 0.02f) << amount;
        if (amount == 0.25f) {
            // From the bottom, clockwise on screen runs left: the lower-left quarter.
            EXPECT_GT(shot.At(590, 410)[2], 128);
            EXPECT_LT(shot.At(690, 410)[2], 128);
            EXPECT_LT(shot.At(590, 310)[2], 128);
        }
    }
}

TEST_F(UiImagesTest, PreserveAspectFitsTheSpriteInsideWideAndTallRectangles) {
    struct Case {
        eng::Vec2 rect;
        int width, height;  // of the 2:1 sprite as drawn
    };
    for (const Case c : {Case{{300, 100}, 200, 100}, Case{{100, 300}, 100, 50}}) {
        Image* img = Add("wide", Image::Type::Simple, c.rect, {1, 1, 0, 1});
        img->preserveAspect = true;
        const eng::gl::Image shot = Shoot();
        int cols = 0, rows = 0;
        for (int x = 0; x < 1280; ++x) cols += IsLit(shot.At(x, 360));
        for (int y = 0; y < 720; ++y) rows += IsLit(shot.At(640, y));
        EXPECT_NEAR(cols, c.width, 2) << c.rect.x << "x" << c.rect.y;
        EXPECT_NEAR(rows, c.height, 2) << c.rect.x << "x" << c.rect.y;
        const std::uint8_t* mid = shot.At(640, 360);
        EXPECT_LT(mid[2], 40) << "tinted by the image's colour (yellow)";
        img->gameObject()->SetActive(false);
    }
}

TEST_F(UiImagesTest, AMissingSpriteIsDrawnInItsColourAndWarnedOnceARun) {
    eng::ResetMissingPictureWarnings();
    eng::Log::ClearCaptured();
    Add("no-such-sprite", Image::Type::Sliced, {100, 100}, {0, 0, 1, 1});
    EXPECT_GT(Shoot().At(640, 360)[2], 200) << "the plain colour";
    // A second context (a new screenshot, a reopened canvas) does not warn again.
    capture_ = std::make_unique<eng::gl::ScreenshotCapture>(std::vector<fs::path>{sprites_.path()});
    Shoot();
    int warnings = 0;
    for (const eng::LogLine& l : eng::Log::Captured()) warnings += l.text.find("no-such-sprite") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(UiImagesTest, AButtonLabelTooWideForItsButtonShrinksToFit) {
    eng::ui::Button* b = eng::ui::CreateButton(canvas_->transform(), "SettingsBttn", "Settings", {60, 60}, {0, 0});
    b->GetComponent<Image>()->color = {0, 0, 1, 1};
    eng::ui::Text* label = b->gameObject()->GetComponentInChildren<eng::ui::Text>();
    label->fontSize = 24;
    label->color = {1, 1, 0, 1};
    auto inkColumns = [&](const eng::gl::Image& shot) {
        int lo = 1280, hi = -1;
        for (int y = 330; y < 390; ++y)
            for (int x = 560; x < 720; ++x)
                if (const std::uint8_t* p = shot.At(x, y); p[0] > 128 && p[1] > 128 && p[2] < 100) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::pair{lo, hi};
    };
    const auto [lo, hi] = inkColumns(Shoot());
    EXPECT_GE(lo, 610);
    EXPECT_LT(hi, 670);
    EXPECT_GT(hi - lo, 40) << "shrunk to fit, not to nothing";
    label->autoSize = false;  // as texts are by default: it runs past the edges
    const auto [lo2, hi2] = inkColumns(Shoot());
    EXPECT_LT(lo2, 605);
    EXPECT_GT(hi2, 675);
}

TEST_F(UiImagesTest, AKeyThatDoesNotFitBesideItsLabelGoesUnderIt) {
    eng::ui::Button* b = eng::ui::CreateButton(canvas_->transform(), "DesignBttn", "Design", {100, 100}, {0, 0});
    b->GetComponent<Image>()->color = {0, 0, 1, 1};
    eng::ui::Text* label = b->gameObject()->GetComponentInChildren<eng::ui::Text>();
    label->fontSize = 24;
    label->color = {1, 1, 0, 1};
    auto ink = [&](const eng::gl::Image& shot) {  // the yellow label's box: left, right, top, bottom
        std::array<int, 4> box{1280, -1, 720, -1};
        for (int y = 300; y < 420; ++y)
            for (int x = 560; x < 720; ++x)
                if (const std::uint8_t* p = shot.At(x, y); p[0] > 128 && p[1] > 128 && p[2] < 100)
                    box = {std::min(box[0], x), std::max(box[1], x), std::min(box[2], y), std::max(box[3], y)};
        return box;
    };
    const auto alone = ink(Shoot());
    label->keyHint = "I";  // "Design [I]" is wider than the button at 24
    const auto twoLines = ink(Shoot());
    EXPECT_GE(twoLines[0], 594) << "inside the button, with room";
    EXPECT_LE(twoLines[1], 686);
    EXPECT_GT(twoLines[3] - twoLines[2], (alone[3] - alone[2]) * 3 / 2) << "the key on a line of its own";
    EXPECT_EQ(twoLines[1] - twoLines[0], alone[1] - alone[0]) << "at the label's own size";
    label->setText("Use");
    label->keyHint = "E";
    const auto useAlone = ink(Shoot());
    EXPECT_LT(useAlone[3] - useAlone[2], 30) << "a key that fits stays beside its label";
}

// The rows where a white text on the black screen leaves ink (a channel above a quarter).
struct Ink {
    int top = 1 << 20, bottom = -1;
};
Ink InkOf(const eng::gl::Image& shot) {
    Ink ink;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 560; x < 720; ++x)
            if (shot.At(x, y)[0] > 64) ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    return ink;
}

TEST_F(UiImagesTest, ASmallDollarKeepsTheBarThatTellsItFromAnS) {
    Add("", Image::Type::Simple, {1280, 720}, {0, 0, 0, 1});
    eng::ui::Text* t = eng::ui::CreateText(canvas_->transform(), "Price", "$", {100, 40});
    t->color = {1, 1, 1, 1};
    // From the canvases' smallest text (16) on the smallest screen they are laid out for (800x600,
    // scaled by 0.625) up.
    for (float px : {10.f, 10.625f, 11.f, 11.25f, 12.f, 12.5f, 13.f, 13.75f, 14.f, 15.f, 16.25f, 17.5f, 18.75f, 20.f, 24.f, 32.f}) {
        t->fontSize = px;
        t->setText("S");
        const Ink s = InkOf(Shoot());
        t->setText("$");
        const Ink dollar = InkOf(Shoot());
        ASSERT_GE(s.bottom, 0) << px;
        EXPECT_LE(dollar.top, s.top) << "the bar up to the top of the S at " << px << " px";
        EXPECT_GT(dollar.bottom, s.bottom) << "the bar below the S at " << px << " px";
    }
}

}  // namespace
