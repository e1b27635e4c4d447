#pragma once
// The first-person player: a capsule body with a rigid body (rotation frozen), walked by the
// joystick's two virtual axes and turned by dragging a finger on the right half of the screen.
//
//   every frame   reads the axes, tests the ground (own simple gravity), and, unless the look is
//                 locked, turns the view: a drag across half the screen width turns it by sensx
//                 degrees (half the height: sensy); the pitch stays within lookClampUp..lookClampDown
//                 and the camera root eases towards it (smoothFactor).
//   physics step  sets the body's velocity: any deflection walks at speed x 10 units per second
//                 along the view's yaw, plus the vertical speed of the ground test; footsteps
//                 play while walking (one every stepSoundDelay game seconds, the first one
//                 delay after walking starts; none while the "sfx" setting is off).
//   enable        cameras on, look touches forgotten, rigid body rotation frozen.
//   disable       cameras off.
//   start         sensx = sensy = the "cameraLookSensitivity" setting, kept within the
//                 sensitivity bounds.
//
// The body's position is the capsule's centre (kBodyCentreHeight above the feet); TakePlayerTo
// puts it at the target's position.
//
// It also keeps the box in the player's hands: PlayerBoxState sets it and raises
// onPlayerBoxUpdated.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Statics.h"
#include "engine/input/LookDrag.h"
#include "engine/physics/Layers.h"

namespace eng {
class Camera;
class FollowCamera;
class GameObject;
class Rigidbody;
class Transform;
namespace audio {
class AudioSource;
}
}  // namespace eng

namespace garmora {

class BoxInteractable;

class PlayerController : public eng::Component {
public:
    // The range of the look sensitivity (degrees per half-screen drag) the settings allow.
    static constexpr float kMinLookSensitivity = 6.f;
    static constexpr float kMaxLookSensitivity = 12.f;
    static constexpr float kBodyCentreHeight = 0.9f;

    bool isDebug = false;
    eng::Transform* pickedBoxPos = nullptr;  // where a picked box is held, in front of the camera
    bool isCarryingBox = false;
    BoxInteractable* carriedBox = nullptr;
    // Raised when the carried-box state is set through PlayerBoxState.
    static inline eng::StaticEvent<> onPlayerBoxUpdated;

    eng::GameObject* camerasParent = nullptr;  // active while the controller is enabled
    eng::Transform* playerCamRoot = nullptr;   // takes pitch and yaw
    eng::Camera* playerCam = nullptr;          // the gameplay camera
    eng::Camera* boxCam = nullptr;             // draws the carried box
    eng::FollowCamera* playerFollowCam = nullptr;
    eng::Transform* orientation = nullptr;  // the body's yaw; walking directions come from it

    float speed = 0.35f;  // walking at speed x 10 units per second
    bool moving = false;
    float smoothFactor = 20.f;
    float lookClampUp = -47.f;
    float lookClampDown = 45.f;
    float sensx = 9.f;
    float sensy = 9.f;
    eng::TouchDetectMode m_TouchDetectMode = eng::TouchDetectMode::FirstTouch;
    int m_TouchLimit = 10;
    eng::Vec2 delta{0.f};  // look drag gathered this frame, in pixels

    eng::LayerMask GroundLayer = eng::kAllLayers;
    float groundRayCastLength = 1.1f;
    float gravity = 12.f;
    float multiplyGravityDistanceThreshold = 0.5f;
    float gravityMultiplier = 2.f;
    bool grounded = false;
    float downvelocity = 0;
    float distanceToGround = 0;

    eng::audio::AudioSource* footStepsSource = nullptr;
    std::string footStepClip;
    float stepSoundDelay = 0.45f;

    float horizontalinput = 0;
    float verticalinput = 0;
    eng::Vec3 movedirection{0.f};
    float xrot = 0;  // pitch, degrees (negative looks up)
    float yrot = 0;  // yaw, degrees
    bool isStopCamRotation = false;
    std::string horizontalMoveAxis = "HorizontalJ";
    std::string verticalMoveAxis = "VerticalJ";
    bool once = false;  // the tutorial's first look drag was reported

    // Sets isCarryingBox; only when it is true also carriedBox (false keeps the old reference);
    // then raises onPlayerBoxUpdated.
    void PlayerBoxState(bool carrying, BoxInteractable* box);
    void UpdatePlayerCarriedBox();

    // Stops the look (a drag in progress is dropped) / lets it run again.
    void LockCamRotation();
    void UnlockCamRotation();

    // Teleports the body to the target and takes its view (pitch as a signed angle, yaw).
    void TakePlayerTo(eng::Transform* targetTransform);
    // The same view change without moving the body.
    void ResetCamRotation(eng::Transform* targetTransform);
    void ResetCamRot();

    // While carrying: the box shrinks to nothing and the box camera is off / back to normal.
    void HideCarriedBox();
    void ShowCarriedBox();

    // The look sensitivity clamped into the allowed range (a non-number gives the lowest).
    static float ClampLookSensitivity(float s);

    eng::Rigidbody* body() const { return rb_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void GroundTest();
    void Look();
    void ApplyView(const eng::Quat& source, bool moveBody, const eng::Vec3& position);
    void StartFootsteps();
    void StopFootsteps();

    eng::Rigidbody* rb_ = nullptr;
    eng::LookDrag look_;
    bool footsteps_ = false;
    eng::RoutineHandle footstepRoutine_{};
    eng::Vec3 camRootRest_{0.f};
};

}  // namespace garmora
