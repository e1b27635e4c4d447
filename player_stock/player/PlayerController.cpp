/*
 * Walks and turns the first-person player and tracks the box in the player's hands. Update reads
 * the axes, tests the ground and gathers the look; FixedUpdate turns the stored input and vertical
 * speed into the body's velocity. The look is held as two target angles, xrot and yrot, towards
 * which the camera root and the orientation ease. Teleports and view resets therefore go through
 * ApplyView, which sets the angles and the transforms together. Footsteps run as a coroutine that
 * FixedUpdate starts and stops.
 */
#include "player_stock/player/PlayerController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {
constexpr float kGroundProbeLength = 1000.f;

// An angle in degrees as a signed angle in (-180, 180].
float Signed(float degrees) {
    // Euler angles may come back as 350 for a view 10 degrees up, which the pitch limits would
    // misread. Here 350 becomes -10, -200 becomes 160 and 180 stays 180.
    float a = std::fmod(degrees, 360.f);
    if (a < 0) a += 360.f;
    return a > 180.f ? a - 360.f : a;
}

eng::Quat Lerp(const eng::Quat& from, const eng::Quat& to, float t) {
    // The shorter way round, normalised.
    eng::Quat b = glm::dot(from, to) < 0 ? -to : to;
    return glm::normalize(glm::lerp(from, b, t));
}
}  // namespace

float PlayerController::ClampLookSensitivity(float s) {
    // NaN would slip through a clamp, since its comparisons are false. Infinity also gives the
    // lowest value, not the highest.
    if (!std::isfinite(s)) return kMinLookSensitivity;
    return glm::clamp(s, kMinLookSensitivity, kMaxLookSensitivity);
}

// ---- carried box

void PlayerController::PlayerBoxState(bool carrying, BoxInteractable* box) {
    isCarryingBox = carrying;
    // The old pointer survives a drop, so isCarryingBox has to be tested before carriedBox is
    // relied on.
    if (carrying) carriedBox = box;
    UpdatePlayerCarriedBox();
}

void PlayerController::UpdatePlayerCarriedBox() {
    if (onPlayerBoxUpdated.Count() > 0) onPlayerBoxUpdated.Invoke();
}

void PlayerController::HideCarriedBox() {
    if (!isCarryingBox) return;
    if (pickedBoxPos) pickedBoxPos->setLocalScale(eng::Vec3(0.f));
    if (boxCam) boxCam->setEnabled(false);
}

void PlayerController::ShowCarriedBox() {
    // Showing works only while carrying, so a hidden box must be shown before PlayerBoxState
    // clears the flag; afterwards the scale and the box camera stay as they were.
    if (!isCarryingBox) return;
    if (pickedBoxPos) pickedBoxPos->setLocalScale(eng::Vec3(1.f));
    if (boxCam) boxCam->setEnabled(true);
}

// ---- look locks and teleports

void PlayerController::LockCamRotation() {
    isStopCamRotation = true;
    // Look does not run while locked and so cannot clear the drag; left alone, the last frame's
    // value would keep reading as movement.
    delta = eng::Vec2(0.f);
    look_.Reset();
}

void PlayerController::UnlockCamRotation() {
    look_.Reset();
    delta = eng::Vec2(0.f);
    isStopCamRotation = false;
}

// Storing the angles as well as turning the transforms keeps the next Look from easing back to the
// old view. The pitch is not limited here, but the next Look limits it: with the default limits,
// 60 becomes 45.
void PlayerController::ApplyView(const eng::Quat& source, bool moveBody, const eng::Vec3& position) {
    delta = eng::Vec2(0.f);
    const eng::Vec3 e = eng::EulerAngles(source);
    xrot = Signed(e.x);
    yrot = Signed(e.y);
    if (moveBody) {
        transform()->setPosition(position);
        // The velocity is cleared so that walking or falling speed is not carried into the new
        // place.
        if (rb_) {
            rb_->setVelocity(eng::Vec3(0.f));
            rb_->MovePosition(position);
        }
    }
    if (orientation) orientation->setRotation(eng::Euler(0.f, yrot, 0.f));
    if (playerCamRoot) {
        playerCamRoot->setRotation(eng::Euler(xrot, yrot, 0.f));
        const eng::Vec3 rootPos = playerCamRoot->position();
        const eng::Quat rootRot = eng::Euler(xrot, yrot, 0.f);
        if (playerCam) playerCam->transform()->SetPositionAndRotation(rootPos, rootRot);
        if (playerFollowCam) {
            playerFollowCam->transform()->SetPositionAndRotation(rootPos, rootRot);
            playerFollowCam->Snap();
        }
    }
}

