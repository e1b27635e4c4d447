// World pictures with clear parts: a customer's expression bubble leaves what stands behind it
// in view at its rounded corners, instead of painting them black.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Setup.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderSystem.h"
#include "support/TempDir.h"

namespace {

using eng::Vec3;
using eng::Vec4;

// A red wall stands behind whatever a test adds: the camera at z -2 looks along +z at a wall
// centred at z 3. The test below takes every pixel that is not red for its own object, so the wall
// has to fill the whole view.
class WorldTexture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions o;
        o.dataDir = tmp_.path();
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        engine_->GetModule<eng::RenderSystem>()->SetViewportSize(320, 240);
        auto* cam = engine_->CreateObject("Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 1, -2});
        cam->transform()->LookAt({0, 1, 0});
        cam->AddComponent<eng::Camera>();
        eng::GameObject* wall = engine_->CreateObject("Wall");
        wall->transform()->setPosition({0, 1, 3});
        wall->transform()->setLocalScale({20, 20, 0.1f});
        // Unlit, so no light or shading moves the wall off pure red, which the tight limits in
        // Red() count on.
        wall->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), kRed)->material().unlit = true;
    }
    void TearDown() override {
        capture_.reset();
        engine_.reset();
    }
    eng::gl::Image Shoot() {
        engine_->Step(1 / 60.f);
        // Made on the first shot and kept, so later shots of a test go through the same capture.
        if (!capture_) capture_ = std::make_unique<eng::gl::ScreenshotCapture>(eng::PictureFolders());
        eng::gl::Image img = capture_->Render(*engine_);
        EXPECT_FALSE(img.rgba.empty()) << "no EGL device for off-screen rendering: " << capture_->error();
        return img;
    }
    // Allows four levels of rounding in each channel. A pixel even a tenth blended towards white
    // has about 25 in green and blue, so it no longer counts as wall.
    static bool Red(const eng::gl::Image& img, int x, int y) {
        const std::uint8_t* p = img.At(x, y);
        return p[0] > 250 && p[1] < 5 && p[2] < 5;
    }

    static constexpr Vec4 kRed{1, 0, 0, 1};
    testsupport::TempDir tmp_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::gl::ScreenshotCapture> capture_;
};

TEST_F(WorldTexture, ABubblesClearCornersShowTheWallBehind) {
    // One shot of the wall alone, before the bubble and its picture are in the scene.
    ASSERT_TRUE(Shoot().width > 0);
    eng::GameObject* bubble = engine_->CreateObject("Bubble");
    bubble->transform()->setPosition({0, 1, 0});
    auto* renderer = bubble->AddComponent<eng::MeshRenderer>(eng::Mesh::Quad(), Vec4{1, 1, 1, 1});
    renderer->material().texture = "expression-happy-smile";
    renderer->material().unlit = true;
    const eng::gl::Image img = Shoot();
    // Shoot() records an empty picture as a failure but still returns it; this stops the test
    // before any pixel is read.
    ASSERT_FALSE(img.rgba.empty());
    // The card: every pixel that is not the wall.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    // The box starts inside out. If nothing but wall is seen, x1 - x0 stays -1 - 320 = -321 and
    // the size checks fail.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (!Red(img, x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    ASSERT_GT(x1 - x0, 40) << "the bubble is in view";
    ASSERT_GT(y1 - y0, 40);
    // Its face in the middle, the wall at the four corners of its square.
    EXPECT_FALSE(Red(img, (x0 + x1) / 2, (y0 + y1) / 2));
    // Two pixels in from each corner of the box. A corner painted black would itself be part of
    // the box and would fail here.
    const int in = 2;
    for (auto [x, y] : {std::pair{x0 + in, y0 + in}, {x1 - in, y0 + in}, {x0 + in, y1 - in}, {x1 - in, y1 - in}})
        EXPECT_TRUE(Red(img, x, y)) << "corner " << x << "," << y;
}

}  // namespace
