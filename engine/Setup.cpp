#include "engine/Setup.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void InstallHeadlessModules(Engine& engine) {
    engine.AddModule<InputSystem>(engine);
    engine.AddModule<ui::UiSystem>(engine);
    engine.AddModule<StateSnapshot>(engine);
}

}  // namespace eng
