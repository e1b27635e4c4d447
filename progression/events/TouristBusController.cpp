/*
 * Sends the bus along its two paths with one follower and hides it after the drive out. Both
 * drives first hook the follower and clear the hide handler from its end event; only
 * DriveFromStore adds it again, and DeactivateTouristBus removes it when it fires.
 */
#include "progression/events/TouristBusController.h"

#include "engine/core/GameObject.h"
#include "engine/nav/PathFollower.h"
#include "progression/events/BlackFridayManager.h"

namespace garmora {

// Without a manager the times fall back to the defaults of SaleSettings.
float TouristBusController::ReachTime() const {
    return blackFridayManager ? blackFridayManager->settings.busReachTime : SaleSettings{}.busReachTime;
}
float TouristBusController::LeaveTime() const {
    return blackFridayManager ? blackFridayManager->settings.busLeaveTime : SaleSettings{}.busLeaveTime;
}

void TouristBusController::Start() {
    currentRotationSpeed = 0.f;
    if (!busSplineMove) busSplineMove = GetComponent<eng::PathFollower>();
    if (!busSplineMove) return;
    busSplineMove->timeMode = eng::PathTimeMode::Time;
    busSplineMove->speedValue = ReachTime();
    HookFollower(busSplineMove);
}

void TouristBusController::DriveToStore() {
    if (!busSplineMove) return;
    HookFollower(busSplineMove);  // a bus shown this frame has not started yet
    busSplineMove->onEnd.Unsubscribe(&hideKey_);
    Drive(busSplineMove, pathToStore, ReachTime());
}

void TouristBusController::DriveFromStore() {
    if (!busSplineMove) return;
    HookFollower(busSplineMove);
    // Removed before it is added, so a repeated call cannot leave two handlers on the event.
    busSplineMove->onEnd.Unsubscribe(&hideKey_);
    busSplineMove->onEnd.Subscribe(&hideKey_, [this] { DeactivateTouristBus(); });
    Drive(busSplineMove, pathFromStore, LeaveTime());
}

bool TouristBusController::HidesAtEnd() const { return busSplineMove && busSplineMove->onEnd.HasSubscriber(&hideKey_); }

void TouristBusController::DeactivateTouristBus() {
    if (busSplineMove) busSplineMove->onEnd.Unsubscribe(&hideKey_);
    // The manager is told while the bus object is still active; hiding it comes last.
    if (blackFridayManager) blackFridayManager->OnBusGone();
    if (blackFridayManager && blackFridayManager->touristBusGO) blackFridayManager->touristBusGO->SetActive(false);
    else gameObject()->SetActive(false);
}

}  // namespace garmora
