// A gameplay frame while the level-up pop-up counts up a doubled reward: the store booted headless,
// the shop one checkout short of level 12, the pop-up opened by that checkout and the ad's grant
// given; each frame of the count-up is timed, and the pop-up is opened afresh (untimed) once it
// has paid. Goal: p99 at most 200 us headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/level/ShopLevelController.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;
constexpr int kLevel = 12;

void BM_GameplayFrameLevelUpCountingUp(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine =
        game.BootWithPrefs({{"TutorialCompleted", 1}, {"shopLevel", kLevel - 1}, {"playerXP", (kLevel - 1) * 5 - 1}});
    garmora::ReferenceManager* refs = garmora::ReferenceManager::Instance();
    refs->shopLevelController->ServeCustomer();
    engine.StepSeconds(0.6f, kFrame);
    garmora::LevelUpCanvas* panel = refs->UICanvases->levelUpCanvas;
    const std::string doubledCash = std::to_string(2 * panel->currentCashRewValue);
    panel->OnDoubleRewardClaimed();
    std::vector<double> times;
    times.reserve(100000);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (panel->cashRewText->text() != doubledCash) continue;
        state.PauseTiming();
        // Paid: the next level-up's opening builds the pop-up afresh, and the ad's grant again.
        engine.Step(kFrame);
        garmora::PrefsManager::setShopLevel(kLevel);
        panel->ShowPanelOnLevelUp();
        engine.StepSeconds(0.6f, kFrame);
        panel->OnDoubleRewardClaimed();
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["mean_us"] = sum / static_cast<double>(times.size());
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.SetLabel("a frame with the level-up reward counting up; goal p99 at most 200 us");
}
BENCHMARK(BM_GameplayFrameLevelUpCountingUp)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
