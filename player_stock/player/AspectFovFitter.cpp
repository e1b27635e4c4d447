/*
 * Keeps a camera's framing across screen shapes. Awake records the lens and derives the reference
 * aspect and horizontal angle; UpdateCamera then works out a width fit and a height fit from those
 * records, lets Fit choose or blend, and divides by the zoom. Starting from the records means
 * repeated calls do not compound.
 */
#include "player_stock/player/AspectFovFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace garmora {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

float AspectFovFitter::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    const float hRad = hFovInDeg * kDegToRad;
    return 2.f * std::atan(std::tan(hRad / 2.f) / aspectRatio) / kDegToRad;
}

void AspectFovFitter::Awake() {
    if (!componentCamera) componentCamera = gameObject()->GetComponent<eng::Camera>();
    const eng::ads::AdNetwork* network = eng::ads::AdNetwork::Current();
    // With no ad network the device counts as a phone; a tablet keeps the MatchWidthOrHeight
    // already set.
    if (!(network && network->IsTablet())) MatchWidthOrHeight = matchWidthOrHeightPhone;
    if (!componentCamera) return;
    initialSize = componentCamera->orthographicSize;
    targetAspect = ReferenceResolution.x / ReferenceResolution.y;
    initialFov = componentCamera->fieldOfView;
    // The inverse of CalcVerticalFov: 60 degrees high at 720 by 1280 (0.5625) is about 36 degrees
    // across.
    horizontalFov = 2.f * std::atan(std::tan(initialFov * kDegToRad / 2.f) * targetAspect) / kDegToRad;
}

float AspectFovFitter::Fit(float widthFit, float heightFit, float aspect, bool logBlend) {
    switch (Mode) {
        case WorkingMode::ConstantHeight: return heightFit;
        case WorkingMode::ConstantWidth: return widthFit;
        // A 720 by 1600 screen has aspect 0.45, narrower than 0.5625, so Expand takes the width
        // fit and Shrink the height fit.
        case WorkingMode::Expand: return targetAspect > aspect ? widthFit : heightFit;
        case WorkingMode::Shrink: return targetAspect < aspect ? widthFit : heightFit;
        case WorkingMode::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(MatchWidthOrHeight, 0.f, 1.f);
    // Blending logarithms gives a geometric mean: fits of 8 and 2 at a match of 0.5 give 4, not 5.
    const float w = std::log2(widthFit), h = std::log2(heightFit);
    if (logBlend) {
        vFov = heightFit;
        hFov = widthFit;
        vLog = h;
        hLog = w;
        logWeightedAverage = (vLog - hLog) * m + hLog;
        return std::exp2(logWeightedAverage);
    }
    return std::exp2((h - w) * m + w);
}

void AspectFovFitter::UpdateCamera() {
    // targetAspect stays 0 until Awake has found a camera, so an earlier call changes nothing.
    if (!componentCamera || !(targetAspect > 0)) return;
    const float aspect = componentCamera->aspect();
    if (!(aspect > 0)) return;
    if (componentCamera->orthographic) {
        componentCamera->orthographicSize =
            Fit(initialSize * (targetAspect / aspect), initialSize, aspect, false) / cameraZoom;
    } else {
        componentCamera->fieldOfView = Fit(CalcVerticalFov(horizontalFov, aspect), initialFov, aspect, true) / cameraZoom;
    }
}

void AspectFovFitter::SetCameraZoom(float zoom) {
    cameraZoom = zoom;
    UpdateCamera();
}

}  // namespace garmora
