// The focus-gain path of the gameplay scene: the engine hands the regain to every component that
// listens (the app-open decision with its guards, and whatever else cancels or resumes on it),
// with an app-open ad loaded and the full-screen flag set, so the decision runs to its end and
// shows nothing (goal: mean and p99 at most 50 us headless).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FrameTimes.h"
#include "engine/core/Engine.h"
#include "engine/persist/Preferences.h"
#include "foundation/state/GameConstants.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AppOpenAdManager.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

void BM_FocusGain(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine =
        game.BootWithPrefs({{"TutorialCompleted", 1}, {garmora::GameConstants::PolicyShown, 1}});
    engine.StepUntil([] { return garmora::AppOpenAdManager::Instance().ad; }, 60 * 10, kFrame);
    if (!garmora::AppOpenAdManager::Instance().ad) {
        state.SkipWithError("no app-open ad loaded");
        return;
    }
    std::vector<double> times;
    times.reserve(20000);
    for (auto _ : state) {
        engine.SetApplicationFocus(false);
        garmora::AdsManager::isInterstitialAdPresent = true;  // as after a full-screen ad
        const auto t0 = Clock::now();
        engine.SetApplicationFocus(true);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    benchsupport::ReportFrameTimes(state, std::move(times));
    state.counters["adShown"] = garmora::AppOpenAdManager::Instance().isShowingAd ? 1 : 0;
    state.SetLabel("a focus regain in the gameplay scene; goal at most 50 us");
}
BENCHMARK(BM_FocusGain)->Unit(benchmark::kMicrosecond)->Iterations(10000);

}  // namespace
