#pragma once
// The local wall clock: the moment it is now and the offset of local time from UTC, as the player's
// device shows them. In the window it follows the system clock and time zone; headless it starts at
// a given moment (now by default) and moves only with the frames' real time and when a test or
// script sets it on, so a run's absences are exact.
#include <chrono>
#include <optional>
#include <string>

namespace eng {

// The system clock counted in 100 ns ticks, the finest step of the clock's text form. Its moments
// reach far past year 9999 either way; the system clock's nanoseconds end in 2262.
struct WallClock {
    using rep = long long;
    using period = std::ratio<1, 10000000>;
    using duration = std::chrono::duration<rep, period>;
    using time_point = std::chrono::time_point<std::chrono::system_clock, duration>;
    static constexpr bool is_steady = false;
    static time_point now() { return std::chrono::time_point_cast<duration>(std::chrono::system_clock::now()); }
};

// The years a clock text may name (four digits, from the start of Unix time).
constexpr int kFirstClockYear = 1970;
constexpr int kLastClockYear = 9999;

struct LocalTime {
    WallClock::time_point utc{};
    int utcOffsetSeconds = 0;  // east of UTC
};

// A span of whole hours, minutes and seconds.
struct TimeSpan {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    long long TotalSeconds() const { return hours * 3600LL + minutes * 60LL + seconds; }
    bool operator==(const TimeSpan&) const = default;
};

class LocalClock {
public:
    // Follows the system clock and time zone (the window).
    static LocalClock System();
    // Starts at `start` and moves only through Advance and Shift (headless).
    static LocalClock Manual(LocalTime start);
    // The system's time now, with the system's offset at that moment.
    static LocalTime SystemNow();

    LocalTime Now() const;
    bool manual() const { return manual_; }
    // A frame's real time passing (a manual clock only; the system clock moves by itself).
    void Advance(double seconds);
    // Sets the clock on by seconds (back when negative), as when the device's clock is changed or
    // time passes while the app is away.
    void Shift(double seconds);
    // Sets a manual clock to this moment; a system clock keeps the system's offset and is shifted
    // so that it shows it.
    void Set(LocalTime t);

private:
    bool manual_ = false;
    LocalTime start_{};
    std::chrono::nanoseconds moved_{0};  // Advance and Shift so far
};

// ISO 8601 with seven fractional digits and the offset, e.g. 2024-05-01T14:03:27.1234567+02:00.
std::string FormatLocalTime(LocalTime t);
// Parses that form (1 to 9 fractional digits or none, an offset or Z); none when it does not parse
// or names a year outside kFirstClockYear to kLastClockYear.
std::optional<LocalTime> ParseLocalTime(const std::string& text);

}  // namespace eng
