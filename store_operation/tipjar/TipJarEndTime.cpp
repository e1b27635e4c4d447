/*
 * Converts the end of a tip jar period to and from its stored text. Writing cuts the time to whole
 * seconds and removes any fraction from the formatted text. Reading tries ISO first and then
 * rewrites a culture's form as ISO, so both forms pass through the same parser.
 */
#include "store_operation/tipjar/TipJarEndTime.h"

#include <chrono>
#include <cstdio>

namespace garmora {

std::string TipJarEndTimeText(eng::LocalTime t) {
    t.utc = std::chrono::floor<std::chrono::seconds>(t.utc);
    std::string text = eng::FormatLocalTime(t);
    // Whole seconds: the fraction goes.
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        // The search for the offset starts at the dot, past the hyphens of the date:
        // "21:30:00.000+01:00" becomes "21:30:00+01:00".
        const auto sign = text.find_first_of("+-Z", dot);
        text.erase(dot, sign == std::string::npos ? std::string::npos : sign - dot);
    }
    return text;
}

namespace {

// A culture's date and time as "yyyy-MM-ddTHH:mm:ss" plus the offset, or "" when it is not one.
std::string CultureToIso(const std::string& text, int utcOffsetSeconds) {
    int a = 0, b = 0, y = 0, h = 0, mi = 0, s = 0, n = 0;
    char sep1 = 0, sep2 = 0;
    char ampm[3] = {0, 0, 0};
    int day = 0, month = 0;
    // The eight counts the stored fields; %n adds nothing to it and only marks where the rest of
    // the text begins.
    if (std::sscanf(text.c_str(), "%d%c%d%c%d %d:%d:%d%n", &a, &sep1, &b, &sep2, &y, &h, &mi, &s, &n) != 8 || sep1 != sep2 ||
        (sep1 != '/' && sep1 != '.' && sep1 != '-'))
        return {};
    std::string rest = text.substr(static_cast<std::size_t>(n));
    while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
    if (!rest.empty()) {
        if (rest.size() != 2 || std::sscanf(rest.c_str(), "%2c", ampm) != 1) return {};
        const std::string m(ampm, 2);
        if (m != "AM" && m != "PM" && m != "am" && m != "pm") return {};
        if (h < 1 || h > 12) return {};
        const bool pm = m == "PM" || m == "pm";
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 9 PM gives 21.
        h = h % 12 + (pm ? 12 : 0);
        month = a;  // the 12-hour cultures write the month first
        day = b;
    } else {
        day = a;
        month = b;
    }
    // A month above 12 shows that the order was the other way round: "12/26/2026 21:30:00" becomes
    // 26 December. When both numbers are 12 or less, the order assumed above stands.
    if (month > 12 && day <= 12) std::swap(month, day);
    if (month < 1 || month > 12 || day < 1 || day > 31 || h > 23 || mi > 59 || s > 59) return {};
    const int off = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", y, month, day, h, mi, s,
                  utcOffsetSeconds < 0 ? '-' : '+', off / 3600, (off % 3600) / 60);
    return buf;
}

}  // namespace

std::optional<eng::LocalTime> ReadTipJarEndTime(const std::string& text, int utcOffsetSeconds) {
    if (auto iso = eng::ParseLocalTime(text)) return iso;
    const std::string culture = CultureToIso(text, utcOffsetSeconds);
    if (culture.empty()) return std::nullopt;
    auto t = eng::ParseLocalTime(culture);
    if (t) t->utcOffsetSeconds = utcOffsetSeconds;
    return t;
}

}  // namespace garmora
