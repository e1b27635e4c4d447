/*
 * Registers the scene behaviours before each load, then logs every error the loader collected and
 * still returns its spec, so errors alone do not leave a caller empty-handed.
 */
#include "foundation/ui/GameCanvasFile.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "foundation/behaviours/SceneBehaviours.h"

namespace garmora {

std::shared_ptr<const eng::ui::CanvasSpec> ReadGameCanvas(std::string_view name) {
    RegisterSceneBehaviours();
    eng::ui::CanvasFileLoad load = eng::ui::LoadCanvasFile(eng::AssetsDir(), name);
    for (const std::string& error : load.errors) GM_ERROR(error);
    return load.spec;
}

}  // namespace garmora
