#include "store_operation/customers/CustomerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace garmora {

void CustomerController::OnEnable() { leaving_ = false; }

void CustomerController::LeaveShop_FurnitureSold() {
    GM_DEBUG("customer ", gameObject()->name(), ": furniture sold, leaving");
    LeaveShop();
}

void CustomerController::LeaveShop() { leaving_ = true; }

}  // namespace garmora
