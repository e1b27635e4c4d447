// A gameplay frame with the cashiers at their busiest: a batch of ten pooled job seekers (two
// waiting at the front), a hired cashier working the counter and the shop at its customer limit,
// so the checkout queue stays full.
#include <benchmark/benchmark.h>

#include "FrameTimes.h"
#include "ShopAtLimit.h"

#include <chrono>
#include <utility>
#include <vector>

#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "scene/GameScenes.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

void BM_GameplayFrameCashierAndJobSeekers(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.Open();
    eng::Prefs().SetInt("TutorialCompleted", 1);
    eng::Prefs().SetInt("cashierLicense", 1);
    eng::Prefs().Save();
    engine.LoadScene(garmora::kGameplayScene);
    engine.Step(kFrame);
    auto* refs = garmora::ReferenceManager::Instance();
    garmora::CashierManager* cashiers = refs->CashierManager;
    engine.StepSeconds(25.f);  // the two job seekers are at the front
    // A cashier hired earlier comes back at the counter while the batch stays.
    garmora::PrefsManager::setIsCashierHired(1);
    garmora::PrefsManager::setCashierRemainingTime(1000.f);
    garmora::PrefsManager::setSavedCashierInstantiated(0);
    cashiers->ActivateSavedCashierOnce();
    benchsupport::ShopAtLimit shop(*refs);
    engine.StepSeconds(20.f);
    std::vector<double> times;
    times.reserve(10000);
    double working = 0;
    for (auto _ : state) {
        if (shop.NeedsRestock()) {
            state.PauseTiming();
            shop.Restock();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (const auto* c = garmora::CashierManager::currentHiredCashier.Get(); c && c->isWorking) ++working;
    }
    const std::size_t frames = times.size();
    benchsupport::ReportFrameTimes(state, std::move(times));
    state.counters["pooledSeekers"] = static_cast<double>(cashiers->cashiersPoolManager->tempCashierPool.size());
    state.counters["framesWorking"] = working / static_cast<double>(frames);
    state.SetLabel("ten pooled job seekers, a working cashier, a full queue; goal p99 under 200 us");
}
BENCHMARK(BM_GameplayFrameCashierAndJobSeekers)->Unit(benchmark::kMicrosecond)->Iterations(2400);

}  // namespace
