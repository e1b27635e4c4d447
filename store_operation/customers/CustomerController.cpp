#include "store_operation/customers/CustomerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "store_operation/customers/SpawnPosition.h"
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

void CustomerController::SetSpawnPosition(SpawnPosition* spawn) {
    spawnPosition = spawn;
    if (!spawn) return;
    transform()->setPosition(spawn->InitialPosition());
    transform()->setRotation(spawn->InitialRotation());
}

void CustomerController::ResetCustomer() {
    boughtProducts.clear();
    boughtProductsIndices.clear();
    boughtProductsLicenseNos.clear();
    buyPosition = nullptr;
    targetRack = nullptr;
    for (eng::Ref<eng::GameObject>* prop : {&ShoppingBag, &MobilePhone, &Glasses, &Cap})
        if (eng::GameObject* go = prop->Get()) go->SetActive(false);
    if (moveOnPath) moveOnPath->ResetIt();
    if (moveToTarget) moveToTarget->ResetIt();
    gameObject()->SetActive(false);
}

}  // namespace garmora
