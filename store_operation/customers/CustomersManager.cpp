#include "store_operation/customers/CustomersManager.h"

#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "store_operation/customers/CustomersPoolManager.h"

namespace garmora {

void CustomersManager::LoadInstCOCData() {
    if (GameConstants::noOfCustomersAtCheckout > 0)
        GM_INFO("customers: ", GameConstants::noOfCustomersAtCheckout,
                " saved checkout customers cannot be rebuilt yet; the checkout starts empty");
    GameConstants::noOfCustomersAtCheckout = 0;
    ReferenceManager* refs = ReferenceManager::Instance();
    if (CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr) {
        pool->CustomersInShop = 0;
        pool->UpdateCheckCount();
    }
}

}  // namespace garmora
