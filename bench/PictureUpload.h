#pragma once
// Boot's picture upload over an off-screen GL context (EGL, no window): every picture the folders
// hold decoded on the worker threads and uploaded on this one, as boot does; the CPU time is this
// thread's, the GL thread's. Reports the pictures loaded as its pictures counter.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/backend/Offscreen.h"
#include "engine/backend/TextureFile.h"

namespace benchsupport {

inline void UploadPictures(benchmark::State& state, const std::vector<std::filesystem::path>& folders) {
    eng::gl::OffscreenContext context(64, 64);
    if (!context.ok()) {
        state.SkipWithError(context.error().c_str());
        return;
    }
    int count = 0;
    for (auto _ : state) {
        eng::gl::TextureFolder pictures(folders);
        count = pictures.LoadAll();
        benchmark::ClobberMemory();
    }
    state.counters["pictures"] = count;
}

}  // namespace benchsupport
