// The local wall clock: its text form, a headless run's clock moving with the frames only.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"

using namespace eng;

// The first two rows name one instant: 09:30 at +01:00 is 08:30 UTC, so both give 1798273800 and
// differ only in offset. Shorter input, such as Z or a single fraction digit, comes back with
// seven digits and a numeric offset.
TEST(LocalClockText, ReadsWithItsOffsetAndWritesItBack) {
    const struct {
        const char* text;
        const char* written;  // null: as read
        long long unixSeconds;
        int offset;
    } cases[] = {
        {"2026-12-26T09:30:00.0000000+01:00", nullptr, 1798273800, 3600},
        {"2026-12-26T08:30:00Z", "2026-12-26T08:30:00.0000000+00:00", 1798273800, 0},
        {"2024-02-29T23:59:59.1234567-05:30", nullptr, 1709270999, -19800},
        {"1970-01-01T00:00:00.5+00:00", "1970-01-01T00:00:00.5000000+00:00", 0, 0},
        // The clock's first and last years, past the end of the system clock's nanoseconds.
        {"1970-01-01T00:30:00.0000000+01:00", nullptr, -1800, 3600},
        {"9999-12-31T23:59:59.9999999+00:00", nullptr, 253402300799, 0},
    };
    for (const auto& c : cases) {
        const auto t = ParseLocalTime(c.text);
        ASSERT_TRUE(t) << c.text;
        // duration_cast drops the fraction, so the row half a second past the epoch expects 0.
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(t->utc.time_since_epoch()).count(), c.unixSeconds)
            << c.text;
        EXPECT_EQ(t->utcOffsetSeconds, c.offset) << c.text;
        EXPECT_EQ(FormatLocalTime(*t), c.written ? c.written : c.text);
    }
    // The lower limit goes by the local date: 1969-12-31T23:59:59Z is refused, while 00:30 on 1
    // January 1970 at +01:00 is read above although its UTC time is negative.
    for (const char* bad : {"", "yesterday", "2026-12-26", "2026-12-26T09:30:00", "2026-13-01T00:00:00+00:00",
                            "2025-02-29T00:00:00+00:00", "2026-12-26T24:00:00+00:00", "2026-12-26T09:30:00+01",
                            "2026-12-26T09:30:00.+01:00", "2026-12-26T09:30:00+01:00 ", "1969-12-31T23:59:59Z",
                            "0000-01-01T00:00:00Z", "10000-01-01T00:00:00Z"})
        EXPECT_FALSE(ParseLocalTime(bad)) << bad;
}

TEST(LocalClock, AHeadlessClockMovesWithTheFramesRealTimeAndWhenShifted) {
    EngineOptions o;
    o.wallClockStart = ParseLocalTime("2026-12-26T23:59:59.0000000+02:00");
    Engine e(o);
    e.time().timeScale = 0;  // game time stands still; the clock does not
    // Four steps of 0.5 s make 2 s, which carries 23:59:59 over midnight to 00:00:01.
    for (int i = 0; i < 4; ++i) e.Step(0.5f);
    EXPECT_EQ(FormatLocalTime(e.localClock().Now()), "2026-12-27T00:00:01.0000000+02:00");
    e.localClock().Shift(-7200);
    EXPECT_EQ(FormatLocalTime(e.localClock().Now()), "2026-12-26T22:00:01.0000000+02:00");
}
