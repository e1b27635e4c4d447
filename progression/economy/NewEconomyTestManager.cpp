/*
 * Overwrites prices and unlock levels on objects that already exist in the scene, so those must be
 * built before SetNewEconomy runs. Licences are priced by their own number, expansion and counter
 * cards by position, and furniture, storage and decor templates from the price each one carries.
 * The replaced values are not kept, and ReSetToOldEconomy only clears the flag.
 */
#include "progression/economy/NewEconomyTestManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/storage/StorageManager.h"
#include "player_stock/store/CounterUpdateCard.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/ServiceLicenseCard.h"
#include "player_stock/store/StoreUIManager.h"
#include "player_stock/store/UnlockStorageRoomCard.h"
#include "progression/boughtable/Boughtable.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/expansions/StorageExpansionCard.h"
#include "progression/expansions/StorageExpansionManager.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/licenses/LicenseData.h"

namespace garmora {
namespace {

// Stops at the end of the shorter list. A null entry still uses up its index: for cards A, null, C
// and values 10, 20, 30, C gets 30.
template <class List, class F>
void ByIndex(const List& list, const std::vector<int>& values, F set) {
    for (std::size_t i = 0; i < list.size() && i < values.size(); ++i)
        if (list[i]) set(*list[i], values[i]);
}

// The boughtable holds its own price per box, so both are written to keep them equal.
void Price(Furniture* piece, float price) {
    if (!piece) return;
    piece->unitPrice = price;
    if (piece->boughtable) piece->boughtable->perBoxPrice = price;
}

template <class T>
void NewPrices(const std::vector<T*>& templates) {
    for (T* t : templates) {
        if (!t) continue;
        t->unitPrice = t->newEconomyPrice;
        if (t->boughtable) t->boughtable->perBoxPrice = t->newEconomyPrice;
    }
}

}  // namespace

void NewEconomyTestManager::SetNewEconomy() {
    applied = true;
    for (std::size_t i = 0; i < allLicenses.size(); ++i) {
        LicenseData* license = allLicenses[i];
        // Uses the licence's number and not its position, since the list joins several sets and
        // numbers repeat across them. A negative number turns into a huge index and fails the
        // bound below, which leaves that price alone.
        const auto n = static_cast<std::size_t>(license ? license->myLicenseNum : 0);
        if (license && n < prices.licencePrices.size()) license->licensePrice = prices.licencePrices[n];
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    // Without the reference manager the licence prices are already set and `applied` stays true,
    // but everything below is skipped.
    if (!refs) return;
    if (refs->expansionManager)
        ByIndex(refs->expansionManager->expansionCards, prices.expansionPrices,
                [](ExpansionCard& c, int p) { c.expansionPrice = p; });
    if (refs->storageExpansionManager)
        ByIndex(refs->storageExpansionManager->expansionCards, prices.storageExpansionPrices,
                [](StorageExpansionCard& c, int p) { c.expansionPrice = p; });
    if (refs->StoreUIManager && refs->StoreUIManager->licenseStoreUI)
        ByIndex(refs->StoreUIManager->licenseStoreUI->AllCounterUpdateCards, prices.counterUpdatePrices,
                [](CounterUpdateCard& c, int p) { c.counterQueuePrice = p; });
    if (FurnitureManager* furniture = refs->FurnitureManager) {
        NewPrices(furniture->allFurniturePrefabs);
        // Comes after NewPrices so that a starter unit which is also in the template list ends up
        // with its starter price.
        Price(furniture->firstFurniture, static_cast<float>(prices.firstFurniturePrice));
        Price(furniture->secondFurniture, static_cast<float>(prices.secondFurniturePrice));
    }
    if (StorageManager* storage = refs->StorageManager) {
        NewPrices(storage->allStorageFurniturePrefabs);
        Price(storage->firstStorageFurniture, static_cast<float>(prices.firstStorageFurniturePrice));
        if (storage->unlockStorageRoomCard) storage->unlockStorageRoomCard->requiredShopLevel = prices.storageReqLvl;
    }
    if (refs->decorManager) NewPrices(refs->decorManager->allDecorPrefabs);
    // The card is recognised by its object name, so renaming that object would leave its unlock
    // level unchanged.
    for (ServiceLicenseCard* card : engine().FindObjectsOfType<ServiceLicenseCard>(true))
        if (card->gameObject()->name() == "CashierLicenseCard") card->requiredShopLevel = prices.cashierReqLvl;
    // The level-up panel has its own copies of both levels. They take the same values as the
    // cards, so the two agree.
    if (refs->UICanvases && refs->UICanvases->levelUpCanvas) {
        refs->UICanvases->levelUpCanvas->cashierUnlockLevel = prices.cashierReqLvl;
        refs->UICanvases->levelUpCanvas->storageUnlockLevel = prices.storageReqLvl;
    }
}

void NewEconomyTestManager::ReSetToOldEconomy() { applied = false; }

}  // namespace garmora
