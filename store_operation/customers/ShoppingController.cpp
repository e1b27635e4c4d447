/*
 * Keeps the list of racks that hold stock and uses it to send customers to buy positions. Racks
 * enter the list through a full scan or one at a time as stock changes, and both routes refresh
 * the shared productsAvailable flag. A customer's first request works out how many items it may
 * buy and how many products it plans, and later requests only claim another free position. The
 * customer limit is also held here and passed on to the pool.
 */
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
#include "progression/events/BlackFridayManager.h"
#include "store_operation/customers/BuyPosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShuffleList.h"

namespace garmora {

void ShoppingController::Start() {
    UpdateMaxInShopCustomers(false);
    PopulateFilledRacks();
    SetShoppingAnimDurations();
}

// Divides the durations in place, so it must run once per set of loaded values: 0.6 at speed 2
// becomes 0.3, and a second call would make it 0.15. A zero or negative speed leaves them as they
// are.
void ShoppingController::SetShoppingAnimDurations() {
    if (!(PickAnimSpeed > 0)) return;
    for (float* d : {&PickAnimDuration_High, &PickAnimDuration_Mid, &PickAnimDuration_Low, &PickAnimDuration_Lowest})
        *d /= PickAnimSpeed;
}

// Adding a listed rack or removing an unlisted one leaves the list unchanged, but the flag is
// still refreshed and, outside the tutorial, the pool is still asked to activate customers.
void ShoppingController::UpdateShoppingInventory(Rack* rack, bool isAdd) {
    if (!rack) return;
    auto it = std::find(filledRacks.begin(), filledRacks.end(), rack);
    if (isAdd && it == filledRacks.end()) filledRacks.push_back(rack);
    if (!isAdd && it != filledRacks.end()) filledRacks.erase(it);
    GameConstants::productsAvailable = !filledRacks.empty();
    // Stock appearing on an empty store brings customers in while it is open.
    if (!GameConstants::isTutorial) {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr)
            pool->ActivateCustomers(maxInShopCustomers, false);
    }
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

// Does nothing during the sale, so the limit then in force is not overwritten by the regular one.
void ShoppingController::UpdateMaxInShopCustomers(bool activateCustomers) {
    if (GameConstants::isBlackFridayActive) return;
    maxInShopCustomers = maxCustomersDebug ? maxInShopCustomersDebug : PrefsManager::coQueueCount();
    ReferenceManager* refs = ReferenceManager::Instance();
    CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr;
    if (!pool) return;
    pool->maxActiveCustomers = maxInShopCustomers;
    if (activateCustomers && !GameConstants::isTutorial) pool->ActivateCustomers(maxInShopCustomers, false);
}

// The rack is refilled before the scan because the scan skips empty racks, and the scan comes
// before the vacating because only listed racks are vacated.
void ShoppingController::FillTuTRack(Rack* tutClothesRack) {
    if (tutClothesRack) {
        tutClothesRack->ClearInstProductsEditor();
        tutClothesRack->FillRackEditor();
    }
    PopulateFilledRacks();
    VacateAllBuyPositions();
}

void ShoppingController::VacateAllBuyPositions() {
    UpdateMaxInShopCustomers(false);
    for (const auto& rack : filledRacks)
        if (rack && rack->buyPosition) rack->buyPosition->isOccupied = false;
}

// Raises the two factors in turn, products first, until their product reaches the budget. A budget
// of 5 goes 1x1, 2x1, 2x2, 3x2 and so ends at 6, above the budget. A budget of 1 or less stays at
// 1x1.
void ShoppingController::SplitBudget(int budget, int& products, int& clonesPerProduct) {
    products = 1;
    clonesPerProduct = 1;
    while (products * clonesPerProduct < budget) {
        if (products <= clonesPerProduct)
            ++products;
        else
            ++clonesPerProduct;
    }
}

// With clones from 5 to 8, a limit of 3 is replaced by a draw from 5 to 8, while a limit of 6 is
// kept because it already reaches the minimum.
int ShoppingController::SaleItemBudget(int maxItems, int minClones, int maxClones, eng::Random& random) {
    if (maxItems < maxClones && maxItems < minClones) return random.RangeInclusive(minClones, maxClones);
    return maxItems;
}

// Clears the customer's old target first, so a null result leaves it with no rack or position. The
// limits are stored in members and describe the latest request, not a particular customer.
BuyPosition* ShoppingController::Get_UnOccupied_BuyPosition(CustomerController* customer) {
    if (customer) {
        customer->buyPosition = nullptr;
        customer->targetRack = nullptr;
    }
    if (filledRacks.empty()) return nullptr;
    licensesPurchased = static_cast<int>(PrefsManager::GetUnlockedLicensesIndexes().size());
    // One license gives exactly LicenseOneMaxItemsBought, and each further one adds an item until
    // the cap: with a base of 2, three licenses give 4.
    baseMaxItems = licensesPurchased + LicenseOneMaxItemsBought - 1;
    maxItems = std::min(baseMaxItems, MaxItemsBoughtCap);
    if (GameConstants::isBlackFridayActive) {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (const BlackFridayManager* sale = refs ? refs->BlackFridayManager : nullptr)
            maxItems = SaleItemBudget(maxItems, sale->settings.minClones, sale->settings.maxClones, engine().random());
    }
    SplitBudget(maxItems, maxProducts, maxClonesPerProduct);
    maxUniqueProducts = maxProducts;
    maxClones = maxClonesPerProduct;
    if (customer) {
        ReferenceManager* refs = ReferenceManager::Instance();
        const FurnitureManager* furniture = refs ? refs->FurnitureManager : nullptr;
        const int racked = furniture ? static_cast<int>(furniture->uniqueProductsRacked.size()) : 0;
        // Drawn below the bound: with 3 visits allowed a customer plans 1 or 2.
        const int bound = std::min(maxUniqueProducts, racked + 1);
        // With 4 products allowed and 2 racked, the bound is 3 and the plan is 1 or 2. A bound of
        // 1, as when nothing is racked, skips the draw, whose range would be empty.
        customer->totalProductsToBuy = bound <= 1 ? 1 : engine().random().Range(1, bound);
    }
    return ClaimFreeBuyPosition(customer);
}

// Leaves totalProductsToBuy as the first request set it, so the customer's plan is not redrawn
// between racks.
BuyPosition* ShoppingController::Get_Next_UnOccupied_BuyPosition(CustomerController* customer) {
    if (customer) {
        customer->buyPosition = nullptr;
        customer->targetRack = nullptr;
    }
    if (filledRacks.empty()) return nullptr;
    return ClaimFreeBuyPosition(customer);
}

// Destroyed racks are dropped first, then the list itself is shuffled so that customers do not all
// try the same rack first. Its order therefore means nothing to other code. Returns null when no
// listed rack has a free position.
BuyPosition* ShoppingController::ClaimFreeBuyPosition(CustomerController* customer) {
    std::erase_if(filledRacks, [](const eng::Ref<Rack>& r) { return !r; });
    ShuffleList(engine().random(), filledRacks);
    for (const auto& ref : filledRacks) {
        Rack* rack = ref.Get();
        if (!rack) continue;
        if (BuyPosition* spot = rack->Get_UnOccupied_BuyPosition()) {
            if (customer) {
                customer->buyPosition = spot;
                customer->targetRack = rack;
            }
            return spot;
        }
    }
    return nullptr;
}

// Also clears out references to racks already destroyed. Unlike a removal through
// UpdateShoppingInventory, it does not call on the pool.
void ShoppingController::Forget(Rack* rack) {
    std::erase_if(filledRacks, [rack](const eng::Ref<Rack>& r) { return !r || r == rack; });
}

}  // namespace garmora
