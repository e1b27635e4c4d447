/*
 * Sends the truck along one of two paths with a travel time taken from the delivery controller.
 * Start finds the follower, puts it in timed mode and hooks its events. Each drive call then looks
 * up its time afresh through Times and hands follower, path and seconds to Drive of the base
 * class.
 */
#include "player_stock/delivery/TruckController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/PathFollower.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/delivery/DeliveryController.h"

namespace garmora {

// The controller set on the truck wins over the registry's; null when neither exists, and callers
// then use their own fixed times.
DeliveryController* TruckController::Times() const {
    if (deliveryController) return deliveryController;
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->DeliveryController : nullptr;
}

void TruckController::Start() {
    currentRotationSpeed = 0.f;
    if (!truckSplineMove) truckSplineMove = GetComponent<eng::PathFollower>();
    if (!truckSplineMove) {
        GM_WARN("truck ", name(), ": no path follower; it cannot drive");
        return;
    }
    // In this mode speedValue is the seconds for the whole path, not a speed, so a larger value
    // means a slower truck.
    truckSplineMove->timeMode = eng::PathTimeMode::Time;
    const DeliveryController* t = Times();
    truckSplineMove->speedValue = t ? t->truckReachTime : 5.f;
    HookFollower(truckSplineMove);
}

void TruckController::DriveToStore(bool isInstant) {
    const DeliveryController* t = Times();
    Drive(truckSplineMove, pathToStore, isInstant ? (t ? t->truckReachTimeInstant : 1.f) : (t ? t->truckReachTime : 5.f));
}

void TruckController::DriveFromStore(bool isInstant) {
    const DeliveryController* t = Times();
    Drive(truckSplineMove, pathFromStore, isInstant ? (t ? t->truckLeaveTimeInstant : 5.f) : (t ? t->truckLeaveTime : 5.f));
}

}  // namespace garmora
