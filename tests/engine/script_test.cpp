// Input scripts, the script player and the state snapshot, in the engine and through the binary.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/persist/DataFolder.h"
#include "engine/persist/Preferences.h"
#include "engine/script/Script.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "tests/engine/ui_fixture.h"
#include "engine/Setup.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

using namespace eng;
using garmora::testing::UiWorld;

namespace {

using Op = ScriptCommand::Op;

// Follows input scripts from text to effect: parsing into commands, playing them against a small
// UI scene, reading the state snapshot, and running the built program with a script file. Parsing
// comes first and as a whole, so a bad line yields an error and no commands. The player then works
// through the commands in order, stepping the engine, until one fails, quit is met or the list
// ends. The fixtures build scenes whose labels and counters reveal which clicks arrived. Outcomes
// carry an exit code and a message that begins with the script line at fault.
TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    const ScriptParse p = ParseScript(
        "# start\n"
        "wait 1.5\n"
        "  wait-real 0.25   # trailing comment\n"
        "frames 3\n"
        "tap 100 200\n"
        "click Buy now\n"
        "hold \" Plus \" 2\n"
        "drag 1 2 3 4 0.5\n"
        "joystick -1 0.5 2\n"
        "look -20 10\n"
        "pause\nresume\n"
        "screenshot out/shot.png\n"
        "expect-text $12.50 #1\n"
        "quit\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 14u);
    EXPECT_EQ(p.commands[0].op, Op::Wait);
    EXPECT_EQ(p.commands[0].line, 2);
    EXPECT_EQ(p.commands[1].numbers, (std::vector<double>{0.25}));
    // Unquoted text may hold spaces and runs on to the end of the line or to a trailing number,
    // where the command takes one. Quotes are needed to keep spaces at the edges, as in the hold
    // line.
    EXPECT_EQ(p.commands[4].text, "Buy now");
    EXPECT_EQ(p.commands[5].text, " Plus ");
    EXPECT_EQ(p.commands[5].numbers, (std::vector<double>{2}));
    EXPECT_EQ(p.commands[6].numbers, (std::vector<double>{1, 2, 3, 4, 0.5}));
    EXPECT_EQ(p.commands[7].numbers, (std::vector<double>{-1, 0.5, 2}));
    EXPECT_EQ(p.commands[11].text, "out/shot.png");
    // A # after a space starts a comment even behind unquoted text, so "#1" is dropped.
    EXPECT_EQ(p.commands[12].text, "$12.50");
    EXPECT_EQ(p.commands[13].op, Op::Quit);
}

// For unquoted text the last separate word "in" divides text from context: "Log in in Account"
// gives "Log in" and "Account". Quoted text is taken whole, so an "in" inside it divides nothing,
// and "Login" has no such word. In the hold case the final 2 is the duration, which leaves "Cart
// Line" as the context.
TEST(ScriptParser, SplitsTextFromItsContextAtTheLastIn) {
    const struct {
        const char* line;
        const char* text;
        const char* context;
    } cases[] = {
        {"click + in White Basic Tee", "+", "White Basic Tee"},
        {"click Add to Cart in Striped Tee", "Add to Cart", "Striped Tee"},
        {"click Log in in Account", "Log in", "Account"},
        {"click \"Sign in now\"", "Sign in now", ""},
        {"click \"Sign in now\" in \" Panel \"", "Sign in now", " Panel "},
        {"hold + in Cart Line 2", "+", "Cart Line"},
        {"expect-text $ 72.00 in White Basic Tee", "$ 72.00", "White Basic Tee"},
        {"click Login", "Login", ""},
    };
    for (const auto& c : cases) {
        const ScriptParse p = ParseScript(c.line);
        ASSERT_TRUE(p.ok()) << c.line << ": " << p.error;
        EXPECT_EQ(p.commands[0].text, c.text) << c.line;
        EXPECT_EQ(p.commands[0].context, c.context) << c.line;
    }
    // A screenshot path is never divided, even when it contains the word "in".
    EXPECT_EQ(ParseScript("screenshot shots in a row.png").commands[0].text, "shots in a row.png");
}

TEST(ScriptParser, RefusesBadLinesNamingThem) {
    const struct {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"frames 1\njump 3\n", 2, "unknown command 'jump'"},
        {"wait\n", 1, "missing argument"},
        {"wait soon\n", 1, "'soon' is not a number"},
        {"wait -1\n", 1, "SECONDS must be"},
        {"wait nan\n", 1, "not a number"},
        {"frames 2.5\n", 1, "whole number"},
        {"tap 1 2 3\n", 1, "too many arguments"},
        {"\n\njoystick 2 0 1\n", 3, "within -1..1"},
        {"hold OK\n", 1, "missing argument"},
        {"click\n", 1, "missing argument"},
        {"click \"OK\n", 1, "unterminated"},
        {"click \"OK\" in \n", 1, "missing CONTEXT"},
        {"click \"OK\" on Panel\n", 1, "expected \"in CONTEXT\""},
        {"quit now\n", 1, "too many arguments"},
        {"wait-until dayEndBtn\n", 1, "missing argument"},
        {"wait-until dayEndBtn -2\n", 1, "SECONDS must be"},
        {"wait-until dayEndBtn later\n", 1, "'later' is not a number"},
        {"restart 5 6\n", 1, "too many arguments"},
        {"restart -1\n", 1, "SECONDS must be between 0"},
        {"away\n", 1, "missing argument"},
        {"away 400000000\n", 1, "SECONDS must be between -315360000"},
    };
    for (const auto& c : cases) {
        const ScriptParse p = ParseScript(c.script);
        EXPECT_EQ(p.errorLine, c.line) << c.script;
        // The line number is reported twice, as a field and inside the text, and both must agree.
        EXPECT_NE(p.error.find("line " + std::to_string(c.line) + ": "), std::string::npos) << p.error;
        EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
        // The first case starts with a valid "frames 1", and even that is discarded, so a caller
        // cannot play half a script by mistake.
        EXPECT_TRUE(p.commands.empty());
    }
}

