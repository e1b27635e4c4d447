#pragma once
// The shopping service: the list of stocked racks customers choose from, how many may shop at
// once, and the settings of an item's flight from a rack into a customer's bag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace garmora {

class BuyPosition;
class CustomerController;
class Rack;

class ShoppingController : public eng::Component {
public:
    std::vector<Rack*> filledRacks;
    bool isDebug = false;
    float productPickJumpAmplitude = 0.4f;
    float RackToBag_LerpTime = 0.35f;
    float RackToBag_ScaleTime = 0.35f;
    eng::tween::Ease productJumpEase = eng::tween::Ease::InQuad;
    int maxInShopCustomers = 5;

    // Adds the rack (once) or removes it, then refreshes the products-available flag.
    void UpdateShoppingInventory(Rack* rack, bool isAdd);
    // Every rack of every placed furniture piece that holds items, each marked reported stocked.
    void PopulateFilledRacks();
    // Refreshes the in-shop limit from the checkout-queue places ("coQueue").
    void UpdateMaxInShopCustomers(bool activateCustomers);
    // Clears the buy position of every stocked rack, after refreshing the limit.
    void VacateAllBuyPositions();
    // A new day: the stocked racks read again from the placed furniture.
    void ResetAllFilledRacks() { PopulateFilledRacks(); }
    // The first stocked rack, in shuffled order, whose buy position is free: claimed for the
    // customer (its buyPosition and targetRack); none when every one is taken.
    BuyPosition* Get_UnOccupied_BuyPosition(CustomerController* customer);
    // Drops racks that are gone.
    void Forget(Rack* rack);
};

}  // namespace garmora
