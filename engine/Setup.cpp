#include "engine/Setup.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenModule.h"

namespace eng {

void InstallHeadlessModules(Engine& engine) {
    engine.AddModule<tween::TweenModule>(engine);
}

}  // namespace eng
