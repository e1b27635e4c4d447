// A gameplay frame at the sale's peak: the sale bought, its ten shoppers in the street and the
// shop, the bus waiting with its six tourists standing at their acts (shown for the measure; a
// claimed sale hides them, so this is the heavier case).
#include <benchmark/benchmark.h>

#include "FrameTimes.h"

#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "progression/events/BlackFridayManager.h"
#include "scene/GameScenes.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayController.h"
#include "store_operation/tourists/TouristsManager.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

int SaleShoppers(const garmora::CustomersPoolManager& pool) {
    int n = 0;
    for (const auto& c : pool.customersControllersPool)
        if (c && c->gameObject()->activeSelf() && c->isBlackFridayCustomer) ++n;
    return n;
}

void BM_GameplayFrameAtTheSalesPeak(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.Open();
    for (auto [key, value] : {std::pair{"TutorialCompleted", 1}, {"shopLevel", 5}, {"isBlackFridayON", 1},
                              {"isSmallStoreActive", 0}, {"isNewLicensesActive", 0}})
        eng::Prefs().SetInt(key, value);
    eng::Prefs().Save();
    engine.LoadScene(garmora::kGameplayScene);
    engine.Step(kFrame);
    auto* refs = garmora::ReferenceManager::Instance();
    garmora::BlackFridayManager& sale = *refs->BlackFridayManager;
    engine.StepSeconds(3.f, kFrame);  // the remote values are fetched
    garmora::PrefsManager::setIsBlackFridayON(1);
    refs->DayController->timeOfDay = 11.92f;
    engine.StepUntil([&] { return sale.busState == garmora::BlackFridayManager::BusState::Waiting; }, 60 * 20, kFrame);
    sale.OnBlackFridayRewardClaimed();
    garmora::CustomersPoolManager* pool = refs->CustomersPoolManager;
    engine.StepUntil([&] { return SaleShoppers(*pool) >= sale.settings.maxCustomers; }, 60 * 30, kFrame);
    sale.touristsManager->SetTourists_OutOfBus();
    std::vector<double> times;
    times.reserve(4000);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["shoppers"] = SaleShoppers(*pool);
    benchsupport::ReportFrameTimes(state, std::move(times));
    state.SetLabel("a frame at the sale's peak with the bus and six tourists; goal p99 under 200 us");
}
// Within the sale's 40 s, after the shoppers have come.
BENCHMARK(BM_GameplayFrameAtTheSalesPeak)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
