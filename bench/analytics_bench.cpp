// The analytics hub in the booted gameplay scene: one design event sent to both services (the
// backend started). The frame with the objective line sliding is in ads_bench.cpp, under the ad.
#include <benchmark/benchmark.h>

#include "foundation/remote/BackendCall.h"
#include "services/analytics/AnalyticsManager.h"
#include "engine/services/AnalyticsServices.h"
#include "support/GameplayGame.h"

namespace {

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


}  // namespace
