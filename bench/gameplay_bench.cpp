// The real gameplay scene, booted headless as the app boots it: the boot itself (warm data folder
// and first run), a frame with boxes lying at rest in piles at the drop points, and the store
// rendered off screen at 1280x720. Each benchmark's label says its goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/Pictures.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Assets.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "progression/boughtable/Boughtable.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

bool AllResting(eng::Engine& engine, int count) {
    auto boxes = engine.FindObjectsOfType<garmora::Box>();
    if (static_cast<int>(boxes.size()) < count) return false;
    return std::all_of(boxes.begin(), boxes.end(), [](garmora::Box* b) {
        auto* body = b->gameObject()->GetComponent<eng::Rigidbody>();
        return !body || body->IsSleeping();
    });
}

garmora::Boughtable* FirstProduct() {
    auto* refs = garmora::ReferenceManager::Instance();
    return refs->ProductsManager->productsList[0].LicenseProducts[0]->boughtable;
}

// Boxes dropped one after another at the drop points, as the truck drops them, piling up there;
// stepped until every one lies still.
void PileBoxes(eng::Engine& engine, int count) {
    auto* refs = garmora::ReferenceManager::Instance();
    for (int i = 0; i < count; ++i) {
        refs->DeliveryController->Deliver(FirstProduct());
        engine.StepSeconds(0.1f, kFrame);
    }
    engine.StepUntil([&] { return AllResting(engine, count); }, 60 * 60, kFrame);
}

// Boxes made by the purchase manager in rows on the lawn left of the store, 0.8 m apart (a pile
// of hundreds never comes to rest); stepped until every one lies still.
void LayOutBoxes(eng::Engine& engine, int count) {
    auto* refs = garmora::ReferenceManager::Instance();
    eng::GameObject* spot = engine.CreateObject("BenchBoxSpot");
    for (int i = 0; i < count; ++i) {
        spot->transform()->setPosition({-28.f + 0.8f * static_cast<float>(i % 25), 0.5f,
                                        1.f + 0.8f * static_cast<float>(i / 25)});
        refs->purchaseManager->MakeBox(FirstProduct(), spot->transform());
    }
    engine.StepUntil([&] { return AllResting(engine, count); }, 60 * 60, kFrame);
}

void Boxes(eng::Engine& engine, int count) {
    if (count <= 100)
        PileBoxes(engine, count);
    else
        LayOutBoxes(engine, count);
}

void BM_BootWarm(benchmark::State& state) {
    testsupport::GameplayGame game;
    game.Boot();
    game.Leave();
    for (auto _ : state) {
        game.Boot();
        state.PauseTiming();
        game.Leave();
        state.ResumeTiming();
    }
    state.SetLabel("boot to the first gameplay frame, warm data folder; goal under 100 ms");
}
BENCHMARK(BM_BootWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BootFirstRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<testsupport::GameplayGame>();
        state.ResumeTiming();
        game->Boot();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetLabel("boot, first run (empty data folder); goal under 150 ms");
}
BENCHMARK(BM_BootFirstRun)->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames with the boxes at rest: mean and p99 frame time in microseconds.
void BM_GameplayFrameBoxesAtRest(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    testsupport::GameplayGame game;
    eng::Engine& engine = game.Boot();
    Boxes(engine, boxes);
    std::vector<double> times;
    times.reserve(100000);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(Micros(Clock::now() - t0));
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["mean_us"] = sum / static_cast<double>(times.size());
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    int asleep = 0;
    const auto lying = engine.FindObjectsOfType<garmora::Box>();
    for (auto* b : lying)
        if (auto* body = b->gameObject()->GetComponent<eng::Rigidbody>(); body && body->IsSleeping()) ++asleep;
    state.counters["boxes"] = static_cast<double>(lying.size());
    state.counters["asleep"] = asleep;
    state.SetLabel(boxes <= 100 ? "goal under 55 us mean / 200 us p99" : "goal under 150 us mean");
}
BENCHMARK(BM_GameplayFrameBoxesAtRest)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The point on the lawn the laid-out boxes lie round.
constexpr eng::Vec3 kLawnView{-18.f, 0.f, 9.f};

// The player turns from the store to the lawn where the boxes lie.
void LookAtTheLawn() {
    if (eng::Camera* cam = eng::Camera::Main()) {
        cam->transform()->setPosition({-8.f, 1.7f, 6.f});
        cam->transform()->LookAt(kLawnView);
    }
}

// Renders the scene off screen at 1280x720 and reads it back, once per iteration; false (the
// benchmark skipped) without off-screen GL.
bool RenderEachIteration(benchmark::State& state, eng::Engine& engine, eng::gl::ScreenshotCapture& capture) {
    engine.GetModule<eng::RenderSystem>()->SetViewportSize(1280, 720);
    if (capture.Render(engine).rgba.empty()) {
        state.SkipWithError(("no off-screen GL: " + capture.error()).c_str());
        return false;
    }
    for (auto _ : state) benchmark::DoNotOptimize(capture.Render(engine));
    return true;
}

// The gameplay scene rendered off screen at 1280x720 and read back, with the boxes given lying
// at the drop points in view of the player.
void BM_StoreRender(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    testsupport::GameplayGame game;
    eng::Engine& engine = game.Boot();
    if (boxes > 0) {
        Boxes(engine, boxes);
        LookAtTheLawn();
    }
    eng::gl::ScreenshotCapture capture(eng::PictureFolders());
    if (!RenderEachIteration(state, engine, capture)) return;
    // What a frame hands the renderer (the objects drawn and the primitives they make) and the
    // draw calls the renderer makes of them.
    const eng::FrameStats& stats = engine.GetModule<eng::RenderSystem>()->lastStats();
    state.counters["drawn"] = stats.drawn;
    state.counters["items"] = stats.items;
    state.counters["draws"] = capture.lastDrawCalls();
    state.SetLabel(boxes == 0 ? "the store, software rendering; goal under 8 ms"
                              : "the store with boxes in view; goal under 16.7 ms");
}
BENCHMARK(BM_StoreRender)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

// The store with 500 boxes in view rendered off screen, without a target (0) and with the box in
// the middle of the view highlighted (1): the outline's cost.
void BM_StoreRenderHighlight(benchmark::State& state) {
    const bool target = state.range(0) != 0;
    testsupport::GameplayGame game;
    eng::Engine& engine = game.Boot();
    Boxes(engine, 500);
    LookAtTheLawn();
    if (target) {
        garmora::Box* nearest = nullptr;
        float best = 1e9f;
        for (garmora::Box* b : engine.FindObjectsOfType<garmora::Box>()) {
            const float d = glm::distance(b->transform()->position(), kLawnView);
            if (d < best) best = d, nearest = b;
        }
        if (nearest) nearest->boxInteractable->highlightState->SetHighlight(true);
    }
    eng::gl::ScreenshotCapture capture(eng::PictureFolders());
    if (!RenderEachIteration(state, engine, capture)) return;
    state.counters["draws"] = capture.lastDrawCalls();
    state.SetLabel(target ? "a box highlighted; goal within 5 % of the frame without a target (Arg 0)"
                          : "500 boxes in view, no target");
}
BENCHMARK(BM_StoreRenderHighlight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
