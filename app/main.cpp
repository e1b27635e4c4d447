// garmora: the desktop game, and the headless runner used by tests and bug reports.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Runner.h"
#include "app/RunOptionChecks.h"
#include "app/ScriptOptions.h"
#include "scene/GameScenes.h"
#include "store_operation/checkout/CheckoutNumbers.h"

// Turns the command line into one RunOptions, hands it to Run and returns Run's result as the exit
// code. Options write straight into opt during the parse, and the option pointers kept beside it
// tell afterwards which ones were given. The parse is followed by the refusal of headless-only
// options in a window, the Given flags, the script's options line and the preference checks, in
// that order, and the first failure ends the start. Bad input exits with 2 before Run is reached,
// while a request for help exits with 0.
int main(int argc, char** argv) {
    namespace checks = garmora::app::checks;
    CLI::App cli{"Garmora: run a clothing store. Without --headless the game opens a window."};
    garmora::app::RunOptions opt;
    cli.add_flag("--headless", opt.headless, "Run with no window and no sound, on a fixed time step");
    cli.add_option("--data-dir", opt.dataDir,
                   "Folder for preferences and saves (default $XDG_DATA_HOME/garmora or ~/.local/share/garmora)")
        ->check(CLI::Validator(checks::FolderName, "DIR"));
    // The pointers that add_option returns belong to cli and stay valid until main returns. They
    // are kept where an exclusion or the count after the parse needs them.
    auto* frames = cli.add_option("--frames", opt.frames, "Headless: run this many frames, then exit")
                       ->check(CLI::Validator(checks::FrameCount, "N"));
    auto* seconds = cli.add_option("--seconds", opt.seconds, "Headless: run this many seconds of game time, then exit")
                        ->check(CLI::Validator(checks::GameSeconds, "SECONDS"));
    // CLI11 records an exclusion on both options, so "--frames 10 --seconds 2" fails in the parse
    // in either order and a run never gets two lengths.
    frames->excludes(seconds);
    auto* step = cli.add_option("--step", opt.step, "Headless: seconds per frame, 0.0001 to 1 (default 1/60)")
                     ->check(CLI::Validator(checks::StepSeconds, "SECONDS"));
    auto* seed = cli.add_option("--seed", opt.seed, "Seed of the random source, 0 to 18446744073709551615")
                     ->check(CLI::Validator(checks::Seed, "N"));
    // Without allow_extra_args(false) a repeatable option would go on taking the plain words after
    // its first value. Here each value needs its own --pref.
    cli.add_option("--pref", opt.prefs,
                   "KEY=VALUE: write a preference of the game before it boots (repeatable)")
        ->allow_extra_args(false);
    // A script sets its own end, so it excludes both ways of giving a length. --step is not
    // excluded and may go with it.
    auto* script = cli.add_option("--script", opt.script, "Headless: play this input script, then exit")
                       ->check(CLI::Validator(checks::ScriptFile, "FILE"))
                       ->excludes(frames)
                       ->excludes(seconds);
    auto* dump = cli.add_option("--dump-state", opt.dumpState,
                                "Headless: write a JSON snapshot of the game's visible and kept state at exit");
    auto* separator = cli.add_option("--decimal-separator", opt.decimalSeparator,
                                     "The decimal separator of the till and the card keypad: . or , (default: the "
                                     "system locale's, . when unset)")
                          ->check(CLI::Validator(checks::DecimalSeparator, ". or ,"));
    // One value per --ads, as with --pref: "--ads nofill --ads secondary=fill" passes two values,
    // and the validator checks each of them. Their order matters, because a later answer replaces
    // an earlier one.
    auto* ads = cli.add_option("--ads", opt.ads,
                               "What the local ad networks' loads give: fill (an ad, the default), nofill, or fail "
                               "(an ad that fails to show); NETWORK=ANSWER for one network (mediation, secondary, "
                               "appopen); repeatable, later ones win")
                    ->check(CLI::Validator(checks::AdsFill, "[NETWORK=]fill|nofill|fail"))
                    ->allow_extra_args(false);
    auto* ram = cli.add_option("--device-ram-mb", opt.deviceRamMb,
                               "The device's memory in MB, 0 to 1048576 (0: not reported; default: this machine's)")
                    ->check(CLI::Validator(checks::DeviceRamMb, "MB"));
    auto* offline = cli.add_flag("--offline", opt.offline,
                                 "The device cannot reach the internet (what the ads and analytics see)");
    auto* consent = cli.add_option("--consent", opt.consent,
                                   "What the privacy-consent platform answers: notrequired (the default), required "
                                   "(its form is shown until answered) or obtained")
                        ->check(CLI::Validator(checks::Consent, "required|obtained|notrequired"));
    auto* notifications =
        cli.add_option("--notifications", opt.notifications,
                       "The notification permission: ask (the system dialog; the window's default), allow "
                       "(headless default) or deny")
            ->check(CLI::Validator(checks::Notifications, "ask|allow|deny"));
    auto* opened = cli.add_option("--opened-from-notification", opt.openedFromNotification,
                                  "The app is opened from the notification with this intent data (new_day, delivery)")
                       ->check(CLI::Validator(checks::Intent, "INTENT"));
    // The list of scenes in the help text is put together at run time from RunSceneNames, so it
    // needs no edit here when that function's list changes.
    auto* scene = cli.add_option("--scene", opt.scene,
                                 "Boot this scene: " + garmora::RunSceneNames() +
                                     " (splash is the window's start, gameplay the headless default)");
    auto* remoteValues = cli.add_option("--remote-values", opt.remoteValues,
                                        "The flat JSON object of remote values the local backend serves (default "
                                        "assets/services/remote_values.json)")
                             ->check(CLI::Validator(checks::RemoteValuesFile, "FILE"));
    auto* remoteFetch = cli.add_option("--remote-fetch", opt.remoteFetch,
                                       "How the local backend's fetch ends: success (the default), throttled, "
                                       "failed, pending or unavailable (the dependency check fails)")
                            ->check(CLI::Validator(checks::RemoteFetch, "success|throttled|failed|pending|unavailable"));
    auto* wallClock =
        cli.add_option("--wall-clock", opt.wallClock,
                       "Headless: the local clock's start, ISO 8601 with its offset (default now); it moves with the frames")
            ->check(CLI::Validator(checks::WallClock, "TIME"));
    auto* screen = cli.add_option("--screen", opt.screen,
                                  "Headless: the screen's size, 320x240 to 7680x4320 (default 1280x720)")
                       ->check(CLI::Validator(checks::ScreenSize, "WxH"));
    cli.add_flag("--debug-panel", opt.debugPanel,
                 "Show the debug panel from the start (frame time, time scale, decimal check, crash hooks); F12 "
                 "toggles it in the window");
    auto* shot = cli.add_option("--screenshot", opt.screenshot,
                                "Headless: write a PNG of the last frame (frame N with --frames N)");
    try {
        // Fields whose options are absent keep the defaults of RunOptions. A value that its
        // validator rejects ends up in the catch below as a ParseError.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help, so this catch is not only for mistakes. exit prints the
        // help or the error message and returns the library's code, which is 0 for help.
        const int code = cli.exit(e);
        // The library's codes differ by kind of error, for example 105 for a failed validation.
        // They all become 2, the same code the later checks return.
        return code == 0 ? 0 : 2;
    }
    // The window runs in real time until it is closed: options that only mean something headless
    // are refused rather than ignored.
    if (!opt.headless) {
        // An option that only works headless has to be added to this list as well as declared
        // above, or a windowed run accepts it silently. The first match in the list's order is the
        // one reported: "--screen 800x600 --frames 10" names --frames.
        for (const CLI::Option* o : {frames, seconds, step, script, dump, shot, wallClock, screen}) {
            // The test is whether the option was typed, not what it holds, so giving one with its
            // default value is refused too.
            if (o->count() == 0) continue;
            std::fprintf(stderr, "garmora: %s needs --headless; the window plays until it is closed\n",
                         o->get_name().c_str());
            return 2;
        }
    }
    // The value alone can't show whether the user chose it: "--seed 0" and no --seed could look
    // alike in opt. The count can, so each flag is taken from it, and only after the parse, since
    // before that every count is 0.
    opt.seedGiven = seed->count() > 0;
    opt.stepGiven = step->count() > 0;
    opt.decimalSeparatorGiven = separator->count() > 0;
    opt.adsGiven = ads->count() > 0;
    opt.deviceRamGiven = ram->count() > 0;
    opt.offlineGiven = offline->count() > 0;
    opt.consentGiven = consent->count() > 0;
    opt.notificationsGiven = notifications->count() > 0;
    opt.openedFromNotificationGiven = opened->count() > 0;
    opt.remoteValuesGiven = remoteValues->count() > 0;
    opt.sceneGiven = scene->count() > 0;
    opt.remoteFetchGiven = remoteFetch->count() > 0;
    opt.screenGiven = screen->count() > 0;
    std::string error;
    // Called once the flags are filled in, so the opt it receives already tells typed options from
    // defaults. A failure is printed with the script's path in front of the reason.
    if (!garmora::app::ApplyScriptOptionsLine(opt, error)) {
        std::fprintf(stderr, "garmora: %s: %s\n", opt.script.c_str(), error.c_str());
        return 2;
    }
    // Comes after the script's options line, so the preferences are checked on opt as that step
    // left it.
    if (!garmora::app::CheckPrefOptions(opt, error)) {
        std::fprintf(stderr, "garmora: %s\n", error.c_str());
        return 2;
    }
    // Only the first character is used. The empty test keeps a missing choice from passing a null
    // character to the setter. This has to happen before Run, which doesn't return until the game
    // is over.
    if (!opt.decimalSeparator.empty()) garmora::SetDecimalSeparator(opt.decimalSeparator[0]);
    return garmora::app::Run(opt);
}
