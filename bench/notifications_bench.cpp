// The app coming back to the gameplay scene: the focus gain cancels the new-day reminder and the
// delivery notification scheduled when it left, reads the opening intent and registers the
// channel again (goal: under 50 us on the main thread, every focus-gain callback included).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/services/LocalNotificationService.h"
#include "services/notifications/NotificationsManager.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_FocusGainCancelsTheNotifications(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}, {"ReqNotifyStatus", 1}});
    garmora::NotificationsManager* notes = garmora::NotificationsManager::Instance();
    auto* platform = engine.GetModule<eng::svc::LocalNotificationService>();
    if (!notes || !platform || !platform->allowed()) {
        state.SkipWithError("no notifications");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        engine.SetApplicationFocus(false);  // schedules the new-day reminder
        notes->SendNotification_Delivery({0, 3, 0});
        const auto t0 = Clock::now();
        engine.SetApplicationFocus(true);
        total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    state.counters["focusGain_us"] = total / static_cast<double>(state.iterations());
    state.counters["leftScheduled"] = static_cast<double>(platform->scheduled().size());
    state.SetLabel("a focus gain with two notifications scheduled; goal under 50 us");
}
BENCHMARK(BM_FocusGainCancelsTheNotifications)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
