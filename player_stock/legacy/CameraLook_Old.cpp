/*
 * Turns touch movement into camera pitch and body yaw in two halves joined by delta. LateUpdate
 * has Gather add the frame's accepted finger movement to it, and the next Update has Apply spend
 * it and set it to zero, so a drag shows one frame later.
 */
#include "player_stock/legacy/CameraLook_Old.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "player_stock/legacy/LegacyTutorialHooks.h"

namespace garmora {

bool CameraLook_Old::SetMode(int value) {
    if (value < 0 || value > 2) {
        GM_WARN("camera look: no touch mode ", value);
        return false;
    }
    m_TouchDetectMode = static_cast<eng::TouchDetectMode>(2 - value);
    return true;
}

// Neither clamps xRot nor touches the camera; the next Apply does both. Clearing delta drops
// movement gathered before the reset.
void CameraLook_Old::ResetMainCam(float xRot) {
    pitch = xRot;
    delta = eng::Vec2(0.f);
}

void CameraLook_Old::Gather(const std::vector<eng::Touch>& touches, const eng::Vec2& screenSize) {
    look_.mode = m_TouchDetectMode;
    // A finger is taken while no more than the limit are tracked, so one more than the limit.
    look_.touchLimit = m_TouchLimit + 1;
    look_.area = eng::Vec4{0.f, 0.f, 1.f, 1.f};
    int started = -1;
    delta += look_.Gather(touches, screenSize, &started);
    if (started >= 0) ReportLegacyLookAround(once);
}

void CameraLook_Old::Apply(float dt) {
    const float invertX = m_InvertX ? -1.f : 1.f;
    const float invertY = m_InvertY ? -1.f : 1.f;
    const float yawChange = delta.x * m_Sensitivity.x * dt * invertX;
    // Both clamps are magnitudes: at the default 90 and 90, a pitch of 85 plus a change of 10
    // stops at 90.
    pitch = glm::clamp(pitch + delta.y * m_Sensitivity.y * dt * invertY, -m_BottomClamp, m_TopClamp);
    if (eng::Transform* cam = m_CameraTransform) cam->setLocalRotation(eng::Euler(pitch, 0.f, 0.f));
    // Multiplying on the left yaws about the world's up axis, even when the object is tilted.
    transform()->setRotation(eng::Euler(0.f, yawChange, 0.f) * transform()->rotation());
    delta = eng::Vec2(0.f);
}

void CameraLook_Old::Update() { Apply(eng::Time::deltaTime()); }

void CameraLook_Old::LateUpdate() {
    if (auto* input = engine().GetModule<eng::InputSystem>()) Gather(input->touches(), input->screenSize());
}

}  // namespace garmora