void PlayerController::TakePlayerTo(eng::Transform* targetTransform) {
    if (!targetTransform) {
        GM_WARN("player: no place to take the player to");
        return;
    }
    ApplyView(targetTransform->rotation(), true, targetTransform->position());
}

void PlayerController::ResetCamRotation(eng::Transform* targetTransform) {
    if (!targetTransform) {
        GM_WARN("player: no view to turn the camera to");
        return;
    }
    ApplyView(targetTransform->rotation(), false, eng::Vec3(0.f));
}

// Takes the angles from what the camera shows now, so the look continues from the visible view
// instead of from older targets.
void PlayerController::ResetCamRot() {
    if (!playerCam) return;
    ApplyView(playerCam->transform()->rotation(), false, eng::Vec3(0.f));
}

// ---- lifecycle

void PlayerController::OnEnable() {
    if (camerasParent) camerasParent->SetActive(true);
    rb_ = GetComponent<eng::Rigidbody>();
    // Rotation freezing is added to the constraints already set, not put in their place.
    if (rb_) rb_->setConstraints(rb_->constraints() | eng::kFreezeRotation);
    StopFootsteps();
    look_.Reset();
    delta = eng::Vec2(0.f);
    if (playerCamRoot) camRootRest_ = playerCamRoot->localPosition();
}

void PlayerController::OnDisable() {
    StopFootsteps();
    if (camerasParent) camerasParent->SetActive(false);
}

void PlayerController::Start() {
    const float stored = PrefsManager::cameraLookSensitivity();
    const float s = ClampLookSensitivity(stored);
    // The comparison also holds for NaN, which differs from itself, so a broken setting is logged
    // too. A stored 15 becomes 12.
    if (s != stored) GM_WARN("player: look sensitivity ", stored, " kept within ", kMinLookSensitivity, "..", kMaxLookSensitivity);
    sensx = sensy = s;
    // The view starts as the body was placed.
    if (orientation) yrot = Signed(eng::EulerAngles(orientation->rotation()).y);
    if (playerCamRoot) xrot = glm::clamp(Signed(eng::EulerAngles(playerCamRoot->rotation()).x), lookClampUp, lookClampDown);
}

void PlayerController::Update() {
    auto* input = engine().GetModule<eng::InputSystem>();
    // The stick while it is deflected, else the engine's own axis of the same name (the keyboard
    // in the window), so both walk the player.
    auto axis = [input](const std::string& name) {
        if (!input) return 0.f;
        const float v = input->GetAxis(name);
        return v != 0.f ? v : input->GetInputAxis(name);
    };
    horizontalinput = axis(horizontalMoveAxis);
    verticalinput = axis(verticalMoveAxis);
    moving = horizontalinput != 0.f || verticalinput != 0.f;
    GroundTest();
    if (!isStopCamRotation) Look();
}

void PlayerController::GroundTest() {
    const eng::Vec3 origin = rb_ ? rb_->position() : transform()->position();
    // The short ray alone decides whether the player stands; the long one only measures how far
    // the ground is.
    grounded = eng::Physics::Raycast(origin, {0.f, -1.f, 0.f}, nullptr, groundRayCastLength, GroundLayer,
                                     eng::QueryTriggerInteraction::Ignore);
    eng::RaycastHit groundHit;
    const bool below = eng::Physics::Raycast(origin, {0.f, -1.f, 0.f}, &groundHit, kGroundProbeLength, GroundLayer,
                                             eng::QueryTriggerInteraction::Ignore);
    if (grounded) {
        downvelocity = 0;
    } else {
        // With nothing below within the long ray, the short ray's length stands in; with the
        // builder's lengths that is 1.05, under the 1.4 threshold, so the fall is not multiplied.
        // While grounded, the last airborne distance is kept.
        distanceToGround = below ? groundHit.distance : groundRayCastLength;
        // The speed is set afresh, not added up: a frame of 0.02 s with gravity 12 gives -0.24, or
        // -0.48 past the threshold.
        downvelocity = -gravity * eng::Time::deltaTime();
        if (distanceToGround > multiplyGravityDistanceThreshold) downvelocity *= gravityMultiplier;
    }
    if (isDebug) {
        GM_INFO("Grounded Status : ", grounded);
        GM_INFO("Distance To Ground : ", distanceToGround);
        GM_INFO("Down Velocity : ", downvelocity);
    }
}

