// Off-screen screenshots through EGL surfaceless: what the camera sees lands at the right pixels.
// There is no skipping here: a machine without an EGL device fails these tests loudly.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <vector>

#include "engine/Setup.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Highlight.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "support/TempDir.h"

namespace {

using eng::Vec3;
using eng::Vec4;

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const eng::gl::Image& img, int x, int y) {
    const std::uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions o;
        o.dataDir = dir_;
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        engine_->GetModule<eng::RenderSystem>()->SetViewportSize(320, 180);
    }
    void TearDown() override {
        capture_.reset();
        engine_.reset();
    }
    // Sky, a grey floor, a red box in front of a camera at eye height, one sun.
    void BuildScene() {
        eng::SkyColors sky;
        sky.top = {0.2f, 0.4f, 0.9f, 1};
        sky.horizon = {0.5f, 0.7f, 1.0f, 1};
        engine_->CreateObject("Sky")->AddComponent<eng::Sky>(sky);
        auto* sun = engine_->CreateObject("Sun");
        sun->transform()->setEulerAngles({50, 30, 0});
        sun->AddComponent<eng::Light>(eng::LightType::Directional);
        auto* floor = engine_->CreateObject("Floor");
        floor->transform()->setLocalScale({40, 0.1f, 40});
        floor->transform()->setPosition({0, -0.05f, 0});
        floor->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), Vec4{0.55f, 0.55f, 0.55f, 1});
        box_ = engine_->CreateObject("RedBox");
        box_->transform()->setPosition({0, 1.5f, 0});
        box_->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), Vec4{0.9f, 0.1f, 0.1f, 1});
        auto* cam = engine_->CreateObject("Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 1.5f, -4});
        cam->AddComponent<eng::Camera>();
        engine_->Step(1 / 60.f);
    }
    eng::gl::Image Shoot() {
        capture_ = std::make_unique<eng::gl::ScreenshotCapture>();
        eng::gl::Image img = capture_->Render(*engine_);
        EXPECT_FALSE(img.rgba.empty()) << "no EGL device for off-screen rendering: " << capture_->error();
        return img;
    }

    testsupport::TempDir tmp_;
    const std::filesystem::path& dir_ = tmp_.path();
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::gl::ScreenshotCapture> capture_;
    eng::GameObject* box_ = nullptr;
};

TEST_F(ScreenshotTest, SkyAboveFloorBelowRedBoxInTheCentre) {
    BuildScene();
    const eng::gl::Image img = Shoot();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 180);
    const Rgb sky = PixelAt(img, 160, 4);
    EXPECT_GT(sky.b, 180);
    EXPECT_GT(sky.b, sky.r + 40);
    const Rgb floor = PixelAt(img, 160, 175);
    // Grey lit by a sun and a bluish sky: nearly neutral, unlike the sky above.
    EXPECT_NEAR(floor.r, floor.b, 30);
    EXPECT_GT(floor.r, 60);
    EXPECT_GT(sky.b - sky.r, floor.b - floor.r + 40);
    const Rgb centre = PixelAt(img, 160, 90);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
}

TEST_F(ScreenshotTest, HighlightDrawsAnOutlineAroundTheBoxOnly) {
    BuildScene();
    // Just outside the box's left edge, at its middle height: floor or sky before, outline after.
    const eng::gl::Image before = Shoot();
    eng::HighlightStyle style;
    box_->AddComponent<eng::Highlight>(Vec4{0, 1, 0, 1})->style.width = 0.08f;
    engine_->Step(1 / 60.f);
    const eng::gl::Image after = Shoot();
    // The box spans about 0.25 of the view's height each side; find its left edge on the centre row.
    int edge = 160;
    while (edge > 0 && PixelAt(before, edge - 1, 90).r > 120 && PixelAt(before, edge - 1, 90).g < 60) --edge;
    ASSERT_GT(edge, 10);
    const Rgb outline = PixelAt(after, edge - 2, 90);
    EXPECT_GT(outline.g, 200);
    EXPECT_LT(outline.r, 60);
    const Rgb inside = PixelAt(after, 160, 90);
    EXPECT_GT(inside.r, 120);  // the box itself keeps its colour
    EXPECT_LT(inside.g, 60);
}

