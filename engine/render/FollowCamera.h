#pragma once
// A virtual camera of the camera rig: it follows a target transform (at an offset in the target's
// space) with damping, and carries a lens. The main camera takes the pose and lens of the live
// follow camera with the highest priority every frame.
//   late update: moves towards the target (game time; damping 0 snaps).
//   enable/disable: registers with the render system.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {

class Transform;

class FollowCamera : public Component {
public:
    struct Lens {
        float fieldOfView = 60.f;
        float nearClipPlane = 0.1f;
        float farClipPlane = 1000.f;
    };

    Lens lens;
    int priority = 10;
    Vec3 followOffset{0.f};   // in the target's space
    float positionDamping = 0;  // seconds to close most of the gap (about 63%); 0: no lag
    float rotationDamping = 0;
    bool matchRotation = true;  // take the target's rotation, else keep its own

    Transform* follow() const;
    void setFollow(Transform* t);
    // Jumps to the target at once (after a teleport).
    void Snap();

protected:
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> follow_;
};

}  // namespace eng