// Scene with one button, "OK", and one label, which reads "Ready" until the button is clicked and
// "Done" after. The label thus tells whether a script's click got through.
class ScriptPlay : public UiWorld {
protected:
    void SetUp() override {
        // The base set-up goes first, since the canvas and its elements are built in the engine
        // that the base class provides.
        UiWorld::SetUp();
        GameObject* hud = ui::CreateCanvas(engine(), "HUD");
        ok = ui::CreateButton(hud->transform(), "OkButton", "OK", {200, 80});
        label = ui::CreateText(hud->transform(), "Label", "Ready", {200, 40}, {0, 200});
        ok->onClick.AddListener([this] { label->setText("Done"); });
    }
    // Makes a new player for each call but keeps the same engine, so labels, time and preferences
    // carry over from one Run to the next. A test that wants screenshots must assign hook before
    // calling this; with hook empty the player has none and the screenshot command fails.
    ScriptOutcome Run(const std::string& source) {
        ScriptPlayer player(engine());
        player.setLog([this](const std::string& s) { notes.push_back(s); });
        if (hook) player.setScreenshotHook(hook);
        return player.PlaySource(source);
    }
    ui::Button* ok = nullptr;
    ui::Text* label = nullptr;
    ScriptPlayer::ScreenshotHook hook;
    std::vector<std::string> notes;
};

TEST_F(ScriptPlay, ClicksByTextAndChecksWhatShows) {
    const ScriptOutcome out = Run("expect-text Ready\nclick OK\nexpect-text Done\n");
    EXPECT_EQ(out.exitCode, kScriptOk) << out.message;
    // The click in the first script has already changed the label to "Done", so "Ready" is no
    // longer shown anywhere.
    const ScriptOutcome bad = Run("frames 1\nexpect-text Ready\n");
    EXPECT_EQ(bad.exitCode, kScriptFailed);
    EXPECT_EQ(bad.message, "line 2: expect-text: no visible element shows \"Ready\"");
}

// Two cards made from one template: the same "+" and price on each, told apart by their titles.
class TwoCards : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        GameObject* store = ui::CreateCanvas(engine(), "Store");
        for (int i = 0; i < 2; ++i) {
            ui::RectTransform* card = ui::CreateRect(store->transform(), i == 0 ? "CardTee" : "CardHoodie", {300, 200},
                                                 {i == 0 ? -200.f : 200.f, 0});
            ui::CreateText(card->transform(), "Title", i == 0 ? "White Basic Tee" : "Plain Hoodie", {280, 40}, {0, 60});
            ui::CreateText(card->transform(), "Price", i == 0 ? "$ 72.00" : "$ 140.00", {280, 40}, {0, 10});
            ui::Button* plus = ui::CreateButton(card->transform(), "Plus", "+", {60, 60}, {0, -60});
            // i is captured by value because the listener runs long after the loop has ended; each
            // button then adds to its own card's counter.
            plus->onClick.AddListener([this, i] { ++presses[i]; });
        }
    }
    ScriptOutcome Run(const std::string& source) { return ScriptPlayer(engine()).PlaySource(source); }
    int presses[2] = {0, 0};
};

