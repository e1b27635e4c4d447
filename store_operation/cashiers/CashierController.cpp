#include "store_operation/cashiers/CashierController.h"

#include "engine/core/GameObject.h"
#include "store_operation/characters/Character.h"
#include "store_operation/lookat/ConditionalLookAt.h"
#include "store_operation/movers/MoveOnPath.h"

namespace garmora {

void CashierController::Awake() {
    if (!moveOnPath) moveOnPath = GetComponent<MoveOnPath>();
    if (!conditionalLookAt) conditionalLookAt = GetComponent<ConditionalLookAt>();
}

void CashierController::ApplyLook() {
    if (auto* c = GetComponent<Character>()) c->Recolor(rewardedCashier ? matRewardedCashier : matRegularCashier);
}

}  // namespace garmora
