/*
 * Reads script text into checked commands and plays them against an engine. The parser takes a
 * line's first word, finds its row in kCommands or the game's extra table, cuts the rest into
 * text, context and numbers, and stops at the first error with no commands kept. The player walks
 * the list with a PlayDriver bound to the current engine. restart and kill replace that engine, so
 * engine_ and the driver must change together and nothing taken from the old engine may be used
 * afterwards.
 */
#include "engine/script/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/script/PlayDriver.h"
#include "engine/script/ScriptCommands.h"
#include "engine/persist/TextFile.h"

namespace eng {
namespace {

// Also removes a carriage return, so a script with Windows line ends parses the same. A string of
// blanks only gives an empty one.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Cuts a trailing " #comment" that is not inside double quotes.
std::string StripComment(const std::string& s) {
    // Quotes toggle the state, so click "A #1" # note keeps the first # and is cut at the second.
    // A # with no blank before it stays, as in click A#1.
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        if (!quoted && s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    }
    return s;
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool Number(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars takes a leading minus but not a plus, so the plus is skipped here.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // The whole word must be used up, so 1.5x fails. from_chars also reads inf and nan; a nan
    // would slip through range tests such as abs(v) > 1, so isfinite keeps both out.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// Splits "TEXT in CONTEXT": a quoted TEXT ends at its closing quote; otherwise the last " in "
// separates them. Either part may be quoted.
bool SplitContext(std::string& text, std::string& context, std::string& error) {
    std::string rest;
    if (!text.empty() && text.front() == '"') {
        const auto close = text.find('"', 1);
        if (close == std::string::npos) {
            error = "unterminated quoted text";
            return false;
        }
        rest = Trim(text.substr(close + 1));
        // The quotes stay on for Unquote to remove later. An "in" between them is not taken for
        // the separator.
        text = text.substr(0, close + 1);
        if (rest.empty()) return true;
        // Trim has taken the blank after a bare "in"; putting it back makes the line fail for its
        // missing CONTEXT, not for wrong words after the quote.
        if (rest == "in") rest = "in ";
        if (rest.rfind("in ", 0) != 0) {
            error = "expected \"in CONTEXT\" after the quoted text";
            return false;
        }
        context = Trim(rest.substr(3));
    } else {
        // Log in now in Menu gives TEXT "Log in now" and CONTEXT "Menu". A TEXT that holds " in "
        // but has no CONTEXT must therefore be quoted.
        const auto at = text.rfind(" in ");
        if (at == std::string::npos) return true;
        context = Trim(text.substr(at + 4));
        text = Trim(text.substr(0, at));
    }
    if (context.empty()) {
        error = "missing CONTEXT after \"in\"";
        return false;
    }
    return true;
}

// Changes only a string that starts with a quote, which must then end with one too. The size test
// refuses a lone quote mark, which would otherwise count as both ends.
bool Unquote(std::string& t, std::string& error) {
    if (t.empty() || t.front() != '"') return true;
    if (t.size() < 2 || t.back() != '"') {
        error = "unterminated quoted text";
        return false;
    }
    t = t.substr(1, t.size() - 2);
    return true;
}

// One row of the grammar, by which ParseScript cuts the arguments. A new built-in needs a row, an
// Op and a case in Play, plus one in CheckRanges if its numbers have limits.
struct CommandSyntax {
    const char* name;
    ScriptCommand::Op op;
    int numbers;      // numeric arguments
    bool text;        // takes a TEXT or PATH
    bool textFirst;   // TEXT comes before the numbers
    bool context;     // TEXT may be followed by "in CONTEXT"
    const char* usage;
    bool lastOptional = false;  // the last number may be left out
};

// The row for hold has one number and a TEXT with an optional CONTEXT, so hold Buy in Shop 2 gives
// text Buy, context Shop and numbers {2}.
const CommandSyntax kCommands[] = {
    {"wait", ScriptCommand::Op::Wait, 1, false, false, false, "wait SECONDS"},
    {"wait-real", ScriptCommand::Op::WaitReal, 1, false, false, false, "wait-real SECONDS"},
    {"frames", ScriptCommand::Op::Frames, 1, false, false, false, "frames N"},
    {"tap", ScriptCommand::Op::Tap, 2, false, false, false, "tap X Y"},
    {"click", ScriptCommand::Op::Click, 0, true, true, true, "click TEXT [in CONTEXT]"},
    {"hold", ScriptCommand::Op::Hold, 1, true, true, true, "hold TEXT [in CONTEXT] SECONDS"},
    {"drag", ScriptCommand::Op::Drag, 5, false, false, false, "drag X1 Y1 X2 Y2 SECONDS"},
    {"joystick", ScriptCommand::Op::Joystick, 3, false, false, false, "joystick X Y SECONDS"},
    {"look", ScriptCommand::Op::Look, 2, false, false, false, "look DX DY"},
    {"pause", ScriptCommand::Op::Pause, 0, false, false, false, "pause"},
    {"resume", ScriptCommand::Op::Resume, 0, false, false, false, "resume"},
    {"away", ScriptCommand::Op::Away, 1, false, false, false, "away SECONDS"},
    {"screenshot", ScriptCommand::Op::Screenshot, 0, true, true, false, "screenshot PATH"},
    {"expect-text", ScriptCommand::Op::ExpectText, 0, true, true, true, "expect-text TEXT [in CONTEXT]"},
    {"wait-until", ScriptCommand::Op::WaitUntil, 1, true, true, false, "wait-until TEXT SECONDS"},
    {"restart", ScriptCommand::Op::Restart, 1, false, false, false, "restart [SECONDS]", true},
    {"kill", ScriptCommand::Op::Kill, 0, false, false, false, "kill"},
    {"quit", ScriptCommand::Op::Quit, 0, false, false, false, "quit"},
    {"scene", ScriptCommand::Op::Scene, 0, true, true, false, "scene NAME"},
};

// Ten years: the longest an app stays away in a script.
constexpr double kMaxAwaySeconds = 315360000.0;

// Checks the ranges of a command's numbers; empty when fine.
std::string CheckRanges(const ScriptCommand& c) {
    using Op = ScriptCommand::Op;
    // ParseScript checks the argument count first, so the indexes read below exist, except for
    // restart's optional number. One day is the longest wait or held finger.
    auto seconds = [](double v) { return v >= 0 && v <= 86400.0; };
    switch (c.op) {
        case Op::Wait:
        case Op::WaitReal:
            if (!seconds(c.numbers[0])) return "SECONDS must be between 0 and 86400";
            break;
        case Op::Frames:
            // The upper bound keeps the cast to int in Play within range; floor refuses a fraction
            // such as 1.5.
            if (c.numbers[0] < 0 || c.numbers[0] != std::floor(c.numbers[0]) || c.numbers[0] > 10000000)
                return "N must be a whole number of frames, 0 or more";
            break;
        case Op::Hold:
        case Op::WaitUntil:
            if (!seconds(c.numbers[0])) return "SECONDS must be between 0 and 86400";
            break;
        case Op::Drag:
            if (!seconds(c.numbers[4])) return "SECONDS must be between 0 and 86400";
            break;
        case Op::Away:
            if (std::abs(c.numbers[0]) > kMaxAwaySeconds) return "SECONDS must be between -315360000 and 315360000";
            break;
        case Op::Restart:
            // restart may come without its number, so the list is tested before numbers[0] is
            // read.
            if (!c.numbers.empty() && (c.numbers[0] < 0 || c.numbers[0] > kMaxAwaySeconds))
                return "SECONDS must be between 0 and 315360000";
            break;
        case Op::Joystick:
            if (std::abs(c.numbers[0]) > 1 || std::abs(c.numbers[1]) > 1) return "X and Y must be within -1..1";
            if (!seconds(c.numbers[2])) return "SECONDS must be between 0 and 86400";
            break;
        default: break;
    }
    return {};
}

// The stream drops trailing zeros: 2.5 prints as 2.5, where std::to_string would give 2.500000.
std::string FormatSeconds(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

ScriptParse ParseScript(const std::string& source, const ScriptCommands* extra) {
    ScriptParse out;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    // lineNo is at least 1 whenever this runs, which ScriptParse::ok relies on, since 0 means no
    // error. Clearing the commands keeps the lines before the error from being played.
    auto fail = [&](const std::string& msg) {
        out.errorLine = lineNo;
        out.error = "line " + std::to_string(lineNo) + ": " + msg;
        out.commands.clear();
        return out;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        line = Trim(StripComment(line));
        if (line.empty()) continue;
        // With no blank in the line sp is npos, and substr(0, npos) is the whole line, so a bare
        // pause works.
        const auto sp = line.find_first_of(" \t");
        const std::string word = line.substr(0, sp);
        const std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp));
        const CommandSyntax* syntax = nullptr;
        for (const CommandSyntax& s : kCommands)
            if (word == s.name) syntax = &s;
        // Built-in names are looked up first and win over an extra command of the same name.
        if (!syntax) {
            const ScriptExtraCommand* x = extra ? extra->Find(word) : nullptr;
            if (!x) return fail("unknown command '" + word + "'");
            if (x->check)
                if (const std::string r = x->check(rest); !r.empty()) return fail(r + "; usage: " + x->usage);
            ScriptCommand cmd;
            cmd.op = ScriptCommand::Op::Extra;
            cmd.line = lineNo;
            // Only the name is stored, not the table entry: a restart brings another engine with
            // its own table, so Play looks the name up again. The arguments stay as written,
            // quotes included.
            cmd.extra = word;
            cmd.text = rest;
            out.commands.push_back(std::move(cmd));
            continue;
        }
        ScriptCommand cmd;
        cmd.op = syntax->op;
        cmd.line = lineNo;
        const std::string usage = std::string("usage: ") + syntax->usage;
        std::string numbersPart = rest;
        if (syntax->text) {
            std::string text = rest;
            if (syntax->numbers > 0) {
                // TEXT is everything before the last `numbers` words.
                auto words = Split(rest);
                // At least one word must be left besides the numbers, which also means each step
                // of the loop below finds a blank to cut at.
                if (static_cast<int>(words.size()) <= syntax->numbers) return fail("missing argument; " + usage);
                // Walks back over one word per number. For Start in Menu 2 the cut moves from 15
                // to the blank at 13, leaving "Start in Menu" as text and " 2" for the numbers.
                // Cutting the string rather than joining words keeps the blanks inside TEXT as
                // typed.
                std::size_t cut = rest.size();
                for (int i = 0; i < syntax->numbers; ++i) {
                    cut = rest.find_last_not_of(" \t", cut - 1);
                    cut = rest.find_last_of(" \t", cut);
                }
                text = Trim(rest.substr(0, cut));
                numbersPart = rest.substr(cut);
            } else {
                numbersPart.clear();
            }
            std::string err;
            std::string context;
            // The split needs the quotes to find the end of TEXT, so they come off only after it.
            if (syntax->context && !SplitContext(text, context, err)) return fail(err + "; " + usage);
            if (!Unquote(text, err) || !Unquote(context, err)) return fail(err + "; " + usage);
            if (text.empty()) return fail("missing argument; " + usage);
            cmd.text = text;
            cmd.context = context;
        }
        const auto nums = Split(numbersPart);
        // Lets restart stand without SECONDS; its numbers then stay empty and Play uses 0.
        const bool shortOk = syntax->lastOptional && static_cast<int>(nums.size()) == syntax->numbers - 1;
        if (static_cast<int>(nums.size()) != syntax->numbers && !shortOk)
            return fail((static_cast<int>(nums.size()) < syntax->numbers ? "missing argument; " : "too many arguments; ") +
                        usage);
        for (const auto& w : nums) {
            double v = 0;
            if (!Number(w, v)) return fail("'" + w + "' is not a number; " + usage);
            cmd.numbers.push_back(v);
        }
        if (const std::string r = CheckRanges(cmd); !r.empty()) return fail(r + "; " + usage);
        out.commands.push_back(std::move(cmd));
    }
    return out;
}

void ScriptPlayer::Note(const std::string& s) const {
    if (log_)
        log_(s);
    else
        std::fprintf(stderr, "garmora: script %s\n", s.c_str());
}

Engine* ScriptPlayer::Restart(const RestartHook& hook, double awaySeconds, std::string& error) {
    if (!hook) {
        error = "this run cannot restart the game";
        return nullptr;
    }
    // The new run's clock goes on from the moment the app was left.
    const LocalTime left = engine_->localClock().Now();
    // The hook drops the old engine, so its clock is read before this call, and engine_ is of no
    // use afterwards until Play sets it to the new one.
    Engine* next = hook(error);
    if (next) {
        // Set comes before Shift: an app left at 10:00:00 with 90 seconds away starts again at
        // 10:01:30.
        next->localClock().Set(left);
        next->localClock().Shift(awaySeconds);
    }
    return next;
}

// Play calls this twice for a scene command: in the check before the first command, and again when
// loading, against the engine current by then.
std::string ScriptPlayer::ResolveScene(const std::string& name) const {
    if (scenes_) return scenes_(name);
    return engine_->HasScene(name) ? name : std::string();
}

ScriptOutcome ScriptPlayer::Play(const std::vector<ScriptCommand>& commands) {
    using Op = ScriptCommand::Op;
    // PlayDriver holds a reference to its engine and cannot be pointed at another, so restart and
    // kill replace the whole driver through this pointer.
    auto driver = std::make_unique<PlayDriver>(*engine_, dt_);
    ScriptOutcome out;
    // The built-in commands use kScriptFailed when the game did not do what the script wanted, and
    // kScriptBad when the script or the run cannot carry the command out.
    auto failAt = [&](const ScriptCommand& c, int code, const std::string& msg) {
        out.exitCode = code;
        out.message = "line " + std::to_string(c.line) + ": " + msg;
        return out;
    };
    // Every scene a script loads is checked before anything plays.
    for (const ScriptCommand& c : commands)
        if (c.op == Op::Scene && ResolveScene(c.text).empty())
            return failAt(c, kScriptBad, "scene: no scene \"" + c.text + "\"" +
                                             (sceneNames_.empty() ? std::string() : " (the scenes are " + sceneNames_ + ")"));
    for (const ScriptCommand& c : commands) {
        // Once the game has asked to quit, the remaining commands are skipped and the outcome
        // stays kScriptOk with quit false.
        if (engine_->quitRequested()) break;
        PlayDriver& d = *driver;
        const auto& n = c.numbers;
        switch (c.op) {
            case Op::Wait:
                // A stalled wait is only noted and the script goes on, unlike wait-until, which
                // fails.
                if (!d.Wait(n[0]))
                    Note("line " + std::to_string(c.line) + ": game time stood still; the wait gave up");
                break;
            case Op::WaitReal: d.WaitReal(n[0]); break;
            case Op::Frames: d.Frames(static_cast<int>(n[0])); break;
            case Op::Tap: d.Tap({static_cast<float>(n[0]), static_cast<float>(n[1])}); break;
            case Op::Click:
                if (auto r = d.Click(c.text, c.context); !r) return failAt(c, kScriptFailed, "click: " + r.error);
                break;
            case Op::Hold:
                if (auto r = d.Hold(c.text, n[0], c.context); !r) return failAt(c, kScriptFailed, "hold: " + r.error);
                break;
            case Op::Drag:
                d.Drag({static_cast<float>(n[0]), static_cast<float>(n[1])},
                       {static_cast<float>(n[2]), static_cast<float>(n[3])}, n[4]);
                break;
            case Op::Joystick: d.Joystick({static_cast<float>(n[0]), static_cast<float>(n[1])}, n[2]); break;
            case Op::Look: d.Look({static_cast<float>(n[0]), static_cast<float>(n[1])}); break;
            case Op::Pause: d.Pause(); break;
            case Op::Resume: d.Resume(); break;
            case Op::Away: d.Away(n[0]); break;
            case Op::Screenshot: {
                if (!screenshot_) return failAt(c, kScriptBad, "screenshot: this run has no renderer to take it");
                std::string err;
                if (!screenshot_(c.text, err)) return failAt(c, kScriptBad, "screenshot: " + err);
                break;
            }
            case Op::ExpectText:
                // Looks once at the present screen; wait-until is the command that gives an
                // element time to appear.
                if (!d.HasVisibleText(c.text, c.context))
                    return failAt(c, kScriptFailed, "expect-text: no visible element shows \"" + c.text + "\"" +
                                                        (c.context.empty() ? "" : " in \"" + c.context + "\""));
                break;
            case Op::WaitUntil: {
                const auto r = d.WaitUntilShown(c.text, n[0]);
                if (r == PlayDriver::WaitOutcome::Stalled)
                    return failAt(c, kScriptFailed, "wait-until: game time stood still before \"" + c.text + "\" showed");
                if (r == PlayDriver::WaitOutcome::TimedOut)
                    return failAt(c, kScriptFailed, "wait-until: \"" + c.text + "\" did not show within " +
                                                        FormatSeconds(n[0]) + " s");
                break;
            }
            case Op::Restart:
            case Op::Kill: {
                std::string err;
                const bool kill = c.op == Op::Kill;
                Engine* next = Restart(kill ? kill_ : restart_, kill ? 0.0 : (n.empty() ? 0.0 : n[0]), err);
                if (!next) return failAt(c, kScriptBad, (kill ? "kill: " : "restart: ") + err);
                // Both must be switched before the next command. The new driver starts with
                // default settings, so values an extra command set on the old one are gone.
                engine_ = next;
                driver = std::make_unique<PlayDriver>(*engine_, dt_);
                break;
            }
            case Op::Quit: out.quit = true; return out;
            case Op::Scene: engine_->LoadScene(ResolveScene(c.text)); break;
            case Op::Extra: {
                auto* table = engine_->GetModule<ScriptCommands>();
                const ScriptExtraCommand* x = table ? table->Find(c.extra) : nullptr;
                if (!x) return failAt(c, kScriptBad, "unknown command '" + c.extra + "'");
                const ScriptStepResult r = x->run(*engine_, d, c.text);
                if (r.exitCode != 0) return failAt(c, r.exitCode, c.extra + ": " + r.message);
                break;
            }
        }
    }
    return out;
}

// The parser gets the current engine's table of extra commands; when that is null, it knows the
// built-in ones only.
ScriptOutcome ScriptPlayer::PlaySource(const std::string& source) {
    const ScriptParse p = ParseScript(source, engine_->GetModule<ScriptCommands>());
    if (!p.ok()) return {kScriptBad, p.error, false};
    return Play(p.commands);
}

ScriptOutcome ScriptPlayer::PlayFile(const std::string& path) {
    std::error_code ec;
    // The error_code form gives false for a missing path instead of throwing, and directories and
    // devices are turned away before any read.
    if (!std::filesystem::is_regular_file(path, ec)) return {kScriptBad, "cannot read script " + path + ": not a file", false};
    // The limit is one byte over the maximum, so a script of exactly 4194304 bytes passes and one
    // of 4194305 can be told apart as too large.
    const auto text = ReadTextFile(path, kMaxScriptBytes + 1);
    if (!text) return {kScriptBad, "cannot read script " + path, false};
    if (text->size() > kMaxScriptBytes)
        return {kScriptBad, "cannot read script " + path + ": larger than 4 MB", false};
    return PlaySource(*text);
}

}  // namespace eng
