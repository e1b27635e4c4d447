// The app's start, headless: every frame of a later launch's loading screen while the gameplay
// scene loads behind it (the slowest frame and the 99th percentile as counters; the goal is a
// p99 of 20 ms at most), and the application of a fetched set of remote values on the main
// thread (goal: 300 us at most).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "foundation/remote/BackendCall.h"
#include "scene/GameScenes.h"

namespace {

std::filesystem::path Dir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

std::unique_ptr<eng::Engine> Open(const std::filesystem::path& dir) {
    eng::EngineOptions o;
    o.dataDir = dir;
    auto engine = std::make_unique<eng::Engine>(o);
    eng::InstallHeadlessModules(*engine);
    garmora::RegisterGameScenes(*engine);
    return engine;
}

void BM_LoadingFrames(benchmark::State& state) {
    const auto dir = Dir("garmora-bench-loading");
    std::vector<double> frames;
    for (auto _ : state) {
        auto engine = Open(dir);
        eng::Prefs().SetInt("PolicyShown", 1);
        eng::Prefs().SetInt("FirstAppOpen", 1);
        engine->LoadScene(garmora::kSplashScene);
        for (int i = 0; i < 600 && engine->activeScene() != garmora::kGameplayScene; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->Step(1.f / 60.f);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        eng::Log::ClearCaptured();
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["max_ms"] = frames.back();
        state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_LoadingFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetRemoteData(benchmark::State& state) {
    const auto dir = Dir("garmora-bench-remote");
    auto engine = Open(dir);
    engine->LoadScene(garmora::kGameplayScene);
    engine->StepSeconds(2.5f, 0.05f);  // started, fetched and applied once
    garmora::BackendCall* backend = garmora::BackendCall::Instance();
    for (auto _ : state) {
        backend->GetRemoteData();
        eng::Log::ClearCaptured();
    }
}
BENCHMARK(BM_GetRemoteData)->Unit(benchmark::kMicrosecond);

}  // namespace
