// The checkout line: a gameplay frame with a full line shifting through its waiting poses while
// every customer shows a bubble sequence (goal: p99 under 200 us headless), and a start that
// restores seven checkout customers against one that restores none (goal: at most 5 ms more).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "FrameTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomerExpressions.h"
#include "store_operation/customers/CustomersManager.h"
#include "support/CheckoutLine.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::CheckoutList;
using testsupport::CheckoutRecord;

std::string SevenInLine() {
    std::vector<std::string> records;
    for (int i = 0; i < 7; ++i) records.push_back(CheckoutRecord(i % 5, "0,1", "0,0"));
    return CheckoutList(records);
}

void BM_GameplayFrameFullLineWaitingWithBubbles(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = testsupport::BootWithCheckoutLine(game, SevenInLine(), 7);
    garmora::GameConstants::isBlackFridayActive = true;
    engine.Step(7.f);  // past the 2 to 6 s before the queued ones start their poses
    std::vector<garmora::CustomerExpressions*> faces;
    for (const auto& c : garmora::ReferenceManager::Instance()->CustomersManager->restoredCustomers)
        if (c && c->customerExpressions) faces.push_back(c->customerExpressions);
    std::vector<double> times;
    times.reserve(4000);
    for (auto _ : state) {
        for (garmora::CustomerExpressions* f : faces)
            if (!f->currentSequence) f->Show_ExpressionSeq_Happy();
        const auto t0 = Clock::now();
        engine.Step(1.f / 60.f);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    benchsupport::ReportFrameTimes(state, times);
    state.counters["customers"] = static_cast<double>(faces.size());
    garmora::GameConstants::isBlackFridayActive = false;
    state.SetLabel("seven in line cycling poses, each in a bubble sequence; goal p99 under 200 us");
}
BENCHMARK(BM_GameplayFrameFullLineWaitingWithBubbles)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Over one folder (its navigation cache written by the first start), the line written anew before
// each start.
void BootLine(benchmark::State& state, const std::string& list, int count) {
    const auto dir = std::filesystem::temp_directory_path() / "garmora-bench-checkout-line";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    testsupport::GameplayGame game(dir);
    testsupport::BootWithCheckoutLine(game, list, count);
    game.Leave();
    for (auto _ : state) {
        testsupport::BootWithCheckoutLine(game, list, count);
        state.PauseTiming();
        game.Close();
        eng::Log::ClearCaptured();
        state.ResumeTiming();
    }
}
void BM_StartRestoringSevenCheckoutCustomers(benchmark::State& state) {
    BootLine(state, SevenInLine(), 7);
    state.SetLabel("compare with the start restoring none; goal at most 5 ms more");
}
void BM_StartRestoringNoCheckoutCustomers(benchmark::State& state) { BootLine(state, CheckoutList({}), 0); }
BENCHMARK(BM_StartRestoringSevenCheckoutCustomers)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartRestoringNoCheckoutCustomers)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
