#pragma once
// The delivery truck in the street: drives along the way in to the store front or the way out
// with a waypoint path follower, the travel time of the whole path given by the delivery queue,
// and spins its tyres while it moves (speeding up over 2.25 s, stopping dead on arrival).
//
//   Start        hooks the spin to the follower's start and end events.
#include <vector>

#include "store_operation/movers/WheelSpin.h"

namespace eng {
class GameObject;
class PathFollower;
class WaypointPath;
}  // namespace eng

namespace garmora {

class DeliveryController;

class TruckController : public WheelSpin {
public:
    eng::PathFollower* truckSplineMove = nullptr;
    eng::WaypointPath* pathToStore = nullptr;
    eng::WaypointPath* pathFromStore = nullptr;
    std::vector<eng::GameObject*> truckTires;
    // The travel times come from here; empty: the registry's, else the usual 5, 5, 1 and 5 s.
    DeliveryController* deliveryController = nullptr;

    void DriveToStore(bool isInstant);
    void DriveFromStore(bool isInstant);

protected:
    const std::vector<eng::GameObject*>& Tyres() const override { return truckTires; }
    void Start() override;

private:
    DeliveryController* Times() const;
};

}  // namespace garmora
