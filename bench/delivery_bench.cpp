// The catch-up on return with 20 saved orders: the record read from DeliveryData.json, the queue
// rebuilt from the templates, the 10 orders whose waits passed dropped at once and the 11th's
// countdown continued. Goal: far inside the 100 ms of the boot.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/persist/DataFolder.h"
#include "foundation/saves/DeliveryData.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/delivery/DeliveryManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

namespace {

struct AwayStore {
    testsupport::GameplayGame game;
    eng::Engine* engine = &game.Boot();

    AwayStore() {
        // Twenty orders of 2 boxes, waits 55, 75, ... as a queue saves them, left 10 orders ago.
        const auto& products = garmora::ReferenceManager::Instance()->ProductsManager->productsList.at(0).LicenseProducts;
        garmora::DeliveryData d;
        float due = 0;
        for (int i = 0; i < 20; ++i) {
            const garmora::Product* p = products[static_cast<std::size_t>(i) % products.size()];
            d.boughtableIndices.push_back(p->indexInLicense);
            d.boughtableLicenseNos.push_back(p->licenseNum);
            d.boughtableBoxesQuantity.push_back(2);
            d.boughtableDeliveryTimes.push_back(55.f + 20.f * static_cast<float>(i));
            d.boughtableDeliveryCounts.push_back(i);
            d.isFurniture.push_back(false);
            d.isStorageFurniture.push_back(false);
            d.isDecor.push_back(false);
            if (i < 10) due += d.boughtableDeliveryTimes.back();
        }
        eng::LocalTime saved = engine->localClock().Now();
        saved.utc -= std::chrono::seconds(static_cast<long long>(due) + 1);
        d.savedClockTimeString = eng::FormatLocalTime(saved);
        garmora::SaveData::Instance()->SaveIntoJsonDeliveryData(d);
        engine->data().Flush();
    }
};

void BM_CatchUpOf20SavedOrders(benchmark::State& state) {
    AwayStore store;
    auto* refs = garmora::ReferenceManager::Instance();
    garmora::DeliveryController* dc = refs->DeliveryController;
    garmora::DeliveryManager* dm = refs->DeliveryManager;
    for (auto _ : state) {
        dm->LoadDeliveryData();
        const garmora::DeliveryData& d = dm->deliveryDataForSaving;
        dc->StartSavedDeliveries(d.deliveryCount, d.boughtableIndices, d.boughtableLicenseNos,
                                 d.boughtableBoxesQuantity, d.boughtableDeliveryTimes, d.boughtableDeliveryCounts,
                                 d.isFurniture, d.isStorageFurniture, d.isDecor);
        benchmark::DoNotOptimize(dc->remainingTime);
        state.PauseTiming();
        if (dc->queuedOrderedBoughtables.size() != 10) {
            state.SkipWithError("the catch-up did not leave 10 orders");
            break;
        }
        // Withdraw the drops and let their box hand-overs run out, so iterations do not pile up.
        dc->StopDeliveryRoutines();
        dc->ResetDeliveries(true);
        const eng::LocalTime now = store.engine->localClock().Now();
        for (int i = 0; i < 4; ++i) store.engine->Step(0.34f);
        store.engine->localClock().Set(now);  // every iteration returns after the same absence
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatchUpOf20SavedOrders)->Unit(benchmark::kMicrosecond);

}  // namespace
