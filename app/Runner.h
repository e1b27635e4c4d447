#pragma once
// Runs the game: headless on a fixed step, or in the desktop window.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class DataFolderLock;
class Engine;
}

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
    // KEY=VALUE preferences written into the store before the game boots (--pref), in order.
    std::vector<std::string> prefs;
    bool seedGiven = false, stepGiven = false;  // on the command line
    std::string scene;       // the scene to boot by its run name (--scene); empty: the game
    std::string wallClock;   // headless: where the local clock starts (--wall-clock); empty: now
    std::string decimalSeparator;  // "." or "," (--decimal-separator); empty: the system locale's
    bool decimalSeparatorGiven = false;  // on the command line
    // What the local ad networks' loads give, in order (--ads, repeatable): fill, nofill or fail for
    // every network, or NETWORK=ANSWER for one (mediation, secondary, appopen); none: fill.
    std::vector<std::string> ads;
    int deviceRamMb = -1;     // the device's memory in MB (--device-ram-mb); -1: the machine's
    bool adsGiven = false, deviceRamGiven = false;  // on the command line
    std::string consent;        // what the consent platform answers (--consent); empty: notrequired
    std::string notifications;  // the notification permission's answer (--notifications); empty: the
                                // window asks, headless allows
    std::string openedFromNotification;  // the intent the app was opened with (--opened-from-notification)
    bool consentGiven = false, notificationsGiven = false, openedFromNotificationGiven = false;
    bool offline = false;  // the device cannot reach the internet (--offline)
    bool offlineGiven = false;  // on the command line
    std::string remoteValues;  // the local backend's values file (--remote-values); empty: the shipped one
    std::string remoteFetch;   // how the local backend's fetch ends (--remote-fetch); empty: success
    bool remoteValuesGiven = false, remoteFetchGiven = false, sceneGiven = false;  // on the command line
    std::string screen;        // headless: the screen's size, WxH (--screen); empty: 1280x720
    bool screenGiven = false;  // on the command line
    bool debugPanel = false;   // the debug panel shown from the start (--debug-panel)
};

// Writes the --pref values into the engine's preference store and saves it.
void WritePrefOptions(eng::Engine& engine, const RunOptions& options);

// Sets the engine's stand-ins as the options say (--ads, --device-ram-mb, --offline,
// --remote-values, --remote-fetch, the remote values of mirrored --pref keys).
void ApplyDeviceOptions(eng::Engine& engine, const RunOptions& options);

// The engine's name of the scene a run boots (the game unless --scene names another).
std::string SceneToBoot(const RunOptions& options);

int Run(const RunOptions& options);
// The data folder a run uses: the option, else the user's data folder.
std::filesystem::path DataFolderOf(const RunOptions& options);
// Locks the run's data folder for the whole run, before anything in it is read, swept or written.
// Null when another game uses it: the one line naming the folder is printed and refusal holds it.
// A folder that cannot be locked (it cannot be created or written) is warned of and the run
// goes on; the preference store then reports what it finds there.
std::unique_ptr<eng::DataFolderLock> LockDataFolder(const RunOptions& options, std::string& refusal);
// Prints the data folder a run uses (the option, else the user's data folder), warning when
// neither XDG_DATA_HOME nor HOME is set and the saves fall back to ./garmora-data.
void ReportDataFolder(const RunOptions& options);

}  // namespace garmora::app
