#pragma once
// A camera: perspective or orthographic lens, clip planes, per-layer culling distances, what it
// clears to and which layers it draws. Cameras draw in order of depth. The main camera is the
// enabled one tagged "MainCamera" (else the first enabled camera); when a follow camera is live,
// the main camera takes its pose and lens every frame.
//   enable/disable: registers with the render system.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/render/RenderFrame.h"

namespace eng {

struct CameraRay {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
};

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view's height in world units
    float depth = 0;
    CameraClear clearFlags = CameraClear::Sky;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    std::uint32_t cullingMask = 0xffffffffu;
    // Take the pose and lens of the live follow camera (main camera only).
    bool followVirtualCamera = true;

    // Per-layer culling distances: 0 leaves a layer to the far clip plane.
    const std::array<float, kLayerCount>& layerCullDistances() const { return layerCullDistances_; }
    void setLayerCullDistances(const std::array<float, kLayerCount>& d);
    // The distance beyond which objects of a layer are not drawn.
    float CullDistanceOf(int layer) const;

    // Width / height of the screen the camera draws to (set by the render system; 16:9 until then).
    float aspect() const;
    void setAspectOverride(float a) { aspectOverride_ = a; }
    Vec2 pixelSize() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // Screen points in pixels, origin at the bottom left; viewport points in [0, 1].
    Vec3 WorldToScreenPoint(const Vec3& world) const;  // z: distance in front of the camera
    CameraRay ScreenPointToRay(const Vec2& pixel) const;
    CameraRay ViewportPointToRay(const Vec2& viewport) const;

    static Camera* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<float, kLayerCount> layerCullDistances_{};
    float aspectOverride_ = 0;
};

}  // namespace eng
