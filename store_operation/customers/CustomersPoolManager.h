#pragma once
// The customer pool: the shoppers that walk in from the street while the store is open. For now
// it keeps the counts the day cycle reads; the shoppers themselves join with the customers' pool.
#include "engine/core/Component.h"

namespace garmora {

class CustomersPoolManager : public eng::Component {
public:
    int CustomersInShop = 0;     // walking in, shopping or leaving
    int checkCount = 0;          // CustomersInShop + the customers counted at the checkout
    int maxActiveCustomers = 0;  // the in-shop limit

    // Recomputes checkCount.
    void UpdateCheckCount();
    // A fresh pool for a new scene or day: nobody in the shop.
    void MakeNewCustomersPool();
    // Lets customers come, up to maxCustomers, while the store is open.
    void ActivateCustomers(int maxCustomers, bool resetPool);
};

}  // namespace garmora
