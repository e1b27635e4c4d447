/*
 * Produces local times from either the system clock or a manually moved one, and converts them to
 * and from ISO 8601 text. Both kinds of clock add the accumulated moved_ to a base: the stored
 * start or the system's current time. The text functions turn ticks into a calendar date and back
 * by integer day arithmetic, without the C library's calendar, which serves only to find the
 * system's UTC offset.
 */
#include "engine/core/LocalClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {

namespace {
using Ticks = WallClock::duration;  // 100 ns

std::chrono::nanoseconds Seconds(double s) {
    // llround has no meaningful result for NaN or infinity, so those count as no time at all.
    if (!std::isfinite(s)) return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds(static_cast<long long>(std::llround(s * 1e9)));
}

int SystemOffsetAt(WallClock::time_point t) {
    // Floor rather than truncation keeps moments before 1970 in the right second: -0.5 s becomes
    // -1, not 0.
    const std::time_t tt = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count());
    std::tm local{};
    localtime_r(&tt, &local);
    return static_cast<int>(local.tm_gmtoff);
}

// Days since 1970-01-01 of a civil date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are moved down first to land in the right
    // 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year. For 2024-05-01 the month index is 2 and doy is 61; with era 5
    // and yoe 24, doe is 8827 and the result 730485 + 8827 - 719468 = 19844.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days passed so far, so that dividing by 365 gives a year
    // from 0 to 399 even on an era's last day.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February, and the next line moves
    // those back into the following calendar year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool Days(int y, int m, int d) {
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table allows 29 days in February; the leap test below then refuses the 29th in years
    // such as 2023 or 2100.
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}
}  // namespace

LocalClock LocalClock::System() { return LocalClock{}; }

LocalClock LocalClock::Manual(LocalTime start) {
    LocalClock c;
    c.manual_ = true;
    c.start_ = start;
    return c;
}

LocalTime LocalClock::SystemNow() {
    const auto now = WallClock::now();
    return {now, SystemOffsetAt(now)};
}

LocalTime LocalClock::Now() const {
    if (manual_) return {start_.utc + std::chrono::duration_cast<WallClock::duration>(moved_), start_.utcOffsetSeconds};
    const auto at = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(moved_);
    // The offset is looked up at the shifted moment, so shifting across a daylight saving change
    // changes it too.
    return {at, SystemOffsetAt(at)};
}

void LocalClock::Advance(double seconds) {
    // A manual clock never runs backwards here; Shift is the way to do that.
    if (manual_ && seconds > 0) moved_ += Seconds(seconds);
}

void LocalClock::Shift(double seconds) { moved_ += Seconds(seconds); }

void LocalClock::Set(LocalTime t) {
    if (manual_) {
        start_ = t;
        // The new start already is the wanted moment, so earlier movement must not be added again.
        moved_ = std::chrono::nanoseconds(0);
    } else {
        moved_ = std::chrono::duration_cast<std::chrono::nanoseconds>(t.utc - WallClock::now());
    }
}

std::string FormatLocalTime(LocalTime t) {
    // Adding the offset gives the local time of day, which the rest splits as if it were UTC.
    const long long ticks = std::chrono::duration_cast<Ticks>(t.utc.time_since_epoch()).count() +
                            static_cast<long long>(t.utcOffsetSeconds) * 10000000LL;
    long long secs = ticks / 10000000, frac = ticks % 10000000;
    // Remainders take the sign of the dividend, so times before 1970 borrow from the next larger
    // unit. One tick before the epoch becomes second -1 with fraction 9999999, then day -1 with
    // 86399 seconds: 23:59:59.9999999 on 1969-12-31.
    if (frac < 0) {
        frac += 10000000;
        --secs;
    }
    long long days = secs / 86400, rest = secs % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    long long y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    // The sign is printed separately, so hours and minutes come from the magnitude: -12600 gives
    // -03:30.
    const int off = t.utcOffsetSeconds < 0 ? -t.utcOffsetSeconds : t.utcOffsetSeconds;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02d:%02d", y, m, d, rest / 3600,
                  (rest % 3600) / 60, rest % 60, frac, t.utcOffsetSeconds < 0 ? '-' : '+', off / 3600, (off % 3600) / 60);
    return buf;
}

std::optional<LocalTime> ParseLocalTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
    // n is the number of characters consumed; requiring 19 refuses shortened fields such as
    // 2024-5-01.
    if (text.size() < 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6 ||
        n != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T')
        return std::nullopt;
    if (y < kFirstClockYear || y > kLastClockYear || !Days(y, mo, d) || h > 23 || mi > 59 || s > 59) return std::nullopt;
    std::size_t i = 19;
    long long frac = 0;
    int digits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int read = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Digits past the seventh are read but dropped without rounding, as a tick is the
            // finest step. Shorter fractions are padded below, so .5 becomes 5000000 ticks.
            if (digits < 7) {
                frac = frac * 10 + (text[i] - '0');
                ++digits;
            }
            ++i;
            ++read;
        }
        if (read == 0 || read > 9) return std::nullopt;
        for (; digits < 7; ++digits) frac *= 10;
    }
    int offset = 0;
    if (i < text.size() && (text[i] == 'Z' || text[i] == 'z')) {
        ++i;
    } else if (i + 6 == text.size() && (text[i] == '+' || text[i] == '-') && text[i + 3] == ':') {
        int oh = 0, om = 0, m = 0;
        if (std::sscanf(text.c_str() + i + 1, "%2d:%2d%n", &oh, &om, &m) != 2 || m != 5 || oh > 23 || om > 59)
            return std::nullopt;
        offset = (text[i] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        i += 6;
    } else {
        return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // Local time minus its offset is UTC: 14:03:27+02:00 is stored as 12:03:27.
    const long long secs =
        DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400LL + h * 3600LL + mi * 60LL + s - offset;
    // Even the end of year 9999 is about 2.5e18 ticks, which fits in 64 bits.
    const auto utc = WallClock::time_point(Ticks(secs * 10000000LL + frac));
    return LocalTime{utc, offset};
}

}  // namespace eng
