// The storage room's start-up restore: a returning player's boot with 10 storage units of 12 full
// slots saved (120 racked boxes of 12 items), against the plain boot of the same store. The
// restore's share is the difference; the goal is the whole boot (scene build and first frame,
// not the teardown) inside 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/Preferences.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/storage/StorageManager.h"
#include "scene/GameScenes.h"

namespace {

constexpr int kUnits = 10;
constexpr int kRacksPerUnit = 3;  // the large storage unit: 3 racks of 4 slots
constexpr int kSlotsPerRack = 4;
constexpr int kLargeUnitTemplate = 1;

std::filesystem::path Dir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("garmora-bench-storage-") + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

std::unique_ptr<eng::Engine> Boot(const std::filesystem::path& dir, bool fillStorage) {
    eng::EngineOptions o;
    o.dataDir = dir;
    auto owned = std::make_unique<eng::Engine>(o);
    eng::Engine& engine = *owned;
    eng::InstallHeadlessModules(engine);
    garmora::RegisterGameScenes(engine);
    engine.LoadScene(garmora::kGameplayScene);
    engine.Step(1.f / 60.f);
    if (!fillStorage) return owned;
    garmora::StorageManager* m = garmora::ReferenceManager::Instance()->StorageManager;
    garmora::KeyedList<garmora::FurnitureData> list;
    int boxKey = 1000;
    for (int u = 1; u <= kUnits; ++u) {
        garmora::FurnitureData d;
        d.myKey = u;
        d.furniturePrefabIndexInStorageManager = kLargeUnitTemplate;
        d.furniturePosition = garmora::Vector3Data(eng::Vec3{-6.f + 1.3f * static_cast<float>(u), 0.f, 12.5f});
        for (int r = 0; r < kRacksPerUnit; ++r) {
            garmora::RackComponentsForSaving rack;
            rack.storageRackCapacity = kSlotsPerRack;
            for (int k = 0; k < kSlotsPerRack; ++k) {
                rack.occupiedIndices.push_back(k);
                rack.storedBoxesIndicesInBoxManager.push_back(0);
                rack.boxProductPrefabLicenseNum.push_back(0);
                rack.boxProductPrefabIndexInLicense.push_back(0);
                rack.numOfBoxProducts.push_back(12);
                rack.isRacked.push_back(true);
                rack.isSavedBox.push_back(true);
                rack.boxKeys.push_back(boxKey++);
            }
            rack.numOfStoredBoxes = kSlotsPerRack;
            d.rackComponentsForSaving.push_back(rack);
        }
        list.emplace_back(u, d);
    }
    m->storageFurnitureDataListForSaving = list;
    garmora::PrefsManager::setStorage(1);
    engine.SetApplicationPause(true);  // writes the storage file
    engine.data().Flush();
    return owned;
}

void Bench(benchmark::State& state, bool withStorage) {
    eng::Log::SetEnabled(false);
    const auto dir = Dir(withStorage ? "full" : "empty");
    Boot(dir, withStorage).reset();
    for (auto _ : state) {
        auto engine = Boot(dir, false);
        state.PauseTiming();  // the teardown is not the player's wait
        engine.reset();
        state.ResumeTiming();
    }
    state.SetLabel("goal: the whole boot < 100 ms");
    eng::Log::SetEnabled(true);
}

void BM_BootWith10FullStorageUnits(benchmark::State& state) { Bench(state, true); }
void BM_BootWithTheFirstStorageUnitOnly(benchmark::State& state) { Bench(state, false); }

}  // namespace

BENCHMARK(BM_BootWith10FullStorageUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootWithTheFirstStorageUnitOnly)->Unit(benchmark::kMillisecond);
