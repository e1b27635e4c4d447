// The serve-until command's arguments: TEXT (quoted when it needs to be) and SECONDS.
#include <gtest/gtest.h>

#include <string>

#include "scene/ServeUntil.h"

namespace garmora {
namespace {

// Runs ParseServeUntilArgs over a table of argument strings, comparing the returned error first
// and the two outputs for accepted rows.
TEST(ServeUntilArgs, TextThenSeconds) {
    // The accepted rows split at the last word: "Next Day 30.5" gives "Next Day" and 30.5, while
    // quotes keep the outer spaces of " Next Day ".
    const struct {
        const char* args;
        const char* error;  // empty: accepted
        const char* text;
        double seconds;
    } cases[] = {
        {"dayEndBtn 200", "", "dayEndBtn", 200},
        {"Next Day 30.5", "", "Next Day", 30.5},
        {"\" Next Day \" 30", "", " Next Day ", 30},
        {"  dayEndBtn   200  ", "", "dayEndBtn", 200},
        {"dayEndBtn", "missing SECONDS", "", 0},
        {"200", "missing SECONDS", "", 0},
        {"", "missing TEXT and SECONDS", "", 0},
        {"dayEndBtn 0", "SECONDS must be a number above 0 and at most 86400", "", 0},
        {"dayEndBtn -3", "SECONDS must be a number above 0 and at most 86400", "", 0},
        {"dayEndBtn 86401", "SECONDS must be a number above 0 and at most 86400", "", 0},
        {"dayEndBtn 2s", "SECONDS must be a number above 0 and at most 86400", "", 0},
        {"dayEndBtn nan", "SECONDS must be a number above 0 and at most 86400", "", 0},
        {"\"dayEndBtn 20", "unterminated quote", "", 0},
    };
    for (const auto& c : cases) {
        std::string text;
        double seconds = 0;
        EXPECT_EQ(ParseServeUntilArgs(c.args, text, seconds), c.error) << c.args;
        // A refused row stops at its error, so its empty text and 0 are fillers, not a statement
        // of what the parser leaves in the outputs.
        if (*c.error == '\0') {
            EXPECT_EQ(text, c.text) << c.args;
            EXPECT_EQ(seconds, c.seconds) << c.args;
        }
    }
}

}  // namespace
}  // namespace garmora
