#include "store_operation/customers/CustomersPoolManager.h"

#include "foundation/state/GameConstants.h"

namespace garmora {

void CustomersPoolManager::UpdateCheckCount() {
    checkCount = CustomersInShop + GameConstants::noOfCustomersAtCheckout;
}

void CustomersPoolManager::MakeNewCustomersPool() {
    CustomersInShop = 0;
    UpdateCheckCount();
}

void CustomersPoolManager::ActivateCustomers(int maxCustomers, bool /*resetPool*/) {
    maxActiveCustomers = maxCustomers;
    UpdateCheckCount();
}

}  // namespace garmora
