#include "engine/Setup.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"

namespace eng {

void InstallHeadlessModules(Engine& engine) {
    engine.AddModule<PhysicsModule>(engine);
    engine.AddModule<NavMeshModule>(engine);
}

}  // namespace eng
