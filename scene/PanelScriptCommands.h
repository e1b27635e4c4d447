#pragma once
// Two script commands for panels and the state: `slide NAME FRACTION [SECONDS]` drags the named
// slider's handle to FRACTION (0..1) of its track over SECONDS (0.3 by default), waiting first,
// as click does, for a panel still opening; `dump-state PATH` writes the snapshot as it is now,
// as --dump-state writes it at exit.
#include "engine/script/ScriptCommands.h"

namespace garmora {

eng::ScriptExtraCommand SlideCommand();
eng::ScriptExtraCommand DumpStateCommand();

}  // namespace garmora
