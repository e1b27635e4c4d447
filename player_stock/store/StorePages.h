#pragma once
// The store tab's three catalogue pages. Each makes its cards from its card template under its
// cards parent, in page order, and owns the cart-line template its cards use. Cards are made once
// at start-up and kept for the run; a bought licence appends its products' cards and buying the
// storage room appends the storage racks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace garmora {

class ProductCard;
class FurnitureCard;
class DecorCard;
class LicenseManager;
class FurnitureManager;
class StorageManager;
class DecorManager;

class ProductsStoreUI : public eng::Component {
public:
    eng::Prefab productCardPrefab;
    eng::Prefab cartCardPrefab;
    eng::Transform* productCardsParent = nullptr;
    std::vector<ProductCard*> productsCards;  // display order
    LicenseManager* licenseManagerInstance = nullptr;

    // Every product of every owned licence: licences in the licence manager's owned order,
    // products in licence order.
    void InstProductCards();
    // Appends the cards of one licence (after a licence purchase).
    void InstProductCardsNewLicense(int licenseNum);
    void OnClearCart();
    void DestroyProductCartCard() { OnClearCart(); }
    void DestroyProductCards();
    void MakeAllProductCards_Set_Interactable(bool state);
    void Make_ProductCard_Set_Interactable(ProductCard* productCard, bool state);
    void Ready_ToPurchase_ProductCard(ProductCard* productCard);

private:
    void AddCard(class Product* product);
};

class FurnitureStoreUI : public eng::Component {
public:
    eng::Prefab furnitureCardPrefab;
    eng::Prefab cartCardPrefab;
    eng::Transform* furnitureCardsParent = nullptr;
    std::vector<FurnitureCard*> furnitureCards;
    FurnitureManager* furnitureManagerInstance = nullptr;
    StorageManager* storageManagerInstance = nullptr;

    // The shop furniture on sale, then the storage racks when the storage room is owned.
    void InstFurnitureCards();
    // Appends the storage racks on sale when the preference "storage" is 1.
    void InstStorageFurnitureCards();
    void OnClearCart();
    void DestroyFurnitureCartCard() { OnClearCart(); }
    void DestroyFurnitureCards();

private:
    void AddCard(class Furniture* furniture);
};

class DecorStoreUI : public eng::Component {
public:
    eng::Prefab decorCardPrefab;
    eng::Prefab cartCardPrefab;
    eng::Transform* decorCardsParent = nullptr;
    std::vector<DecorCard*> decorCards;
    DecorManager* decorManagerInstance = nullptr;

    void InstDecorCards();
    void OnClearCart();
    void DestroyDecorCartCard() { OnClearCart(); }
};

}  // namespace garmora
