// The headless runner as a user starts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

int RunGame(const std::string& env, const std::string& args, std::string* output) {
    std::string cmd = env + " " + std::string(GARMORA_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunGame(const std::string& args, std::string* output = nullptr) { return RunGame("", args, output); }

TEST(HeadlessRunner, RunsFramesInTheGivenDataFolderAndExitsCleanly) {
    testsupport::TempDir dir;
    std::string out;
    EXPECT_EQ(RunGame("--headless --frames 120 --data-dir " + dir.path().string(), &out), 0) << out;
    EXPECT_TRUE(std::filesystem::exists(dir.path()));
}

TEST(HeadlessRunner, HelpListsTheOptionsAndBadArgumentsAreRefused) {
    std::string out;
    EXPECT_EQ(RunGame("--help", &out), 0);
    for (const char* opt : {"--headless", "--data-dir", "--frames", "--seconds", "--step"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
    EXPECT_EQ(RunGame("--headless --frames -3", &out), 2) << out;
    EXPECT_EQ(RunGame("--headless --frames 10 --seconds 1", &out), 2) << out;
    EXPECT_EQ(RunGame("--no-such-option", &out), 2) << out;
}

}  // namespace

namespace {

TEST(HeadlessRunner, BrokenContentIsRefusedAtStartNamingFileAndField) {
    testsupport::TempDir assets, data;
    std::filesystem::copy(GARMORA_SOURCE_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
    {
        std::ofstream out(assets.path() / "layout" / "store.json");
        out << R"({"objects": [{"kind": "spaceship", "name": "X", "position": [0, 0, 0]}]})";
    }
    std::string out;
    const int code = RunGame("GARMORA_ASSETS_DIR=" + assets.path().string(),
                             "--headless --frames 5 --data-dir " + data.path().string(), &out);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("store.json"), std::string::npos) << out;
    EXPECT_NE(out.find("spaceship"), std::string::npos) << out;
    EXPECT_NE(out.find("not starting"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.sqlite")) << "nothing was started";
}

}  // namespace

namespace {

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same script twice, each in a fresh data folder, piles the boxes the same way: the truck's
// real-time stop runs on the stepped clock, as everything else headless does.
TEST(HeadlessRunner, TheSameScriptTwiceLeavesTheBoxesInTheSamePlaces) {
    testsupport::TempDir work;
    const auto script = work.path() / "three_boxes.script";
    std::ofstream(script) << "frames 60\nclick Store\nframes 10\n"
                             "click Add to Cart\nframes 2\nclick Add to Cart\nframes 2\nclick Add to Cart\nframes 2\n"
                             "click Buy\nframes 30\nwait 70\nwait-real 3\n";
    std::string snapshots[2];
    for (int run = 0; run < 2; ++run) {
        testsupport::TempDir data;
        const auto dump = work.path() / ("run" + std::to_string(run) + ".json");
        std::string out;
        ASSERT_EQ(RunGame("--headless --data-dir " + data.path().string() + " --script " + script.string() +
                              " --dump-state " + dump.string(),
                          &out),
                  0)
            << out;
        snapshots[run] = ReadText(dump);
    }
    const auto at = snapshots[0].find("\"deliveries\"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(snapshots[0].find("\"position\"", at), std::string::npos) << "the boxes are there";
    EXPECT_EQ(snapshots[0], snapshots[1]);
}

}  // namespace
