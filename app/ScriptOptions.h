#pragma once
// Options a script carries on its first line: "#! --seed N --step S --pref KEY=VALUE ...".
// Only --seed, --step, --decimal-separator, --ads, --device-ram-mb, --offline, --consent,
// --notifications, --opened-from-notification and --pref are taken; the command line wins for all but --pref, and its --prefs come after the script's.
#include <string>

namespace garmora::app {

struct RunOptions;

// Reads the script's options line into the options; false with the reason ("line 1: ...") when
// the line holds anything else or cannot be read.
bool ApplyScriptOptionsLine(RunOptions& options, std::string& error);
// Checks every --pref against the game's preference table; false with the reason.
bool CheckPrefOptions(const RunOptions& options, std::string& error);

}  // namespace garmora::app
