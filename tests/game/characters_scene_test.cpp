// The characters harness as a user runs it: booted with --scene or loaded by a script.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"

namespace {

// Runs the built game as a separate headless process and judges it from outside, by its exit code,
// its printed text and the files it leaves. RunGame does this for the tests, each of which gives
// it a fresh temporary folder. It returns the exit code, or -1 if the process could not be started
// or did not exit normally; when it cannot start, output is left untouched. Tests that need
// details ask for a state dump and read that JSON after the run has succeeded.
int RunGame(const std::string& dir, const std::string& args, std::string* output) {
    // The cd makes relative names in args and scripts resolve inside dir, and 2>&1 puts error
    // messages into the captured text as well.
    const std::string cmd = "cd " + dir + " && " + std::string(GARMORA_BINARY) + " --headless --data-dir " + dir +
                            "/data " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose waits for the game to end. It comes after the pipe has been read to its end, so the
    // game cannot hang on a full pipe.
    const int status = pclose(p);
    *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CharactersScene, TheScriptSeesEveryoneWalkArriveAndFireTheirClipEvents) {
    testsupport::TempDir dir;
    const std::string state = (dir.path() / "state.json").string();
    std::string out;
    ASSERT_EQ(RunGame(dir.path().string(),
                  "--script " + std::string(GARMORA_PLAY_SCRIPTS) + "/characters.script --dump-state " + state, &out),
              0)
        << out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "characters.png"));
    std::ifstream in(state);
    const auto snap = nlohmann::json::parse(in);
    const auto& people = snap.at("characters");
    for (const char* t : {"CustomerF1", "CustomerM1", "CustomerF2", "CustomerM2", "CashierF1", "CashierM1",
                          "PedestrianF1", "PedestrianM1"}) {
        SCOPED_TRACE(t);
        // Checked first because operator[] on a const json object requires the key to exist.
        ASSERT_TRUE(people.contains(t));
        EXPECT_EQ(people[t]["template"], t);
    }
    // The pedestrians walked their street to its end and stand.
    for (const char* p : {"PedestrianF1", "PedestrianM1"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(people[p]["agent"]["pathPending"], false);
        EXPECT_EQ(people[p]["agent"]["remaining"], 0.0);
        EXPECT_EQ(people[p]["animator"]["state"], "Idle");
    }
    // The shoppers walk their loops.
    EXPECT_EQ(people["CustomerF1"]["animator"]["state"], "Walk");
    EXPECT_EQ(people["CustomerF1"]["animator"]["parameters"]["MoveState"], 1);
    // The customer at the counter paid, collected its change (ending the checkout) and looks at the player.
    const auto& watcher = people.at("Watcher");
    // value() gives 0 for an event that is not in the dump, so a missing event fails the
    // comparison instead of throwing.
    EXPECT_GE(watcher["events"].value("ClearCheckoutData", 0), 1);
    EXPECT_GE(watcher["events"].value("SetMobilePhoneState", 0), 1);
    EXPECT_DOUBLE_EQ(watcher["lookAt"].get<double>(), 1.0);
    EXPECT_EQ(people["Reacher"]["animator"]["state"], "Working");
}

// Exit code 2 marks a refused request. The full list of names is part of both expected messages,
// so adding a scene means updating both.
TEST(CharactersScene, UnknownScenesAreRefusedListingTheNames) {
    testsupport::TempDir dir;
    std::string out;
    EXPECT_EQ(RunGame(dir.path().string(), "--scene backstage --frames 1", &out), 2);
    EXPECT_NE(out.find("no scene \"backstage\" (the scenes are splash, gameplay, characters, anim-preview, controls, design-lab)"), std::string::npos) << out;

    // A script naming an unknown scene stops before anything plays: no screenshot is taken.
    std::ofstream(dir.path() / "s.script") << "screenshot before.png\nscene backstage\n";
    EXPECT_EQ(RunGame(dir.path().string(), "--script s.script", &out), 2);
    EXPECT_NE(out.find("line 2: scene: no scene \"backstage\" (the scenes are splash, gameplay, characters, anim-preview, controls, design-lab)"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "before.png"));
}

// No script here: --seconds 1 ends the run, and finding Watcher in the dump shows that the
// characters scene was loaded.
TEST(CharactersScene, BootsWithTheSceneOption) {
    testsupport::TempDir dir;
    const std::string state = (dir.path() / "state.json").string();
    std::string out;
    ASSERT_EQ(RunGame(dir.path().string(), "--scene characters --seconds 1 --dump-state " + state, &out), 0) << out;
    std::ifstream in(state);
    EXPECT_TRUE(nlohmann::json::parse(in).at("characters").contains("Watcher"));
}

}  // namespace
