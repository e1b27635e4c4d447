/*
 * Checks a KEY=VALUE text against the known preference keys and, when it fits, writes it to the
 * store with the matching type. The key table is built once, on first use, from the property lists
 * that also generate PrefsManager's accessors, plus keys added by hand. Parse does the splitting,
 * the type lookup and the range checks for both CheckPreference and WritePreference, so the two
 * agree on what is accepted.
 */
#include "foundation/state/PreferenceTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "engine/persist/Preferences.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "store_operation/tipjar/TipController.h"

namespace garmora {

namespace {

const std::map<std::string, PreferenceType>& Table() {
    static const std::map<std::string, PreferenceType> table = [] {
        std::map<std::string, PreferenceType> t;
        using GC = GameConstants;
// A property added to one of the shared lists is accepted here without further edits; a key
// outside them has to be entered by hand below.
#define GM_TABLE_FLOAT(get, set, field, absent) t[GC::field] = PreferenceType::Float;
#define GM_TABLE_INT(get, set, field, absent) t[GC::field] = PreferenceType::Int;
#define GM_TABLE_STRING(get, set, field, absent) t[GC::field] = PreferenceType::String;
        GM_PREFS_FLOAT_PROPERTIES(GM_TABLE_FLOAT)
        GM_PREFS_INT_PROPERTIES(GM_TABLE_INT)
        GM_PREFS_STRING_PROPERTIES(GM_TABLE_STRING)
#undef GM_TABLE_FLOAT
#undef GM_TABLE_INT
#undef GM_TABLE_STRING
        t[GC::playerCashPref] = PreferenceType::Float;
        t[GC::energyPref] = PreferenceType::Int;
        for (const std::string* raw : {&GC::PolicyShown, &GC::ConsentShown, &GC::isGameUpdatedPrefForFirstFurniture,
                                       &GC::isStoreNameChangedOncePref, &GC::isStoreNameChangePopUpShownPref,
                                       &GC::endDayTutShownPref, &GC::camSensitivityUpdatedPref})
            t[*raw] = PreferenceType::Int;
        using B = AdRevenueBatchManager;
        for (const std::string* sum : {&B::kRevenueAdd, &B::kRevenueAddAll, &B::kRevenueAddInter})
            t[*sum] = PreferenceType::String;
        for (const std::string* count : {&B::kAllCount, &B::kInterCount, &B::kAllLimit, &B::kInterLimit})
            t[*count] = PreferenceType::Int;
        t[B::kRevenueMax] = PreferenceType::Float;
        // The tip jar's claim cycle, written by the jar itself.
        t[TipController::kClaimStateKey] = PreferenceType::Int;
        t[TipController::kEndTimeKey] = PreferenceType::String;
        // Written by their owners directly: the rate-us answer and the store's name.
        t["RateUsShown"] = PreferenceType::Int;
        t["StoreName"] = PreferenceType::String;
        return t;
    }();
    return table;
}

// A prefix followed by a number of at most four digits.
bool IsNumberedKey(const std::string& key, const std::string& prefix) {
    // A bare prefix has no number and is refused: productLicenses12 passes, productLicenses and
    // productLicenses12345 do not.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
    if (key.size() - prefix.size() > 4) return false;
    for (std::size_t i = prefix.size(); i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

// The outcome of one parse. The error is empty on success; then i holds an Int, f a Float, and a
// String stays in value.
struct Parsed {
    std::string key, value, error;
    PreferenceType type = PreferenceType::Int;
    long long i = 0;
    double f = 0;
};

Parsed Parse(const std::string& assignment) {
    Parsed p;
    const auto eq = assignment.find('=');
    // Only the first '=' splits, so StoreName=A=B gives the value A=B. A missing key, as in =5, is
    // refused here.
    if (eq == std::string::npos || eq == 0) {
        p.error = "'" + assignment + "' is not KEY=VALUE";
        return p;
    }
    p.key = assignment.substr(0, eq);
    p.value = assignment.substr(eq + 1);
    const auto type = PreferenceKeyType(p.key);
    if (!type) {
        p.error = "'" + p.key + "' is not a preference of the game";
        return p;
    }
    p.type = *type;
    const char* begin = p.value.c_str();
    char* end = nullptr;
    // strtoll and strtod set errno on a range error but do not clear it on success, so an old
    // value must go first.
    errno = 0;
    switch (p.type) {
        case PreferenceType::Int:
            p.i = std::strtoll(begin, &end, 10);
            // An empty value needs its own test, because there end also points at the terminator.
            // 12x stops at the x, and 3000000000 fits a long long but not an int; both are
            // refused.
            if (p.value.empty() || *end != '\0' || errno == ERANGE || p.i < std::numeric_limits<int>::min() ||
                p.i > std::numeric_limits<int>::max())
                p.error = "'" + p.key + "' takes a whole number, not '" + p.value + "'";
            break;
        case PreferenceType::Float:
            p.f = std::strtod(begin, &end);
            // strtod accepts inf and nan, so isfinite turns them away. 1e39 is a valid double but
            // above the largest float, and is refused too.
            if (p.value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(p.f) ||
                std::fabs(p.f) > std::numeric_limits<float>::max())
                p.error = "'" + p.key + "' takes a number, not '" + p.value + "'";
            break;
        case PreferenceType::String: break;
    }
    return p;
}

}  // namespace

std::optional<PreferenceType> PreferenceKeyType(const std::string& key) {
    const auto& t = Table();
    if (auto it = t.find(key); it != t.end()) return it->second;
    // "productLicenses" + a licence number, "cashierNameIndex" + a cashier's index.
    if (IsNumberedKey(key, GameConstants::productLicensesPref) || IsNumberedKey(key, "cashierNameIndex"))
        return PreferenceType::Int;
    return std::nullopt;
}

std::string CheckPreference(const std::string& assignment) { return Parse(assignment).error; }

std::string WritePreference(eng::Preferences& prefs, const std::string& assignment) {
    const Parsed p = Parse(assignment);
    // Nothing is written on an error, so a refused value leaves the stored one as it was. Past
    // this point the casts below are in range.
    if (!p.error.empty()) return p.error;
    switch (p.type) {
        case PreferenceType::Int: prefs.SetInt(p.key, static_cast<int>(p.i)); break;
        case PreferenceType::Float: prefs.SetFloat(p.key, static_cast<float>(p.f)); break;
        case PreferenceType::String: prefs.SetString(p.key, p.value); break;
    }
    return {};
}

}  // namespace garmora
