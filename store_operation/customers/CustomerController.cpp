#include "store_operation/customers/CustomerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayController.h"
#include "store_operation/customers/SpawnPosition.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/movers/MoveToTarget.h"

namespace garmora {

void CustomerController::Awake() {
    if (!moveOnPath) moveOnPath = GetComponent<MoveOnPath>();
    if (!moveToTarget) moveToTarget = GetComponent<MoveToTarget>();
}

void CustomerController::OnEnable() { leaving_ = false; }

void CustomerController::LeaveCounts(bool activateMore) {
    if (CustomersPoolManager) CustomersPoolManager->UpdateCustomersInShop(true, true, customerIndex, activateMore);
}

void CustomerController::FreeBuyPosition() {
    if (buyPosition) buyPosition->isOccupied = false;
    buyPosition = nullptr;
}

void CustomerController::BackToPool() {
    if (CustomersPoolManager)
        CustomersPoolManager->ResetCustomer(this);
    else
        ResetCustomer();
}

void CustomerController::LeaveShop_OnEnable_NoBuyPosition() {
    const bool tutorialStep12 =
        CustomersPoolManager && CustomersPoolManager->TutPool && PrefsManager::tutorialStep() == 12;
    if (tutorialStep12)
        CustomersPoolManager->UpdateCustomersInShop(false, true, customerIndex, false);
    else
        LeaveCounts(false);
    BackToPool();
}

void CustomerController::LeaveShop_MaxCustomersLimitReached() {
    LeaveCounts(false);
    FreeBuyPosition();
    BackToPool();
}

void CustomerController::LeaveShop_StoreClosed() {
    LeaveCounts(false);
    FreeBuyPosition();
    LeaveShop();
}

void CustomerController::LeaveShop_OnReachStore_NoBuyPosition() {
    LeaveCounts(false);
    LeaveShop();
}

void CustomerController::LeaveShop_FurnitureSold() {
    GM_DEBUG("customer ", gameObject()->name(), ": furniture sold, leaving");
    LeaveCounts(true);
    FreeBuyPosition();
    LeaveShop();
}

void CustomerController::LeaveShop_RackEmpty() {
    LeaveCounts(true);
    FreeBuyPosition();
    LeaveShop();
}

void CustomerController::LeaveShop() {
    leaving_ = true;
    if (GameConstants::isDayEnded) {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (refs && refs->DayController) refs->DayController->Check_ShowEndDay_Objective();
    }
    eng::GameObject* path = path_LeaveShop.Get();
    if (!moveOnPath || !path || MoveOnPath::PointsOf(path).empty()) {
        BackToPool();
        return;
    }
    moveOnPath->OnReachEnd.Unsubscribe(this);
    moveOnPath->OnReachEnd.Subscribe(this, [this] {
        moveOnPath->OnReachEnd.Unsubscribe(this);
        if (CustomersPoolManager && CustomersPoolManager->TutPool)
            engine().Destroy(gameObject());
        else
            BackToPool();
    });
    moveOnPath->MoveOnThisPath(path, false);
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
