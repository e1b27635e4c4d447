#pragma once
// The game's table of preference keys and their types: every key PrefsManager reads and writes,
// the two currencies, and the keys their owners write directly ("endDayTutShown", "PolicyShown",
// "productLicenses" + n, the ad-revenue batches' sums, counts and limits ...). Used to check values given from outside the game before it boots.
#include <optional>
#include <string>

namespace eng {
class Preferences;
}

namespace garmora {

enum class PreferenceType { Int, Float, String };

// The type of a key of the table; none for a key the game does not know.
std::optional<PreferenceType> PreferenceKeyType(const std::string& key);

// Writes KEY=VALUE into the store when the key is in the table and the value fits its type
// (an int: a whole number; a float: a finite number). Returns the reason when it does not,
// empty when written. Does not save.
std::string WritePreference(eng::Preferences& prefs, const std::string& assignment);
// The same check without writing.
std::string CheckPreference(const std::string& assignment);

}  // namespace garmora
