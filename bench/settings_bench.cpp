// A gameplay frame with the settings panel open and its music, sound and haptics switches all
// sliding: the store booted headless, the panel opened from the HUD; the three switches are
// tapped (untimed: the taps write their preferences) and each frame of their 0.5 s slides is
// timed. Goal: p99 at most 200 us headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FrameTimes.h"
#include "foundation/settings/SettingsCanvas.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/ToggleSwitch.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;
constexpr int kSlideFrames = 32;  // 0.5 s and a frame to land

void BM_SettingsFrameThreeSwitchesSliding(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}, {"LicenseTutPref", 1}});
    garmora::ReferenceManager::Instance()->GameplayCanvas->OnSettingsBttnClicked();
    engine.StepSeconds(0.6f, kFrame);
    auto* panel = engine.FindObjectOfType<garmora::SettingsCanvas>();
    garmora::ToggleSwitch* switches[] = {panel->musicToggle, panel->sfxToggle, panel->hapticsToggle};
    std::vector<double> times;
    times.reserve(100000);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kSlideFrames == 0) {
            state.PauseTiming();
            for (garmora::ToggleSwitch* s : switches) s->Toggle();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    benchsupport::ReportFrameTimes(state, std::move(times));
    state.SetLabel("a frame with three settings switches sliding; goal p99 at most 200 us");
}
BENCHMARK(BM_SettingsFrameThreeSwitchesSliding)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