TEST_F(ScreenshotTest, TextMeshIsDrawnOnItsSignAndHiddenBehindWalls) {
    BuildScene();
    // A white sign in front of the box with black text on it.
    auto* sign = engine_->CreateObject("Sign");
    sign->transform()->setPosition({0, 1.5f, -1.f});
    sign->transform()->setLocalScale({2.f, 1.f, 1.f});
    eng::Material white;
    white.unlit = true;
    auto* quad = sign->AddComponent<eng::MeshRenderer>(eng::Mesh::Quad());
    quad->material() = white;
    auto* label = engine_->CreateObject("Label");
    label->transform()->setPosition({0, 1.5f, -1.01f});
    auto* text = label->AddComponent<eng::TextMesh>("$12.50");
    text->characterSize = 0.5f;
    text->color = {0, 0, 0, 1};
    engine_->Step(1 / 60.f);
    auto darkInCentre = [](const eng::gl::Image& img) {
        int dark = 0;
        for (int y = 70; y < 110; ++y)
            for (int x = 120; x < 200; ++x) dark += PixelAt(img, x, y).r < 60;
        return dark;
    };
    EXPECT_GT(darkInCentre(Shoot()), 100);
    // A wall between the camera and the sign hides the text too.
    auto* wall = engine_->CreateObject("Wall");
    wall->transform()->setPosition({0, 1.5f, -2.f});
    wall->transform()->setLocalScale({4, 4, 0.1f});
    wall->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), Vec4{0.9f, 0.9f, 0.8f, 1});
    engine_->Step(1 / 60.f);
    EXPECT_EQ(darkInCentre(Shoot()), 0);
}

// A text is drawn from a picture kept between frames: new words and a new alignment must show.
TEST_F(ScreenshotTest, AKeptTextPictureFollowsTheWordsAndTheAlignment) {
    BuildScene();
    auto* sign = engine_->CreateObject("Sign");
    sign->transform()->setPosition({0, 1.5f, -1.f});
    sign->transform()->setLocalScale({3.f, 1.f, 1.f});
    sign->AddComponent<eng::MeshRenderer>(eng::Mesh::Quad())->material().unlit = true;
    auto* label = engine_->CreateObject("Label");
    label->transform()->setPosition({0, 1.5f, -1.01f});
    auto* text = label->AddComponent<eng::TextMesh>("1");
    text->characterSize = 0.4f;
    text->color = {0, 0, 0, 1};
    engine_->Step(1 / 60.f);
    capture_ = std::make_unique<eng::gl::ScreenshotCapture>();
    // Dark pixels on the sign left and right of the middle.
    auto dark = [&] {
        const eng::gl::Image img = capture_->Render(*engine_);
        EXPECT_FALSE(img.rgba.empty()) << capture_->error();
        std::pair<int, int> n{0, 0};
        if (img.rgba.empty()) return n;
        for (int y = 60; y < 120; ++y)
            for (int x = 40; x < 280; ++x)
                if (PixelAt(img, x, y).r < 60) (x < 160 ? n.first : n.second)++;
        return n;
    };
    const auto one = dark();
    EXPECT_GT(one.first + one.second, 10);
    EXPECT_EQ(dark(), one) << "the same text, drawn again from its picture";
    text->text = "8888";
    const auto eights = dark();
    EXPECT_GT(eights.first, 3 * one.first);
    EXPECT_GT(eights.second, 3 * one.second);
    text->alignment = eng::TextAlignment::Left;  // starts at the middle and runs right
    const auto left = dark();
    EXPECT_LT(left.first, eights.first / 4);
    EXPECT_GT(left.second, eights.second);
    text->text = "   ";
    EXPECT_EQ(dark(), std::make_pair(0, 0)) << "only spaces: nothing";
}

