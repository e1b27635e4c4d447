// Layout and hit-testing of one canvas holding 500 elements: a catalogue of 100 cards, each a
// background, a picture, a name, a price and a buy button, in a grid inside a scroll view.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace {

// Owns the engine and its data folder; ui points into the engine and is valid only while that
// lives.
struct Catalogue {
    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    eng::ui::UiSystem* ui = nullptr;
    int elements = 0;

    Catalogue() {
        // The process id keeps two runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("garmora-ui-bench-" + std::to_string(::getpid()));
        eng::EngineOptions o;
        o.dataDir = dir;
        engine = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine);
        ui = engine->GetModule<eng::ui::UiSystem>();
        using namespace eng::ui;
        eng::GameObject* canvas = CreateCanvas(*engine, "StoreComputer");
        ScrollRect* view = CreateScrollView(canvas->transform(), "Products", {1200, 640});
        auto* grid = view->content->GetComponent<LayoutGroup>();
        grid->kind = LayoutGroup::Kind::Grid;
        grid->cellSize = {220, 300};
        grid->spacing = {10, 10};
        for (int i = 0; i < 100; ++i) {
            // Cards are children of the scroll view's content, so the grid places them. The parts
            // below are children of their card and sit at offsets from it.
            Image* card = CreateImage(view->content->transform(), "Card" + std::to_string(i), Color::White(), {220, 300});
            CreateImage(card->transform(), "Picture", Color::Grey(), {180, 150}, {0, 50});
            CreateText(card->transform(), "Name", "Shirt " + std::to_string(i), {200, 30}, {0, -50});
            CreateText(card->transform(), "Price", "$" + std::to_string(10 + i) + ".00", {200, 30}, {0, -80});
            CreateButton(card->transform(), "Buy", "Buy", {120, 40}, {0, -120});  // button + its label
        }
        // Counts the items in the draw list, not the objects created above, so the reported figure
        // is what the UI system really lists for drawing.
        for (const auto& cd : ui->DrawList()) elements += static_cast<int>(cd.items.size());
    }
    ~Catalogue() {
        // The engine goes first because the folder is its data folder; left to the member's own
        // destructor, it would go only after this body. The error_code overload keeps a failed
        // removal from throwing out of a destructor.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Built on the first call and shared by the three benchmarks, so the catalogue is set up once,
// outside their timed loops, and destroyed at program exit.
Catalogue& World() {
    static Catalogue c;
    return c;
}

void BM_LayoutOf500Elements(benchmark::State& state) {
    Catalogue& c = World();
    for (auto _ : state) {
        c.ui->RefreshLayout();
        benchmark::DoNotOptimize(c.ui->LastDrawList().data());
    }
    state.counters["elements"] = c.elements;
}
BENCHMARK(BM_LayoutOf500Elements);

void BM_PointerOverUiOf500Elements(benchmark::State& state) {
    Catalogue& c = World();
    for (auto _ : state) benchmark::DoNotOptimize(c.ui->IsPointerOverUI(eng::Vec2{640.f, 360.f}));  // layout + test
    state.counters["elements"] = c.elements;
}
BENCHMARK(BM_PointerOverUiOf500Elements);

void BM_HitTestOf500Elements(benchmark::State& state) {
    Catalogue& c = World();
    // Laid out once here, untimed, so the hit tests have a current layout even when this benchmark
    // is run alone.
    c.ui->RefreshLayout();
    float x = 0;
    for (auto _ : state) {
        // Hit-testing against the last layout, as the event system does after its refresh.
        x = x > 1280 ? 0 : x + 37.f;
        // x runs 37, 74 and so on to 1295, the first value past 1280, then returns to 0: 36 points
        // along one row, so the cost is not that of a single lucky spot.
        benchmark::DoNotOptimize(c.ui->HitTest(eng::Vec2{x, 360.f}));
    }
    state.counters["elements"] = c.elements;
}
BENCHMARK(BM_HitTestOf500Elements);

}  // namespace
