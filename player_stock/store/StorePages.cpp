/*
 * Fills the store tab's three pages with cards, taking the items from the licence, furniture,
 * storage and decor managers. For each item MakeCard instantiates the page's template with the
 * item and its cart line data already set, and the page keeps the resulting pointer in its list in
 * display order. Clearing the cart removes only the cart lines, while the destroy methods remove a
 * card's line, then the card, then empty the list. InstProductCards empties its list before
 * filling it; the furniture and decor builders only append, so running one again adds a second set
 * of cards.
 */
#include "player_stock/store/StorePages.h"

#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/products/Product.h"
#include "player_stock/storage/StorageManager.h"
#include "player_stock/store/CatalogueCards.h"
#include "progression/licenses/LicenseManager.h"

namespace garmora {

namespace {

// Can be null, so the callers test the result before reaching through it.
ReferenceManager* Refs() { return ReferenceManager::Instance(); }

// A card from the page's template under the page's parent, set up before it is activated.
template <class Card, class Item>
Card* MakeCard(eng::Engine& e, const eng::Prefab& prefab, eng::Transform* parent, Item* item, Boughtable* line,
               Item* Card::*field, const std::string& name) {
    // The callers store a card only when the result is not null, so their lists gain no null
    // entries and the loops over them call the cards without a check.
    if (!prefab.build || !parent) {
        GM_WARN("catalogue page: no card template or cards parent; no card made");
        return nullptr;
    }
    // Filled in from inside the set-up callback through the reference capture; it stays null when
    // the template has no component of the wanted card class.
    Card* card = nullptr;
    e.Instantiate(prefab, parent, [&](eng::GameObject& go) {
        card = go.GetComponent<Card>();
        if (!card) return;
        go.setName(name);
        // The member pointer lets one template serve three card classes whose item fields have
        // different names: product, furniture and decor.
        card->*field = item;
        card->boughtable = line;
    });
    if (!card) GM_WARN("catalogue page: the card template '", prefab.name, "' makes no card");
    return card;
}

}  // namespace

// ---- products

void ProductsStoreUI::AddCard(Product* product) {
    if (!product) return;
    if (auto* card = MakeCard<ProductCard, Product>(engine(), productCardPrefab, productCardsParent, product,
                                                    product->boughtable, &ProductCard::product,
                                                    "ProductCard_" + product->contentId))
        productsCards.push_back(card);
}

// Rebuilds the page from nothing. The old cards go before the licence manager is looked up, so
// when there is no manager the page ends up empty instead of showing old cards.
void ProductsStoreUI::InstProductCards() {
    // A line never outlives its card: its buttons call back into it.
    for (ProductCard* card : productsCards) {
        card->DestroyCartCard();
        engine().Destroy(card->gameObject());
    }
    // The pointers now name destroyed cards and must be gone before AddCard pushes new ones, or
    // the next OnClearCart would call through them.
    productsCards.clear();
    licenseManagerInstance = Refs() && Refs()->LicenseManager ? Refs()->LicenseManager : LicenseManager::Instance();
    if (!licenseManagerInstance) {
        GM_WARN("products page: no licence manager; no product cards");
        return;
    }
    // A copy, so the branch below can clear and refill it without touching the manager's own list.
    std::vector<LicenseData*> owned = licenseManagerInstance->unlockedLicenses;
    if (licenseManagerInstance->unlockedLicensesIndices.empty()) {
        // The owned list has not been built this run: read it from the preference store.
        owned.clear();
        // GetLicenseAt may give null for an index; the loop below skips such an entry.
        for (int n : UnlockedLicenseIndexes(static_cast<int>(licenseManagerInstance->allLicenses.size())))
            owned.push_back(licenseManagerInstance->GetLicenseAt(n));
    }
    for (LicenseData* license : owned) {
        if (!license) continue;
        // A slot with no entry, or an entry with no product, is passed over: a licence of 4
        // products with one empty slot adds 3 cards.
        for (int j = 0; j < license->myNumOfProducts; ++j)
            if (ProductLicense* entry = license->EntryAt(j)) AddCard(entry->product);
    }
}

// Leaves the existing cards and their cart lines alone and puts the new ones at the end. It
// doesn't look for cards already made, so it must run once per bought licence.
void ProductsStoreUI::InstProductCardsNewLicense(int licenseNum) {
    licenseManagerInstance = Refs() && Refs()->LicenseManager ? Refs()->LicenseManager : LicenseManager::Instance();
    // A missing manager and an unknown licence number both end as null here and share the warning
    // below.
    LicenseData* license = licenseManagerInstance ? licenseManagerInstance->GetLicenseAt(licenseNum) : nullptr;
    if (!license) {
        GM_WARN("products page: no licence ", licenseNum, "; no cards added");
        return;
    }
    for (int j = 0; j < license->myNumOfProducts; ++j)
        if (ProductLicense* entry = license->EntryAt(j)) AddCard(entry->product);
}

void ProductsStoreUI::OnClearCart() {
    for (ProductCard* card : productsCards) card->DestroyCartCard();
}

// Leaves the page empty until InstProductCards runs again.
void ProductsStoreUI::DestroyProductCards() {
    for (ProductCard* card : productsCards) {
        card->DestroyCartCard();
        engine().Destroy(card->gameObject());
    }
    productsCards.clear();
}

void ProductsStoreUI::MakeAllProductCards_Set_Interactable(bool state) {
    for (ProductCard* card : productsCards) card->SetInteractable(state);
}

void ProductsStoreUI::Make_ProductCard_Set_Interactable(ProductCard* productCard, bool state) {
    if (productCard) productCard->SetInteractable(state);
}

void ProductsStoreUI::Ready_ToPurchase_ProductCard(ProductCard* productCard) {
    if (productCard) productCard->ReadyToPurchase();
}

// ---- furniture

void FurnitureStoreUI::AddCard(Furniture* furniture) {
    if (!furniture) return;
    if (auto* card = MakeCard<FurnitureCard, Furniture>(engine(), furnitureCardPrefab, furnitureCardsParent,
                                                        furniture, furniture->boughtable, &FurnitureCard::furniture,
                                                        "FurnitureCard_" + furniture->contentId))
        furnitureCards.push_back(card);
}

// A missing furniture manager costs only the shop furniture: the storage racks come from another
// manager and are still tried afterwards.
void FurnitureStoreUI::InstFurnitureCards() {
    furnitureManagerInstance = Refs() ? Refs()->FurnitureManager : nullptr;
    if (!furnitureManagerInstance) {
        GM_WARN("furniture page: no furniture manager; no furniture cards");
    } else {
        for (Furniture* f : furnitureManagerInstance->allFurniturePrefabsInShop) AddCard(f);
    }
    InstStorageFurnitureCards();
}

void FurnitureStoreUI::InstStorageFurnitureCards() {
    // Not owning the storage room is an ordinary case, so it returns without a warning. After a
    // purchase the preference must already be 1 when this is called, or no rack is added.
    if (PrefsManager::storage() != 1) return;
    storageManagerInstance = Refs() ? Refs()->StorageManager : nullptr;
    if (!storageManagerInstance) {
        GM_WARN("furniture page: no storage manager; no storage rack cards");
        return;
    }
    for (Furniture* f : storageManagerInstance->allStorageFurniturePrefabsInShop) AddCard(f);
}

void FurnitureStoreUI::OnClearCart() {
    for (FurnitureCard* card : furnitureCards) card->DestroyCartCard();
}

void FurnitureStoreUI::DestroyFurnitureCards() {
    for (FurnitureCard* card : furnitureCards) {
        card->DestroyCartCard();  // a line never outlives its card
        engine().Destroy(card->gameObject());
    }
    furnitureCards.clear();
}

// ---- decor

void DecorStoreUI::InstDecorCards() {
    decorManagerInstance = Refs() ? Refs()->decorManager : nullptr;
    if (!decorManagerInstance) {
        GM_WARN("decor page: no decor manager; no decor cards");
        return;
    }
    for (Decor* d : decorManagerInstance->allDecorPrefabsInShop) {
        // Checked before the call because the arguments of MakeCard already read the item's
        // boughtable and contentId.
        if (!d) continue;
        if (auto* card = MakeCard<DecorCard, Decor>(engine(), decorCardPrefab, decorCardsParent, d, d->boughtable,
                                                    &DecorCard::decor, "DecorCard_" + d->contentId))
            decorCards.push_back(card);
    }
}

void DecorStoreUI::OnClearCart() {
    for (DecorCard* card : decorCards) card->DestroyCartCard();
}

}  // namespace garmora
