#pragma once
// The shopping service: which stocked racks customers choose from and how many may shop at once.
// For now it holds the in-shop limit; the racks join with the shelving.
#include "engine/core/Component.h"

namespace garmora {

class ShoppingController : public eng::Component {
public:
    int maxInShopCustomers = 5;

    // Refreshes the in-shop limit from the checkout-queue places ("coQueue").
    void UpdateMaxInShopCustomers(bool activateCustomers);
    // Frees every rack's buy position (a new scene or day).
    void VacateAllBuyPositions();
    // Forgets which racks were reported filled today.
    void ResetAllFilledRacks() {}
};

}  // namespace garmora
