// The headless runner as a user starts it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/FolderBytes.h"
#include "support/RawStore.h"
#include "support/TempDir.h"

namespace {

// Runs the game through the shell and gives back its exit code, or -1 when the command cannot be
// started or does not exit normally. env goes in front as NAME=value. Both strings are pasted in
// unquoted, so the shell splits them at spaces and a path must not contain one. Error output is
// merged into the normal output, and the tests search the two together.
int RunGame(const std::string& env, const std::string& args, std::string* output) {
    std::string cmd = env + " " + std::string(GARMORA_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // Closing comes after the pipe has been read to its end. pclose waits for the command to
    // finish, and what it returns is a wait status, which has to be unpacked before it is an exit
    // code.
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For runs that need no extra environment. With a null output the text is read and dropped.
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
    // Exit code 2 stands for arguments that are refused. Code 1 is kept for a game that got past
    // its arguments and then could not start or finish properly, as later tests show.
    EXPECT_EQ(RunGame("--headless --frames -3", &out), 2) << out;
    EXPECT_EQ(RunGame("--headless --frames 10 --seconds 1", &out), 2) << out;
    EXPECT_EQ(RunGame("--no-such-option", &out), 2) << out;
}

}  // namespace

namespace {

TEST(HeadlessRunner, BrokenContentIsRefusedAtStartNamingFileAndField) {
    testsupport::TempDir assets, data;
    // The game gets a full copy of the assets, so one file can be spoiled without touching the
    // source tree and the spoiled file is the only thing wrong.
    std::filesystem::copy(GARMORA_SOURCE_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
    {
        // Opening the stream empties the copied file first. The block closes it again, so the text
        // is on disk before the game starts.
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
    // The preferences file appears once a game boots, so its absence shows that the content was
    // checked before that.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.sqlite")) << "nothing was started";
}

}  // namespace

namespace {

// Writes the text as play.script and returns its path. The name is fixed, so a second call with
// the same folder replaces the first script, which the loops below rely on, and the expected
// messages quote it. The stream is a temporary that closes at the end of its statement, so the
// file is complete on return.
std::string WriteScript(const testsupport::TempDir& dir, const std::string& text) {
    const auto path = dir.path() / "play.script";
    std::ofstream(path) << text;
    return path.string();
}

// A file that is missing or cannot be opened reads as an empty string, which the wait for the lock
// file further down depends on.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HeadlessRunner, PrefsAreWrittenBeforeABootThatKeepsTheFirstRunDefaults) {
    testsupport::TempDir data, scripts;
    const std::string state = (data.path() / "state.json").string();
    // The "#!" line carries options for the game. currentDay is given here as 7 and on the command
    // line as 12, while TutorialCompleted is given only here, so the snapshot shows both which
    // source wins and that the other's keys survive.
    const std::string script = WriteScript(scripts, "#! --pref currentDay=7 --pref TutorialCompleted=1\nframes 2\n");
    std::string out;
    ASSERT_EQ(RunGame("--headless --data-dir " + data.path().string() + " --script " + script +
                          " --pref currentDay=12 --dump-state " + state,
                      &out),
              0)
        << out;
    const std::string snapshot = ReadAll(state);
    // The command line's --pref comes after the script's; the other keys get their first-run values.
    EXPECT_NE(snapshot.find("\"currentDay\": 12"), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("\"TutorialCompleted\": 1"), std::string::npos);
    EXPECT_NE(snapshot.find("\"playerCash\": 500"), std::string::npos);
    EXPECT_NE(snapshot.find("\"clock\": \"9:00 AM\""), std::string::npos);
}

TEST(HeadlessRunner, BadPrefsAndOptionsLinesAreRefusedNamingThem) {
    testsupport::TempDir data, scripts;
    // Each case puts one bad option either on the command line or on the script's first line,
    // where the message must also name the script and the line. The screen sizes step just over
    // each bound: 319 and 7681 wide, 239 and 4321 high.
    const struct {
        std::string args, script, message;
    } cases[] = {
        {"--pref noSuchKey=1", "", "'noSuchKey' is not a preference of the game"},
        {"--pref currentDay=soon", "", "'currentDay' takes a whole number, not 'soon'"},
        {"--pref playerCash=nan", "", "'playerCash' takes a number"},
        {"--pref currentDay", "", "is not KEY=VALUE"},
        {"", "#! --frames 5\nframes 1\n", "play.script: line 1: '--frames' cannot be given in a script"},
        {"", "#! --seed many\nframes 1\n", "play.script: line 1: --seed: many is not a whole number"},
        {"", "#! --pref\nframes 1\n", "play.script: line 1: --pref needs a value"},
        {"", "#! --pref energy=lots\nframes 1\n", "play.script: line 1: --pref energy=lots: 'energy' takes a whole number"},
        {"", "#! --seed 3 --pref noSuchKey=1\nframes 1\n",
         "play.script: line 1: --pref noSuchKey=1: 'noSuchKey' is not a preference of the game"},
        {"--decimal-separator 5", "", "--decimal-separator"},
        {"", "#! --decimal-separator x\nframes 1\n", "play.script: line 1: --decimal-separator: must be . or ,"},
        {"--ads sometimes", "", "--ads"},
        {"", "#! --ads maybe\nframes 1\n", "play.script: line 1: --ads: must be fill, nofill or fail"},
        {"--ads elsewhere=fill", "", "--ads"},
        {"", "#! --ads elsewhere=fill\nframes 1\n",
         "play.script: line 1: --ads: the network must be mediation, secondary or appopen (got \"elsewhere\")"},
        {"", "#! --ads secondary=maybe\nframes 1\n", "play.script: line 1: --ads: the answer must be fill, nofill or fail"},
        {"--device-ram-mb 1048577", "", "--device-ram-mb"},
        {"", "#! --device-ram-mb -1\nframes 1\n", "play.script: line 1: --device-ram-mb: -1 is outside 0 to 1048576 MB"},
        {"", "#! --device-ram-mb 2.5\nframes 1\n", "--device-ram-mb: 2.5 is not a whole number of MB"},
        {"--screen 319x240", "", "--screen: 319x240 is outside 320x240 to 7680x4320"},
        {"--screen 320x239", "", "--screen: 320x239 is outside 320x240 to 7680x4320"},
        {"--screen 7681x4320", "", "--screen: 7681x4320 is outside 320x240 to 7680x4320"},
        {"--screen 7680x4321", "", "--screen: 7680x4321 is outside 320x240 to 7680x4320"},
        {"--screen 960*720", "", "--screen: 960*720 is not WIDTHxHEIGHT in whole pixels"},
        {"--screen 960x", "", "--screen: 960x is not WIDTHxHEIGHT in whole pixels"},
        {"--screen -960x720", "", "--screen: -960x720 is not WIDTHxHEIGHT in whole pixels"},
        {"--screen 960.5x720", "", "--screen: 960.5x720 is not WIDTHxHEIGHT in whole pixels"},
        {"", "#! --screen 100x100\nframes 1\n", "play.script: line 1: --screen: 100x100 is outside 320x240 to 7680x4320"},
        {"", "#! --screen big\nframes 1\n", "play.script: line 1: --screen: big is not WIDTHxHEIGHT in whole pixels"},
        {"--consent maybe", "", "--consent"},
        {"", "#! --consent yes\nframes 1\n", "play.script: line 1: --consent: must be required, obtained or notrequired"},
        {"--notifications sometimes", "", "--notifications"},
        {"", "#! --notifications ok\nframes 1\n", "play.script: line 1: --notifications: must be ask, allow or deny"},
        {"", "#! --opened-from-notification --seed\nframes 1\n",
         "play.script: line 1: --opened-from-notification: must be an intent, not another option"},
    };
    for (const auto& c : cases) {
        std::string args = "--headless --data-dir " + data.path().string() + " " + c.args;
        // Without a script the run is limited to one frame, so that an option wrongly accepted
        // ends in a failed check and not in an endless game.
        args += c.script.empty() ? " --frames 1" : " --script " + WriteScript(scripts, c.script);
        std::string out;
        EXPECT_EQ(RunGame(args, &out), 2) << c.args << c.script << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    // All the cases share this data folder, so a single one that booted would leave the file
    // behind and fail here.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.sqlite")) << "nothing boots";
}

// The script's line sets the ad fill and the device's memory; the command line wins.
TEST(HeadlessRunner, TheAdOptionsComeFromTheScriptLineUnlessTheCommandLineGivesThem) {
    testsupport::TempDir data, scripts;
    const std::string state = (data.path() / "state.json").string();
    // The two options are split on purpose: the memory is overridden on the command line and the
    // ad answer is not. The three seconds leave time for an unfilled rewarded ad to be asked for
    // again, which the retry count below needs.
    const std::string script = WriteScript(scripts, "#! --ads nofill --device-ram-mb 2048\nwait-real 3\n");
    std::string out;
    ASSERT_EQ(RunGame("--headless --data-dir " + data.path().string() + " --script " + script +
                          " --device-ram-mb 4096 --dump-state " + state,
                      &out),
              0)
        << out;
    const auto snapshot = nlohmann::json::parse(ReadAll(state));
    EXPECT_TRUE(snapshot["ads"]["mediation"]) << "4096 MB from the command line";
    EXPECT_GE(snapshot["ads"]["retries"]["rewarded"].get<int>(), 1) << "no fill from the script";
    EXPECT_FALSE(snapshot["ads"]["loaded"]["rewarded"]);
}

// The screen's size holds at both ends of its range; the command line's wins over the script's.
TEST(HeadlessRunner, TheScreenSizeComesFromTheScriptLineUnlessTheCommandLineGivesIt) {
    testsupport::TempDir data, scripts;
    const std::string state = (data.path() / "state.json").string();
    // The largest size from the script, the smallest from the command line over it, then neither,
    // which gives 1280x720. The runs share one data folder, so the last case also shows that a
    // size is not carried over from an earlier run.
    const struct {
        std::string scriptLine, args;
        std::vector<int> screen;
    } cases[] = {
        {"#! --screen 7680x4320", "", {7680, 4320}},
        {"#! --screen 7680x4320", " --screen 320x240", {320, 240}},
        {"#! --seed 3", "", {1280, 720}},
    };
    for (const auto& c : cases) {
        const std::string script = WriteScript(scripts, c.scriptLine + "\nframes 2\n");
        std::string out;
        ASSERT_EQ(RunGame("--headless --data-dir " + data.path().string() + " --script " + script + c.args +
                              " --dump-state " + state,
                          &out),
                  0)
            << out;
        const auto snapshot = nlohmann::json::parse(ReadAll(state));
        // The parsed sizes are unsigned numbers and those built from the vector are signed. The
        // JSON library compares the two by value, so the arrays can be compared directly.
        EXPECT_EQ(snapshot["camera"]["screen"], nlohmann::json(c.screen)) << c.scriptLine << c.args;
    }
}

// NETWORK=ANSWER steers one network; the entries apply in order, a later one over an earlier.
TEST(HeadlessRunner, AnAdsAnswerCanNameOneNetwork) {
    testsupport::TempDir data, scripts;
    const std::string state = (data.path() / "state.json").string();
    // The plain nofill comes first and covers every network; the two named entries then lift it
    // for mediation and appopen. The secondary network has no entry of its own, so it shows that
    // the plain answer still holds.
    const std::string script = WriteScript(
        scripts, "#! --device-ram-mb 4096 --ads nofill --ads mediation=fill --ads appopen=fill\nwait-real 3\n");
    std::string out;
    ASSERT_EQ(RunGame("--headless --data-dir " + data.path().string() + " --script " + script + " --dump-state " + state,
                      &out),
              0)
        << out;
    const auto ads = nlohmann::json::parse(ReadAll(state))["ads"];
    EXPECT_TRUE(ads["loaded"]["rewarded"]) << "mediation=fill over the plain nofill";
    EXPECT_FALSE(ads["secondary"]["loaded"]["rewarded"]) << "the second network kept nofill";
    EXPECT_TRUE(ads["appOpen"]["loaded"]);
}

TEST(HeadlessRunner, RestartBootsTheGameAgainOnTheSameDataWithoutQuitting) {
    testsupport::TempDir data, scripts;
    const std::string state = (data.path() / "state.json").string();
    // The restart happens inside one process: the script opens the store, lets 15 s of the day
    // pass and boots again. The snapshot is written after that, so it describes the second game.
    const std::string script =
        WriteScript(scripts, "#! --pref TutorialCompleted=1 --pref isOpenShopBtn=1\nwait 0.5\nclick openStoreBtn\n"
                             "wait 15\nrestart\nframes 1\n");
    std::string out;
    ASSERT_EQ(RunGame("--headless --data-dir " + data.path().string() + " --script " + script + " --dump-state " + state,
                      &out),
              0)
        << out;
    const auto snapshot = nlohmann::json::parse(ReadAll(state));
    // The left app saved the running day; the new game goes on from it.
    EXPECT_EQ(snapshot["day"]["state"], 0);
    EXPECT_TRUE(snapshot["day"]["active"]);
    // A first run starts at 9:00, so a reading near 12 can only be the saved day going on. The
    // upper bound catches a clock that ran on too far over the restart.
    EXPECT_GT(snapshot["day"]["timeOfDay"].get<double>(), 11.9);
    EXPECT_LT(snapshot["day"]["timeOfDay"].get<double>(), 12.2);
}

// Values that once ran for ever, aborted, wrapped or were ignored: each is refused with a line
// that names the option and a readable bound, or fails the run.
TEST(HeadlessRunner, HostileOptionsAreRefusedWithReadableReasons) {
    testsupport::TempDir dir, scripts;
    // Starts with a space so that it can be joined to the end of any argument list. The two cases
    // that test the data folder itself leave it out and give their own.
    const std::string data = " --data-dir " + dir.path().string();
    const auto big = scripts.path() / "big.txt";
    {
        std::ofstream out(big, std::ios::binary);
        // (4 << 20) + 1 is 4194305 bytes, one more than 4 MB, so the file is the smallest that
        // must be refused.
        out << std::string((4u << 20) + 1, '#');
    }
    struct Case {
        std::string args;
        int code;
        const char* message;
    };
    // Code 2 marks an option refused up front, code 1 a run that fails. 1e-46 is too small for a
    // float and would become 0, and 18446744073709551616 is one more than 64 unsigned bits hold.
    // /dev/zero never ends, so it has to be refused for its kind and not its size. /dev/full can
    // be opened but fails every write, and /proc takes no new folders even from root.
    const std::vector<Case> cases = {
        {"--headless --step nan" + data, 2, "--step: nan is outside 0.0001 to 1 seconds"},
        {"--headless --step 1e-46" + data, 2, "outside 0.0001 to 1 seconds"},
        {"--headless --step inf" + data, 2, "outside 0.0001 to 1 seconds"},
        {"--headless --step 0" + data, 2, "outside 0.0001 to 1 seconds"},
        {"--headless --seed -1" + data, 2, "--seed: -1 is outside 0 to 18446744073709551615"},
        {"--headless --seed 18446744073709551616" + data, 2, "outside 0 to 18446744073709551615"},
        {"--headless --frames -3" + data, 2, "--frames: -3 is outside 0 to 2147483647 frames"},
        {"--headless --seconds nan" + data, 2, "--seconds: nan is outside 0 to any finite number of seconds"},
        {"--data-dir --headless --frames 1", 2, "--data-dir: needs a folder name, not the option --headless"},
        {"--headless --script /dev/zero" + data, 2, "--script: /dev/zero is not a regular file"},
        {"--headless --script " + big.string() + data, 2, "is larger than 4 MB"},
        {"--headless --frames 1 --screenshot /dev/full" + data, 1, "cannot write '/dev/full'"},
        {"--headless --frames 2 --data-dir /proc/garmora-no-such-folder", 1,
         "garmora: progress cannot be saved: preferences: the data folder /proc/garmora-no-such-folder cannot be created"},
        {"--frames 3" + data, 2, "--frames needs --headless"},
        {"--dump-state x.json" + data, 2, "--dump-state needs --headless"},
        {"--headless --frames 1 --wall-clock 2026-12-26T09:30:00" + data, 2,
         "--wall-clock: needs a date and time with its UTC offset"},
        {"--wall-clock 2026-12-26T09:30:00Z" + data, 2, "--wall-clock needs --headless"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(RunGame(c.args, &out), c.code) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
        // 179769 are the leading digits of the largest double, which takes 309 digits when written
        // out in full. An open upper bound must be put into words instead.
        EXPECT_EQ(out.find("179769"), std::string::npos) << "no 309-digit bound: " << out;
    }
}

TEST(HeadlessRunner, TheSnapshotWritesBytesThatAreNotUtf8AsReplacementCharacters) {
    testsupport::TempDir dir;
    {
        // A store name with a lone continuation byte, as a hand-edited store could hold.
        testsupport::RawStore raw(dir.path() / "prefs.sqlite");
        raw.Exec(testsupport::RawStore::kSchema);
        // The hex bytes are "Jo" followed by 80, which UTF-8 allows only inside a longer
        // character. CAST takes the bytes as text unchanged, so the bad byte really reaches the
        // game.
        raw.Exec("INSERT INTO prefs VALUES ('StoreName', 2, CAST(X'4A6F80' AS TEXT))");
    }
    const auto snapshot = dir.path() / "state.json";
    std::string out;
    EXPECT_EQ(RunGame("--headless --frames 2 --data-dir " + dir.path().string() + " --dump-state " + snapshot.string(),
                      &out),
              0)
        << out;
    std::ifstream in(snapshot, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // EF BF BD is the replacement character in UTF-8: the one bad byte becomes these three, and
    // the good letters before it stay.
    EXPECT_NE(text.find("\"StoreName\": \"Jo\xEF\xBF\xBD\""), std::string::npos) << text.substr(0, 400);
}

// The same script twice, each in a fresh data folder, piles the boxes the same way: the truck's
// real-time stop runs on the stepped clock, as everything else headless does.
TEST(HeadlessRunner, TheSameScriptTwiceLeavesTheBoxesInTheSamePlaces) {
    testsupport::TempDir work;
    const auto script = work.path() / "three_boxes.script";
    std::ofstream(script) << "#! --pref TutorialCompleted=1 --pref isSmallStoreActive=0 --pref isNewLicensesActive=0\nframes 60\nclick Store\nframes 30\n"
                             "click Add to Cart in White Basic Tee\nframes 2\nclick Add to Cart in Black Basic Tee\nframes 2\n"
                             "click Add to Cart in Striped Tee\nframes 2\n"
                             "click Buy\nframes 30\nwait 70\nwait-real 3\n";
    std::string snapshots[2];
    for (int run = 0; run < 2; ++run) {
        // Made inside the loop so that the second run cannot load what the first one saved. The
        // snapshots go to the outer folder, which outlives both runs.
        testsupport::TempDir data;
        const auto dump = work.path() / ("run" + std::to_string(run) + ".json");
        std::string out;
        ASSERT_EQ(RunGame("--headless --data-dir " + data.path().string() + " --script " + script.string() +
                              " --dump-state " + dump.string(),
                          &out),
                  0)
            << out;
        snapshots[run] = ReadAll(dump);
    }
    const auto at = snapshots[0].find("\"deliveries\"");
    // Without these two checks a pair of snapshots with no boxes in them would be equal and the
    // test would pass for nothing.
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(snapshots[0].find("\"position\"", at), std::string::npos) << "the boxes are there";
    // The whole text is compared, so anything in the snapshot that differs between runs fails the
    // test, not only the boxes.
    EXPECT_EQ(snapshots[0], snapshots[1]);
}

}  // namespace

namespace {

// The game started in the background, its output going to a file.
pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& output) {
    // Started directly, without a shell, so that the returned id is the game's own: the caller
    // sends it signals and looks for it in the lock file. It is -1 if the start failed; otherwise
    // the caller has to wait for the process. The program's name comes first, as is usual for an
    // argument list.
    std::vector<std::string> argv{GARMORA_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // These pointers lead into the strings of argv, which must not be changed or destroyed before
    // the spawn. The null pushed after them marks the end of the list.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they are added: output 1 is opened on the file first, then 2 is
    // made a copy of it. The other way round, errors would go to the caller's own output.
    posix_spawn_file_actions_adddup2(&io, 1, 2);
    pid_t pid = -1;
    // posix_spawn returns an error number and not -1, so any value but 0 is a failure, and pid is
    // set back because it may not be left as it was.
    if (posix_spawn(&pid, GARMORA_BINARY, &io, nullptr, raw.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
    return pid;
}

// Two games on one folder: the second stops at its start with one line and leaves every byte of
// the folder as it was; the first plays on and keeps its progress.
TEST(HeadlessRunner, ASecondGameOnAFolderInUseStopsWithOneLineAndTouchesNothing) {
    testsupport::TempDir data, work;
    const std::string dir = data.path().string();
    const auto script = work.path() / "order.script";
    std::ofstream(script) << "#! --pref TutorialCompleted=1 --pref isSmallStoreActive=0 --pref isNewLicensesActive=0\nframes 60\nclick Store\nframes 30\nclick Add to Cart in White Basic Tee\nframes 2\n"
                             "click Buy\nframes 30\nwait 200\n";
    const auto state = work.path() / "state.json";
    const pid_t first = StartGame({"--headless", "--data-dir", dir, "--script", script.string(), "--dump-state",
                                   state.string()},
                                  work.path() / "first.txt");
    ASSERT_GT(first, 0);
    // Stopped once it holds the folder, so that nothing changes there while the second one tries.
    const auto lockFile = data.path() / "garmora.lock";
    // Waits up to about 20 seconds, looking every millisecond. A lock file that does not exist yet
    // and one still without text both read as empty, so the loop ends only when the id has been
    // written or the time is up.
    for (int i = 0; i < 20000 && ReadAll(lockFile).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // SIGSTOP cannot be caught or ignored, so the first game is frozen wherever it stands and
    // still holds the folder.
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    ASSERT_EQ(ReadAll(lockFile), std::to_string(first) + "\n");
    const auto before = testsupport::FolderBytes(data.path());

    std::string out;
    EXPECT_EQ(RunGame("--headless --frames 30 --data-dir " + dir, &out), 1) << out;
    // The entire output is compared, so one more line of any kind from the second game would fail
    // here.
    EXPECT_EQ(out, "garmora: the data folder " + dir + " is in use by another game (process " +
                       std::to_string(first) + ")\n");
    EXPECT_EQ(testsupport::FolderBytes(data.path()), before);

    // The first game must be woken before the wait below, which would otherwise never return.
    ASSERT_EQ(kill(first, SIGCONT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(work.path() / "first.txt");
    const auto snapshot = nlohmann::json::parse(ReadAll(state));
    // A first run starts with 500 in cash, so 428 means that 72 was paid for the order and that
    // the interruption lost nothing.
    EXPECT_EQ(snapshot["player"]["cash"].get<double>(), 428.0) << "the order is paid";
    const auto& files = snapshot["files"];
    EXPECT_NE(std::find(files.begin(), files.end(), "DeliveryData.json"), files.end()) << files.dump();
    EXPECT_EQ(std::find(files.begin(), files.end(), "garmora.lock"), files.end()) << "the lock is no save file";

    // Once the first game is gone the folder is free again.
    EXPECT_EQ(RunGame("--headless --frames 2 --data-dir " + dir, &out), 0) << out;
}

// The local clock names years 1970 to 9999; --wall-clock outside them is refused.
TEST(HeadlessRunner, TheWallClockTakesYears1970To9999) {
    testsupport::TempDir data;
    // The years just outside the range on both sides, and the first and last moments inside it.
    // 10000 shows that the year is not cut to four digits, and 0000 that it is quoted as it was
    // typed. A null message marks a time that is accepted, where only the exit code is checked.
    const struct {
        const char* time;
        int code;
        const char* message;
    } cases[] = {
        {"1969-12-31T23:59:59Z", 2, "--wall-clock: the year 1969 is outside 1970 to 9999"},
        {"1970-01-01T00:00:00Z", 0, nullptr},
        {"9999-12-31T23:59:59.9999999+00:00", 0, nullptr},
        {"10000-01-01T00:00:00Z", 2, "--wall-clock: the year 10000 is outside 1970 to 9999"},
        {"0000-01-01T00:00:00Z", 2, "--wall-clock: the year 0000 is outside 1970 to 9999"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(RunGame("--headless --frames 2 --wall-clock " + std::string(c.time) + " --data-dir " +
                              data.path().string(),
                          &out),
                  c.code)
            << c.time << "\n"
            << out;
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
        }
    }
}

// The kept navigation mesh is derived data: a folder in its place leaves the mesh in memory, with
// one line, and the run's saves succeed.
TEST(HeadlessRunner, ANavigationMeshThatCannotBeKeptDoesNotFailTheRun) {
    // The first run is there only to learn the mesh file's name, of which the test knows just the
    // start. The second folder then gets a directory under that name before its first game, so the
    // file cannot be created.
    testsupport::TempDir first, blocked;
    std::string out;
    ASSERT_EQ(RunGame("--headless --frames 2 --data-dir " + first.path().string(), &out), 0) << out;
    std::vector<std::string> meshes;
    for (const auto& [name, bytes] : testsupport::FolderBytes(first.path()))
        if (name.rfind("navmesh-", 0) == 0) meshes.push_back(name);
    // Exactly one name is needed: with none there would be nothing to block, and with two the
    // wrong one might be.
    ASSERT_EQ(meshes.size(), 1u);
    std::filesystem::create_directory(blocked.path() / meshes[0]);

    EXPECT_EQ(RunGame("--headless --frames 30 --data-dir " + blocked.path().string(), &out), 0) << out;
    EXPECT_EQ(out.find("progress cannot be saved"), std::string::npos) << out;
    std::vector<std::string> lines;
    // Collects every message from "navigation: " to the end of its line. Moving on by one after a
    // hit keeps the search from finding the same one again. If the last line has no line break,
    // the length becomes huge and substr stops at the end of the text.
    for (std::size_t at = 0; (at = out.find("navigation: ", at)) != std::string::npos; ++at)
        lines.push_back(out.substr(at, out.find('\n', at) - at));
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_NE(lines[0].find("it is used from memory only, since it cannot be kept"), std::string::npos) << lines[0];
    // A save file written in the same run shows that the failure stayed with the mesh, and the
    // check below that the blocking directory was neither removed nor replaced.
    EXPECT_TRUE(std::filesystem::exists(blocked.path() / "FurnitureSaveData.json"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked.path() / meshes[0]));
}

}  // namespace

TEST(HeadlessRunner, AnAnalyticsFileThatCannotBeWrittenCostsOneLineAndNotTheExitCode) {
    testsupport::TempDir data, scripts;
    // A directory under the file's name makes every attempt to open it for writing fail, whichever
    // user runs the test.
    std::filesystem::create_directories(data.path() / "analytics.jsonl");
    // --offline is taken on the script's line too.
    const std::string script = WriteScript(scripts, "#! --pref TutorialCompleted=1 --offline\nwait-real 2.5\npause\nresume\n");
    std::string out;
    EXPECT_EQ(RunGame("--headless --data-dir " + data.path().string() + " --script " + script, &out), 0) << out;
    std::size_t lines = 0;
    // Counts the message over the whole output, starting each search one character after the last
    // hit. The script waits, pauses and resumes, and the failure may still be reported only once.
    for (std::size_t at = out.find("analytics.jsonl could not be written"); at != std::string::npos;
         at = out.find("analytics.jsonl could not be written", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
    EXPECT_TRUE(std::filesystem::is_directory(data.path() / "analytics.jsonl"));
}
