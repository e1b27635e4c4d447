#include "engine/Setup.h"

#include "engine/core/Engine.h"

namespace eng {

void InstallHeadlessModules(Engine& engine) {
    (void)engine;  // each module adds one line here
}

}  // namespace eng
