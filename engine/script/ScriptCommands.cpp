/*
 * Keeps the game's extra script commands in the order added and finds them by exact name, so that
 * duplicates are refused.
 */
#include "engine/script/ScriptCommands.h"

#include "engine/core/Log.h"

namespace eng {

bool ScriptCommands::Add(ScriptExtraCommand command) {
    if (command.name.empty() || !command.run) {
        GM_WARN("script commands: an extra command needs a name and a handler");
        return false;
    }
    if (Find(command.name)) {
        GM_WARN("script commands: '", command.name, "' is already a command");
        return false;
    }
    commands_.push_back(std::move(command));
    return true;
}

// The pointer leads into the vector, so a later Add can leave it dangling.
const ScriptExtraCommand* ScriptCommands::Find(const std::string& name) const {
    for (const ScriptExtraCommand& c : commands_)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace eng
