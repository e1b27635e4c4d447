/*
 * Reads run options from a script's first line and merges them into the ones already in
 * RunOptions. The line is split into words, and each option's value is checked before it is
 * stored, unless a matching "given" flag shows that the command line set it. The first bad word
 * stops the reading and becomes the error. Preferences are gathered apart and merged only once the
 * whole line has passed; a second function checks the merged list.
 */
#include "app/ScriptOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/RunOptionChecks.h"
#include "app/Runner.h"
#include "foundation/state/PreferenceTable.h"

namespace garmora::app {

namespace {

// "--name value" or "--name=value" at words[i]; advances i past what it took.
bool TakeValue(const std::vector<std::string>& words, std::size_t& i, const std::string& name, std::string& value,
               std::string& error) {
    // With name "--seed", the word "--seed=7" gives "7" and leaves i alone. The words "--seed" "7"
    // also give "7", but i moves onto the value so that the caller's loop steps past it. "--seed="
    // succeeds with an empty value, which is left to the caller's check.
    const std::string& w = words[i];
    if (w.size() > name.size() && w.compare(0, name.size() + 1, name + "=") == 0) {
        value = w.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= words.size()) {
        error = name + " needs a value";
        return false;
    }
    // The next word is taken whatever it looks like, even when it starts with "--".
    value = words[++i];
    return true;
}

// Cuts at the first '=', so "--pref=KEY=VALUE" gives "--pref"; a word without '=' comes back
// whole, as find then returns npos.
std::string OptionName(const std::string& word) { return word.substr(0, word.find('=')); }

}  // namespace

// The error must be empty on entry: the loop leaves by break on a failure, and the text in it is
// what tells failure from success afterwards.
bool ApplyScriptOptionsLine(RunOptions& o, std::string& error) {
    if (o.script.empty()) return true;
    std::ifstream in(o.script);
    std::string line;
    if (!in || !std::getline(in, line)) return true;  // an unreadable script is reported when it is played
    // A first line without "#!" at its very start carries no options, which is not an error.
    if (line.rfind("#!", 0) != 0) return true;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Words are split at white space with no quoting, so a value cannot hold a space: in "--pref
    // KEY=a b" the "b" is read as an option of its own and refused.
    std::istringstream words_in(line.substr(2));
    std::vector<std::string> words;
    for (std::string w; words_in >> w;) words.push_back(w);

    std::vector<std::string> prefs;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string name = OptionName(words[i]);
        std::string value;
        if (name == "--seed") {
            if (!TakeValue(words, i, name, value, error)) break;
            // The value is checked even when the command line's seed wins, so a bad script line
            // fails either way. The other checked options follow the same pattern.
            if (const std::string bad = checks::Seed(value); !bad.empty()) {
                error = "--seed: " + bad;
                break;
            }
            // Parsed into a local first, so the option is touched only when the command line left
            // it open.
            std::uint64_t seed = 0;
            std::from_chars(value.data(), value.data() + value.size(), seed);
            if (!o.seedGiven) o.seed = seed;
        } else if (name == "--step") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::StepSeconds(value); !bad.empty()) {
                error = "--step: " + bad;
                break;
            }
            double step = 0;
            std::from_chars(value.data(), value.data() + value.size(), step);
            if (!o.stepGiven) o.step = step;
        } else if (name == "--decimal-separator") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::DecimalSeparator(value); !bad.empty()) {
                error = "--decimal-separator: " + bad;
                break;
            }
            if (!o.decimalSeparatorGiven) o.decimalSeparator = value;
        } else if (name == "--ads") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::AdsFill(value); !bad.empty()) {
                error = "--ads: " + bad;
                break;
            }
            // Each repeat adds an answer, keeping the line's order. If the command line gave any,
            // the script's are all dropped rather than mixed in.
            if (!o.adsGiven) o.ads.push_back(value);
        } else if (name == "--device-ram-mb") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::DeviceRamMb(value); !bad.empty()) {
                error = "--device-ram-mb: " + bad;
                break;
            }
            // The cast drops any fraction that strtod read.
            if (!o.deviceRamGiven) o.deviceRamMb = static_cast<int>(std::strtod(value.c_str(), nullptr));
        } else if (name == "--screen") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::ScreenSize(value); !bad.empty()) {
                error = "--screen: " + bad;
                break;
            }
            if (!o.screenGiven) o.screen = value;
        } else if (name == "--consent") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::Consent(value); !bad.empty()) {
                error = "--consent: " + bad;
                break;
            }
            if (!o.consentGiven) o.consent = value;
        } else if (name == "--notifications") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::Notifications(value); !bad.empty()) {
                error = "--notifications: " + bad;
                break;
            }
            if (!o.notificationsGiven) o.notifications = value;
        } else if (name == "--opened-from-notification") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::Intent(value); !bad.empty()) {
                error = "--opened-from-notification: " + bad;
                break;
            }
            if (!o.openedFromNotificationGiven) o.openedFromNotification = value;
        } else if (name == "--debug-panel") {
            // Takes no value and only turns the panel on, so it cannot undo an earlier true.
            o.debugPanel = true;
        } else if (name == "--offline") {
            if (!o.offlineGiven) o.offline = true;
        } else if (name == "--scene") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (!o.sceneGiven) o.scene = value;  // an unknown name is refused with the command line's
        } else if (name == "--remote-fetch") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = checks::RemoteFetch(value); !bad.empty()) {
                error = "--remote-fetch: " + bad;
                break;
            }
            if (!o.remoteFetchGiven) o.remoteFetch = value;
        } else if (name == "--remote-values") {
            if (!TakeValue(words, i, name, value, error)) break;
            // A script's values file sits beside the script.
            std::filesystem::path file(value);
            // For the script "plays/a.txt", the value "v.json" becomes "plays/v.json"; an absolute
            // path is kept. The check and the stored option both use the resolved path, so later
            // readers need not know where the script is.
            if (file.is_relative()) file = std::filesystem::path(o.script).parent_path() / file;
            if (const std::string bad = checks::RemoteValuesFile(file.string()); !bad.empty()) {
                error = "--remote-values: " + bad;
                break;
            }
            if (!o.remoteValuesGiven) o.remoteValues = file.string();
        } else if (name == "--pref") {
            if (!TakeValue(words, i, name, value, error)) break;
            if (const std::string bad = CheckPreference(value); !bad.empty()) {
                error = "--pref " + value + ": " + bad;
                break;
            }
            // Held back until the whole line is accepted, so a failing line adds no preferences,
            // though options read before the bad word are already set.
            prefs.push_back(value);
        } else {
            error = "'" + words[i] + "' cannot be given in a script; only --seed, --step, --decimal-separator, --ads, --device-ram-mb, --screen, --debug-panel, --offline, --consent, --notifications, --opened-from-notification, --scene, --remote-fetch, --remote-values and --pref";
            break;
        }
    }
    if (!error.empty()) {
        error = "line 1: " + error;
        return false;
    }
    // Preferences are written in order, so the script's go in front: with KEY=1 here and KEY=2 on
    // the command line, KEY=2 is written last.
    o.prefs.insert(o.prefs.begin(), prefs.begin(), prefs.end());
    return true;
}

// Stops at the first preference that CheckPreference refuses, and an empty list passes. Run after
// the script's line is merged, it covers both sources.
bool CheckPrefOptions(const RunOptions& o, std::string& error) {
    for (const std::string& p : o.prefs) {
        const std::string why = CheckPreference(p);
        if (!why.empty()) {
            error = "--pref " + p + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace garmora::app
