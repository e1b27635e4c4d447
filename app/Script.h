#pragma once
// The headless runner's scripted play and state dump (--script, --dump-state).
#include <string>

#include "engine/script/Script.h"

namespace eng {
class Engine;
}

namespace garmora::app {

struct ScriptRun {
    std::string scriptPath;  // empty: no script
    std::string dumpPath;    // empty: no snapshot
    double step = 1.0 / 60.0;
    eng::ScriptPlayer::ScreenshotHook screenshot;  // empty without a renderer
    eng::ScriptPlayer::RestartHook restart;        // empty: the script cannot restart the game
    eng::ScriptPlayer::RestartHook kill;           // the same, dropping the game as in a crash
    eng::ScriptPlayer::SceneResolver scenes;       // the scenes "scene NAME" may load
    std::string sceneNames;                        // their names, for messages
};

// Plays the script (if any) on a running engine; prints a failure naming the line on stderr and
// returns the script's exit code.
int PlayScript(eng::Engine& engine, const ScriptRun& run);
// Writes the snapshot (if asked); returns false, with a message on stderr, when it could not.
bool DumpState(eng::Engine& engine, const ScriptRun& run);

}  // namespace garmora::app
