// The give-change guide and the tutorial's checkout step:
//   BM_GuideInput                      one input judged by the guide (goal: at most 5 us)
//   BM_CounterFrameTutorialCustomers   a gameplay frame at the counter while the tutorial's three
//                                      customers shop and queue and the guide's hand shows on the
//                                      card keypad (goal: p99 at most 200 us headless)
#include <benchmark/benchmark.h>

#include "FrameTimes.h"

#include <algorithm>
#include <utility>
#include <chrono>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "progression/tutorial/TutorialController.h"
#include "scene/CheckoutDriver.h"
#include "store_operation/checkout/CartItemInteractable.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutCustomer.h"
#include "store_operation/checkout/InputKeyTut.h"
#include "store_operation/checkout/MoneyTable.h"
#include "store_operation/checkout/Payment.h"
#include "store_operation/checkout/ProductsSpawner.h"
#include "store_operation/customers/TutorialCustomers.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

// Builds a bare engine holding one CheckOutSystem and its keys, with no scene loaded, so an
// iteration costs one call to ConfirmCurrentInputForTutorial plus the step to the next input.
void BM_GuideInput(benchmark::State& state) {
    testsupport::TempDir dir;
    eng::EngineOptions o;
    o.dataDir = dir.path();
    eng::Engine engine(o);
    eng::InstallHeadlessModules(engine);
    auto* system = engine.CreateObject("CheckOutSystem")->AddComponent<garmora::CheckOutSystem>();
    // Each key gets its own hand object, and both belong to the engine declared above. The lambda
    // captures that engine by reference and must not outlive it.
    auto key = [&engine](const std::string& value) {
        auto* k = engine.CreateObject("Key" + value)->AddComponent<garmora::InputKeyTut>();
        k->keyValue = value;
        k->keyHand = engine.CreateObject("Hand" + value);
        return k;
    };
    const garmora::MoneyTable money = garmora::LoadMoneyTable(eng::AssetsDir()).table;
    // One cash key per denomination in the money table. Its text comes from GuideText, the
    // system's own formatting, and not from a second formatter here that could spell a value
    // differently.
    for (const garmora::Denomination& d : money.denominations)
        system->inputKeysCash.push_back(key(garmora::CheckOutSystem::GuideText(d.value)));
    system->inputKeyTutUndoCash = key("-2");
    system->inputKeyTutOkCash = key("-3");
    system->MakeTutorialTrack(7.5f, garmora::PaymentType::Cash);
    // Eight inputs for a track of 7.5. The first four pay it exactly: 5 + 1 + 1 + 0.5. Then come a
    // reset, a 10 that overshoots, an undo and a last reset, so the next round begins after a
    // reset. The reset and undo values are copied here once, before the timed loop.
    const float inputs[] = {5.f, 1.f, 1.f, 0.5f, system->resetReqValue, 10.f, system->undoReqValue, system->resetReqValue};
    std::size_t i = 0;
    for (auto _ : state) {
        system->ConfirmCurrentInputForTutorial(inputs[i]);
        // Wraps from index 7 to 0, so the reported time is an average over the different kinds of
        // input.
        i = (i + 1) % std::size(inputs);
    }
    state.SetLabel("one input judged; goal at most 5 us");
}
BENCHMARK(BM_GuideInput);

// Brings the store to the card payment untimed, then times plain engine steps with no further
// taps.
void BM_CounterFrameTutorialCustomers(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}});
    eng::PlayDriver driver(engine);
    auto* refs = garmora::ReferenceManager::Instance();
    // The boot preference marks the tutorial as completed, so the tutorial state is put back by
    // hand: this flag, the step and the open store. The flag is static and outlives this game,
    // which is why it is cleared after the loop.
    garmora::GameConstants::isTutorial = true;
    garmora::PrefsManager::setTutorialStep(11);
    garmora::PrefsManager::setIsStoreOpen(1);
    garmora::Rack* rack = refs->FurnitureManager->firstFurniture->racksHolder->racksComponents.front();
    rack->productEditor = refs->ProductsManager->GetProduct(0, 0);
    garmora::TutorialCustomers* customers = refs->TutorialController->tutorialCustomers;
    // The rack has its product and is handed over before the customers are activated.
    customers->tutRack = rack;
    customers->ActivateTutorialCustomers();
    refs->CheckOutTable->GoToCashCounter();
    driver.Wait(1.2);
    garmora::PrefsManager::setTutorialStep(12);
    garmora::CheckoutDriver checkout(engine, driver);
    checkout.ServeGuided(120);  // the first pays cash; the second pays by card
    // The second customer's items scanned and its card taken: the keypad opens with the hand.
    garmora::CheckOutSystem* system = refs->CheckOutSystem;
    // Each pass makes at most one tap and then runs two frames, so the game can react before the
    // next look. The bound of 7200 passes ends the wait even if the payment is never awaited.
    for (int frame = 0; frame < 60 * 120 && !system->awaitingPayment; ++frame) {
        garmora::ProductsSpawner* spawner = refs->ProductsSpawner;
        garmora::CartItemInteractable* item = spawner ? spawner->NextTappableItem() : nullptr;
        garmora::CheckoutCustomer* c = system->currentCustomer.Get();
        garmora::Payment* pay = c ? c->PaymentOf() : nullptr;
        // Items go first; the payment is tried only when no item can be tapped. payBillCalled
        // keeps a payment already taken from being tapped again.
        if (item && item->Tappable())
            checkout.TapOn("counter-item");
        else if (pay && pay->CanTap() && pay->gameObject()->activeInHierarchy() && !pay->payBillCalled)
            checkout.TapOn("payment");
        driver.Frames(2);
    }
    std::vector<double> times;
    // Room for far more than the 3000 timed frames, so the vector does not grow during the loop.
    times.reserve(100000);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    garmora::GameConstants::isTutorial = false;
    benchsupport::ReportFrameTimes(state, std::move(times));
    // Read after the last timed frame: 1 says the hand was still showing then, 0 that the frames
    // ended without it.
    state.counters["handShown"] = system->ShownGuideHand() ? 1 : 0;
    state.SetLabel("a frame at the counter, tutorial customers and the guide's hand; goal p99 at most 200 us");
}
// With a fixed count the library needs no trial runs to choose one, so the long set-up is not
// repeated for that.
BENCHMARK(BM_CounterFrameTutorialCustomers)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
