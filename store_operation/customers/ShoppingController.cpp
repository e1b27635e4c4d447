#include "store_operation/customers/ShoppingController.h"

#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/customers/CustomersPoolManager.h"

namespace garmora {

void ShoppingController::UpdateMaxInShopCustomers(bool activateCustomers) {
    if (GameConstants::isBlackFridayActive) return;
    maxInShopCustomers = PrefsManager::coQueueCount();
    ReferenceManager* refs = ReferenceManager::Instance();
    CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr;
    if (!pool) return;
    pool->maxActiveCustomers = maxInShopCustomers;
    if (activateCustomers && !GameConstants::isTutorial) pool->ActivateCustomers(maxInShopCustomers, false);
}

void ShoppingController::VacateAllBuyPositions() { UpdateMaxInShopCustomers(false); }

}  // namespace garmora