TEST_F(ScreenshotTest, OverlayIsPaintedOverTheView) {
    BuildScene();
    capture_ = std::make_unique<eng::gl::ScreenshotCapture>();
    capture_->SetOverlayExtra([](ImDrawList& dl, float, float) {
        dl.AddRectFilled(ImVec2(0, 0), ImVec2(40, 30), IM_COL32(255, 255, 0, 255));
    });
    const eng::gl::Image img = capture_->Render(*engine_);
    ASSERT_FALSE(img.rgba.empty()) << capture_->error();
    const Rgb corner = PixelAt(img, 10, 10);  // top left, where the sky was
    EXPECT_GT(corner.r, 240);
    EXPECT_GT(corner.g, 240);
    EXPECT_LT(corner.b, 20);
    EXPECT_GT(PixelAt(img, 160, 4).b, 180);  // the sky elsewhere
}

TEST_F(ScreenshotTest, NamedTexturesAreTiledAndMissingOnesFallBackToTheColour) {
    BuildScene();
    // An 8x1 texture: green on the left half, blue on the right.
    eng::gl::Image tex;
    tex.width = 8;
    tex.height = 1;
    for (int i = 0; i < 8; ++i) tex.rgba.insert(tex.rgba.end(), {0, std::uint8_t(i < 4 ? 255 : 0), std::uint8_t(i < 4 ? 0 : 255), 255});
    ASSERT_TRUE(eng::gl::WritePng((dir_ / "halves.png").string(), tex));
    auto* wall = engine_->CreateObject("Wall");
    wall->transform()->setPosition({0, 1.5f, -2.f});
    wall->transform()->setLocalScale({8, 8, 1});
    auto* r = wall->AddComponent<eng::MeshRenderer>(eng::Mesh::Quad());
    r->material().unlit = true;
    r->material().texture = "halves";
    engine_->Step(1 / 60.f);
    capture_ = std::make_unique<eng::gl::ScreenshotCapture>(std::vector<std::filesystem::path>{dir_});
    eng::gl::Image img = capture_->Render(*engine_);
    ASSERT_FALSE(img.rgba.empty()) << capture_->error();
    EXPECT_GT(PixelAt(img, 100, 90).g, 200);  // left of centre: green
    EXPECT_GT(PixelAt(img, 220, 90).b, 200);  // right of centre: blue
    // Tiled twice, the left half of the view shows both colours.
    r->material().textureTiling = {2, 1};
    img = capture_->Render(*engine_);
    EXPECT_GT(PixelAt(img, 110, 90).b, 200);
    // An unknown name draws the plain colour.
    r->material().texture = "no_such_texture";
    r->material().color = {1, 0, 1, 1};
    img = capture_->Render(*engine_);
    const Rgb plain = PixelAt(img, 100, 90);
    EXPECT_GT(plain.r, 240);
    EXPECT_GT(plain.b, 240);
    EXPECT_LT(plain.g, 20);
}

