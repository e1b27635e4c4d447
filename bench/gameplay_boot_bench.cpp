// The whole gameplay boot, headless: a fresh engine over an existing data folder builds the
// gameplay scene from the content tables and runs its first frame (a second start, as a player
// returning to the game sees it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scene/GameScenes.h"

namespace {

std::filesystem::path BootDir() {
    auto p = std::filesystem::temp_directory_path() / "garmora-bench-boot";
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

void Boot(const std::filesystem::path& dir) {
    eng::EngineOptions o;
    o.dataDir = dir;
    eng::Engine engine(o);
    eng::InstallHeadlessModules(engine);
    garmora::RegisterGameScenes(engine);
    engine.LoadScene(garmora::kGameplayScene);
    engine.Step(1.f / 60.f);
}

void BM_GameplayBoot(benchmark::State& state) {
    const auto dir = BootDir();
    Boot(dir);  // the first run writes the preference store
    for (auto _ : state) {
        Boot(dir);
        eng::Log::ClearCaptured();
    }
}
BENCHMARK(BM_GameplayBoot)->Unit(benchmark::kMillisecond);

}  // namespace
