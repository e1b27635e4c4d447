// The pictures' cost: the full store frame at 1280x720 with the catalogue open and every picture
// drawn off screen (goal: under 16.7 ms in software rendering), and uploading every picture file
// at boot (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "PictureUpload.h"
#include "engine/Setup.h"
#include "engine/backend/Offscreen.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/TextureFile.h"
#include "engine/core/Engine.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/StoreUIManager.h"
#include "scene/GameScenes.h"

namespace {

// Two picture costs are timed here: drawing the gameplay scene with the store's canvas open, and
// uploading the picture files through a shared helper. The frame benchmark boots the scene, sets
// the viewport, opens the canvas and lets its animation finish before any timing. The engine is
// not stepped inside the timed loop, so each iteration draws the same state.
void BM_StoreFrameWithCatalogueOpen(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "garmora_pictures_bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        eng::EngineOptions o;
        o.dataDir = dir;
        eng::Engine engine(o);
        eng::InstallHeadlessModules(engine);
        garmora::RegisterGameScenes(engine);
        engine.LoadScene(garmora::kGameplayScene);
        engine.Step(1 / 60.f);
        engine.GetModule<eng::RenderSystem>()->SetViewportSize(1280, 720);
        auto* store = garmora::ReferenceManager::Instance()->StoreUIManager;
        garmora::UICanvases::Instance()->NewCanvasState(store->uiCanvas, true, true, true);
        // The wait goes by the clock because a count of steps would not do: 36 steps make 0.6 s of
        // game time but can pass much sooner in real time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
        while (std::chrono::steady_clock::now() < until) engine.Step(1 / 60.f);  // the opening animation runs in real time
        eng::gl::ScreenshotCapture capture(eng::PictureFolders());
        // An untimed first render: empty pixels mean nothing could be drawn, and the loop would
        // then time failing calls.
        if (capture.Render(engine).rgba.empty()) {
            state.SkipWithError(capture.error().c_str());
            return;
        }
        for (auto _ : state) benchmark::DoNotOptimize(capture.Render(engine));
        state.SetLabel("goal: under 16.7 ms a frame");
    }
    // The engine has gone out of scope by here, so its data folder is no longer in use when it is
    // removed.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreFrameWithCatalogueOpen)->Unit(benchmark::kMillisecond);

void BM_PictureUploadAtBoot(benchmark::State& state) {
    benchsupport::UploadPictures(state, eng::PictureFolders());
    state.SetLabel("goal: under 50 ms for every file");
}
BENCHMARK(BM_PictureUploadAtBoot)->Unit(benchmark::kMillisecond);

}  // namespace