// A grey floor seen from straight above, lit only by what each case adds to the ambient light.
TEST_F(ScreenshotTest, PointLightsLightTheirSurroundingsAndSunsTheFacesTowardsThem) {
    auto* floor = engine_->CreateObject("Floor");
    floor->transform()->setLocalScale({40, 0.1f, 40});
    floor->transform()->setPosition({0, -0.05f, 0});
    floor->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), Vec4{0.5f, 0.5f, 0.5f, 1});
    auto* cam = engine_->CreateObject("Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 10, 0});
    cam->transform()->setEulerAngles({90, 0, 0});
    cam->AddComponent<eng::Camera>();
    auto lamp = [&](float x, Vec3 color) {
        auto* go = engine_->CreateObject("Lamp");
        go->transform()->setPosition({x, 0.5f, 0});
        auto* l = go->AddComponent<eng::Light>(eng::LightType::Point);
        l->color = color;
        l->range = 2;
        return go;
    };
    engine_->Step(1 / 60.f);
    const Rgb ambient = PixelAt(Shoot(), 160, 90);
    EXPECT_NEAR(ambient.r, ambient.b, 3);
    EXPECT_GT(ambient.r, 20);

    // A white lamp 3 m to one side and a red one 3 m to the other, each reaching 2 m: the floor
    // under each takes its colour, the floor between them (out of reach) keeps the ambient level.
    lamp(-3, {1, 1, 1});
    lamp(3, {1, 0, 0});
    engine_->Step(1 / 60.f);
    eng::gl::Image img = Shoot();
    const Rgb centre = PixelAt(img, 160, 90), a = PixelAt(img, 160 - 47, 90), b = PixelAt(img, 160 + 47, 90);
    EXPECT_NEAR(centre.r, ambient.r, 3);
    EXPECT_NEAR(centre.g, ambient.g, 3);
    const Rgb& white = a.g > b.g ? a : b;
    const Rgb& red = a.g > b.g ? b : a;
    EXPECT_GT(white.g, ambient.g + 50);
    EXPECT_NEAR(white.r, white.g, 12);
    EXPECT_GT(red.r, ambient.r + 50);
    EXPECT_NEAR(red.g, ambient.g, 3);

    // A sun shining straight down lights the top face all over; one shining up does not.
    auto* sun = engine_->CreateObject("Sun");
    sun->transform()->setEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<eng::Light>(eng::LightType::Directional);
    light->color = {1, 1, 1};
    engine_->Step(1 / 60.f);
    EXPECT_GT(PixelAt(Shoot(), 160, 90).g, ambient.g + 80);
    sun->transform()->setEulerAngles({-90, 0, 0});
    engine_->Step(1 / 60.f);
    EXPECT_NEAR(PixelAt(Shoot(), 160, 90).g, ambient.g, 3);
}

TEST_F(ScreenshotTest, TheUiModelIsPaintedOverTheScene) {
    BuildScene();
    // Reference 1280x720 on a 320x180 shot: canvas units are a quarter pixel.
    eng::GameObject* hud = eng::ui::CreateCanvas(*engine_, "HUD");
    eng::ui::CreateImage(hud->transform(), "Panel", eng::ui::Color{0, 0, 1, 1}, {400, 200}, {-300, 0});
    auto* bar = eng::ui::CreateImage(hud->transform(), "Bar", eng::ui::Color{0, 1, 0, 1}, {400, 200}, {300, 0});
    bar->type = eng::ui::Image::Type::Filled;
    bar->fillMethod = eng::ui::Image::FillMethod::Horizontal;
    bar->setFillAmount(0.5f);
    eng::ui::CreateText(hud->transform(), "Price", "<color=#FFFF00>WWWW</color>", {400, 120}, {0, 250}, 80.f);
    engine_->Step(1 / 60.f);
    const eng::gl::Image img = Shoot();
    ASSERT_FALSE(img.rgba.empty());
    const Rgb panel = PixelAt(img, 160 - 75, 90);  // (-300 units) = -75 px from the centre
    EXPECT_GT(panel.b, 240);
    EXPECT_LT(panel.r, 20);
    // The bar spans x 185..285 px; half filled from the left.
    EXPECT_GT(PixelAt(img, 210, 90).g, 240);
    EXPECT_LT(PixelAt(img, 260, 90).g, 200);
    EXPECT_GT(PixelAt(img, 260, 90).b, 150);  // sky behind the unfilled half
    int yellow = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 110; x < 210; ++x) {
            const Rgb p = PixelAt(img, x, y);
            yellow += p.r > 200 && p.g > 200 && p.b < 80;
        }
    EXPECT_GT(yellow, 40) << "the text's coloured run";
}

