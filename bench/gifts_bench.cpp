// A gift box's draw and placing, as once a cycle: the store booted headless with 200 pieces of
// furniture placed (their racks are what the category is drawn by) and 15 licences to draw the
// product from; each iteration draws and places the box and its hidden copy, and the two are
// cleared untimed. Goal: at most 2 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "progression/gifts/GiftBoxSpawnManager.h"
#include "progression/licenses/LicenseManager.h"
#include "support/GameplayGame.h"

namespace {

constexpr int kPieces = 200;
constexpr std::size_t kLicences = 15;

void BM_GiftBoxDrawAndPlace(benchmark::State& state) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}});
    garmora::ReferenceManager* refs = garmora::ReferenceManager::Instance();
    garmora::FurnitureManager* furniture = refs->FurnitureManager;
    for (int i = static_cast<int>(furniture->sessionFurnitureList.size()); i < kPieces; ++i) {
        const int index = i % static_cast<int>(furniture->allFurniturePrefabs.size());
        if (garmora::Furniture* piece = furniture->makeFurniture ? furniture->makeFurniture(index) : nullptr) {
            piece->transform()->setPosition({-6.f + static_cast<float>(i % 12), 0.f, 20.f + static_cast<float>(i / 12) * 2.f});
            furniture->sessionFurnitureList.emplace_back(piece);
        }
    }
    garmora::LicenseManager* licences = refs->LicenseManager;
    const std::vector<garmora::LicenseData*> own = licences->allLicenses;
    for (std::size_t i = 0; licences->allLicenses.size() < kLicences; ++i) licences->allLicenses.push_back(own[i % own.size()]);
    engine.Step(1.f / 60.f);
    garmora::GiftBoxSpawnManager& m = *refs->giftBoxSpawnManager;
    m.random().Seed(11);
    for (auto _ : state) {
        const bool placed = m.Draw() && m.Place();
        benchmark::DoNotOptimize(placed);
        state.PauseTiming();
        for (garmora::WearableBox* box : {m.wearableBox.Get(), m.cachedWearableBox.Get()})
            if (box) engine.Destroy(box->gameObject());
        m.wearableBox.Reset();
        m.cachedWearableBox.Reset();
        engine.Step(1.f / 60.f);
        state.ResumeTiming();
    }
    licences->allLicenses = own;
    state.counters["pieces"] = static_cast<double>(furniture->sessionFurnitureList.size());
    state.counters["licences"] = static_cast<double>(kLicences);
    state.SetLabel("a gift box drawn and placed; goal at most 2 ms");
}
BENCHMARK(BM_GiftBoxDrawAndPlace)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
