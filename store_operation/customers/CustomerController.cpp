#include "store_operation/customers/CustomerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/movers/MoveToTarget.h"

namespace garmora {

void CustomerController::Awake() {
    if (!moveOnPath) moveOnPath = GetComponent<MoveOnPath>();
    if (!moveToTarget) moveToTarget = GetComponent<MoveToTarget>();
}

void CustomerController::OnEnable() { leaving_ = false; }

void CustomerController::LeaveShop_FurnitureSold() {
    GM_DEBUG("customer ", gameObject()->name(), ": furniture sold, leaving");
    LeaveShop();
}

void CustomerController::LeaveShop() {
    leaving_ = true;
    if (moveOnPath && path_LeaveShop) moveOnPath->MoveOnThisPath(path_LeaveShop.Get(), false);
}

}  // namespace garmora
