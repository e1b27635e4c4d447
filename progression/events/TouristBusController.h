#pragma once
// The tourist bus in the street: drives in along BusPathToStore over busReachTime seconds and out
// along BusPathFromStore over busLeaveTime seconds with a path follower, spinning its tyres while
// it moves. Only the way out hides the bus at its end; driving in takes that handler off again.
//
//   Start  the follower's travel time is busReachTime; the spin is hooked to its events.
#include <vector>

#include "store_operation/movers/WheelSpin.h"

namespace eng {
class GameObject;
class PathFollower;
class WaypointPath;
}  // namespace eng

namespace garmora {

class BlackFridayManager;

class TouristBusController : public WheelSpin {
public:
    BlackFridayManager* blackFridayManager = nullptr;
    eng::PathFollower* busSplineMove = nullptr;
    eng::WaypointPath* pathToStore = nullptr;
    eng::WaypointPath* pathFromStore = nullptr;
    std::vector<eng::GameObject*> busTires;

    void DriveToStore();
    void DriveFromStore();
    void DeactivateTouristBus();
    // The hide-at-end handler is on the follower's end event.
    bool HidesAtEnd() const;

protected:
    const std::vector<eng::GameObject*>& Tyres() const override { return busTires; }
    void Start() override;

private:
    float ReachTime() const;
    float LeaveTime() const;
    const char hideKey_ = 0;  // the hide handler's owner key on the end event
};

}  // namespace garmora
