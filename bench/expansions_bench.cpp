// The store expansions' costly moments, headless: the frame of a purchase (the wall bursting,
// the navigation mesh of the new floor, built ahead on the worker, taken in, the customers'
// places checked again), and a
// warm boot of a store with all three expansions bought (goals: the purchase frame within one
// 60 Hz frame, 16.7 ms; the boot within 100 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "progression/expansions/ExpansionCard.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/expansions/ExpansionManager.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"

namespace {

std::filesystem::path Dir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// A played store at level 12 with the given expansions bought.
struct Game {
    Game(const std::filesystem::path& dir, int expansions) : game(dir) {
        game.BootWithPrefs({{"TutorialCompleted", 1}, {"shopLevel", 12}, {"currentExpansion", expansions}});
        engine = &game.engine();
    }
    testsupport::GameplayGame game;
    eng::Engine* engine = nullptr;
};

// Arg 0: the store as its next mesh was built ahead for; 1: a piece moved since (no build
// followed), so the purchase builds the mesh in its frame as a store without the worker would.
void BM_ExpansionPurchaseFrame(benchmark::State& state) {
    const auto dir = Dir("garmora-bench-expansion");
    const bool pieceMoved = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Game game(dir, 0);
        for (int i = 0; i < 30; ++i) game.engine->Step(1.f / 60.f);
        // The player takes seconds to reach the sign: the next layout's mesh, built ahead on
        // the worker since the start, is ready by then.
        auto* nav = game.engine->GetModule<eng::NavMeshModule>();
        nav->WaitForPrebuilds();
        garmora::ReferenceManager* refs = garmora::ReferenceManager::Instance();
        if (pieceMoved) refs->FurnitureManager->firstFurniture->transform()->setPosition({3.f, 0.f, 3.f});
        garmora::PrefsManager::setPlayerCash(100000.f);
        garmora::ExpansionCard* card = refs->expansionManager->expansionCards.front();
        state.ResumeTiming();
        card->OnExpansionBuyClicked();
        game.engine->Step(1.f / 60.f);
        state.PauseTiming();
        if (garmora::PrefsManager::currentExpansionNum() != 1) state.SkipWithError("expansion 1 was not bought");
        if (nav->usedPrebuilt() == pieceMoved)
            state.SkipWithError(pieceMoved ? "a stale mesh was taken" : "the mesh built ahead was not taken");
        game.game.Close();
        eng::Log::ClearCaptured();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExpansionPurchaseFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(0)->Arg(1);

// The mesh built again over the bought floor once it has been built there: after the first
// round the kept mesh of that layout is loaded.
void BM_ExpansionNavMeshRebuild(benchmark::State& state) {
    const auto dir = Dir("garmora-bench-expansion-mesh");
    Game game(dir, 1);
    garmora::StoreLayout* store = garmora::StoreLayout::Find();
    for (auto _ : state) {
        if (!store->RebuildNavMesh()) state.SkipWithError("no mesh");
        eng::Log::ClearCaptured();
    }
}
BENCHMARK(BM_ExpansionNavMeshRebuild)->Unit(benchmark::kMillisecond);

void BM_WarmBootThreeExpansions(benchmark::State& state) {
    const auto dir = Dir("garmora-bench-expansions-boot");
    { Game first(dir, 3); }  // the first run writes the store and caches the mesh
    for (auto _ : state) {
        Game game(dir, 3);
        eng::Log::ClearCaptured();
    }
}
BENCHMARK(BM_WarmBootThreeExpansions)->Unit(benchmark::kMillisecond);

}  // namespace
