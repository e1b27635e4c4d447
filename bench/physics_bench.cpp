#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace {

using namespace eng;

// One fixed physics step of a pile of boxes and spheres falling onto a floor and each other.
void BM_PhysicsStep(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "garmora_physics_bench";
    EngineOptions opts;
    opts.dataDir = dir;
    Engine engine(opts);
    InstallHeadlessModules(engine);
    auto* physics = engine.GetModule<PhysicsModule>();

    GameObject* floor = engine.CreateObject("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({60, 1, 60});
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = engine.CreateObject("Body" + std::to_string(i));
        go->transform()->setPosition({static_cast<float>(i % 10) * 1.2f - 6.f, 0.6f + static_cast<float>(i / 100) * 1.2f,
                                      static_cast<float>((i / 10) % 10) * 1.2f - 6.f});
        go->transform()->setRotation(Euler(0, static_cast<float>(i * 13 % 90), 0));
        if (i % 3 == 0)
            go->AddComponent<SphereCollider>()->setRadius(0.5f);
        else
            go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
    }
    // Let the pile settle part way, so the measured steps have contacts.
    for (int i = 0; i < 30; ++i) physics->FixedStep(0.02f);
    const std::vector<Rigidbody*> bodies = engine.FindObjectsOfType<Rigidbody>();
    for (auto _ : state) {
        // Keep the pile awake: a sleeping pile costs almost nothing and measures nothing.
        for (Rigidbody* rb : bodies) rb->WakeUp();
        physics->FixedStep(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * count);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->Unit(benchmark::kMicrosecond);

// The targeting ray of every physics step, against the same 500 bodies.
void BM_RaycastAmong500(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "garmora_physics_bench_ray";
    EngineOptions opts;
    opts.dataDir = dir;
    Engine engine(opts);
    InstallHeadlessModules(engine);
    for (int i = 0; i < 500; ++i) {
        GameObject* go = engine.CreateObject("Body" + std::to_string(i));
        go->transform()->setPosition({static_cast<float>(i % 25) * 2.f, 0.5f, static_cast<float>(i / 25) * 2.f});
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->setIsKinematic(true);
    }
    engine.Step(0.02f);
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast(Vec3{-5, 0.5f, 10.2f}, Vec3{1, 0, 0.01f}, &hit, 100.f));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RaycastAmong500)->Unit(benchmark::kMicrosecond);

}  // namespace
