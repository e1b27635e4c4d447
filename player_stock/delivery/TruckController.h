#pragma once
// The delivery truck in the street: drives along the way in to the store front or the way out
// with a waypoint path follower, the travel time of the whole path given by the delivery queue,
// and spins its tyres while it moves (speeding up over 2.25 s, stopping dead on arrival).
//
//   Start        hooks the spin to the follower's start and end events.
//   Update       the spin-up (frame time).
//   FixedUpdate  turns the tyres.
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

class DeliveryController;

class TruckController : public eng::Component {
public:
    eng::PathFollower* truckSplineMove = nullptr;
    eng::WaypointPath* pathToStore = nullptr;
    eng::WaypointPath* pathFromStore = nullptr;
    std::vector<eng::GameObject*> truckTires;
    eng::Vec3 rotationDirection{1.f, 0.f, 0.f};
    float maxRotationSpeed = 100.f;  // degrees per second
    bool isRotating = false;
    float transitionDuration = 1.f;
    float currentRotationSpeed = 0.f;
    float startSpeed = 0.f, elapsedTime = 0.f;
    // The travel times come from here; empty: the registry's, else the usual 5, 5, 1 and 5 s.
    DeliveryController* deliveryController = nullptr;

    void DriveToStore(bool isInstant);
    void DriveFromStore(bool isInstant);
    void StartRotation();
    void StopRotation();
    void RotateTires();
    // Starts the spin-up towards targetSpeed from the present spin.
    void LerpRotationSpeed(float targetSpeed);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Drive(eng::WaypointPath* path, float travelTime);
    DeliveryController* Times() const;
    bool spinningUp_ = false;
    float targetSpeed_ = 0.f;
    bool hooked_ = false;
};

}  // namespace garmora
