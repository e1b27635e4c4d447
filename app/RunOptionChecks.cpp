/*
 * Tests option texts one at a time and words the refusal. The number checks first make sure that
 * the whole text is a number and only then compare its range, so a malformed value and one out of
 * bounds get different messages. No state is kept between calls, and the converted number is
 * dropped except in ReadScreenSize, which hands out the width and height.
 */
#include "app/RunOptionChecks.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/LocalClock.h"
#include "engine/script/Script.h"

namespace garmora::app::checks {
namespace {

// The whole text as a number; false for anything else ("12abc", "", " 3").
bool ReadDouble(const std::string& s, double& out) {
    // strtod skips leading spaces by itself, so they have to be refused before it runs.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // end is where strtod stopped: for "12abc" that is 2 characters in, not 5. "inf" and "nan" do
    // pass here, so callers must deal with them.
    return end == s.c_str() + s.size();
}

}  // namespace

std::string DecimalSeparator(const std::string& value) {
    return value == "." || value == "," ? "" : "must be . or ,";
}

std::string FolderName(const std::string& value) {
    if (value.empty()) return "needs a folder name";
    // When a name is left out, the next option lands in its place. Searching from position 0
    // matches only a leading "--", so "my--folder" is accepted.
    if (value.rfind("--", 0) == 0) return "needs a folder name, not the option " + value;
    return "";
}

std::string FrameCount(const std::string& value) {
    double d;
    // "1e3" passes as 1000 and "2.5" does not. NaN is refused here too, as it never equals
    // anything.
    if (!ReadDouble(value, d) || d != std::floor(d)) return value + " is not a whole number of frames";
    // Infinity equals its own floor, so it gets past the line above and is caught by the range.
    if (!(d >= 0 && d <= INT_MAX)) return value + " is outside 0 to 2147483647 frames";
    return "";
}

std::string GameSeconds(const std::string& value) {
    double d;
    if (!ReadDouble(value, d)) return value + " is not a number of seconds";
    // strtod turns a number too large for a double, such as "1e999", into infinity, which is
    // refused here.
    if (!std::isfinite(d) || d < 0) return value + " is outside 0 to any finite number of seconds";
    return "";
}

std::string StepSeconds(const std::string& value) {
    double d;
    if (!ReadDouble(value, d)) return value + " is not a number of seconds";
    // Negating the in-range test also refuses NaN, for which both comparisons are false.
    if (!(d >= 0.0001 && d <= 1.0)) return value + " is outside 0.0001 to 1 seconds";
    return "";
}

std::string Seed(const std::string& value) {
    const std::string bounds = " is outside 0 to 18446744073709551615";
    if (value.empty()) return "needs a number";
    // strtoull would take the minus sign and wrap the value round to a large positive one, so it
    // is caught first, with the range message.
    if (value[0] == '-') return value + bounds;
    for (char c : value)
        if (c < '0' || c > '9') return value + " is not a whole number";
    errno = 0;
    char* end = nullptr;
    std::strtoull(value.c_str(), &end, 10);
    // Only digits are left by now, so ERANGE can only mean too large: 18446744073709551616 is the
    // first value refused.
    if (errno == ERANGE) return value + bounds;
    return "";
}

std::string ScriptFile(const std::string& value) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overloads do not throw; a path that cannot be looked up counts as not
    // existing.
    if (!fs::exists(value, ec)) return value + " does not exist";
    if (!fs::is_regular_file(value, ec)) return value + " is not a regular file";
    const auto size = fs::file_size(value, ec);
    if (ec) return value + " cannot be read: " + ec.message();
    if (size > eng::kMaxScriptBytes) return value + " is larger than 4 MB";
    return "";
}

std::string WallClock(const std::string& value) {
    if (eng::ParseLocalTime(value)) return "";
    // A date whose year the clock cannot name: say which years it can.
    std::size_t digits = 0;
    while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits]))) ++digits;
    // A year such as 12026 is refused by its length before stoi is reached, so a long run of
    // digits cannot overflow it.
    if (digits >= 4 && digits < value.size() && value[digits] == '-') {
        const std::string year = value.substr(0, digits);
        if (digits > 4 || std::stoi(year) < eng::kFirstClockYear || std::stoi(year) > eng::kLastClockYear)
            return "the year " + year + " is outside " + std::to_string(eng::kFirstClockYear) + " to " +
                   std::to_string(eng::kLastClockYear);
    }
    return "needs a date and time with its UTC offset, e.g. 2026-12-26T09:30:00+01:00 (got \"" + value + "\")";
}

std::string Consent(const std::string& value) {
    return value == "required" || value == "obtained" || value == "notrequired" ? ""
                                                                                : "must be required, obtained or notrequired";
}

std::string Notifications(const std::string& value) {
    return value == "ask" || value == "allow" || value == "deny" ? "" : "must be ask, allow or deny";
}

std::string Intent(const std::string& value) {
    if (value.empty()) return "must not be empty";
    if (value.rfind("--", 0) == 0) return "must be an intent, not another option";
    return "";
}

std::string AdsFill(const std::string& value) {
    const auto answer = [](const std::string& a) { return a == "fill" || a == "nofill" || a == "fail"; };
    // For "mediation=nofill" eq is 9, which splits it into the network and the answer. Without an
    // equals sign the whole text is the answer.
    const std::size_t eq = value.find('=');
    if (eq == std::string::npos)
        return answer(value) ? "" : "must be fill, nofill or fail, or NETWORK=ANSWER (mediation, secondary, appopen)";
    const std::string network = value.substr(0, eq);
    if (network != "mediation" && network != "secondary" && network != "appopen")
        return "the network must be mediation, secondary or appopen (got \"" + network + "\")";
    return answer(value.substr(eq + 1)) ? "" : "the answer must be fill, nofill or fail";
}

std::string RemoteFetch(const std::string& value) {
    return value == "success" || value == "throttled" || value == "failed" || value == "pending" ||
                   value == "unavailable"
               ? ""
               : "must be success, throttled, failed, pending or unavailable";
}

// Shares the script's rules, so a change to ScriptFile changes both.
std::string RemoteValuesFile(const std::string& value) { return ScriptFile(value); }

std::string DeviceRamMb(const std::string& value) {
    double d;
    if (!ReadDouble(value, d) || d != std::floor(d)) return value + " is not a whole number of MB";
    if (!(d >= 0 && d <= 1048576)) return value + " is outside 0 to 1048576 MB";
    return "";
}

bool ReadScreenSize(const std::string& value, int& width, int& height) {
    const std::size_t x = value.find('x');
    // Both sides need a digit: "x720" fails because x is 0, and "1280x" because x + 1 reaches the
    // size, 5.
    if (x == std::string::npos || x == 0 || x + 1 >= value.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(value[i]))) return false;
    if (x > 6 || value.size() - x - 1 > 6) return false;  // far out of bounds anyway
    // At most six digits a side keep atoi within an int. The outputs are written only for a
    // well-formed text.
    width = std::atoi(value.substr(0, x).c_str());
    height = std::atoi(value.substr(x + 1).c_str());
    return true;
}

std::string ScreenSize(const std::string& value) {
    int w = 0, h = 0;
    if (!ReadScreenSize(value, w, h)) return value + " is not WIDTHxHEIGHT in whole pixels";
    if (w < 320 || w > 7680 || h < 240 || h > 4320) return value + " is outside 320x240 to 7680x4320";
    return "";
}

}  // namespace garmora::app::checks
