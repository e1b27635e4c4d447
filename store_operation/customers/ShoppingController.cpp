#include "store_operation/customers/ShoppingController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"

namespace garmora {

void ShoppingController::UpdateShoppingInventory(Rack* rack, bool isAdd) {
    if (!rack) return;
    auto it = std::find(filledRacks.begin(), filledRacks.end(), rack);
    if (isAdd && it == filledRacks.end()) filledRacks.push_back(rack);
    if (!isAdd && it != filledRacks.end()) filledRacks.erase(it);
    GameConstants::productsAvailable = !filledRacks.empty();
}

void ShoppingController::PopulateFilledRacks() {
    filledRacks.clear();
    ReferenceManager* refs = ReferenceManager::Instance();
    FurnitureManager* furniture = refs ? refs->FurnitureManager : nullptr;
    if (!furniture) return;
    for (const auto& piece : furniture->sessionFurnitureList) {
        Furniture* f = piece.Get();
        if (!f || !f->racksHolder) continue;
        for (Rack* rack : f->racksHolder->racksComponents) {
            if (!rack || rack->storedProducts.empty()) continue;
            if (std::find(filledRacks.begin(), filledRacks.end(), rack) != filledRacks.end()) continue;
            filledRacks.push_back(rack);
            rack->isOnceAdded = true;
            rack->isOnceRemoved = false;
        }
    }
    GameConstants::productsAvailable = !filledRacks.empty();
}

void ShoppingController::UpdateMaxInShopCustomers(bool activateCustomers) {
    if (GameConstants::isBlackFridayActive) return;
    maxInShopCustomers = PrefsManager::coQueueCount();
    ReferenceManager* refs = ReferenceManager::Instance();
    CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr;
    if (!pool) return;
    pool->maxActiveCustomers = maxInShopCustomers;
    if (activateCustomers && !GameConstants::isTutorial) pool->ActivateCustomers(maxInShopCustomers, false);
}

void ShoppingController::VacateAllBuyPositions() {
    UpdateMaxInShopCustomers(false);
    for (Rack* rack : filledRacks)
        if (rack && rack->buyPosition) rack->buyPosition->isOccupied = false;
}

BuyPosition* ShoppingController::Get_UnOccupied_BuyPosition(CustomerController* customer) {
    std::vector<Rack*> order = filledRacks;
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(i)))]);
    for (Rack* rack : order) {
        if (!rack) continue;
        if (BuyPosition* spot = rack->Get_UnOccupied_BuyPosition()) {
            if (customer) {
                customer->buyPosition = spot;
                customer->targetRack = rack;
            }
            return spot;
        }
    }
    if (customer) {
        customer->buyPosition = nullptr;
        customer->targetRack = nullptr;
    }
    return nullptr;
}

void ShoppingController::Forget(Rack* rack) {
    filledRacks.erase(std::remove(filledRacks.begin(), filledRacks.end(), rack), filledRacks.end());
}

}  // namespace garmora
