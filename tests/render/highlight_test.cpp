// The silhouette highlight in off-screen pictures at the window's sizes: it outlines its object and
// never paints over what stands in front of it or over the object's own faces, and its outline
// reads on the yellow drop pad.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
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
#include "support/TempDir.h"

namespace {

using eng::Vec3;
using eng::Vec4;

struct Size {
    int width, height;
};

class HighlightPicture : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        eng::EngineOptions o;
        o.dataDir = tmp_.path();
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        engine_->GetModule<eng::RenderSystem>()->SetViewportSize(GetParam().width, GetParam().height);
        engine_->CreateObject("Sky")->AddComponent<eng::Sky>();
        auto* sun = engine_->CreateObject("Sun");
        sun->transform()->setEulerAngles({50, 30, 0});
        sun->AddComponent<eng::Light>(eng::LightType::Directional);
        Solid("Floor", {0, -0.05f, 0}, {40, 0.1f, 40}, {0.55f, 0.55f, 0.55f, 1});
    }
    void TearDown() override {
        capture_.reset();
        engine_.reset();
    }

    // An unlit box: its pixels are exactly its colour, so a test finds them.
    eng::GameObject* Flat(const char* name, const Vec3& at, const Vec3& size, const Vec4& color) {
        eng::GameObject* go = Solid(name, at, size, color);
        go->GetComponent<eng::MeshRenderer>()->material().unlit = true;
        return go;
    }
    eng::GameObject* Solid(const char* name, const Vec3& at, const Vec3& size, const Vec4& color) {
        eng::GameObject* go = engine_->CreateObject(name);
        go->transform()->setPosition(at);
        go->transform()->setLocalScale(size);
        go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
        return go;
    }
    void Camera(const Vec3& at, const Vec3& lookAt) {
        auto* cam = engine_->CreateObject("Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition(at);
        cam->transform()->LookAt(lookAt);
        cam->AddComponent<eng::Camera>();
    }
    eng::gl::Image Shoot() {
        engine_->Step(1 / 60.f);
        if (!capture_) capture_ = std::make_unique<eng::gl::ScreenshotCapture>();
        eng::gl::Image img = capture_->Render(*engine_);
        EXPECT_FALSE(img.rgba.empty()) << "no EGL device for off-screen rendering: " << capture_->error();
        return img;
    }
    // The picture without the highlight, then with it on (the object's default style).
    std::pair<eng::gl::Image, eng::gl::Image> WithoutAndWith(eng::GameObject* target) {
        eng::gl::Image without = Shoot();
        target->AddComponent<eng::Highlight>();
        eng::gl::Image with = Shoot();
        return {std::move(without), std::move(with)};
    }

    static bool Is(const eng::gl::Image& img, int x, int y, const Vec4& c) {
        const std::uint8_t* p = img.At(x, y);
        for (int k = 0; k < 3; ++k)
            if (std::abs(p[k] - static_cast<int>(c[k] * 255.f + 0.5f)) > 2) return false;
        return true;
    }
    static bool Same(const eng::gl::Image& a, const eng::gl::Image& b, int x, int y) {
        const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
        return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
    }
    // Pixels of colour c in `before` lying at least `margin` pixels inside its region (all four
    // neighbours that far off are c too), and how many of them `after` changed.
    struct Kept {
        int inside = 0, changed = 0;
    };
    static Kept KeptInside(const eng::gl::Image& before, const eng::gl::Image& after, const Vec4& c, int margin) {
        Kept k;
        for (int y = margin; y < before.height - margin; ++y)
            for (int x = margin; x < before.width - margin; ++x) {
                if (!Is(before, x, y, c) || !Is(before, x - margin, y, c) || !Is(before, x + margin, y, c) ||
                    !Is(before, x, y - margin, c) || !Is(before, x, y + margin, c))
                    continue;
                ++k.inside;
                k.changed += !Same(before, after, x, y);
            }
        return k;
    }
    // Pixels the highlight changed anywhere.
    static int Changed(const eng::gl::Image& a, const eng::gl::Image& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) n += !Same(a, b, x, y);
        return n;
    }
    // The outline's width in pixels at a distance, for the margin the tests allow.
    int OutlinePixels(float distance) const {
        const float perMetre = static_cast<float>(GetParam().height) / (2.f * distance * 0.57735f);
        return static_cast<int>(eng::HighlightStyle{}.width * perMetre) + 2;
    }

    testsupport::TempDir tmp_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::gl::ScreenshotCapture> capture_;
};

