#pragma once
// A vehicle that drives along waypoint paths with a path follower and spins its tyres while it
// moves: each move's start ramps the spin from where it is to maxRotationSpeed over 2.25 s of
// game time (half way, half the speed); the move's end stops it dead. Vehicles give their tyres.
//
//   Update       the ramp (frame time).
//   FixedUpdate  turns the tyres about rotationDirection, degrees per second.
//   OnDestroy    unhooks from the follower.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class PathFollower;
class WaypointPath;
}  // namespace eng

namespace garmora {

class WheelSpin : public eng::Component {
public:
    static constexpr float kRampSeconds = 2.25f;
    eng::Vec3 rotationDirection{1.f, 0.f, 0.f};
    float maxRotationSpeed = 100.f;  // degrees per second
    bool isRotating = false;
    float transitionDuration = 1.f;
    float currentRotationSpeed = 0.f;
    float startSpeed = 0.f, elapsedTime = 0.f;

    void StartRotation();
    void StopRotation();
    void RotateTires();
    // Starts the ramp towards targetSpeed from the present spin.
    void LerpRotationSpeed(float targetSpeed);

protected:
    virtual const std::vector<eng::GameObject*>& Tyres() const = 0;
    // Binds the spin to the follower's start and end events (once).
    void HookFollower(eng::PathFollower* follower);
    // Follows path over travelTime seconds, from its start; a move under way ends first.
    // False (logged) without a follower or a path.
    bool Drive(eng::PathFollower* follower, eng::WaypointPath* path, float travelTime);

    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    eng::PathFollower* hooked_ = nullptr;
    bool spinningUp_ = false;
    float targetSpeed_ = 0.f;
};

}  // namespace garmora