TEST_F(ScreenshotTest, EveryPrimitiveShapeIsDrawnWhereItStands) {
    BuildScene();
    box_->SetActive(false);
    const eng::PrimitiveShape shapes[] = {eng::PrimitiveShape::Box, eng::PrimitiveShape::Cylinder, eng::PrimitiveShape::Sphere,
                                          eng::PrimitiveShape::Capsule, eng::PrimitiveShape::Quad};
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < 5; ++i) {
        auto* go = engine_->CreateObject(eng::PrimitiveShapeName(shapes[i]));
        go->transform()->setPosition({-3.f + 1.5f * static_cast<float>(i), 1.5f, 2.f});
        go->transform()->setLocalScale(Vec3{0.8f});
        go->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(shapes[i]), Vec4{0.9f, 0.1f, 0.1f, 1});
        objects.push_back(go);
    }
    engine_->Step(1 / 60.f);
    capture_ = std::make_unique<eng::gl::ScreenshotCapture>();
    const eng::gl::Image img = capture_->Render(*engine_);
    ASSERT_FALSE(img.rgba.empty()) << capture_->error();
    auto* cam = engine_->Find("Camera")->GetComponent<eng::Camera>();
    for (auto* go : objects) {
        const Vec3 s = cam->WorldToScreenPoint(go->transform()->position());
        const Rgb c = PixelAt(img, static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
        EXPECT_GT(c.r, 100) << go->name();
        EXPECT_LT(c.g, 60) << go->name();
        // Just above its top the sky shows (the capsule is twice as tall).
        const float top = go->name() == "Capsule" ? 0.9f : 0.5f;
        const Vec3 above = cam->WorldToScreenPoint(go->transform()->position() + Vec3{0, top, 0});
        const Rgb sky = PixelAt(img, static_cast<int>(above.x), img.height - 1 - static_cast<int>(above.y) - 3);
        EXPECT_GT(sky.b, 150) << go->name();
    }
}

// Far more objects than one draw of a primitive holds at first, or than go to the rasteriser in one
// hand-over: each is still drawn at its own place in its own colour.
TEST_F(ScreenshotTest, ThousandsOfObjectsEachStandAtTheirPlaceInTheirColour) {
    BuildScene();
    box_->SetActive(false);
    engine_->Find("Floor")->SetActive(false);
    constexpr int kCols = 48, kRows = 27;
    std::vector<std::pair<eng::GameObject*, Vec4>> objects;
    for (int i = 0; i < kCols * kRows; ++i) {
        const int col = i % kCols, row = i / kCols;
        auto* go = engine_->CreateObject("Cell");
        go->transform()->setPosition({-9.4f + 0.4f * static_cast<float>(col), 1.5f - 5.2f + 0.4f * static_cast<float>(row), 6.f});
        go->transform()->setLocalScale(Vec3{0.25f});
        const Vec4 color{static_cast<float>(col) / (kCols - 1), static_cast<float>(row) / (kRows - 1), 0.5f, 1.f};
        go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color)->material().unlit = true;
        objects.emplace_back(go, color);
    }
    engine_->Step(1 / 60.f);
    const eng::gl::Image img = Shoot();
    ASSERT_FALSE(img.rgba.empty());
    auto* cam = engine_->Find("Camera")->GetComponent<eng::Camera>();
    int wrong = 0;
    for (const auto& [go, color] : objects) {
        const Vec3 s = cam->WorldToScreenPoint(go->transform()->position());
        const Rgb c = PixelAt(img, static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
        const Rgb want{static_cast<int>(color.x * 255.f + 0.5f), static_cast<int>(color.y * 255.f + 0.5f), 128};
        if (std::abs(c.r - want.r) > 2 || std::abs(c.g - want.g) > 2 || std::abs(c.b - want.b) > 2) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "of " << objects.size() << " objects";
}

TEST_F(ScreenshotTest, CaptureWritesAPng) {
    BuildScene();
    capture_ = std::make_unique<eng::gl::ScreenshotCapture>();
    const auto path = dir_ / "shot.png";
    ASSERT_TRUE(capture_->Capture(*engine_, path.string())) << capture_->error();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    EXPECT_FALSE(capture_->Capture(*engine_, (dir_ / "no_such_folder" / "x.png").string()));
}

}  // namespace