TEST_F(TwoCards, SeveralMatchesFailNamingEachAndAContextPicksTheCard) {
    const ScriptOutcome both = Run("click +\n");
    // An ambiguous text is an error instead of a click on the first match. The message gives the
    // path of each match so that the script's writer can choose a context.
    EXPECT_EQ(both.exitCode, kScriptFailed);
    EXPECT_EQ(both.message,
              "line 1: click: \"+\" matches 2 elements: Store/CardHoodie/Plus; Store/CardTee/Plus (name one with "
              "\"in CONTEXT\")");
    EXPECT_EQ(Run("hold + 0.1\n").exitCode, kScriptFailed);
    // Neither click nor hold may press one of the candidates before reporting the ambiguity.
    EXPECT_EQ(presses[0] + presses[1], 0);

    // The context is the title shown on the card, not the object name: the cards are called
    // CardTee and CardHoodie.
    EXPECT_EQ(Run("click + in White Basic Tee\nclick + in White Basic Tee\nclick + in Plain Hoodie\n").exitCode, kScriptOk);
    EXPECT_EQ(presses[0], 2);
    EXPECT_EQ(presses[1], 1);
    EXPECT_EQ(Run("hold + in Plain Hoodie 0.1\n").exitCode, kScriptOk);
    // Holding and letting go also raises onClick, so the hoodie's count goes from 1 to 2.
    EXPECT_EQ(presses[1], 2);

    const ScriptOutcome nowhere = Run("click + in Striped Tee\n");
    EXPECT_EQ(nowhere.exitCode, kScriptFailed);
    // A context that matches nothing has its own message, which distinguishes it from a button
    // text that is missing everywhere.
    EXPECT_EQ(nowhere.message, "line 1: click: no element showing \"Striped Tee\" holds a match for \"+\"");
}

TEST_F(TwoCards, ExpectTextInAContextLooksInsideTheSmallestElementShowingIt) {
    EXPECT_EQ(Run("expect-text $ 72.00 in White Basic Tee\nexpect-text $ 140.00 in Plain Hoodie\n").exitCode,
              kScriptOk);
    // The Store canvas holds both cards and therefore both prices. If the search spread from the
    // title to the whole canvas, this line would pass; it must stay within the hoodie's card,
    // where only "$ 140.00" is shown.
    const ScriptOutcome wrong = Run("expect-text $ 72.00 in Plain Hoodie\n");
    EXPECT_EQ(wrong.exitCode, kScriptFailed);
    EXPECT_EQ(wrong.message, "line 1: expect-text: no visible element shows \"$ 72.00\" in \"Plain Hoodie\"");
}

// Two kinds of failure are kept apart. kScriptFailed means that the game did not show what the
// script looked for; kScriptBad means that the script cannot be played, through a bad line or a
// command this run does not support.
TEST_F(ScriptPlay, FailuresStopTheRunWithTheirExitCode) {
    const struct {
        const char* script;
        int code;
        const char* message;
    } cases[] = {
        {"frames 1\nclick Cancel\nclick OK\n", kScriptFailed, "line 2: click: no visible element"},
        {"hold Nothing 1\n", kScriptFailed, "line 1: hold: no visible element"},
        {"frames 1\nscreenshot a.png\n", kScriptBad, "line 2: screenshot: this run has no renderer"},
        {"click OK\nbogus\n", kScriptBad, "line 2: unknown command 'bogus'"},
    };
    for (const auto& c : cases) {
        const ScriptOutcome out = Run(c.script);
        EXPECT_EQ(out.exitCode, c.code) << c.script;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the expected text.
        EXPECT_EQ(out.message.rfind(c.message, 0), 0u) << out.message;
    }
    // The cases share one scene, so this covers them all. In the first the click on OK comes after
    // the failing line, and in the last it comes before the bad line but is never played.
    EXPECT_EQ(label->text(), "Ready") << "a script with a bad line plays nothing";
}