void PlayerController::Look() {
    auto* input = engine().GetModule<eng::InputSystem>();
    // The frame's drag stays readable until the next look: the hold-to-move rings fill from a
    // resting finger only while it is zero.
    delta = eng::Vec2(0.f);
    if (input) {
        // Copied before gathering, so changes to the public fields take effect at the next look.
        look_.mode = m_TouchDetectMode;
        look_.touchLimit = m_TouchLimit;
        int started = -1;
        delta = look_.Gather(*input, &started);
        if (started >= 0 && GameConstants::isTutorial && PrefsManager::tutorialStep() == 3 && !once) {
            once = true;
            if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->TutorialController)
                refs->TutorialController->OnLookAroundDone();
        }
    }
    // At least 1, so a window without size cannot cause a division by zero. On a screen 1280 wide,
    // a drag of 640 pixels at sensitivity 9 turns the view 9 degrees.
    const float halfW = std::max(1.f, static_cast<float>(eng::Screen::width()) / 2.f);
    const float halfH = std::max(1.f, static_cast<float>(eng::Screen::height()) / 2.f);
    const float yawChange = sensx * delta.x / halfW;
    const float pitchChange = sensy * delta.y / halfH;
    yrot += yawChange;
    xrot = glm::clamp(xrot - pitchChange, lookClampUp, lookClampDown);

    // The share of the remaining angle covered this frame: at 60 frames a second about a third.
    // Frames of 0.05 s or longer reach the target exactly, and the clamp keeps them from
    // overshooting.
    const float step = glm::clamp(eng::Time::deltaTime() * smoothFactor, 0.f, 1.f);
    if (playerCamRoot) playerCamRoot->setRotation(Lerp(playerCamRoot->rotation(), eng::Euler(xrot, yrot, 0.f), step));
    if (orientation) orientation->setRotation(Lerp(orientation->rotation(), eng::Euler(0.f, yrot, 0.f), step));
}

void PlayerController::FixedUpdate() {
    const eng::Vec3 forward = orientation ? orientation->forward() : eng::Vec3{0.f, 0.f, 1.f};
    const eng::Vec3 right = orientation ? orientation->right() : eng::Vec3{1.f, 0.f, 0.f};
    const eng::Vec3 up = orientation ? orientation->up() : eng::Vec3{0.f, 1.f, 0.f};
    movedirection = forward * verticalinput + right * horizontalinput;
    eng::Vec3 velocity;
    if (moving) {
        const float len = glm::length(movedirection);
        // Normalising makes a slight deflection as fast as a full one and a diagonal no faster
        // than straight ahead: 0.35 x 10 gives 3.5 units per second. Opposite or tiny inputs that
        // cancel out give no direction instead of a division by nearly zero.
        const eng::Vec3 dir = len <= 1e-5f ? eng::Vec3(0.f) : movedirection / len;
        velocity = dir * speed * 10.f + up * downvelocity;
        StartFootsteps();
        if (isDebug) GM_INFO("Moving : ", velocity.x, ", ", velocity.y, ", ", velocity.z);
    } else {
        velocity = up * downvelocity;
        StopFootsteps();
        if (isDebug) GM_INFO("Not Moving : ", velocity.x, ", ", velocity.y, ", ", velocity.z);
    }
    // The whole velocity is replaced in each physics step, so speed given to the body elsewhere
    // does not last.
    if (rb_) rb_->setVelocity(velocity);
}

// ---- footsteps

void PlayerController::StartFootsteps() {
    // FixedUpdate calls this throughout a walk; the flag keeps a second routine from starting.
    if (footsteps_) return;
    footsteps_ = true;
    eng::Ref<PlayerController> self(this);
    // The reference is passed as a parameter because the coroutine keeps its own copy of
    // parameters, while captures would vanish with the temporary lambda. It is tested again after
    // the wait, since the player may be destroyed meanwhile.
    footstepRoutine_ = StartCoroutine([](eng::Ref<PlayerController> me) -> eng::Routine {
        while (me) {
            // A delay of 0 or less falls back to 0.45, so the loop cannot play sounds without a
            // pause.
            co_await eng::WaitSeconds{me->stepSoundDelay > 0 ? me->stepSoundDelay : 0.45f};
            if (!me) co_return;
            // Footsteps are a sound effect: silent while effects are switched off.
            if (me->footStepsSource && !me->footStepClip.empty() && PrefsManager::isSfxOn() == 1)
                me->footStepsSource->PlayOneShot(me->footStepClip);
        }
    }(self));
}

void PlayerController::StopFootsteps() {
    if (!footsteps_) return;
    // Clearing the flag lets the next walk start a new routine, which waits a full delay before
    // its first step.
    footsteps_ = false;
    StopCoroutine(footstepRoutine_);
}

}  // namespace garmora
