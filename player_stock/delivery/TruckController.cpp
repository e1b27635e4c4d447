#include "player_stock/delivery/TruckController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/WaypointPath.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/delivery/DeliveryController.h"

namespace garmora {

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
    truckSplineMove->timeMode = eng::PathTimeMode::Time;
    const DeliveryController* t = Times();
    truckSplineMove->speedValue = t ? t->truckReachTime : 5.f;
    truckSplineMove->onStart.Subscribe(this, [this] { StartRotation(); });
    truckSplineMove->onEnd.Subscribe(this, [this] { StopRotation(); });
    hooked_ = true;
}

void TruckController::OnDestroy() {
    if (hooked_ && truckSplineMove) {
        truckSplineMove->onStart.Unsubscribe(this);
        truckSplineMove->onEnd.Unsubscribe(this);
    }
}

void TruckController::DriveToStore(bool isInstant) {
    const DeliveryController* t = Times();
    Drive(pathToStore, isInstant ? (t ? t->truckReachTimeInstant : 1.f) : (t ? t->truckReachTime : 5.f));
}

void TruckController::DriveFromStore(bool isInstant) {
    const DeliveryController* t = Times();
    Drive(pathFromStore, isInstant ? (t ? t->truckLeaveTimeInstant : 5.f) : (t ? t->truckLeaveTime : 5.f));
}

void TruckController::Drive(eng::WaypointPath* path, float travelTime) {
    if (!truckSplineMove || !path) {
        GM_WARN("truck ", name(), ": no follower or path to drive along");
        return;
    }
    truckSplineMove->timeMode = eng::PathTimeMode::Time;
    truckSplineMove->speedValue = travelTime;
    truckSplineMove->Stop();  // a move under way ends here, so the new one starts cleanly
    truckSplineMove->SetPath(path);
    truckSplineMove->StartMove();
}

void TruckController::StartRotation() {
    spinningUp_ = false;
    isRotating = true;
    transitionDuration = 2.25f;
    LerpRotationSpeed(maxRotationSpeed);
}

void TruckController::LerpRotationSpeed(float targetSpeed) {
    startSpeed = currentRotationSpeed;
    elapsedTime = 0.f;
    targetSpeed_ = targetSpeed;
    spinningUp_ = true;
}

void TruckController::StopRotation() {
    spinningUp_ = false;
    isRotating = false;
    currentRotationSpeed = 0.f;
}

void TruckController::Update() {
    if (!spinningUp_) return;
    if (elapsedTime < transitionDuration) {
        elapsedTime += eng::Time::deltaTime();
        const float k = transitionDuration > 0 ? std::clamp(elapsedTime / transitionDuration, 0.f, 1.f) : 1.f;
        currentRotationSpeed = startSpeed + (targetSpeed_ - startSpeed) * k;
    }
    if (elapsedTime >= transitionDuration) {
        currentRotationSpeed = targetSpeed_;
        spinningUp_ = false;
    }
}

void TruckController::FixedUpdate() {
    if (currentRotationSpeed > 0) RotateTires();
}

void TruckController::RotateTires() {
    const eng::Vec3 step = rotationDirection * currentRotationSpeed * eng::Time::deltaTime();
    for (eng::GameObject* tyre : truckTires)
        if (tyre) tyre->transform()->Rotate(step);
}

}  // namespace garmora
