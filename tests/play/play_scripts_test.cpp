// Every input script under tests/play/scripts plays against the real game, headless, in a fresh
// data folder, and must end with exit code 0 (each expect-text line holding). Beside NAME.script,
// NAME.expect.json holds the snapshot values that must match at the end: a subset of the
// snapshot (keys it leaves out are not compared; lists are compared whole, item by item).
// NAME.analytics.json, when present, lists design events that analytics.jsonl must hold in that
// order (other lines may come between them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// Gives stems, not paths: a file day-1.script comes back as "day-1", and PlayScript adds .script,
// .analytics.json or .expect.json to it again. The companion files end in .json, so they are left
// out. Subfolders are not searched, and a missing folder throws.
std::vector<std::string> Scripts() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(GARMORA_PLAY_SCRIPTS))
        if (e.path().extension() == ".script") out.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting keeps the test order the same from one machine to
    // the next.
    std::sort(out.begin(), out.end());
    return out;
}

using Json = nlohmann::ordered_json;  // differences in the order the expectations are written

// Numbers match by value, not by JSON type: 392 in an expectation equals 392.0 in the snapshot,
// and a gap of up to 1e-9 is forgiven. Text, booleans and null must be exactly equal, and a string
// never matches a number.
bool SameValue(const Json& expected, const Json& actual) {
    if (expected.is_number() && actual.is_number())
        return std::abs(expected.get<double>() - actual.get<double>()) <= 1e-9;
    return expected == actual;
}

// Every place where the snapshot differs from the expected values, as "path: expected X, got Y".
void Differences(const Json& expected, const Json& actual, const std::string& path, std::vector<std::string>& out) {
    const std::string where = path.empty() ? "(snapshot)" : path;
    if (expected.is_object()) {
        if (!actual.is_object()) {
            out.push_back(where + ": expected an object, got " + actual.dump());
            return;
        }
        // Walking the expected keys alone is what makes the comparison a subset. An expected null
        // still needs its key to be there: a missing key is reported, not read as null.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const std::string sub = path.empty() ? it.key() : path + "." + it.key();
            if (!actual.contains(it.key()))
                out.push_back(sub + ": expected " + it.value().dump() + ", missing");
            else
                Differences(it.value(), actual.at(it.key()), sub, out);
        }
        return;
    }
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size())
            out.push_back(where + ": expected " + std::to_string(expected.size()) + " items, got " +
                          std::to_string(actual.size()) + ": " + actual.dump());
        // A wrong length does not end the comparison: the shared leading items are still checked,
        // so one run shows both problems. Items go through Differences again, so an object inside
        // a list may also leave out keys.
        for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
            Differences(expected[i], actual[i], where + "[" + std::to_string(i) + "]", out);
        return;
    }
    if (!SameValue(expected, actual)) out.push_back(where + ": expected " + expected.dump() + ", got " + actual.dump());
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(SnapshotExpectations, ListEveryDifferenceAndIgnoreKeysLeftOut) {
    const Json actual = Json::parse(R"({"player": {"cash": 392.0, "energy": 20, "position": [1.5, 0.9, 1.2]},
        "deliveries": {"queued": 0, "boxes": [{"contents": "White Basic Tee", "items": 12}]}, "hint": null})");
    std::vector<std::string> none;
    Differences(Json::parse(R"({"player": {"cash": 392}, "deliveries": {"queued": 0}})"), actual, "", none);
    EXPECT_EQ(none, std::vector<std::string>{});

    std::vector<std::string> found;
    Differences(Json::parse(R"({"player": {"cash": 500, "carryingBox": false},
        "deliveries": {"boxes": [{"contents": "Striped Tee", "items": 12}, {"items": 6}]}, "hint": {"red": true}})"),
                actual, "", found);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "player.cash: expected 500, got 392.0",
                         "player.carryingBox: expected false, missing",
                         "deliveries.boxes: expected 2 items, got 1: [{\"contents\":\"White Basic Tee\",\"items\":12}]",
                         "deliveries.boxes[0].contents: expected \"Striped Tee\", got \"White Basic Tee\"",
                         "hint: expected an object, got null",
                     }));
}

// The design events of an analytics.jsonl, in file order.
std::vector<std::string> DesignEvents(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    // If the file cannot be opened the loop runs zero times; the empty result then makes
    // NotInOrder name the first wanted event as never sent.
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a broken line parses to a discarded value, which is not an object
        // and is skipped.
        const Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("service", "") == "gameAnalytics" && j.value("kind", "") == "design")
            out.push_back(j.value("name", ""));
    }
    return out;
}

