#pragma once
// Runs the game: headless on a fixed step, or in the desktop window.
#include <cstdint>
#include <string>

namespace garmora::app {

struct RunOptions {
    bool headless = false;
    std::string dataDir;
    int frames = -1;       // headless: frames to run (-1: not given)
    double seconds = -1;   // headless: game seconds to run (-1: not given)
    double step = 1.0 / 60.0;
    std::uint64_t seed = 12345;
    std::string script;     // headless: input script to play (--script)
    std::string dumpState;  // write the state snapshot here at exit (--dump-state)
    std::string screenshot;  // headless: write a PNG of the last frame here
};

int Run(const RunOptions& options);
// Prints the data folder a run uses (the option, else the user's data folder), warning when
// neither XDG_DATA_HOME nor HOME is set and the saves fall back to ./garmora-data.
void ReportDataFolder(const RunOptions& options);

}  // namespace garmora::app
