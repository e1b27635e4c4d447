#pragma once
// Per-layer culling distances of the main camera. Activation writes each record's distance into
// its layer's entry (a later record for the same layer wins; entries no record names keep their
// value, 0 at first: that layer is left to the far clip distance); deactivation sets all 32
// entries to the camera's far clip distance of that moment. Either way the whole array goes to
// the camera.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Layers.h"

namespace eng {
class Camera;
}

namespace garmora {

struct CullingLayerData {
    std::string layerName;  // for the reader of the table only
    int layerIndex = 0;     // 0 to 31
    int cullDistance = 0;   // world units
};

class LayerCulling : public eng::Component {
public:
    eng::Camera* mainCam = nullptr;  // the main camera when empty
    std::vector<CullingLayerData> CullingLayerDatas;
    std::array<float, eng::kLayerCount> layerCullDistances{};
    float defaultDistance = 0;

    void ActivateLayerCulling();
    void DeactivateLayerCulling();
    void SetLayerCulling(bool on);

private:
    eng::Camera* Cam() const;
};

}  // namespace garmora
