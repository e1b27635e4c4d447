// A gameplay frame with the shop at its customer limit: the starter rail stocked, the store open
// and the pool kept full (as during the sale, so customers without a free rack still walk in).
#include <benchmark/benchmark.h>

#include "FrameTimes.h"
#include "ShopAtLimit.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "scene/GameScenes.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
// Boots the gameplay scene, builds ShopAtLimit on it and steps frames until the pool holds the
// limit of active customers or the wait runs out. Each measured iteration then restocks if needed,
// steps one frame and keeps that frame's own time for the report. The customers are counted again
// after each frame, so the counters show how much of the run was really at the limit.
constexpr float kFrame = 1.f / 60.f;

int InShop(const garmora::CustomersPoolManager& pool) {
    int n = 0;
    // Pool entries can be empty or inactive, so only those whose own object is active count.
    for (const auto& c : pool.customersControllersPool)
        if (c && c->gameObject()->activeSelf()) ++n;
    return n;
}

void BM_GameplayFrameCustomersAtTheLimit(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.Open();
    // Set before LoadScene, so the preference is already in place when the scene starts.
    eng::Prefs().SetInt("TutorialCompleted", 1);
    eng::Prefs().Save();
    engine.LoadScene(garmora::kGameplayScene);
    engine.Step(kFrame);
    auto* refs = garmora::ReferenceManager::Instance();
    benchsupport::ShopAtLimit shop(*refs);
    garmora::CustomersPoolManager* pool = refs->CustomersPoolManager;
    const int limit = shop.limit;
    // 60 * 30 = 1800 steps of 1/60 s, or 30 s of game time.
    engine.StepUntil([&] { return InShop(*pool) >= limit; }, 60 * 30, kFrame);
    std::vector<double> times;
    times.reserve(100000);
    double atLimit = 0;
    for (auto _ : state) {
        // Restocking runs with the timer paused and before t0, so neither measurement includes it.
        if (shop.NeedsRestock()) {
            state.PauseTiming();
            shop.Restock();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        // Counted after the frame's time is stored, which keeps the pool scan out of the recorded
        // times.
        if (InShop(*pool) >= limit) ++atLimit;
    }
    // Taken before times is moved from; the share below still divides by it.
    const std::size_t frames = times.size();
    benchsupport::ReportFrameTimes(state, std::move(times));
    state.counters["limit"] = limit;
    state.counters["framesAtLimit"] = atLimit / static_cast<double>(frames);
    state.SetLabel("a frame with the shop's maximum of customers; goal under 200 us mean");
}
// 3000 frames are 50 s of game time.
BENCHMARK(BM_GameplayFrameCustomersAtTheLimit)->Unit(benchmark::kMicrosecond)->Iterations(3000);  // within one day

}  // namespace
