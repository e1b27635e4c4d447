#pragma once
// The shopping service: the list of stocked racks customers choose from, how many may shop at
// once, and the settings of an item's flight from a rack into a customer's bag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "foundation/startup/ExecutionOrders.h"

namespace eng {
class Random;
}

namespace garmora {

class BuyPosition;
class CustomerController;
class Rack;

class ShoppingController : public eng::Component {
public:
    std::vector<eng::Ref<Rack>> filledRacks;  // a sold piece's racks read as gone
    bool isDebug = false;
    float productPickJumpAmplitude = 0.4f;
    float RackToBag_LerpTime = 0.35f;
    float RackToBag_ScaleTime = 0.35f;
    eng::tween::Ease productJumpEase = eng::tween::Ease::InQuad;
    int maxInShopCustomers = 5;
    bool maxCustomersDebug = false;  // use maxInShopCustomersDebug instead of the queue size
    int maxInShopCustomersDebug = 5;
    // The pick animation's speed and its length for each shelf height (divided by the speed at
    // start); the customer waits a pick out by them.
    float PickAnimSpeed = 1.f;
    float PickAnimDuration_High = 2.333f, PickAnimDuration_Mid = 2.333f, PickAnimDuration_Low = 2.333f,
          PickAnimDuration_Lowest = 2.333f;
    // Divides the four pick durations by PickAnimSpeed.
    void SetShoppingAnimDurations();

    // The plan of the last customer: the item budget from the owned licences, capped, split into
    // rack visits (maxUniqueProducts) × items per visit (maxClones).
    int maxUniqueProducts = 3;
    int maxClones = 3;
    int LicenseOneMaxItemsBought = 2;  // the budget with one licence
    int MaxItemsBoughtCap = 12;
    int licensesPurchased = 0, baseMaxItems = 0, maxItems = 0, maxProducts = 0, maxClonesPerProduct = 0;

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
    // A new customer's plan (its totalProductsToBuy) and the first stocked rack, in shuffled
    // order, whose buy position is free: claimed for the customer (its buyPosition and
    // targetRack); none when every one is taken or nothing is stocked.
    BuyPosition* Get_UnOccupied_BuyPosition(CustomerController* customer);
    // The same customer's next free buy position, without a new plan; the rack just left may
    // come again.
    BuyPosition* Get_Next_UnOccupied_BuyPosition(CustomerController* customer);
    // Splits an item budget into visits × items per visit, the visits growing first: 1 → 1×1,
    // 2 → 2×1, 3-4 → 2×2, 5-6 → 3×2, 7-9 → 3×3, 10-12 → 4×3.
    static void SplitBudget(int budget, int& products, int& clonesPerProduct);
    // The item budget while the sale runs: one below the sale's counts becomes a uniform draw
    // from minClones to maxClones; any other stays.
    static int SaleItemBudget(int maxItems, int minClones, int maxClones, eng::Random& random);
    // Drops racks that are gone.
    void Forget(Rack* rack);
    // The tutorial rack filled afresh for the tutorial's customers, then the stocked racks read
    // again and every buy position freed.
    void FillTuTRack(Rack* tutClothesRack);

protected:
    // Starts after the other managers of the scene, so the furniture they placed or restored is
    // in the furniture list when the stocked racks are read.
    int ExecutionOrder() const override { return order::kShoppingController; }
    void Start() override;

private:
    BuyPosition* ClaimFreeBuyPosition(CustomerController* customer);
};

}  // namespace garmora