// "" when `wanted` comes in `events` in that order, else what is missing.
std::string NotInOrder(const std::vector<std::string>& wanted, const std::vector<std::string>& events) {
    auto at = events.begin();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // Taking the earliest match leaves the most events for the rest, so this greedy search
        // finds the order whenever it exists.
        at = std::find(at, events.end(), wanted[i]);
        if (at == events.end())
            return "\"" + wanted[i] + "\" " + (i == 0 ? std::string("never sent") : "not sent after \"" + wanted[i - 1] + "\"");
        // Move past the match so one sent event cannot serve two wanted ones: with Day_Start_1
        // sent once at index 0 and wanted twice, the second search starts at index 1 and reaches
        // the end.
        ++at;
    }
    return "";
}

TEST(AnalyticsOrder, EachEventMustFollowTheOneBefore) {
    const std::vector<std::string> sent = {"Day_Start_1", "Checkouts_Interstitial_Show", "AdBreak_Interstitial_Show"};
    EXPECT_EQ(NotInOrder({"Checkouts_Interstitial_Show", "AdBreak_Interstitial_Show"}, sent), "");
    EXPECT_EQ(NotInOrder({"AdBreak_Interstitial_Show", "Checkouts_Interstitial_Show"}, sent),
              "\"Checkouts_Interstitial_Show\" not sent after \"AdBreak_Interstitial_Show\"");
    EXPECT_EQ(NotInOrder({"CheckLoadAd"}, sent), "\"CheckLoadAd\" never sent");
    EXPECT_EQ(NotInOrder({"Day_Start_1", "Day_Start_1"}, sent), "\"Day_Start_1\" not sent after \"Day_Start_1\"");
}

class PlayScript : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayScript, PlaysToTheEnd) {
    testsupport::TempDir data;
    // The command changes folder before it starts the game, so a relative path in this macro would
    // be looked up in the data folder.
    const std::string script = std::string(GARMORA_PLAY_SCRIPTS) + "/" + GetParam() + ".script";
    const std::string state = (data.path() / "state.json").string();
    // Run inside the data folder, so a script's relative screenshot paths land there too.
    const std::string cmd = "cd " + data.path().string() + " && " + std::string(GARMORA_BINARY) +
                            " --headless --data-dir " + data.path().string() +
                            " --script " + script + " --dump-state " + state + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The pipe is read to its end first, since a game with more output than the pipe holds would
    // block while pclose waits for it. The result is a wait status, which the macros below turn
    // into an exit code.
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    ASSERT_TRUE(std::filesystem::exists(state));

    const std::filesystem::path orderFile =
        std::filesystem::path(GARMORA_PLAY_SCRIPTS) / (GetParam() + ".analytics.json");
    if (std::filesystem::exists(orderFile)) {
        const Json wanted = Json::parse(std::ifstream(orderFile), nullptr, false);
        // Broken JSON is discarded rather than thrown, and a discarded value is no array, so this
        // check covers both cases.
        ASSERT_TRUE(wanted.is_array()) << orderFile << " must be a list of event names";
        EXPECT_EQ(NotInOrder(wanted.get<std::vector<std::string>>(), DesignEvents(data.path() / "analytics.jsonl")), "")
            << orderFile.filename().string();
    }

    const std::filesystem::path expectFile =
        std::filesystem::path(GARMORA_PLAY_SCRIPTS) / (GetParam() + ".expect.json");
    // This return ends the test, so a check that does not need the expectations has to come before
    // it.
    if (!std::filesystem::exists(expectFile)) return;
    const Json expected = Json::parse(std::ifstream(expectFile), nullptr, false);
    ASSERT_FALSE(expected.is_discarded()) << expectFile << " is not valid JSON";
    const Json actual = Json::parse(std::ifstream(state), nullptr, false);
    ASSERT_FALSE(actual.is_discarded()) << state << " is not valid JSON";
    std::vector<std::string> differences;
    Differences(expected, actual, "", differences);
    EXPECT_TRUE(differences.empty()) << expectFile.filename().string() << ":\n" << Joined(differences);
}

// The folder is read when the test program starts, so a new script becomes a test of its own with
// no edit here.
INSTANTIATE_TEST_SUITE_P(Scripts, PlayScript, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string n = i.param;
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // rejects duplicates: a-b and a_b would both become a_b.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