TEST_F(ScriptPlay, WaitUntilStopsWhenTheElementShowsByTextOrByName) {
    // The label changes 2 s of game time after the click.
    ok->onClick.AddListener([this] { label->setText("Waiting"); });
    // A plain component, added only because Invoke needs one to run the delayed call on.
    auto* timer = label->gameObject()->AddComponent<eng::Component>();
    ok->onClick.AddListener([this, timer] { timer->Invoke("Later", 2.f, [this] { label->setText("Later"); }); });
    const double before = engine().time().timeAsDouble;
    // "Later" is found by its shown text and "Label" by its object name. A limit of 0 passes only
    // when the element is visible already.
    ScriptOutcome out = Run("click OK\nwait-until Later 5\nwait-until Label 0\n");
    EXPECT_EQ(out.exitCode, kScriptOk) << out.message;
    const double waited = engine().time().timeAsDouble - before;
    // Both bounds are in game seconds. The lower one shows that the wait really lasted until the
    // delayed call, the upper one that it did not use up its 5 s limit.
    EXPECT_GT(waited, 1.9);
    EXPECT_LT(waited, 2.5) << "the wait ends as soon as the text shows";

    out = Run("wait-until Never 1\n");
    EXPECT_EQ(out.exitCode, kScriptFailed);
    // On a timeout the message repeats the name and the limit, so the failing wait can be told
    // from the log alone.
    EXPECT_EQ(out.message, "line 1: wait-until: \"Never\" did not show within 1 s");
}

TEST_F(ScriptPlay, WaitUntilGivesUpWhenGameTimeStandsStill) {
    // At scale zero the 1 s limit, which is counted in game time, would never be reached. The
    // player needs a separate way out, and its message must name the standstill and not an
    // ordinary timeout.
    eng::Time::setTimeScale(0.f);
    ScriptPlayer player(engine());
    const ScriptOutcome out = player.PlaySource("wait-until Never 1\n");
    // The scale is set through a static call and not through this engine object, so it is put back
    // before the test goes on.
    eng::Time::setTimeScale(1.f);
    EXPECT_EQ(out.exitCode, kScriptFailed);
    EXPECT_NE(out.message.find("game time stood still"), std::string::npos) << out.message;
}

TEST_F(ScriptPlay, RestartGoesOnInTheEngineTheHookGives) {
    // Without a restart hook the command fails at once and the click after it is not played.
    EXPECT_EQ(Run("restart\nclick OK\n").message, "line 1: restart: this run cannot restart the game");
    EXPECT_EQ(Run("restart\n").exitCode, kScriptBad);

    // The hook hands over another engine; later lines play there.
    testsupport::TempDir otherDir;
    eng::EngineOptions o;
    o.dataDir = otherDir.path();
    auto other = std::make_unique<eng::Engine>(o);
    // The second engine gets its modules before the canvas is built, so that the rest of the
    // script can be played in it.
    eng::InstallHeadlessModules(*other);
    GameObject* hud = ui::CreateCanvas(*other, "HUD");
    ui::CreateText(hud->transform(), "Fresh", "Fresh start", {300, 40});
    int restarts = 0;
    ScriptPlayer player(engine());
    // The hook returns a plain pointer and the test keeps ownership, so other is declared before
    // the player and outlives it. The string parameter is left unused because this hook does not
    // fail.
    player.setRestartHook([&](std::string&) -> eng::Engine* {
        ++restarts;
        return other.get();
    });
    // Taken before the play starts. The difference checked below is exactly 200 s, so the
    // expect-text lines and the restart itself must add no time to the local clock.
    const LocalTime left = engine().localClock().Now();
    // "Fresh start" exists only in the second engine and "Ready" only in the first, so passing
    // both lines proves that the player changed engines.
    const ScriptOutcome out = player.PlaySource("expect-text Ready\nrestart 200\nexpect-text Fresh start\n");
    EXPECT_EQ(out.exitCode, kScriptOk) << out.message;
    EXPECT_EQ(restarts, 1);
    // The new run's clock goes on from the moment the app was left, the time it was closed later.
    EXPECT_EQ(other->localClock().Now().utc - left.utc, std::chrono::seconds(200));
    EXPECT_EQ(other->localClock().Now().utcOffsetSeconds, left.utcOffsetSeconds);
}

