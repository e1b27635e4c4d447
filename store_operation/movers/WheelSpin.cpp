/*
 * Drive starts the follower, whose start and end events call StartRotation and StopRotation.
 * StartRotation only sets up a ramp; Update works out currentRotationSpeed from it, and
 * FixedUpdate turns the tyres by that speed. HookFollower has to run before Drive, or the start
 * event is missed.
 */
#include "store_operation/movers/WheelSpin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/WaypointPath.h"

namespace garmora {

void WheelSpin::HookFollower(eng::PathFollower* follower) {
    // The first follower stays hooked; later calls change nothing, so the handlers are not
    // subscribed twice.
    if (!follower || hooked_) return;
    follower->onStart.Subscribe(this, [this] { StartRotation(); });
    follower->onEnd.Subscribe(this, [this] { StopRotation(); });
    hooked_ = follower;
}

// The handlers capture this object, so they must be gone before it is. hooked_ is a plain pointer,
// so the follower must still exist here.
void WheelSpin::OnDestroy() {
    if (!hooked_) return;
    hooked_->onStart.Unsubscribe(this);
    hooked_->onEnd.Unsubscribe(this);
}

bool WheelSpin::Drive(eng::PathFollower* follower, eng::WaypointPath* path, float travelTime) {
    if (!follower || !path) {
        GM_WARN(name(), ": no follower or path to drive along");
        return false;
    }
    follower->timeMode = eng::PathTimeMode::Time;
    follower->speedValue = travelTime;
    follower->Stop();  // a move under way ends here, so the new one starts cleanly
    follower->SetPath(path);
    follower->StartMove();
    return true;
}

void WheelSpin::StartRotation() {
    spinningUp_ = false;
    isRotating = true;
    transitionDuration = kRampSeconds;
    LerpRotationSpeed(maxRotationSpeed);
}

void WheelSpin::LerpRotationSpeed(float targetSpeed) {
    // Ramping from the present speed keeps the tyres from jumping back to 0 when a move starts
    // while they still spin.
    startSpeed = currentRotationSpeed;
    elapsedTime = 0.f;
    targetSpeed_ = targetSpeed;
    spinningUp_ = true;
}

void WheelSpin::StopRotation() {
    // Ends the ramp too; otherwise the next Update would raise the speed again after the stop.
    spinningUp_ = false;
    isRotating = false;
    currentRotationSpeed = 0.f;
}

void WheelSpin::Update() {
    if (!spinningUp_) return;
    if (elapsedTime < transitionDuration) {
        elapsedTime += eng::Time::deltaTime();
        // From 0 to 100 over 2.25 s, 0.9 s gives k = 0.4 and a speed of 40.
        const float k = transitionDuration > 0 ? std::clamp(elapsedTime / transitionDuration, 0.f, 1.f) : 1.f;
        currentRotationSpeed = startSpeed + (targetSpeed_ - startSpeed) * k;
    }
    // Tested apart from the step above, so a duration of 0 reaches the target speed in the first
    // frame.
    if (elapsedTime >= transitionDuration) {
        currentRotationSpeed = targetSpeed_;
        spinningUp_ = false;
    }
}

void WheelSpin::FixedUpdate() {
    if (currentRotationSpeed > 0) RotateTires();
}

void WheelSpin::RotateTires() {
    const eng::Vec3 step = rotationDirection * currentRotationSpeed * eng::Time::deltaTime();
    for (eng::GameObject* tyre : Tyres())
        if (tyre) tyre->transform()->Rotate(step);
}

}  // namespace garmora