TEST_P(HighlightPicture, ACustomerInFrontOfTheCounterKeepsItsPixels) {
    const Vec4 skin{0.2f, 0.3f, 0.9f, 1};
    eng::GameObject* counter = Solid("Counter", {0, 0.5f, 1.f}, {3.f, 1.f, 0.8f}, {0.46f, 0.27f, 0.16f, 1});
    Flat("Customer", {0.2f, 0.9f, 0.f}, {0.5f, 1.8f, 0.35f}, skin);
    Camera({0, 1.5f, -3.f}, {0, 0.7f, 0.8f});
    const auto [without, with] = WithoutAndWith(counter);
    ASSERT_GT(Changed(without, with), 50) << "the counter shows an outline";
    const Kept k = KeptInside(without, with, skin, OutlinePixels(3.f));
    ASSERT_GT(k.inside, 500) << "the customer stands in view";
    EXPECT_EQ(k.changed, 0) << "the outline painted over the customer in front";
}

TEST_P(HighlightPicture, TeesOnARailKeepTheirOwnColours) {
    const Vec4 tee{0.95f, 0.95f, 0.95f, 1}, red{0.8f, 0.1f, 0.15f, 1};
    eng::GameObject* rail = Solid("RailPanel", {0, 1.f, 0.2f}, {1.6f, 2.f, 0.04f}, {0.79f, 0.72f, 0.61f, 1});
    Solid("RailBar", {0, 1.6f, 0.f}, {1.6f, 0.03f, 0.03f}, {0.5f, 0.5f, 0.52f, 1})->transform()->SetParent(rail->transform(), true);
    // Six tees hanging close together in front of the panel, not parts of the rail.
    for (int i = 0; i < 6; ++i)
        Flat("Tee", {-0.6f + 0.24f * static_cast<float>(i), 1.25f, 0.f}, {0.04f, 0.6f, 0.35f}, i % 2 ? red : tee)
            ->transform()->setEulerAngles({0, 60, 0});
    Camera({0.3f, 1.5f, -2.2f}, {0, 1.2f, 0.1f});
    const auto [without, with] = WithoutAndWith(rail);
    ASSERT_GT(Changed(without, with), 50) << "the rail shows an outline";
    for (const Vec4& c : {tee, red}) {
        const Kept k = KeptInside(without, with, c, OutlinePixels(2.2f));
        ASSERT_GT(k.inside, 100) << "the tees hang in view";
        EXPECT_EQ(k.changed, 0) << "a tee turned into the outline's colour";
    }
}

TEST_P(HighlightPicture, ABoxOnTheYellowDropPadShowsADarkRim) {
    const Vec4 pad{0.92f, 0.74f, 0.16f, 1};
    Flat("DropPad", {0, 0.005f, 0}, {3.f, 0.01f, 3.f}, pad);
    eng::GameObject* box = Solid("Box", {0, 0.21f, 0}, {0.6f, 0.4f, 0.45f}, {0.78f, 0.6f, 0.4f, 1});
    Camera({0, 1.6f, -1.6f}, {0, 0.2f, 0});
    const auto [without, with] = WithoutAndWith(box);
    // Pad pixels next to the box that the outline turned dark: a rim that reads on yellow.
    const int h = GetParam().height, w = GetParam().width;
    auto luminance = [](const std::uint8_t* p) { return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]; };
    int darkened = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Is(without, x, y, pad) && luminance(with.At(x, y)) < 0.4f * luminance(without.At(x, y))) ++darkened;
    EXPECT_GT(darkened, 2 * (w + h) / 10) << "no dark rim around the box on the pad";
    // The box's own faces keep their colours.
    const int cx = w / 2, cy = h / 2;
    EXPECT_TRUE(Same(without, with, cx, cy));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HighlightPicture, ::testing::Values(Size{1280, 720}, Size{800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