// Away: the app is paused, the clock moves on (or back), the app resumes, within one frame.
TEST_F(ScriptPlay, AwayPausesMovesTheLocalClockAndResumes) {
    // Stamps each pause and resume with the local clock at that moment, which shows on which side
    // of the clock change the callback ran.
    struct PauseLog : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool paused) override {
            seen.push_back(std::string(paused ? "pause " : "resume ") +
                           FormatLocalTime(engine().localClock().Now()));
        }
    };
    auto* log = engine().CreateObject("PauseLog")->AddComponent<PauseLog>();
    // A fixed start makes the stamps predictable: 40 s on gives 09:00:40, and an hour back from
    // there gives 08:00:40. The pause must carry the time before the move and the resume the time
    // after it.
    engine().localClock().Set(*ParseLocalTime("2026-12-26T09:00:00.0000000+01:00"));
    ASSERT_EQ(Run("away 40\naway -3600\n").exitCode, kScriptOk);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"pause 2026-12-26T09:00:00.0000000+01:00",
                                                   "resume 2026-12-26T09:00:40.0000000+01:00",
                                                   "pause 2026-12-26T09:00:40.0000000+01:00",
                                                   "resume 2026-12-26T08:00:40.0000000+01:00"}));
}

TEST_F(ScriptPlay, ScreenshotCallsTheRenderersHookAndQuitEndsThePlay) {
    std::string taken;
    // Returning false makes the command fail, and the text put into err becomes the end of the
    // outcome's message, after the line and command name.
    hook = [&](const std::string& path, std::string& err) {
        taken = path;
        if (path == "denied.png") {
            err = "cannot write denied.png";
            return false;
        }
        return true;
    };
    const ScriptOutcome out = Run("screenshot shots/one.png\nquit\nclick OK\n");
    EXPECT_EQ(out.exitCode, kScriptOk);
    // quit ends with the same exit code as a finished script, so this flag is what tells the two
    // apart.
    EXPECT_TRUE(out.quit);
    EXPECT_EQ(taken, "shots/one.png");
    EXPECT_EQ(label->text(), "Ready") << "nothing after quit runs";
    const ScriptOutcome denied = Run("screenshot denied.png\n");
    EXPECT_EQ(denied.exitCode, kScriptBad);
    EXPECT_EQ(denied.message, "line 1: screenshot: cannot write denied.png");
}

