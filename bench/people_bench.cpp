// The store's people: rebuilding the store's navigation mesh (furniture moves will ask for it),
// 60 agents walking their paths, and 60 animated characters with their IK pass.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "player_stock/store/StoreBuilder.h"
#include "player_stock/store/StoreLayout.h"
#include "store_operation/characters/CharacterFactory.h"
#include "store_operation/characters/CharacterTable.h"
#include "store_operation/lookat/GenericIks.h"
#include "store_operation/lookat/LookAtIk.h"
#include "store_operation/movers/MoveOnPath.h"

namespace {

// Three benchmarks share one headless set-up: Stage starts an engine, builds the store in it, runs
// one frame and then loads the character table. Crowd fills that store with 60 characters, so it
// can only be called on a finished Stage; the walking and animation benchmarks then adjust those
// characters before their timed loops. Each Stage works in a temporary folder named after its
// benchmark and emptied first, so no run reads data left by another.
std::filesystem::path BenchDir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("garmora-bench-") + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

struct Stage {
    explicit Stage(const char* name) : engine(Options(name)) {
        eng::InstallHeadlessModules(engine);
        garmora::BuildStore(engine);
        engine.Step(1 / 60.f);  // the store builds its navigation mesh at its start
        // The controllers come from the engine's animation module, so the headless modules have to
        // be installed before this.
        load = garmora::LoadCharacterTable(eng::AssetsDir(), eng::anim::Animation(engine)->controllers());
    }
    static eng::EngineOptions Options(const char* name) {
        eng::EngineOptions o;
        o.dataDir = BenchDir(name);
        return o;
    }
    // 60 characters, templates in turn, on a grid of the shop floor.
    std::vector<eng::GameObject*> Crowd() {
        std::vector<eng::GameObject*> out;
        for (int i = 0; i < 60; ++i) {
            // The remainder deals the templates out in turn and needs at least one template in the
            // table, since a remainder by zero is undefined.
            const auto& tpl = load.table.templates[i % load.table.templates.size()];
            // Ten to a row and 1.3 apart: character 0 stands at x -6, z 1.5, and character 59
            // (column 9, row 5) at x 5.7, z 8.
            const eng::Vec3 at{-6.f + (i % 10) * 1.3f, 0.f, 1.5f + (i / 10) * 1.3f};
            out.push_back(garmora::BuildCharacter(engine, load.table, tpl, at, 0, tpl.name + std::to_string(i)));
        }
        engine.Step(1 / 60.f);
        return out;
    }
    // Declared before the table, so it is built first and destroyed last.
    eng::Engine engine;
    garmora::CharacterTableLoad load;
};

void BM_StoreNavMeshRebuild(benchmark::State& state) {
    Stage s("navmesh");
    auto* layout = garmora::StoreLayout::Find();
    for (auto _ : state) benchmark::DoNotOptimize(layout->RebuildNavMesh());
}
BENCHMARK(BM_StoreNavMeshRebuild)->Unit(benchmark::kMillisecond);

void BM_SixtyAgentsWalking(benchmark::State& state) {
    Stage s("agents");
    auto crowd = s.Crowd();
    // Each walks a loop of two points across the shop floor and back.
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        auto* path = s.engine.CreateObject("Path" + std::to_string(i));
        const eng::Vec3 from = crowd[i]->transform()->position();
        // The first point mirrors the start across the floor and the second is the start itself:
        // character 0 at (-6, 1.5) walks to (6, 7.5) and back.
        for (eng::Vec3 p : {eng::Vec3{-from.x, 0.f, 9.f - from.z}, from})
            s.engine.CreateObject("P", path->transform())->transform()->setPosition(p);
        crowd[i]->GetComponent<eng::NavMeshAgent>()->Warp(from);
        crowd[i]->GetComponent<eng::anim::Animator>()->setEnabled(false);  // the walking alone
        crowd[i]->GetComponent<garmora::MoveOnPath>()->MoveOnThisPath(path, true);
    }
    for (auto _ : state) s.engine.Step(1 / 60.f);
    // Counts every agent in every frame, so the reported rate is agent-frames per second.
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_SixtyAgentsWalking)->Unit(benchmark::kMicrosecond);

void BM_SixtyAnimatorsWithIk(benchmark::State& state) {
    Stage s("animators");
    auto crowd = s.Crowd();
    auto* target = s.engine.CreateObject("Target");
    target->transform()->setPosition(eng::Vec3{0.f, 1.2f, 6.f});
    for (auto* c : crowd) {
        auto* a = c->GetComponent<eng::anim::Animator>();
        // The controllers do not all name their movement parameter alike, so each animator is
        // asked which one it has before it is set.
        a->SetInteger(a->HasParameter("MainState") ? "MainState" : "MoveState", 1);
        a->SetFloat("WalkStyle", 0.5f);  // a blend of two clips
        auto* iks = c->AddComponent<garmora::GenericIks>();
        // Hand and head share one target, 1.2 up and in among the crowd, so the characters reach
        // and look in different directions.
        iks->rightHandIK = target;
        iks->headIK = target;
    }
    for (int i = 0; i < 30; ++i) s.engine.Step(1 / 60.f);  // past the first cross-fades
    for (auto _ : state) s.engine.Step(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_SixtyAnimatorsWithIk)->Unit(benchmark::kMicrosecond);

}  // namespace
