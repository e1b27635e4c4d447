#pragma once
// Fits a camera's vertical field of view (an orthographic camera's size) to the screen's aspect,
// against the resolution the view was framed for, by one of five working modes. The camera's
// lens is read once at wake-up; the fit is applied only when asked (UpdateCamera, or a write of
// CameraZoom), never per frame: the checkout counter asks for it on its camera each time the
// player steps to the counter.
//   Awake: the camera's lens is set; the ad network, when there is one, answers the tablet check.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Camera;
}

namespace garmora {

class AspectFovFitter : public eng::Component {
public:
    enum class WorkingMode { ConstantHeight = 0, ConstantWidth = 1, MatchWidthOrHeight = 2, Expand = 3, Shrink = 4 };

    eng::Vec2 ReferenceResolution{720.f, 1280.f};
    eng::Camera* componentCamera = nullptr;  // null: the camera on this object
    float matchWidthOrHeightPhone = 0.2f;
    WorkingMode Mode = WorkingMode::ConstantWidth;
    float MatchWidthOrHeight = 0.5f;  // 0 fits the width, 1 the height
    float targetAspect = 0;
    float cameraZoom = 1.f;
    float initialSize = 0;
    float initialFov = 0;
    float horizontalFov = 0;
    float vFov = 0, hFov = 0, vLog = 0, hLog = 0, logWeightedAverage = 0;

    void UpdateCamera();
    float CameraZoom() const { return cameraZoom; }
    void SetCameraZoom(float zoom);
    float HorizontalSize() const { return initialSize * targetAspect; }
    float HorizontalFov() const { return horizontalFov; }

    // The vertical field of view that shows hFovInDeg across at that aspect (width / height).
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

protected:
    void Awake() override;

private:
    // The mode's pick between the width fit and the height fit (both sizes or both angles).
    float Fit(float widthFit, float heightFit, float aspect, bool logBlend);
};

}  // namespace garmora
