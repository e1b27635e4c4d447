#include "app/Runner.h"

#include <cstdio>
#include <exception>

#include "app/Screenshot.h"
#include "app/Script.h"
#include "app/WindowRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/Setup.h"
#include "scene/ContentCheck.h"
#include "scene/GameScenes.h"

namespace garmora::app {
namespace {

int RunHeadless(const RunOptions& o) {
    eng::EngineOptions eo;
    eo.dataDir = o.dataDir;
    eo.seed = o.seed;
    eo.headless = true;
    eng::Engine engine(eo);
    eng::InstallHeadlessModules(engine);
    RegisterGameScenes(engine);
    engine.LoadScene(FirstScene());

    const float dt = static_cast<float>(o.step);
    ScriptRun scripted{o.script, o.dumpState, o.step, [&engine](const std::string& path, std::string& error) {
                           if (SaveScreenshot(engine, path)) return true;
                           error = "no screenshot written to " + path;
                           return false;
                       }};
    int code = 0;
    if (!o.script.empty()) {
        code = PlayScript(engine, scripted);
    } else if (o.frames >= 0) {
        for (int i = 0; i < o.frames && !engine.quitRequested(); ++i) engine.Step(dt);
    } else {
        const double seconds = o.seconds >= 0 ? o.seconds : 10.0;
        while (engine.time().timeAsDouble + 1e-9 < seconds && !engine.quitRequested()) {
            engine.Step(dt);
            if (engine.time().timeScale <= 0 && engine.time().unscaledTimeAsDouble > seconds + 600) break;
        }
    }
    if (!o.screenshot.empty() && !SaveScreenshot(engine, o.screenshot) && code == 0) code = 1;
    // Leaving the app: the pause callbacks run (that is when the game saves), then quit.
    engine.SetApplicationPause(true);
    engine.Quit();
    if (!DumpState(engine, scripted) && code == 0) code = 1;
    ReleaseScreenshots();
    return code;
}

}  // namespace

int Run(const RunOptions& o) {
    try {
        if (auto errors = ContentErrors(); !errors.empty()) {
            for (const std::string& e : errors) std::fprintf(stderr, "garmora: %s\n", e.c_str());
            std::fprintf(stderr, "garmora: the game's content has %zu error(s); not starting\n", errors.size());
            return 1;
        }
        if (o.headless) return RunHeadless(o);
        return RunWindow(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "garmora: %s\n", e.what());
        return 1;
    }
}

}  // namespace garmora::app
