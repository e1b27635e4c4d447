#pragma once
// The shopping service's side the racks use: the list of stocked racks customers choose from,
// and the settings of an item's flight from a rack into a customer's bag. Customers themselves
// are not built yet: asking for more customers does nothing.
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
    int maxInShopCustomers = 0;

    // Adds the rack (once) or removes it, then refreshes the products-available flag.
    void UpdateShoppingInventory(Rack* rack, bool isAdd);
    // Every rack of every placed furniture piece that holds items, each marked reported stocked.
    void PopulateFilledRacks();
    // Clears the buy position of every stocked rack.
    void VacateAllBuyPositions();
    // The first stocked rack, in shuffled order, whose buy position is free: claimed for the
    // customer (its buyPosition and targetRack); none when every one is taken.
    BuyPosition* Get_UnOccupied_BuyPosition(CustomerController* customer);
    // Drops racks that are gone.
    void Forget(Rack* rack);
};

}  // namespace garmora
