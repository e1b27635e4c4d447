#pragma once
// The catalogue's cards and the cart lines they own.
//
// A card shows one catalogue item (a product box, a furniture piece or a decor piece) with its
// price and a quantity selector (1 to the per-line cap), and puts the selected quantity into the
// store canvas's cart, where it shows as the card's cart line. Cards keep no state of their own
// beyond the selector and their line: their texts are filled from the item when they first become
// active (Start), and every cart change goes through the card's change protocol, which moves the
// item's cart entry to the end with its new quantity (or drops it at 0) and raises the card
// kind's static onBoughtableAddedInCart.
//
// Price texts: product cards "$ " and two decimals (the item's unit price, the box price times the
// selector); furniture and decor cards "$ " and the plain number (150, 12.5); cart lines "$" and
// two decimals of the item's price times the line's quantity.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/ui/Graphic.h"

namespace eng {
struct Prefab;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace garmora {

class Boughtable;
class Product;
class Furniture;
class Decor;
class CartCard;
class ProductCard;
class FurnitureCard;
class DecorCard;

enum class CartCardType { product = 0, furniture = 1, decor = 2 };

// What the three card kinds share.
class CatalogueCard : public eng::Component {
public:
    eng::ui::Button* addToCartBttn = nullptr;
    eng::ui::Button* plusQuantityBttn = nullptr;
    eng::ui::Button* minusQuantityBttn = nullptr;
    eng::ui::Text* quantityText = nullptr;
    eng::ui::Text* unitPriceText = nullptr;
    eng::ui::Text* totalPriceText = nullptr;
    Boughtable* boughtable = nullptr;
    int quantityAddedInCart = 1;   // the selector's value
    eng::Ref<CartCard> instCartCard;  // this card's line in the cart, while it exists

    // Fills the card from its item and puts the selector at 1.
    virtual void InitUI() = 0;
    void OnPlusQuantityClicked();
    void OnMinusQuantityClicked();
    void OnAddToCartClicked();
    // The change protocol; the card's cart line calls it after its own plus or minus.
    void OnCartCartQuantityChanged();
    // Destroys the card's cart line when it has one.
    void DestroyCartCard();

    // The price of one unit of the item (a box of a product, one piece of furniture or decor).
    virtual float ItemPrice() const = 0;
    virtual std::string ItemName() const = 0;
    virtual CartCardType cartCardType() const = 0;
    // The card's own price texts for an amount.
    virtual std::string CardPriceText(float amount) const = 0;

protected:
    void Start() override;
    // The page's cart-line template, and the static event of this card kind.
    virtual const eng::Prefab* CartCardPrefab() const = 0;
    virtual void RaiseAddedInCart() = 0;
    void ShowSelector();
};

class ProductCard : public CatalogueCard {
public:
    static inline eng::StaticEvent<> onBoughtableAddedInCart;

    eng::ui::Text* productNameText = nullptr;
    eng::ui::Image* productImage = nullptr;
    eng::ui::Text* productNumberText = nullptr;
    eng::ui::Text* boxQuantityText = nullptr;
    eng::ui::Image* genderIconImage = nullptr;
    eng::ui::Image* rackImage = nullptr;
    std::string maleIconSprite = "store/icon-male", femaleIconSprite = "store/icon-female",
                unisexIconSprite = "store/icon-unisex";
    std::string clothesRackSprite = "store/rack-clothes", pursePerfumeRackSprite = "store/rack-purse-perfume",
                glassesCapsRackSprite = "store/rack-glasses-caps", beltsRackSprit = "store/rack-belts",
                shoesRackSprite = "store/rack-shoes";
    eng::GameObject* disableOverlay = nullptr;
    eng::GameObject* buyHighlighter = nullptr;
    Product* product = nullptr;

    void InitUI() override;
    void AssignRackDisplaySprite();
    // The three buttons usable (with their pressed tint) or inert (without), the overlay showing
    // when inert.
    void SetInteractable(bool state);
    // Only the add button usable, no tint, no overlay.
    void ReadyToPurchase();

    float ItemPrice() const override;
    std::string ItemName() const override;
    CartCardType cartCardType() const override { return CartCardType::product; }
    std::string CardPriceText(float amount) const override;

protected:
    const eng::Prefab* CartCardPrefab() const override;
    void RaiseAddedInCart() override { onBoughtableAddedInCart.Invoke(); }

private:
    void SetTint(bool on);
    eng::Ref<eng::ui::Graphic> tints_[3];
    bool tintsKept_ = false;
};

class FurnitureCard : public CatalogueCard {
public:
    static inline eng::StaticEvent<> onBoughtableAddedInCart;

    eng::ui::Text* furnitureNameText = nullptr;
    eng::ui::Image* furnitureImage = nullptr;
    eng::ui::Image* displayProductImage = nullptr;
    std::string foldedClothesSprite = "store/display-folded-clothes", railedClothesSprite = "store/display-railed-clothes",
                foldedRailedClothesSprite = "store/display-folded-railed-clothes",
                capsGlassesSprite = "store/display-caps-glasses", shoesSprite = "store/display-shoes",
                pursePerfumeSprite = "store/display-purse-perfume", beltsSprite = "store/display-belts",
                storageBoxesSprite = "store/display-storage-boxes";
    Furniture* furniture = nullptr;

    void InitUI() override;
    void AssignDisplayProductImage(int productType, int furnitureStoringState);

    float ItemPrice() const override;
    std::string ItemName() const override;
    CartCardType cartCardType() const override { return CartCardType::furniture; }
    std::string CardPriceText(float amount) const override;

protected:
    const eng::Prefab* CartCardPrefab() const override;
    void RaiseAddedInCart() override { onBoughtableAddedInCart.Invoke(); }
};

class DecorCard : public CatalogueCard {
public:
    static inline eng::StaticEvent<> onBoughtableAddedInCart;

    eng::ui::Text* decorNameText = nullptr;
    eng::ui::Image* decorImage = nullptr;
    Decor* decor = nullptr;

    void InitUI() override;

    float ItemPrice() const override;
    std::string ItemName() const override;
    CartCardType cartCardType() const override { return CartCardType::decor; }
    std::string CardPriceText(float amount) const override;

protected:
    const eng::Prefab* CartCardPrefab() const override;
    void RaiseAddedInCart() override { onBoughtableAddedInCart.Invoke(); }
};

// One line of the cart, created and owned by a catalogue card.
class CartCard : public eng::Component {
public:
    eng::ui::Button* plusQuantityBttn = nullptr;
    eng::ui::Button* minusQuantityBttn = nullptr;
    eng::ui::Text* nameText = nullptr;
    eng::ui::Text* priceText = nullptr;
    eng::ui::Text* numOfUnitsText = nullptr;
    CartCardType cartCardType = CartCardType::product;
    ProductCard* productCard = nullptr;
    FurnitureCard* furnitureCard = nullptr;
    DecorCard* decorCard = nullptr;
    int quantityInCart = 0;

    // Called by the owning card right after it made the line.
    void InitUI(const eng::ui::Text* cardQuantityText, const std::string& itemName);
    void UpdateUI();
    void OnPlusQuantityClicked();
    void OnMinusQuantityClicked();
    // The small-store tutorial's order step, during which the line's buttons do nothing.
    bool isTutorial() const;
    // "$" and two decimals of the owning card's item price times the quantity.
    void UpdatePriceText();
    CatalogueCard* owner() const;

protected:
    void Start() override;
};

}  // namespace garmora
