#include "engine/render/WorldPicker.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void InstallWorldPicker(Engine& engine) {
    auto* input = engine.GetModule<InputSystem>();
    auto* rs = engine.GetModule<RenderSystem>();
    if (!input || !rs) return;
    input->SetWorldPicker([rs](const Vec2& screen) -> GameObject* {
        Camera* cam = rs->MainCamera();
        if (!cam) return nullptr;
        // Input measures the screen it was told about; the camera the render viewport. Both are
        // the window's size, so the pixel is the same.
        const CameraRay ray = cam->ScreenPointToRay(screen);
        RaycastHit hit;
        if (!Physics::Raycast(ray, &hit, cam->farClipPlane, kAllLayers, QueryTriggerInteraction::Ignore)) return nullptr;
        return hit.gameObject();
    });
}

}  // namespace eng
