// A gameplay frame with the cashiers at their busiest: a batch of ten pooled job seekers (two
// waiting at the front), a hired cashier working the counter and the shop at its customer limit,
// so the checkout queue stays full.
#include <benchmark/benchmark.h>

#include "FrameTimes.h"

#include <chrono>
#include <utility>
#include <vector>

#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "scene/GameScenes.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

void BM_GameplayFrameCashierAndJobSeekers(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.Open();
    eng::Prefs().SetInt("TutorialCompleted", 1);
    eng::Prefs().SetInt("cashierLicense", 1);
    eng::Prefs().Save();
    engine.LoadScene(garmora::kGameplayScene);
    engine.Step(kFrame);
    auto* refs = garmora::ReferenceManager::Instance();
    garmora::CashierManager* cashiers = refs->CashierManager;
    engine.StepSeconds(25.f);  // the two job seekers are at the front
    // A cashier hired earlier comes back at the counter while the batch stays.
    garmora::PrefsManager::setIsCashierHired(1);
    garmora::PrefsManager::setCashierRemainingTime(1000.f);
    garmora::PrefsManager::setSavedCashierInstantiated(0);
    cashiers->ActivateSavedCashierOnce();
    garmora::Rack* rack = refs->FurnitureManager->firstFurniture->racksHolder->racksComponents.front();
    rack->productEditor = refs->ProductsManager->GetProduct(0, 0);
    rack->FillRackEditor();
    refs->ShoppingController->PopulateFilledRacks();
    refs->OpenCloseStore->OpenStore(true);
    garmora::CustomersPoolManager* pool = refs->CustomersPoolManager;
    const int limit = refs->ShoppingController->maxInShopCustomers;
    garmora::GameConstants::isBlackFridayActive = true;
    pool->SetPoolTo_BlackFriday(limit, 0.2f, 0.4f);
    pool->ActivateBlackFridayCustomers(limit, false);
    engine.StepSeconds(20.f);
    std::vector<double> times;
    times.reserve(10000);
    double working = 0;
    for (auto _ : state) {
        if (rack->storedProducts.size() < 2) {  // keep something to take
            state.PauseTiming();
            rack->ClearInstProductsEditor();
            rack->FillRackEditor();
            refs->ShoppingController->PopulateFilledRacks();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (const auto* c = garmora::CashierManager::currentHiredCashier.Get(); c && c->isWorking) ++working;
    }
    garmora::GameConstants::isBlackFridayActive = false;
    const std::size_t frames = times.size();
    benchsupport::ReportFrameTimes(state, std::move(times));
    state.counters["pooledSeekers"] = static_cast<double>(cashiers->cashiersPoolManager->tempCashierPool.size());
    state.counters["framesWorking"] = working / static_cast<double>(frames);
    state.SetLabel("ten pooled job seekers, a working cashier, a full queue; goal p99 under 200 us");
}
BENCHMARK(BM_GameplayFrameCashierAndJobSeekers)->Unit(benchmark::kMicrosecond)->Iterations(2400);

}  // namespace
