// The sky's two sets mixed per pixel by "_BlendFactor", and the ambient light that follows the
// mixed horizon, as the off-screen renderer draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/Setup.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "support/TempDir.h"

namespace {

using eng::Vec4;

struct Rgb {
    int r, g, b;
};

// A level camera under a sky, and a white box low in the view lit by the ambient light alone.
class SkyBlend : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions o;
        o.dataDir = tmp_.path();
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        engine_->GetModule<eng::RenderSystem>()->SetViewportSize(160, 120);
        day_.top = {0.2f, 0.4f, 0.9f, 1};
        day_.horizon = {0.7f, 0.8f, 0.95f, 1};
        day_.ground = {0.4f, 0.4f, 0.4f, 1};
        night_.top = {0.02f, 0.02f, 0.1f, 1};
        night_.horizon = {0.15f, 0.12f, 0.3f, 1};
        night_.ground = {0.05f, 0.05f, 0.05f, 1};
        sky_ = engine_->CreateObject("Sky")->AddComponent<eng::Sky>(day_);
        sky_->SetCubemap("_Cubemap2", night_);
        auto* box = engine_->CreateObject("WhiteBox");
        box->transform()->setPosition({0, -1.2f, 4});
        box->transform()->setLocalScale({1, 0.5f, 0.2f});
        box->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), Vec4{1, 1, 1, 1});
        auto* cam = engine_->CreateObject("Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<eng::Camera>();
    }
    void TearDown() override {
        capture_.reset();
        engine_.reset();
    }
    // The frame at a blend: the horizon (centre), high in the sky (top row) and the box.
    struct Frame {
        Rgb horizon, high, box;
    };
    Frame At(float blend) {
        sky_->SetFloat("_BlendFactor", blend);
        engine_->Step(1 / 60.f);
        if (!capture_) capture_ = std::make_unique<eng::gl::ScreenshotCapture>();
        const eng::gl::Image img = capture_->Render(*engine_);
        EXPECT_FALSE(img.rgba.empty()) << capture_->error();
        auto px = [&](int x, int y) {
            const std::uint8_t* p = img.At(x, y);
            return Rgb{p[0], p[1], p[2]};
        };
        return {px(20, 60), px(20, 2), px(80, 96)};
    }
    static void ExpectMean(const Rgb& mid, const Rgb& a, const Rgb& b, const char* what) {
        EXPECT_NEAR(mid.r, (a.r + b.r) / 2.0, 1.5) << what;
        EXPECT_NEAR(mid.g, (a.g + b.g) / 2.0, 1.5) << what;
        EXPECT_NEAR(mid.b, (a.b + b.b) / 2.0, 1.5) << what;
    }

    testsupport::TempDir tmp_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::gl::ScreenshotCapture> capture_;
    eng::Sky* sky_ = nullptr;
    eng::SkyColors day_, night_;
};

TEST_F(SkyBlend, AtZeroTheDaySetAtHalfTheMeanOfBothAndTheAmbientFollows) {
    // At 0 the second set does not show at all: the same pixels whatever it is.
    eng::SkyColors red;
    red.top = red.horizon = red.ground = {1, 0, 0, 1};
    sky_->SetCubemap("_Cubemap2", red);
    const Frame dayOnly = At(0);
    sky_->SetCubemap("_Cubemap2", night_);
    const Frame day = At(0);
    for (auto [a, b] : {std::pair{day.horizon, dayOnly.horizon}, {day.high, dayOnly.high}, {day.box, dayOnly.box}}) {
        EXPECT_EQ(a.r, b.r);
        EXPECT_EQ(a.g, b.g);
        EXPECT_EQ(a.b, b.b);
    }
    EXPECT_NEAR(day.horizon.b, 0.95 * 255, 25) << "the day set's horizon near the horizon";
    EXPECT_GT(day.high.b - day.high.r, day.horizon.b - day.horizon.r) << "towards the day top higher up";
    const Frame night = At(1);
    EXPECT_LT(night.horizon.b, 90);
    const Frame half = At(0.5f);
    ExpectMean(half.horizon, day.horizon, night.horizon, "horizon");
    ExpectMean(half.high, day.high, night.high, "high sky");
    // The box shows the ambient light: the mixed horizon times the sky's ambient intensity.
    EXPECT_GT(day.box.r, night.box.r + 30);
    ExpectMean(half.box, day.box, night.box, "ambient-lit box");
    EXPECT_FLOAT_EQ(sky_->ambient().x, (0.7f + 0.15f) / 2 * sky_->ambientIntensity);
}

TEST(SkyProperties, UnknownNamesAreRefusedAndTheBlendIsClamped) {
    eng::Sky sky;
    EXPECT_FALSE(sky.SetFloat("_Exposure", 1));
    EXPECT_FALSE(sky.SetCubemap("_Cubemap3", eng::SkyColors{}));
    EXPECT_TRUE(sky.SetFloat("_BlendFactor", 3));
    EXPECT_FLOAT_EQ(sky.GetFloat("_BlendFactor"), 1.f);
    sky.SetFloat("_BlendFactor", std::nanf(""));
    EXPECT_FLOAT_EQ(sky.blendFactor(), 0.f);
}

}  // namespace