TEST_F(ScriptPlay, WaitsCountGameOrRealSecondsAndPauseRunsThePauseCallbacks) {
    struct PauseProbe : Component {
        std::vector<std::string> log;
        void OnApplicationPause(bool p) override { log.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { log.push_back(f ? "focus" : "blur"); }
    };
    auto* probe = engine().CreateObject("Probe")->AddComponent<PauseProbe>();
    const auto frames0 = engine().time().frameCount;
    ASSERT_EQ(Run("wait 0.45\n").exitCode, 0);
    // A wait advances whole frames: 0.45 s at 60 frames a second is 27.
    EXPECT_EQ(engine().time().frameCount - frames0, 27);
    EXPECT_NEAR(engine().time().timeAsDouble, 0.45, 1e-6);

    Time::setTimeScale(0);
    ASSERT_EQ(Run("wait-real 0.5\n").exitCode, 0);
    EXPECT_NEAR(engine().time().timeAsDouble, 0.45, 1e-6) << "game time stood still";
    // Lowered so that the direct Wait below gives up soon; at scale zero its one game second would
    // never pass.
    play().stalledWaitLimit = 1;
    EXPECT_FALSE(play().Wait(1)) << "a game-time wait gives up when time stands still";
    Time::setTimeScale(1);

    ASSERT_EQ(Run("pause\nresume\n").exitCode, 0);
    // The order is mirrored: focus is lost before the pause, and comes back only after the resume.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// ---------------------------------------------------------------- snapshot

TEST_F(ScriptPlay, SnapshotShowsCanvasesTextsHintPrefsAndFiles) {
    // The snapshot is a module of the engine, so the pointer belongs to the engine and is only
    // borrowed here.
    auto* snap = engine().GetModule<StateSnapshot>();
    ASSERT_NE(snap, nullptr);
    engine().prefs().SetInt("music", 1);
    engine().prefs().SetFloat("cameraLookSensitivity", 0.1f);
    engine().prefs().SetString("storeName", "Corner");
    engine().data().Write("BoxesSaveData.json", "{}");

    nlohmann::json j = snap->Take();
    // With no hint reported yet the key is present but null, so readers can count on finding it.
    EXPECT_TRUE(j["hint"].is_null());
    EXPECT_EQ(j["canvases"], nlohmann::json::array({"HUD"}));
    EXPECT_EQ(j["texts"], nlohmann::json::array({"OK", "Ready"}));
    EXPECT_EQ(j["prefs"]["music"], 1);
    EXPECT_TRUE(j["prefs"]["cameraLookSensitivity"].is_number_float());
    EXPECT_EQ(j["prefs"]["storeName"], "Corner");
    EXPECT_NE(std::find(j["files"].begin(), j["files"].end(), "BoxesSaveData.json"), j["files"].end());

    snap->ReportHint("Not enough energy", true);
    EXPECT_TRUE(snap->AddSection("player", [](Engine&) { return nlohmann::json{{"cash", 12.5}}; }));
    // Built-in keys are reserved: a section called "texts" is refused and the built-in list stays.
    EXPECT_FALSE(snap->AddSection("texts", [](Engine&) { return nlohmann::json(1); }));
    // A section that throws must not spoil the whole snapshot; its key comes out as null while the
    // others keep their values.
    snap->AddSection("broken", [](Engine&) -> nlohmann::json { throw std::runtime_error("no player"); });
    const std::string text = snap->ToText();
    // Widened to double, 0.1f would print as 0.10000000149011612, so this shows that the float is
    // shortened first. The comma in the expected text is there because the "music" key follows.
    EXPECT_NE(text.find("\"cameraLookSensitivity\": 0.1,"), std::string::npos) << "floats as their shortest decimal";
    j = nlohmann::json::parse(text);
    EXPECT_EQ(j["hint"], (nlohmann::json{{"red", true}, {"text", "Not enough energy"}}));
    EXPECT_EQ(j["player"]["cash"], 12.5);
    EXPECT_TRUE(j["broken"].is_null());
    // Sorted keys: the text lists them alphabetically.
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // No frame runs between the two calls, so identical text is expected, which lets snapshots be
    // compared as plain files.
    EXPECT_EQ(snap->ToText(), text) << "stable between takes";
}

// ---------------------------------------------------------------- the binary

struct BinaryRun {
    int code;
    std::string err;
};

// Runs the program through the shell and blocks until it ends. args goes into the command line as
// it stands, so the shell splits it at spaces.
BinaryRun RunBinary(const std::string& args) {
    const std::string cmd = std::string(GARMORA_BINARY) + " " + args + " 2>&1";
    BinaryRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.err += buf.data();
    // Called only after the output has been read to its end, so the child is not left blocked on a
    // full pipe. pclose gives a wait status and not the exit code, hence the macros on the next
    // line.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(HeadlessScript, PlaysAScriptAndWritesTheSnapshot) {
    const auto dir = garmora::testing::FreshDataDir("script");
    const auto script = dir / "play.txt";
    const auto dump = dir / "state.json";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program opens it.
    std::ofstream(script) << "frames 2\nwait 0.5\ntap 640 360\nlook 30 0\npause\nresume\nquit\n";
    const BinaryRun ok = RunBinary("--headless --data-dir " + (dir / "data").string() + " --script " + script.string() +
                             " --dump-state " + dump.string());
    EXPECT_EQ(ok.code, 0) << ok.err;
    std::ifstream in(dump);
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing with exceptions turned off marks bad input as discarded, so the assertion can print
    // the raw text instead of ending in an exception.
    const auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << ss.str();
    for (const char* key : {"canvases", "texts", "hint", "prefs", "files"}) EXPECT_TRUE(j.contains(key)) << key;

    std::ofstream(script) << "frames 1\n\nfly away\n";
    const BinaryRun bad = RunBinary("--headless --data-dir " + (dir / "data").string() + " --script " + script.string());
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("line 3: unknown command 'fly'"), std::string::npos) << bad.err;

    std::ofstream(script) << "expect-text Welcome\n";
    const BinaryRun failed = RunBinary("--headless --data-dir " + (dir / "data").string() + " --script " + script.string());
    EXPECT_EQ(failed.code, 1) << failed.err;
    std::error_code ec;
    // The error_code form does not throw on a file system error, so a failed clean-up does not
    // fail the test.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
