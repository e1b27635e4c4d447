// The tip jar and the ad breaks: a frame at the counter with the break's countdown panel up and
// the jar in view (goal p99 under 200 us headless), and a served customer's tip with its checkout
// count (goal under 5 us on the main thread).
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <vector>

#include "FrameTimes.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/tipjar/TipController.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

void BM_CounterFrameWithTheBreakCountdownAndTheJar(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}, {"isTipBox", 1}, {"shopLevel", 2}});
    auto* network = engine.GetModule<eng::ads::LocalAdNetwork>();
    engine.StepUntil([&] { return network->IsReady(eng::ads::Format::Interstitial); }, 60 * 10, kFrame);
    garmora::ReferenceManager* refs = garmora::ReferenceManager::Instance();
    refs->CheckOutTable->GoToCashCounter();
    engine.StepSeconds(2.f, kFrame);
    garmora::AdBreaksController* breaks = garmora::AdsManager::Instance()->adBreaksController;
    breaks->InstShowSeconds = breaks->counterTime = 1000000;  // the countdown stays up while measured
    breaks->ShowAd("AdBreak");
    if (!breaks->CountingDown() || !refs->tipController->jarShown()) {
        state.SkipWithError("no countdown or no jar");
        return;
    }
    std::vector<double> times;
    times.reserve(4000);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    benchsupport::ReportFrameTimes(state, std::move(times));
    state.SetLabel("a frame at the counter, the break's countdown up, the jar in view; goal p99 under 200 us");
}
BENCHMARK(BM_CounterFrameWithTheBreakCountdownAndTheJar)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The work of one served customer on the main thread: the tip (its draw, the labels, the stored
// content) and one checkout counted towards the checkout ad.
// state.range(0) 1: the preference save of the jar's content is held off (one open
// transaction), to show what the rule itself costs beside the hand-off to the store's writer.
void BM_ServedCustomersTipAndCheckoutCount(benchmark::State& state) {
    testsupport::GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}, {"isTipBox", 1}, {"shopLevel", 2}});
    game.engine().StepSeconds(0.1f, kFrame);
    garmora::TipController* jar = garmora::ReferenceManager::Instance()->tipController;
    garmora::CheckOutsAdCaller* checkouts = garmora::AdsManager::Instance()->checkOutsAdCaller;
    garmora::TipController::productsBought = 3;
    jar->draw = [] { return 0.9f; };
    checkouts->checkOutCount_Player = checkouts->checkOutCount_Cashier = 1 << 30;  // no ad while measured
    std::vector<double> times;
    times.reserve(20000);
    std::optional<eng::Preferences::Transaction> held;
    if (state.range(0) == 1) held.emplace(eng::Prefs());
    for (auto _ : state) {
        garmora::PrefsManager::setTipAmount(0.f);
        const auto t0 = Clock::now();
        jar->AddTip();
        checkouts->UpdateCheckOuts();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    benchsupport::ReportFrameTimes(state, std::move(times));
    held.reset();
    state.SetLabel(state.range(0) == 1 ? "the same without the preference save"
                                       : "one served customer's tip and checkout count; goal under 5 us");
}
BENCHMARK(BM_ServedCustomersTipAndCheckoutCount)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
