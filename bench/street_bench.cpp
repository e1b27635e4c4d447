// The street: the sun's frame step while a day runs (goal: 5 us or less), a gameplay frame with
// two pedestrians walking (goal: p99 200 us or less, headless), and the street's pool rebuilt at a
// new day (goal: 5 ms or less). Each benchmark's label says its goal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FrameTimes.h"
#include "engine/core/Engine.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "store_operation/day/DayController.h"
#include "store_operation/day/DayNightSunCycle.h"
#include "store_operation/pedestrians/PedestriansPoolManager.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

void BM_SunFrameStep(benchmark::State& state) {
    testsupport::GameplayGame game;
    game.Boot();
    garmora::DayNightSunCycle* sun = garmora::ReferenceManager::Instance()->DayNightSunCycle;
    float t = 8.f;
    for (auto _ : state) {
        t = t >= 21.f ? 8.f : t + 0.003f;  // the evening included: colour, blend and turn
        sun->HandleSkyboxBlending(t);
        sun->HandleDirectionalLight(t);
        benchmark::DoNotOptimize(sun->newYRotation);
    }
    state.SetLabel("goal <= 5 us");
}
BENCHMARK(BM_SunFrameStep)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrameWithTwoWalkers(benchmark::State& state) {
    testsupport::GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}});
    eng::Engine& e = game.engine();
    auto* refs = garmora::ReferenceManager::Instance();
    refs->DayController->StartDay();  // the sun follows the clock too
    auto* pool = refs->PedestriansPoolManager;
    e.StepUntil([&] { return pool->activePedestrians == 2; }, 60 * 10, kFrame);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        e.Step(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (refs->DayController->timeOfDay > 20.f) refs->DayController->timeOfDay = 9.f;
    }
    benchsupport::ReportFrameTimes(state, micros);
    state.SetLabel("goal p99 <= 200 us headless");
}
BENCHMARK(BM_GameplayFrameWithTwoWalkers)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_StreetPoolRebuild(benchmark::State& state) {
    testsupport::GameplayGame game;
    game.Boot();
    auto* pool = garmora::ReferenceManager::Instance()->PedestriansPoolManager;
    for (auto _ : state) {
        pool->ActivatePedestrians();
        state.PauseTiming();
        game.engine().Step(kFrame);  // the old pool's objects go at the end of the frame
        state.ResumeTiming();
    }
    state.SetLabel("goal <= 5 ms");
}
BENCHMARK(BM_StreetPoolRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
