/*
 * Fills one distance per layer and hands the whole array to the camera. Both directions share that
 * array, so the entries one call leaves are the starting point of the next.
 */
#include "foundation/settings/LayerCulling.h"

#include "engine/render/Camera.h"

namespace garmora {

eng::Camera* LayerCulling::Cam() const { return mainCam ? mainCam : eng::Camera::Main(); }

void LayerCulling::ActivateLayerCulling() {
    // Records with an index outside the array are skipped, which keeps the write in bounds.
    for (const CullingLayerData& d : CullingLayerDatas)
        if (d.layerIndex >= 0 && d.layerIndex < eng::kLayerCount)
            layerCullDistances[static_cast<std::size_t>(d.layerIndex)] = static_cast<float>(d.cullDistance);
    if (eng::Camera* cam = Cam()) cam->setLayerCullDistances(layerCullDistances);
}

void LayerCulling::DeactivateLayerCulling() {
    eng::Camera* cam = Cam();
    // Without a camera, the distance remembered from the last call fills the array.
    if (cam) defaultDistance = cam->farClipPlane;
    layerCullDistances.fill(defaultDistance);
    if (cam) cam->setLayerCullDistances(layerCullDistances);
}

void LayerCulling::SetLayerCulling(bool on) {
    if (on)
        ActivateLayerCulling();
    else
        DeactivateLayerCulling();
}

}  // namespace garmora
