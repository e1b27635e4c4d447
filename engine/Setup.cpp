#include "engine/Setup.h"

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void InstallHeadlessModules(Engine& engine) {
    (void)engine;  // each module adds one line here
    engine.AddModule<RenderSystem>(engine);
    engine.AddModule<Haptics>();
}

}  // namespace eng
