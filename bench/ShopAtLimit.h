#pragma once
// The shop at its customer limit for a frame benchmark: the starter rail stocked, the store open
// and the pool kept full (as during the sale, so customers without a free rack still walk in).
#include "engine/core/Engine.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/OpenCloseSignInteractable.h"

namespace benchsupport {

struct ShopAtLimit {
    garmora::Rack* rack = nullptr;
    int limit = 0;

    // Stocks the rail, opens the store and lets the pool fill the shop.
    explicit ShopAtLimit(garmora::ReferenceManager& refs) : refs_(refs) {
        rack = refs.FurnitureManager->firstFurniture->racksHolder->racksComponents.front();
        rack->productEditor = refs.ProductsManager->GetProduct(0, 0);
        rack->FillRackEditor();
        refs.ShoppingController->PopulateFilledRacks();
        refs.OpenCloseStore->OpenStore(true);
        limit = refs.ShoppingController->maxInShopCustomers;
        garmora::GameConstants::isBlackFridayActive = true;
        refs.CustomersPoolManager->SetPoolTo_BlackFriday(limit, 0.2f, 0.4f);
        refs.CustomersPoolManager->ActivateBlackFridayCustomers(limit, false);
    }
    ~ShopAtLimit() { garmora::GameConstants::isBlackFridayActive = false; }
    // Keeps something on the rail to take (call with the timing paused).
    bool NeedsRestock() const { return rack->storedProducts.size() < 2; }
    void Restock() {
        rack->ClearInstProductsEditor();
        rack->FillRackEditor();
        refs_.ShoppingController->PopulateFilledRacks();
    }

private:
    garmora::ReferenceManager& refs_;
};

}  // namespace benchsupport
