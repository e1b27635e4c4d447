// One in-game day of the open store at the default day length, with the store full: a furniture
// unit in every rack slot, every rack stocked (and refilled in code when it empties), the
// checkout queue at its largest, and the player serving every customer at the counter through
// the checkout driver. The 4500 frames of the clock's 9:00 AM to 12:00 AM (75 s at 1/60 s) are
// timed frame by frame; the boot, the setting up and the tail to the day-end button apart.
//
//   BM_DayOfTheFullStore       the day's figures (wall time, mean, p99, p99 of the busiest 600
//                              frames, customers served, real-time factor)
//   BM_DayFrameBreakdown       the same day with every module and component type timed: where
//                              a frame goes (the detail adds its own cost; compare shares only)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Module.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RackTable.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/store/StoreLayout.h"
#include "scene/CheckoutDriver.h"
#include "scene/ServeUntil.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDayFrames = 4500;  // 9:00 AM to 12:00 AM at the default day length, 1/60 s a frame
constexpr int kBusyWindow = 600;

// The customers in the store at the end of every frame.
class CustomerCount : public eng::Module {
public:
    std::vector<int> perFrame;
    void EndFrame() override {
        auto* refs = garmora::ReferenceManager::Instance();
        auto* pool = refs ? refs->CustomersPoolManager : nullptr;
        perFrame.push_back(pool ? pool->GetCustomersInShop() : 0);
    }
};

// The first product of the rack's kind, every slot of the rack holding one.
void Stock(garmora::Rack* rack) {
    auto* refs = garmora::ReferenceManager::Instance();
    rack->productEditor = nullptr;
    for (auto& list : refs->ProductsManager->productsList)
        for (garmora::Product* p : list.LicenseProducts)
            if (!rack->productEditor && p->productType == rack->storableProductType) rack->productEditor = p;
    if (rack->productEditor) rack->FillRackEditor();
}

struct FullStore {
    testsupport::GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    std::vector<garmora::Rack*> racks;
    CustomerCount* counts = nullptr;
    int served = 0;

    FullStore() {
        // The queue's largest upgrade, read from the store and written before the boot.
        game.Open();
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().SetInt("LicenseTutPref", 1);
        eng::Prefs().Save();
        game.engine().LoadScene(garmora::kGameplayScene);
        game.engine().Step(1.f / 60.f);
        auto* queue = garmora::ReferenceManager::Instance()->CheckOutQueueController;
        const int slots = queue ? static_cast<int>(queue->QueuePositions_Default.size() + queue->QueuePositions_Updates.size()) : 5;
        game.Leave();
        game.Open();
        eng::Prefs().SetInt("coQueue", slots);
        eng::Prefs().Save();
        game.engine().LoadScene(garmora::kGameplayScene);
        game.engine().Step(1.f / 60.f);
        eng::Engine& e = game.engine();
        driver = std::make_unique<eng::PlayDriver>(e);
        driver->Wait(1.1);

        // A unit in every free rack slot, the starter unit's kind first, then the others in turn.
        auto* refs = garmora::ReferenceManager::Instance();
        const garmora::RackTableLoad table = garmora::LoadRackTable(eng::AssetsDir());
        std::vector<garmora::Furniture*> kinds;
        for (garmora::Furniture* t : refs->FurnitureManager->allFurniturePrefabs)
            if (table.table.furniture.count(t->contentId)) kinds.push_back(t);
        garmora::StoreLayout* layout = garmora::StoreLayout::Find();
        const std::vector<eng::Transform*> slotsInStore = layout ? layout->rackSlots : std::vector<eng::Transform*>{};
        for (std::size_t i = 1; i < slotsInStore.size() && !kinds.empty(); ++i) {
            garmora::Furniture* t = kinds[(i - 1) % kinds.size()];
            garmora::BuildFurniturePiece(e, *t, table.table.furniture.at(t->contentId), slotsInStore[i],
                                         refs->FurnitureManager);
        }
        for (auto& piece : refs->FurnitureManager->sessionFurnitureList)
            if (garmora::Furniture* f = piece.Get(); f && f->racksHolder)
                for (garmora::Rack* rack : f->racksHolder->racksComponents)
                    if (rack) racks.push_back(rack);
        for (garmora::Rack* rack : racks) Stock(rack);
        driver->Frames(10);

        // Open, then the player at the counter.
        refs->OpenCloseStore->OpenStore(true);
        if (refs->CheckOutTable) refs->CheckOutTable->GoToCashCounter();
        counts = e.AddModule<CustomerCount>();
        counts->perFrame.reserve(kDayFrames * 2);
    }

