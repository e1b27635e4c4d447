#pragma once
// The older touch look, kept beside the player's own look: nothing in the game reads it; the
// controls scene looks by it. Fingers that go down off the interface are tracked (up to
// m_TouchLimit + 1 of them); those the detect mode accepts add their movement to delta. Each
// frame the camera transform pitches by delta.y (clamped to -m_BottomClamp..m_TopClamp degrees)
// and the component's own object turns about the up axis by delta.x, each times its sensitivity
// and the frame time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/LookDrag.h"

namespace garmora {

class CameraLook_Old : public eng::Component {
public:
    eng::Transform* m_CameraTransform = nullptr;
    float m_BottomClamp = 90.f;
    float m_TopClamp = 90.f;
    bool m_InvertX = false;
    bool m_InvertY = false;
    int m_TouchLimit = 10;
    eng::Vec2 m_Sensitivity{1.f, 1.f};
    eng::TouchDetectMode m_TouchDetectMode = eng::TouchDetectMode::FirstTouch;
    float pitch = 0;  // degrees
    bool once = false;  // the tutorial's first look was reported
    eng::Vec2 delta{0.f};  // pixels gathered since the last frame

    float Sensitivity_X() const { return m_Sensitivity.x; }
    void Sensitivity_X(float v) { m_Sensitivity.x = v; }
    float Sensitivity_Y() const { return m_Sensitivity.y; }
    void Sensitivity_Y(float v) { m_Sensitivity.y = v; }

    // 0 to 2, stored as 2 - value (0 tracks every finger, 2 the first); else refused, returns false.
    bool SetMode(int value);
    void ResetMainCam(float xRot);

    // Takes one frame's touches (also the frame's hook for LateUpdate).
    void Gather(const std::vector<eng::Touch>& touches, const eng::Vec2& screenSize);
    // Turns by the gathered delta over dt seconds and clears it.
    void Apply(float dt);
    const std::vector<int>& trackedFingers() const { return look_.tracked(); }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    eng::LookDrag look_;
};

}  // namespace garmora
