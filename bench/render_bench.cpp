// One 1280x720 frame of 2,000 lit boxes drawn off screen (EGL surfaceless), read back; and the
// headless part alone (culling and draw lists).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/Setup.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"

namespace {

// A fixed scene of boxes, sky, one sun and four lamps is built afresh for each benchmark and then
// drawn again and again without stepping the engine. One benchmark times BuildFrame alone, the
// other the whole capture with its pixels. BoxScene owns both the engine and its data folder, and
// takes them down in that order.
struct BoxScene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "garmora_render_bench";
    std::unique_ptr<eng::Engine> engine;
    BoxScene() {
        std::filesystem::create_directories(dir);
        eng::EngineOptions o;
        o.dataDir = dir;
        engine = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine);
        engine->GetModule<eng::RenderSystem>()->SetViewportSize(1280, 720);
        engine->CreateObject("Sky")->AddComponent<eng::Sky>();
        auto* sun = engine->CreateObject("Sun");
        sun->transform()->setEulerAngles({50, 30, 0});
        sun->AddComponent<eng::Light>(eng::LightType::Directional);
        for (int i = 0; i < 4; ++i) {
            auto* lamp = engine->CreateObject("Lamp");
            // The lamps stand at x -15, -5, 5 and 15; being 10 apart with a range of 12,
            // neighbours overlap.
            lamp->transform()->setPosition({-15.f + 10.f * static_cast<float>(i), 4, 20});
            lamp->AddComponent<eng::Light>(eng::LightType::Point)->range = 12;
        }
        // 2,000 boxes on a 50 x 40 grid in front of the camera.
        for (int i = 0; i < 2000; ++i) {
            auto* b = engine->CreateObject("Box");
            // The column is the remainder by 50 and the row the whole quotient. After the 1.2
            // spacing the grid runs from x -30, z 4.8 for box 0 to x 28.8, z 51.6 for box 1999.
            const float x = static_cast<float>(i % 50) - 25.f, z = 4.f + static_cast<float>(i / 50);
            b->transform()->setPosition({x * 1.2f, 0.5f, z * 1.2f});
            b->transform()->setEulerAngles({0, static_cast<float>(i * 7 % 90), 0});
            // Red climbs from 0.3 to about 0.9 over the 2,000 boxes, so no two have the same
            // colour.
            b->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.3f + 0.0003f * i, 0.5f, 0.7f, 1});
        }
        auto* cam = engine->CreateObject("Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 8, -6});
        cam->transform()->setEulerAngles({25, 0, 0});
        cam->AddComponent<eng::Camera>();
        engine->Step(1 / 60.f);
    }
    ~BoxScene() {
        // Reset by hand because members are destroyed only after this body, which would remove the
        // folder while the engine still lived.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_BuildFrame2000Boxes(benchmark::State& state) {
    BoxScene scene;
    auto* rs = scene.engine->GetModule<eng::RenderSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(rs->BuildFrame());
}
BENCHMARK(BM_BuildFrame2000Boxes)->Unit(benchmark::kMillisecond);

void BM_OffscreenFrame2000Boxes(benchmark::State& state) {
    BoxScene scene;
    // Declared after the scene, so it is destroyed while the engine still exists.
    eng::gl::ScreenshotCapture capture;
    // Rendered once before timing, so a machine without off-screen drawing reports the error
    // instead of a meaningless figure.
    if (capture.Render(*scene.engine).rgba.empty()) {
        state.SkipWithError(("no off-screen GL: " + capture.error()).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(capture.Render(*scene.engine));
}
BENCHMARK(BM_OffscreenFrame2000Boxes)->Unit(benchmark::kMillisecond);

}  // namespace