    void Refill() {
        for (garmora::Rack* rack : racks)
            if (rack->storedProducts.empty()) Stock(rack);
    }

    // The till customer served, else one frame.
    void ServeOrWait(double seconds) {
        if (garmora::CustomerToServe()) {
            if (garmora::CheckoutDriver(game.engine(), *driver).Serve(seconds)) ++served;
        } else {
            driver->Frames(1);
        }
        Refill();
    }

    // Plays frames until the profile holds the day's frames.
    void PlayTheDay(eng::FrameProfile& profile) {
        profile.frameMicros.reserve(kDayFrames * 2);
        counts->perFrame.clear();
        game.engine().SetFrameProfile(&profile);
        while (static_cast<int>(profile.frameMicros.size()) < kDayFrames) ServeOrWait(30);
        game.engine().SetFrameProfile(nullptr);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * p))];
}

void BM_DayOfTheFullStore(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FullStore store;
        eng::FrameProfile profile;
        profile.detailed = false;
        store.PlayTheDay(profile);
        const std::vector<double> day(profile.frameMicros.begin(), profile.frameMicros.begin() + kDayFrames);
        const double total = std::accumulate(day.begin(), day.end(), 0.0);
        // The busiest 600 frames: the window with the most customers in the store.
        const std::vector<int>& counts = store.counts->perFrame;
        long long window = 0, best = -1;
        std::size_t bestStart = 0;
        for (std::size_t i = 0; i < day.size() && i < counts.size(); ++i) {
            window += counts[i];
            if (i >= kBusyWindow) window -= counts[i - kBusyWindow];
            if (i + 1 >= kBusyWindow && window > best) best = window, bestStart = i + 1 - kBusyWindow;
        }
        const std::vector<double> busy(day.begin() + static_cast<long>(bestStart),
                                       day.begin() + static_cast<long>(bestStart + kBusyWindow));
        const int servedInDay = store.served;
        // The tail: on to the day-end button.
        const auto tail0 = Clock::now();
        int tailServed = 0;
        const auto tail = garmora::ServeUntil(store.game.engine(), *store.driver, "dayEndBtn", 600, &tailServed);
        const double tailMs = std::chrono::duration<double, std::milli>(Clock::now() - tail0).count();
        state.ResumeTiming();

        state.counters["day_ms"] = total / 1000.0;
        state.counters["mean_us"] = total / kDayFrames;
        state.counters["p99_us"] = Percentile(day, 0.99);
        state.counters["busy_p99_us"] = Percentile(busy, 0.99);
        state.counters["busy_customers"] = static_cast<double>(best) / kBusyWindow;
        state.counters["served"] = servedInDay + tailServed;
        state.counters["realtime_x"] = (kDayFrames / 60.0) / (total / 1e6);
        state.counters["tail_ms"] = tailMs;
        // Boxes lying on the floor are obstacles the paths bend round; this day has none.
        auto* nav = store.game.engine().GetModule<eng::NavMeshModule>();
        state.counters["obstacles"] = nav ? static_cast<double>(nav->obstacleCount()) : 0;
        if (!tail) state.SkipWithError(("the day-end button did not show: " + tail.error).c_str());
    }
    state.SetLabel("goals: the 4500 frames under 0.25 s; busy p99 under 200 us");
}
BENCHMARK(BM_DayOfTheFullStore)->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintLines(const char* title, const std::vector<eng::FrameProfile::Line>& lines, double frames, std::size_t most) {
    std::printf("  %s\n", title);
    for (std::size_t i = 0; i < lines.size() && i < most; ++i)
        std::printf("    %-34s %8.2f us/frame  %10lld calls\n", lines[i].name.c_str(), lines[i].micros / frames,
                    static_cast<long long>(lines[i].calls));
}

void BM_DayFrameBreakdown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FullStore store;
        eng::FrameProfile profile;
        store.PlayTheDay(profile);
        const double frames = static_cast<double>(profile.frames());
        std::printf("\nWhere a frame of the full store's day goes (%.0f frames, %d served; detail on):\n", frames,
                    store.served);
        PrintLines("phases", profile.Phases(), frames, 20);
        PrintLines("modules", profile.Modules(), frames, 20);
        PrintLines("component types", profile.Components(), frames, 25);
        const auto phases = profile.Phases();
        double total = 0;
        for (const auto& p : phases) total += p.micros;
        state.counters["frame_us"] = total / frames;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DayFrameBreakdown)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
