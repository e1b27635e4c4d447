#pragma once
// The table of extra script commands a game adds to the input-script format (the engine knows
// none of them). Each entry has a name, a usage line, a check of its arguments (the rest of the
// line) run when the script is parsed, before anything plays, and a handler run when it plays.
//
//   auto* table = engine.GetModule<eng::ScriptCommands>();
//   table->Add({"walk-to", "walk-to NAME [SECONDS]", check, run});
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace eng {

class Engine;
class PlayDriver;

// What an extra command's handler answers: 0 to go on, else the script's exit code and why.
struct ScriptStepResult {
    int exitCode = 0;
    std::string message;
};

struct ScriptExtraCommand {
    std::string name;
    std::string usage;
    // "" when the arguments are fine, else what is wrong with them (the script exits 2).
    std::function<std::string(const std::string& args)> check;
    std::function<ScriptStepResult(Engine& engine, PlayDriver& driver, const std::string& args)> run;
};

class ScriptCommands : public Module {
public:
    // False (and nothing added) for an empty name, a missing handler or a name already taken.
    bool Add(ScriptExtraCommand command);
    const ScriptExtraCommand* Find(const std::string& name) const;
    const std::vector<ScriptExtraCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptExtraCommand> commands_;
};

}  // namespace eng
