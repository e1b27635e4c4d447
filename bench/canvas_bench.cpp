// Building canvases from their files: the store computer's canvas with 40 product cards made
// from its card template (goal: under 2 ms, file reading included), and the whole gameplay
// scene's boot up to its first frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/UiSystem.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StoreUIManager.h"
#include "player_stock/store/StoreCanvas.h"
#include "scene/GameScenes.h"

namespace {

// Times two ways of bringing up UI headless: one canvas built from its file and filled with cards,
// and a whole scene booted to its first frame. Both get an engine from HeadlessEngine that keeps
// its data in a temporary folder from BenchDir. They differ in what the clock covers, since the
// canvas benchmark pauses it while the engine is made and the boot benchmark counts that work.
std::filesystem::path BenchDir(const char* tag) {
    // The process id keeps two benchmark runs at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / (std::string("garmora-") + tag + "-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id, or by the previous iteration, is
    // emptied first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<eng::Engine> HeadlessEngine(const std::filesystem::path& dir) {
    eng::EngineOptions o;
    o.dataDir = dir;
    auto engine = std::make_unique<eng::Engine>(o);
    eng::InstallHeadlessModules(*engine);
    return engine;
}

void BM_StoreCanvasWith40CardsFromItsFile(benchmark::State& state) {
    const auto dir = BenchDir("canvas-bench");
    int elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = HeadlessEngine(dir);
        state.ResumeTiming();

        // The file is read and parsed again in every iteration, inside the timed part.
        const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(eng::AssetsDir(), garmora::kStoreCanvasFile);
        garmora::StoreUIManager* store = garmora::BuildStoreCanvasFrom(*engine, file.spec);
        garmora::ProductsStoreUI* page = store->productsStoreUI;
        for (int i = 0; i < 40; ++i) engine->Instantiate(page->productCardPrefab, page->productCardsParent);
        // The layout is refreshed only after the canvas and the page are active and the 40 cards
        // exist, so its cost for them falls inside the measurement.
        store->gameObject()->SetActive(true);
        page->gameObject()->SetActive(true);
        engine->GetModule<eng::ui::UiSystem>()->RefreshLayout();

        state.PauseTiming();
        elements = static_cast<int>(engine->objects().size());
        // Destroyed while the clock is paused; left to the end of the scope, the teardown would be
        // timed.
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = elements;
    state.SetLabel("goal: under 2 ms");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreCanvasWith40CardsFromItsFile)->Unit(benchmark::kMillisecond);

void BM_GameplaySceneBoot(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A new empty folder for each iteration keeps every boot a first run, with no preferences
        // or saves from the one before.
        const auto dir = BenchDir("boot-bench");
        state.ResumeTiming();

        auto engine = HeadlessEngine(dir);
        garmora::RegisterGameScenes(*engine);
        engine->LoadScene(garmora::kGameplayScene);
        engine->Step(1.f / 60.f);

        state.PauseTiming();
        // The engine goes before its data folder is deleted, so nothing it does on shutdown finds
        // the folder missing.
        engine.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.SetLabel("first run, up to the first frame");
}
BENCHMARK(BM_GameplaySceneBoot)->Unit(benchmark::kMillisecond);

}  // namespace
