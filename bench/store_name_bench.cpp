// A keystroke in the rename popup: the store booted headless in rewarded naming, the popup open
// with its preview; each keystroke (a letter while the name is short, else a backspace) is typed
// into the focused field, cleaned, and shown on both signs. Timed alone (the field's handling and
// both signs' texts) and as the frame it lands in. Goal: a keystroke at most 200 us on the main
// thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/persist/Preferences.h"
#include "engine/services/LocalBackend.h"
#include "engine/ui/InputField.h"
#include "foundation/startup/ReferenceManager.h"
#include "progression/storename/StoreName.h"
#include "progression/storename/StoreNamePopupCanvas.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

struct Popup {
    testsupport::GameplayGame game;
    eng::ui::InputField* field = nullptr;
    Popup() {
        eng::Engine& e = game.Open();
        e.GetModule<eng::svc::RemoteBackendOptions>()->overrides["isStoreNameOnRewarded"] = true;
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().SetInt("isStoreNameOnRewarded", 1);
        e.LoadScene(garmora::kGameplayScene);
        e.StepSeconds(2.5f, kFrame);
        garmora::StoreName* owner = garmora::ReferenceManager::Instance()->StoreName;
        owner->ShowPopUp();
        e.StepSeconds(0.6f, kFrame);
        field = owner->storeNamePopUpCanvas->nameTextInputField;
    }
};

void Report(benchmark::State& state, std::vector<double>& times, const char* label) {
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["mean_us"] = sum / static_cast<double>(times.size());
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.SetLabel(label);
}

void BM_StoreNameKeystroke(benchmark::State& state) {
    Popup p;
    std::vector<double> times;
    times.reserve(100000);
    for (auto _ : state) {
        const bool grow = eng::ui::Utf8Length(p.field->text()) < 19;
        const auto t0 = Clock::now();
        if (grow) p.field->TypeText("\xC3\x84");
        else p.field->Backspace();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    Report(state, times, "a keystroke into the popup with both signs redrawn; goal at most 200 us");
}
BENCHMARK(BM_StoreNameKeystroke)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_StoreNameKeystrokeFrame(benchmark::State& state) {
    Popup p;
    eng::Engine& e = p.game.engine();
    auto* input = e.GetModule<eng::InputSystem>();
    std::vector<double> times;
    times.reserve(100000);
    for (auto _ : state) {
        if (eng::ui::Utf8Length(p.field->text()) < 19) input->InjectText("m");
        else input->InjectBackspace();
        const auto t0 = Clock::now();
        e.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    Report(state, times, "the frame a keystroke lands in, the preview showing");
}
BENCHMARK(BM_StoreNameKeystrokeFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
