// The analytics hub in the booted gameplay scene: one design event sent to both services (the
// backend started). The frame with the objective line sliding is in ads_bench.cpp, under the ad.
#include <benchmark/benchmark.h>

#include "engine/ads/LocalAdNetwork.h"
#include "foundation/remote/BackendCall.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "engine/services/AnalyticsServices.h"
#include "support/GameplayGame.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Times send() per iteration; the kept records are dropped every `every` sends, untimed, as the
// second's write would take them.
template <class Send>
void SendClearingEvery(benchmark::State& state, int every, Send send) {
    eng::svc::LocalAnalytics* local = eng::svc::LocalAnalytics::Instance();
    int sent = 0;
    for (auto _ : state) {
        send();
        if (++sent == every) {
            state.PauseTiming();
            local->Clear();
            sent = 0;
            state.ResumeTiming();
        }
    }
}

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
    SendClearingEvery(state, 10000, [&] { hub->Send_DesignEvent("Expansion_PopUp_Opened"); });
    state.SetLabel("main thread; goal under 5 us");
}
BENCHMARK(BM_DesignEventToBothServices)->Unit(benchmark::kMicrosecond);

// A checkout's "CurrencySource": the level block, the common tail (its numbers as text) and the
// sink's record.
void BM_CustomEventWithItsTail(benchmark::State& state) {
    testsupport::GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}});
    SendClearingEvery(state, 10000, [] {
        garmora::GameEventsAnalytics::Report_CurrencySource("InGameSales", "InGameCustomer", "InGameProductBuy",
                                                            "InGameShopSale");
    });
    state.SetLabel("main thread; goal under 5 us");
}
BENCHMARK(BM_CustomEventWithItsTail)->Unit(benchmark::kMicrosecond);

// One paid banner impression through the whole fan-out: the backend, attribution, app-metrics,
// marketing and game-events reports, the revenue total and the batch steps. The revenue total
// goes through its preference setter, which hands the key to the store's writer.
void BM_PaidBannerThroughTheFanOut(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}});
    engine.StepSeconds(1.5f, kFrame);  // the ads start and the banner is created
    auto* network = engine.GetModule<eng::ads::LocalAdNetwork>();
    if (!network || network->ReportPaid(eng::ads::Format::Banner, 0.0002) == 0) {
        state.SkipWithError("no banner");
        return;
    }
    SendClearingEvery(state, 1000, [&] { network->ReportPaid(eng::ads::Format::Banner, 0.0002); });
    state.SetLabel("main thread; goal under 30 us");
}
BENCHMARK(BM_PaidBannerThroughTheFanOut)->Unit(benchmark::kMicrosecond);

}  // namespace
