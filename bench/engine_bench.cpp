// Engine core costs: the frame loop, a preference save, a large JSON record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/core/Engine.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/Preferences.h"

namespace {

// Times three engine costs, each in its own temporary folder, which is emptied and made again on
// every call so that files left by an earlier run cannot affect the result. Objects, keys and
// records are built before the timing loops, which then step frames, save one changed preference
// among many, or take a large record through text, disk and back.
std::filesystem::path BenchDir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string("garmora-bench-") + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

struct Spinner : eng::Component {
    float angle = 0;
    // Almost no work, so the measured time is mostly the engine's cost of reaching each component.
    void Update() override { angle += 1.f; }
};

void BM_FrameLoop10kComponents(benchmark::State& state) {
    eng::Engine engine{eng::EngineOptions{BenchDir("frame")}};
    for (int i = 0; i < 100; ++i) {
        auto* parent = engine.CreateObject("group");
        // 100 groups of 100 children give the 10,000 components that the items count assumes.
        for (int j = 0; j < 100; ++j) engine.CreateObject("item", parent->transform())->AddComponent<Spinner>();
    }
    // An untimed first step keeps any first-frame work out of the loop.
    engine.Step(1 / 60.f);
    for (auto _ : state) engine.Step(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameLoop10kComponents)->Unit(benchmark::kMicrosecond);

void BM_PreferenceSetAndSave(benchmark::State& state) {
    auto dir = BenchDir("prefs");
    eng::Preferences prefs(dir / "prefs.sqlite");
    for (int i = 0; i < 130; ++i) prefs.SetInt("key" + std::to_string(i), i);
    float cash = 0;
    for (auto _ : state) {
        // The value grows each time, so every save has a real change to store.
        prefs.SetFloat("playerCash", cash += 1.5f);
        benchmark::DoNotOptimize(prefs.Save());
    }
}
BENCHMARK(BM_PreferenceSetAndSave)->Unit(benchmark::kMicrosecond);

struct Item {
    int productId = 0;
    float price = 0;
    std::string label;
    GM_JSON_RECORD(Item, productId, price, label)
};
struct Big {
    std::vector<Item> items;
    GM_JSON_RECORD(Big, items)
};

void BM_JsonRecordWriteAndRead1MB(benchmark::State& state) {
    Big big;
    std::mt19937 rng(1);
    // Size is checked once per 1000 items, so the text ends at or just past 1 MiB; the fixed seed
    // repeats the same data.
    while (eng::json::ToText(big).size() < (1u << 20))
        for (int i = 0; i < 1000; ++i) big.items.push_back({int(rng() % 129) + 1, float(rng() % 10000) / 100.f, "rack item"});
    eng::DataFolder data(BenchDir("json"));
    for (auto _ : state) {
        data.Write("Big.json", eng::json::ToText(big));
        Big back;
        // Parsing fills a fresh record each round, so nothing carries over.
        benchmark::DoNotOptimize(eng::json::FromText(*data.Read("Big.json"), back));
    }
    // Counts the text once per iteration, though it is both written and read.
    state.SetBytesProcessed(state.iterations() * int64_t(eng::json::ToText(big).size()));
}
BENCHMARK(BM_JsonRecordWriteAndRead1MB)->Unit(benchmark::kMillisecond);

}  // namespace
