/*
 * Measures the cost of stepping an engine with TweenModule as its one added module while 500
 * objects each carry two tweens.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

// One frame of 1000 running scale and move tweens (a busy store: items jumping, panels popping).
static void BM_TweenFrame1000(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "garmora_bench_tween";
    eng::EngineOptions o;
    o.dataDir = dir;
    eng::Engine e(o);
    e.AddModule<eng::tween::TweenModule>(e);
    std::vector<eng::Transform*> items;
    for (int i = 0; i < 500; ++i) items.push_back(e.CreateObject("Item")->transform());
    for (auto* t : items) {
        // At 1/60 s a step, a 1e6 s tween lasts 60 million steps, so none finishes while measured.
        eng::tween::Scale(t, 2.f, 1e6f);
        eng::tween::Jump(t, eng::Vec3{1, 0, 1}, 0.25f, 1, 1e6f);
    }
    for (auto _ : state) e.Step(1.f / 60);
    // 500 objects with 2 tweens each make 1000 items a frame.
    state.SetItemsProcessed(state.iterations() * 1000);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TweenFrame1000);
