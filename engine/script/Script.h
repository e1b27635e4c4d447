#pragma once
// Input scripts: the game's own test and bug-report format, one command per line.
//
//   # a comment (a line starting with #; " #" after a command starts a trailing comment)
//   wait SECONDS            game seconds
//   wait-real SECONDS       real seconds
//   frames N
//   tap X Y                 screen pixels, origin bottom-left
//   click TEXT              the visible, interactable element showing TEXT, else named TEXT
//   hold TEXT SECONDS
//   drag X1 Y1 X2 Y2 SECONDS
//   joystick X Y SECONDS    axes -1..1
//   look DX DY              pixels
//   pause | resume          the app leaving and coming back
//   away SECONDS            the app leaves, the local clock moves on SECONDS (back when
//                           negative), the app comes back
//   screenshot PATH
//   scene NAME              loads that scene in place of the running one, then goes on
//   expect-text TEXT        a visible element shows exactly TEXT
//   wait-until TEXT SECONDS frames until a visible element shows TEXT or is named TEXT
//   restart [SECONDS]       the app is left and the game boots again on the same data, the local
//                           clock SECONDS later (default 0)
//   quit
// and the game's extra commands (ScriptCommands), checked with the rest.
// TEXT is the rest of the line, or a "double-quoted" string (for leading or trailing spaces or
// " #"). The whole script is checked before anything plays.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Engine;

struct ScriptCommand {
    enum class Op { Wait, WaitReal, Frames, Tap, Click, Hold, Drag, Joystick, Look, Pause, Resume, Screenshot,
                    ExpectText, WaitUntil, Restart, Kill, Quit, Scene, Away, Extra };
    Op op = Op::Frames;
    int line = 0;
    std::string text;             // TEXT or PATH
    std::string context;          // CONTEXT of "TEXT in CONTEXT" (click, hold, expect-text)
    std::vector<double> numbers;  // the numeric arguments in order
    std::string extra;            // Extra: the command's name; text holds its arguments
};

class ScriptCommands;

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;  // 0: no error
    std::string error;  // "line N: ..."
    bool ok() const { return errorLine == 0; }
};

// extra: the game's extra commands, or null for the built-in ones only.
ScriptParse ParseScript(const std::string& source, const ScriptCommands* extra = nullptr);

// Exit codes of a played script.
enum ScriptExit { kScriptOk = 0, kScriptFailed = 1, kScriptBad = 2 };

// The largest script file played; a larger file (or a device) is refused unread.
inline constexpr std::size_t kMaxScriptBytes = 4u << 20;

struct ScriptOutcome {
    int exitCode = kScriptOk;
    std::string message;  // names the line when something failed
    bool quit = false;    // the script ended with quit
};

class ScriptPlayer {
public:
    // Writes a picture of the screen to path; false with a reason. Filled in by the renderer.
    using ScreenshotHook = std::function<bool(const std::string& path, std::string& error)>;
    // Drops the running game as the system ends a left app and boots it again; returns the new
    // engine, or null with a reason. Filled in by the runner.
    using RestartHook = std::function<Engine*(std::string& error)>;

    // The engine's name of the scene a script names, or "" when there is none by that name.
    using SceneResolver = std::function<std::string(const std::string& name)>;

    explicit ScriptPlayer(Engine& engine, float dt = 1.f / 60.f) : engine_(&engine), dt_(dt) {}
    void setScreenshotHook(ScreenshotHook hook) { screenshot_ = std::move(hook); }
    void setRestartHook(RestartHook hook) { restart_ = std::move(hook); }
    // The kill command: the game is dropped as in a crash (no pause callbacks, uncommitted
    // preferences lost) and boots again; the same form as the restart hook.
    void setKillHook(RestartHook hook) { kill_ = std::move(hook); }
    // How "scene NAME" finds its scene (by default, the engine's own scene names), and the names
    // listed when it finds none.
    void setSceneResolver(SceneResolver resolve, std::string names) {
        scenes_ = std::move(resolve);
        sceneNames_ = std::move(names);
    }
    // Where progress warnings go (stderr by default).
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    ScriptOutcome Play(const std::vector<ScriptCommand>& commands);
    // Parses and plays; a syntax error plays nothing and gives kScriptBad.
    ScriptOutcome PlaySource(const std::string& source);
    ScriptOutcome PlayFile(const std::string& path);

private:
    void Note(const std::string& s) const;
    // The restart command: the new engine, its local clock awaySeconds after the old one's, or
    // null with a reason.
    Engine* Restart(const RestartHook& hook, double awaySeconds, std::string& error);
    Engine* engine_;
    float dt_;
    ScreenshotHook screenshot_;
    RestartHook restart_;
    RestartHook kill_;
    SceneResolver scenes_;
    std::string sceneNames_;
    std::function<void(const std::string&)> log_;
    std::string ResolveScene(const std::string& name) const;
};

}  // namespace eng
