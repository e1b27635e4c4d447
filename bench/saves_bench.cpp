// Saves that never stall a frame: one preference commit, the frame of a purchase, a box-drop
// frame and the pause save, each on the real store (the gameplay scene booted headless). Each
// prints its goal beside the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/boughtable/Boughtable.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.f / 60.f;

std::filesystem::path BenchDir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("garmora-bench-saves-") + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// The gameplay scene, booted as the app boots it, with cash for any number of purchases.
struct Store {
    testsupport::GameplayGame game;
    eng::Engine* engine = nullptr;
    garmora::ReferenceManager* refs = nullptr;
    garmora::Boughtable* product = nullptr;

    Store() {
        eng::Log::SetEnabled(false);
        engine = &game.Boot();
        for (int i = 0; i < 2; ++i) engine->Step(kDt);
        refs = garmora::ReferenceManager::Instance();
        product = refs->ProductsManager->productsList[0].LicenseProducts[0]->boughtable;
        garmora::PrefsManager::setPlayerCash(1e7f);
    }
    ~Store() {
        game.Close();
        eng::Log::SetEnabled(true);
    }
    // What the cart's buy does once it has checked the cash: the buy event (deliveries queued and
    // saved), then the payment (cash and its counters).
    void Buy(int boxes) {
        garmora::StoreUIManager::onBuyClicked.Invoke(garmora::CartList{{boxes, product}});
        garmora::PrefsManager::setPlayerCash(garmora::PrefsManager::playerCash() - 10.f * static_cast<float>(boxes));
    }
    std::size_t Boxes() { return engine->FindObjectsOfType<garmora::Box>().size(); }
};

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// A key set and saved in a store as large as the game's. state.range(0): 0 the save alone, one
// after the other (the writer busy with the commits before takes the hand-offs together); 1 the
// save with its commit waited for (Flush: the commit itself); 2 the save alone handed to a writer
// that sleeps (each waited for first, untimed), as a save in play is.
void BM_OnePreferenceSetAndCommit(benchmark::State& state) {
    auto dir = BenchDir("prefs");
    eng::Preferences prefs(dir / "prefs.sqlite");
    for (int i = 0; i < 95; ++i) prefs.SetInt("key" + std::to_string(i), i);
    prefs.Save();
    prefs.Flush();
    float cash = 0;
    for (auto _ : state) {
        if (state.range(0) == 2) prefs.Flush();
        const auto t0 = Clock::now();
        prefs.SetFloat("playerCash", cash += 1.5f);
        benchmark::DoNotOptimize(prefs.Save());
        if (state.range(0) == 1) benchmark::DoNotOptimize(prefs.Flush());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    prefs.Flush();
    state.SetLabel(state.range(0) == 1 ? "save and commit; goal: under 100 us"
                   : state.range(0) == 2 ? "save to a sleeping writer, on the main thread"
                                         : "save, on the main thread");
}
BENCHMARK(BM_OnePreferenceSetAndCommit)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The cart's buy (cash check, buy event, deliveries queued and saved, cash and its counters
// committed) and the frame it happens in.
void BM_PurchaseFrame(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        store.Buy(1);
        store.engine->Step(kDt);
    }
    state.SetLabel("goal: under 2 ms");
}
BENCHMARK(BM_PurchaseFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

// Frames in which a delivered box is set down at a drop point (registry, key counter, saves).
void BM_BoxDropFrame(benchmark::State& state) {
    Store store;
    int expected = 0;  // boxes still to come of the current order
    for (auto _ : state) {
        const std::size_t before = store.Boxes();
        if (expected == 0) {
            store.Buy(6);
            store.engine->Step(kDt);
            store.refs->DeliveryController->DeliverInstantly();
            expected = 6;
        }
        // Run frames until one sets a box down; only that frame is timed.
        double dropFrame = 0;
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < giveUp) {
            const auto t0 = Clock::now();
            store.engine->Step(kDt);
            const auto t1 = Clock::now();
            if (store.Boxes() > before) {
                --expected;
                dropFrame = Micros(t1 - t0) / 1e6;
                break;
            }
        }
        if (dropFrame == 0) {
            state.SkipWithError("no box was set down");
            break;
        }
        state.SetIterationTime(dropFrame);
    }
    state.SetLabel("goal: under 2 ms");
}
BENCHMARK(BM_BoxDropFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(24);

// The app leaving: every pause callback writes its file, and the store is committed.
void BM_PauseSave(benchmark::State& state) {
    Store store;
    store.Buy(2);
    for (int i = 0; i < 30; ++i) store.engine->Step(kDt);
    for (auto _ : state) {
        store.engine->SetApplicationPause(true);
        state.PauseTiming();
        store.engine->SetApplicationPause(false);
        store.engine->Step(kDt);
        state.ResumeTiming();
    }
    state.SetLabel("the pause waits for its files; no frame goal");
}
BENCHMARK(BM_PauseSave)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
