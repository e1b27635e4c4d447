// garmora: the desktop game, and the headless runner used by tests and bug reports.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/Runner.h"

int main(int argc, char** argv) {
    CLI::App cli{"Garmora: run a clothing store. Without --headless the game opens a window."};
    garmora::app::RunOptions opt;
    cli.add_flag("--headless", opt.headless, "Run with no window and no sound, on a fixed time step");
    cli.add_option("--data-dir", opt.dataDir,
                   "Folder for preferences and saves (default $XDG_DATA_HOME/garmora or ~/.local/share/garmora)");
    auto* frames = cli.add_option("--frames", opt.frames, "Headless: run this many frames, then exit")
                      ->check(CLI::NonNegativeNumber);
    auto* seconds = cli.add_option("--seconds", opt.seconds, "Headless: run this many seconds of game time, then exit")
                       ->check(CLI::NonNegativeNumber);
    frames->excludes(seconds);
    cli.add_option("--step", opt.step, "Headless: seconds per frame (default 1/60)")->check(CLI::PositiveNumber);
    cli.add_option("--seed", opt.seed, "Seed of the random source");
    cli.add_option("--script", opt.script, "Headless: play this input script, then exit")
        ->check(CLI::ExistingFile)
        ->excludes(frames)
        ->excludes(seconds);
    cli.add_option("--dump-state", opt.dumpState, "Write a JSON snapshot of the game's visible and kept state at exit");
    cli.add_option("--scene", opt.scene, "Boot this scene instead of the game: gameplay (the default) or characters");
    cli.add_option("--screenshot", opt.screenshot, "Headless: write a PNG of the last frame (frame N with --frames N)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    return garmora::app::Run(opt);
}
