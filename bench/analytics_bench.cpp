// The analytics hub and the objective line in the booted gameplay scene: one design event sent
// to both services (the backend started), and a frame while the objective line ticks off and
// slides. Each benchmark's label says its goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "foundation/remote/BackendCall.h"
#include "foundation/startup/ReferenceManager.h"
#include "progression/objectives/ObjectiveController.h"
#include "services/analytics/AnalyticsManager.h"
#include "engine/services/AnalyticsServices.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

void BM_DesignEventToBothServices(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}});
    engine.StepSeconds(1.1f, kFrame);  // the backend answers
    garmora::AnalyticsManager* hub = garmora::AnalyticsManager::Instance();
    eng::svc::LocalAnalytics* local = eng::svc::LocalAnalytics::Instance();
    if (!hub || !local || !garmora::BackendCall::Instance()->backendInitialized) {
        state.SkipWithError("no hub or backend");
        return;
    }
    int sent = 0;
    for (auto _ : state) {
        hub->Send_DesignEvent("Expansion_PopUp_Opened");
        if (++sent == 10000) {  // as the second's write would take them
            state.PauseTiming();
            local->Clear();
            sent = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel("main thread; goal under 5 us");
}
BENCHMARK(BM_DesignEventToBothServices)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrameObjectiveSliding(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}});
    engine.StepSeconds(1.1f, kFrame);
    garmora::ObjectiveController* line = garmora::ReferenceManager::Instance()->ObjectiveController;
    std::vector<double> times;
    times.reserve(10000);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0)  // a tick and a slide each second, always one under way
            line->CompleteAndUpdateObjective(frame % 120 ? "Buy a licence" : "Expand the store",
                                             garmora::ObjectiveType::objective);
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["mean_us"] = sum / static_cast<double>(times.size());
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.SetLabel("a gameplay frame with the objective line sliding; goal p99 under 200 us");
}
BENCHMARK(BM_GameplayFrameObjectiveSliding)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
