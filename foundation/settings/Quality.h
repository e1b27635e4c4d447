#pragma once
// One graphics preset (low, medium or high): the engine's quality level of the same index, the
// device-memory range it suits, whether per-layer culling distances apply, the follow camera's
// far clip distance and whether the shop window's glass is drawn. Values of
// assets/settings/quality.json.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class Quality : public eng::Component {
public:
    std::string presetName;  // "Low", "Medium", "High": for the snapshot
    int qualityIndex = 0;
    int qualityMinMemory = 0;  // MB
    int qualityMaxMemory = 0;  // MB
    bool useLayerCulling = false;
    float mainCameraFar = 1000.f;
    bool transparentGlass = true;
};

}  // namespace garmora
