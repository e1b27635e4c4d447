// A level-up heard by the progression goals with 30 goals already queued, none of them met: the
// level's goals appended, the queue rebuilt, handed to the save writer and announced to the
// objective line and the store alerts. The store booted headless past both tutorials. Goal: at
// most 50 us each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

#include "FrameTimes.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "progression/objectives/ProgressionObjectiveController.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
using garmora::ProgressionObjectiveType;
constexpr float kFrame = 1.f / 60.f;

void BM_ProgressionGoalsLevelUpWith30Queued(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}, {"LicenseTutPref", 1}, {"shopLevel", 4}});
    engine.StepSeconds(1.5f, kFrame);
    garmora::ProgressionObjectiveController* goals = garmora::ReferenceManager::Instance()->progressionObjController;
    std::vector<garmora::ProgressionObjectiveKVP> queued;
    for (int i = 0; i < 30; ++i)  // store expansions far beyond the last one bought: never met
        queued.emplace_back(100 + i, ProgressionObjectiveType::storeExpansionAvailable);
    std::vector<double> times;
    times.reserve(20000);
    for (auto _ : state) {
        goals->objectiveTypesAndNumbersKVPs = queued;
        const auto t0 = Clock::now();
        goals->OnLevelUp();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        benchmark::DoNotOptimize(goals->currentProgressionObjectiveText);
        if (times.size() % 200 == 0) {
            state.PauseTiming();
            engine.Step(kFrame);  // the delayed calls and the writer catch up as in play
            state.ResumeTiming();
        }
    }
    benchsupport::ReportFrameTimes(state, std::move(times));
    state.SetLabel("OnLevelUp with 30 goals queued: append, rebuild, save, announce; goal at most 50 us");
}
BENCHMARK(BM_ProgressionGoalsLevelUpWith30Queued)->Unit(benchmark::kMicrosecond)->Iterations(10000);

}  // namespace
