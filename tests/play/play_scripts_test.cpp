// Every input script under tests/play/scripts plays against the real game, headless, in a fresh
// data folder, and must end with exit code 0 (each expect-text line holding).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

std::vector<std::string> Scripts() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(GARMORA_PLAY_SCRIPTS))
        if (e.path().extension() == ".script") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class PlayScript : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayScript, PlaysToTheEnd) {
    testsupport::TempDir data;
    const std::string script = std::string(GARMORA_PLAY_SCRIPTS) + "/" + GetParam() + ".script";
    const std::string state = (data.path() / "state.json").string();
    const std::string cmd = std::string(GARMORA_BINARY) + " --headless --data-dir " + data.path().string() +
                            " --script " + script + " --dump-state " + state + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_TRUE(std::filesystem::exists(state));
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayScript, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string n = i.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
