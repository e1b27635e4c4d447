// A frame of the gameplay scene while a rewarded test ad covers it: the ad canvas counting its
// seconds, the banner shown, the world waiting behind, the objective line ticking off and sliding
// (goal: p99 under 200 us headless).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "services/ads/AdRewardDispatcher.h"
#include "foundation/startup/ReferenceManager.h"
#include "progression/objectives/ObjectiveController.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

void BM_GameplayFrameWithTheAdCanvasOpen(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}});
    auto* network = engine.GetModule<eng::ads::LocalAdNetwork>();
    network->settings.adSeconds = 60;  // the countdown runs for the whole measurement
    engine.StepUntil([&] { return network->IsReady(eng::ads::Format::Rewarded); }, 60 * 10, kFrame);
    garmora::AdRewardDispatcher::AskFor(garmora::RewardedAdType::Delivery);
    if (!network->showing()) {
        state.SkipWithError("no ad showed");
        return;
    }
    garmora::ObjectiveController* line = garmora::ReferenceManager::Instance()->ObjectiveController;
    std::vector<double> times;
    times.reserve(4000);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0)  // the objective line ticks off and slides each second as well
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
    state.counters["stillShowing"] = network->showing() ? 1 : 0;
    state.SetLabel("a frame under a showing ad, the objective line sliding; goal p99 under 200 us");
}
BENCHMARK(BM_GameplayFrameWithTheAdCanvasOpen)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
