#include "engine/Setup.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace eng {

void InstallHeadlessModules(Engine& engine) {
    engine.AddModule<PhysicsModule>(engine);
}

}  // namespace eng
