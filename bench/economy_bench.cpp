// The economy's part of the gameplay boot with the small store, the new licences and the new
// economy on: economy.json read and checked, the new licence set's records and product templates
// built beside the standard set's, then the wake-ups (assignment, migration check, furniture
// flag, version stamp, the variants applied). Goal: at most 3 ms of the boot.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductsManager.h"
#include "progression/economy/EconomyScene.h"
#include "progression/licenses/LicenseManager.h"
#include "scene/GameScenes.h"

namespace {

void BM_EconomyStartUpSmallStoreNewEconomy(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "garmora-bench-economy";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const garmora::CatalogueLoad catalogue = garmora::LoadProductCatalogue();
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::EngineOptions o;
            o.dataDir = dir;
            eng::Engine engine(o);
            eng::InstallHeadlessModules(engine);
            eng::Prefs().SetInt("isSmallStoreActive", 1);
            eng::Prefs().SetInt("isNewLicensesActive", 1);
            eng::Prefs().SetInt("isNewEconomyActive", 1);
            auto* refs = engine.CreateObject("ReferenceManager")->AddComponent<garmora::ReferenceManager>();
            refs->ProductsManager = garmora::CreateProductsAndLicenses(engine, catalogue.catalogue);
            refs->LicenseManager = garmora::LicenseManager::Instance();
            state.ResumeTiming();
            garmora::BuildEconomy(engine, *refs, &catalogue.catalogue);
            engine.Step(1.f / 60.f);
            state.PauseTiming();
        }
        eng::Log::ClearCaptured();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EconomyStartUpSmallStoreNewEconomy)->Unit(benchmark::kMillisecond);

}  // namespace
