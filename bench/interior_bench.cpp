// The store's interior design: a gameplay frame with the design panel open over the store (the
// camera at rest over it), and one with its floor list scrolling to the selected card, both
// headless (goal: p99 at most 200 us); and boot's picture upload without the interior's surface
// textures, against BM_PictureUploadAtBoot with every picture, off screen (EGL, no window): the
// CPU time is the GL thread's (the decoders run on their own threads), goal at most 5 ms more
// with them. The interior's textures are those only its looks use (the store's own floor and
// walls bring the others anyway). Those textures decoded and uploaded one by one on one thread,
// as a first frame drawing them would, is the cost boot's decoder threads take off the GL thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "PictureUpload.h"
#include "engine/backend/Offscreen.h"
#include "engine/backend/TextureFile.h"
#include "engine/core/Assets.h"
#include "engine/persist/TextFile.h"
#include "engine/render/Pictures.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/interior/InteriorSettings.h"
#include "player_stock/interior/StoreInteriorManager.h"
#include "support/GameplayGame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;
constexpr int kScrollFrames = 62;  // the 1 s scroll and a frame to land

garmora::StoreInteriorManager* OpenDesignPanel(testsupport::GameplayGame& game, int floor) {
    eng::Engine& engine = game.BootWithPrefs({{"TutorialCompleted", 1}, {"LicenseTutPref", 1}, {"currentFloorTexture", floor}});
    engine.StepSeconds(1.1f, kFrame);
    garmora::StoreInteriorManager* m = garmora::ReferenceManager::Instance()->storeInteriorManager;
    if (!m) return nullptr;
    m->OnStoreInteriorBttnClicked(false);
    engine.StepSeconds(1.5f, kFrame);  // the camera's flight and the first scroll
    return m->panelOpen() ? m : nullptr;
}

// Times each frame of the game; before(frame) runs untimed ahead of it.
template <class Before>
void TimeFrames(benchmark::State& state, eng::Engine& engine, Before&& before) {
    std::vector<double> times;
    times.reserve(100000);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before(frame++);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        engine.Step(kFrame);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    benchsupport::ReportFrameTimes(state, std::move(times));
}

void BM_GameplayFrameWithTheDesignPanelOpen(benchmark::State& state) {
    testsupport::GameplayGame game;
    if (!OpenDesignPanel(game, 0)) {
        state.SkipWithError("the design panel did not open");
        return;
    }
    TimeFrames(state, game.engine(), [](int) {});
    state.SetLabel("a frame with the design panel open; goal p99 at most 200 us");
}
BENCHMARK(BM_GameplayFrameWithTheDesignPanelOpen)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_GameplayFrameWithTheTextureListScrolling(benchmark::State& state) {
    testsupport::GameplayGame game;
    garmora::StoreInteriorManager* m = OpenDesignPanel(game, 7);
    if (!m) {
        state.SkipWithError("the design panel did not open");
        return;
    }
    // From the left end to the eighth card of eight, again and again.
    TimeFrames(state, game.engine(), [m](int frame) {
        if (frame % kScrollFrames == 0) m->ScrollToCurrentFloor();
    });
    state.SetLabel("a frame with the floor list scrolling; goal p99 at most 200 us");
}
BENCHMARK(BM_GameplayFrameWithTheTextureListScrolling)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// ---- boot's picture upload

// The textures the interior's looks bring to boot: those of its table that no other content file
// names (the store's own floor and walls already use some of them).
std::set<std::string> InteriorTextures() {
    std::set<std::string> names;
    const garmora::InteriorSettingsLoad load = garmora::LoadInteriorSettings(eng::AssetsDir());
    for (const auto* looks : {&load.settings.floors, &load.settings.walls})
        for (const garmora::InteriorLook& look : *looks) names.insert(look.texture);
    const auto table = std::filesystem::weakly_canonical(eng::AssetsDir() / garmora::kInteriorSettingsFile);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(eng::AssetsDir())) {
        if (entry.path().extension() != ".json" || std::filesystem::weakly_canonical(entry.path()) == table) continue;
        const std::optional<std::string> text = eng::ReadTextFile(entry.path());
        if (!text) continue;
        std::erase_if(names, [&](const std::string& n) { return text->find('"' + n + '"') != std::string::npos; });
    }
    return names;
}

// The picture folders copied without the interior's textures (once per run).
const std::vector<std::filesystem::path>& FoldersWithoutInteriorTextures() {
    static const std::vector<std::filesystem::path> folders = [] {
        const std::set<std::string> skip = InteriorTextures();
        const auto root = std::filesystem::temp_directory_path() / ("garmora-interior-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::vector<std::filesystem::path> out;
        int n = 0;
        for (const std::filesystem::path& from : eng::PictureFolders()) {
            const auto to = root / std::to_string(n++);
            std::filesystem::create_directories(to);
            if (std::filesystem::exists(from))
                std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
            for (const std::string& name : skip) std::filesystem::remove(to / (name + ".png"));
            out.push_back(to);
        }
        return out;
    }();
    return folders;
}

void BM_PictureUploadAtBootWithoutInteriorTextures(benchmark::State& state) {
    benchsupport::UploadPictures(state, FoldersWithoutInteriorTextures());
    state.SetLabel("the interior's textures left out; goal: BM_PictureUploadAtBoot at most 5 ms more GL-thread CPU");
}
BENCHMARK(BM_PictureUploadAtBootWithoutInteriorTextures)->Unit(benchmark::kMillisecond);

void BM_InteriorTexturesDecodedAndUploadedOnOneThread(benchmark::State& state) {
    eng::gl::OffscreenContext context(64, 64);
    if (!context.ok()) {
        state.SkipWithError(context.error().c_str());
        return;
    }
    const std::set<std::string> names = InteriorTextures();
    for (auto _ : state) {
        eng::gl::TextureFolder pictures(eng::PictureFolders());
        for (const std::string& name : names) benchmark::DoNotOptimize(pictures.Get(name));
        benchmark::ClobberMemory();
    }
    state.counters["textures"] = static_cast<double>(names.size());
    state.SetLabel("the interior's textures decoded and uploaded on one thread");
}
BENCHMARK(BM_InteriorTexturesDecodedAndUploadedOnOneThread)->Unit(benchmark::kMillisecond);

}  // namespace
