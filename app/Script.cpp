/*
 * Plays an input script on a running engine and writes the engine's state snapshot, both steered
 * by one ScriptRun. An empty path means there is nothing to do and counts as success.
 */
#include "app/Script.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/script/Snapshot.h"

namespace garmora::app {

int PlayScript(eng::Engine& engine, const ScriptRun& run) {
    if (run.scriptPath.empty()) return 0;
    eng::ScriptPlayer player(engine, static_cast<float>(run.step));
    // Hooks go in before PlayFile runs the script; an empty one is not passed on, leaving the
    // player as constructed.
    if (run.screenshot) player.setScreenshotHook(run.screenshot);
    if (run.restart) player.setRestartHook(run.restart);
    if (run.kill) player.setKillHook(run.kill);
    if (run.scenes) player.setSceneResolver(run.scenes, run.sceneNames);
    const eng::ScriptOutcome out = player.PlayFile(run.scriptPath);
    if (out.exitCode != 0) std::fprintf(stderr, "garmora: %s: %s\n", run.scriptPath.c_str(), out.message.c_str());
    return out.exitCode;
}

bool DumpState(eng::Engine& engine, const ScriptRun& run) {
    if (run.dumpPath.empty()) return true;
    auto* snap = engine.GetModule<eng::StateSnapshot>();
    // A dump that was asked for fails here rather than being skipped.
    if (!snap) {
        std::fprintf(stderr, "garmora: --dump-state: this engine has no state snapshot\n");
        return false;
    }
    std::string err;
    if (!snap->WriteTo(run.dumpPath, &err)) {
        std::fprintf(stderr, "garmora: --dump-state: %s\n", err.c_str());
        return false;
    }
    return true;
}

}  // namespace garmora::app
