/*
 * Turns taps on catalogue cards into cart entries. A card's plus and minus move only its selector;
 * the add button creates the card's cart line or raises the quantity of the one it has, and from
 * then on the line's own buttons change that quantity. Both paths end in
 * OnCartCartQuantityChanged, which reads the quantity back from the line and rewrites the item's
 * entry in the store's orderedBoughtables. So quantityInCart must be set before that call. The
 * line finds its price through a pointer back to its card, picked by cartCardType.
 */
#include "player_stock/store/CatalogueCards.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/MoneyText.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/boughtable/Boughtable.h"

namespace garmora {

namespace {

void TapFeedback() {
    if (UICanvases* c = UICanvases::Instance()) c->VibrateAndSoundBttn(true);
}

// The reference manager's pointer wins; the singleton is the fallback when the manager or its
// pointer is absent. The result can still be null, so callers check it.
StoreUIManager* Store() {
    if (ReferenceManager* refs = ReferenceManager::Instance())
        if (refs->StoreUIManager) return refs->StoreUIManager;
    return StoreUIManager::Instance();
}

// Tolerates a missing text, so a card laid out without one of its labels still fills the others.
void SetText(eng::ui::Text* t, std::string s) {
    if (t) t->setText(std::move(s));
}

int Cap() { return GameConstants::maxQtyPerProductInCart; }

}  // namespace

// ---- the family

void CatalogueCard::Start() {
    // Fills the card first, so the selector stands at 1 before a tap can read it.
    InitUI();
    if (addToCartBttn) addToCartBttn->onClick.AddListener([this] { OnAddToCartClicked(); });
    if (plusQuantityBttn) plusQuantityBttn->onClick.AddListener([this] { OnPlusQuantityClicked(); });
    if (minusQuantityBttn) minusQuantityBttn->onClick.AddListener([this] { OnMinusQuantityClicked(); });
}

// Shows the total for the selected quantity, not for the cart: at a price of 12.5 and a selector
// of 3 the total is 37.5, whatever the cart line already holds.
void CatalogueCard::ShowSelector() {
    SetText(quantityText, std::to_string(quantityAddedInCart));
    SetText(totalPriceText, CardPriceText(ItemPrice() * static_cast<float>(quantityAddedInCart)));
}

void CatalogueCard::OnPlusQuantityClicked() {
    TapFeedback();
    // A tap at the cap still gives its feedback, but changes nothing.
    if (quantityAddedInCart >= Cap()) return;
    ++quantityAddedInCart;
    ShowSelector();
}

void CatalogueCard::OnMinusQuantityClicked() {
    TapFeedback();
    // The selector's floor is 1: from 2 it steps to 1, and at 1 it stays, so the add button cannot
    // put in a quantity of zero.
    if (quantityAddedInCart < 2) return;
    --quantityAddedInCart;
    ShowSelector();
}

// The first add makes a cart line and later adds raise its quantity. Each failed lookup returns
// before the cart is touched, so a missing template or list leaves it as it was.
void CatalogueCard::OnAddToCartClicked() {
    TapFeedback();
    StoreUIManager* store = Store();
    if (!boughtable || !store) {
        GM_WARN("catalogue card '", name(), "': ", !boughtable ? "no catalogue line" : "no store canvas",
                "; nothing added");
        return;
    }
    CartCard* line = instCartCard.Get();
    // A line whose minus button took it to 0 is marked for destruction but may still be reachable
    // through the reference. It counts as gone, so this add makes a new line instead of feeding
    // one about to vanish.
    if (line && line->gameObject()->destroyPending()) line = nullptr;
    if (!line) {
        const eng::Prefab* prefab = CartCardPrefab();
        if (!prefab || !prefab->build || !store->cartContentParent) {
            GM_WARN("catalogue card '", name(), "': no cart-line template or cart list; nothing added");
            return;
        }
        eng::GameObject* go = engine().Instantiate(*prefab, store->cartContentParent->transform());
        line = go ? go->GetComponent<CartCard>() : nullptr;
        if (!line) {
            GM_WARN("catalogue card '", name(), "': the cart-line template has no cart line");
            // The object is already parented in the cart list, so it is removed again rather than
            // left there as a dead row.
            if (go) engine().Destroy(go);
            return;
        }
        instCartCard = line;
        line->cartCardType = cartCardType();
        line->InitUI(quantityText, ItemName());
        // The casts rely on each card class returning its own kind from cartCardType(). The
        // pointer must be in place before UpdatePriceText, which asks owner() for the price and
        // would show 0 without it.
        switch (cartCardType()) {
            case CartCardType::product: line->productCard = static_cast<ProductCard*>(this); break;
            case CartCardType::furniture: line->furnitureCard = static_cast<FurnitureCard*>(this); break;
            case CartCardType::decor: line->decorCard = static_cast<DecorCard*>(this); break;
        }
        // No cap check is needed for a new line, because the selector itself cannot be stepped
        // past the cap.
        line->quantityInCart = quantityAddedInCart;
        line->UpdatePriceText();
    } else {
        // The sum is taken whole or not at all. With a cap of 10, for instance, a line at 8 and a
        // selector of 3 give 11, so the line stays at 8 instead of being filled up to 10.
        const int quantity = line->quantityInCart + quantityAddedInCart;
        if (quantity > Cap()) return;  // beyond the per-line cap: refused silently
        line->quantityInCart = quantity;
        line->UpdatePriceText();
        line->UpdateUI();
    }
    OnCartCartQuantityChanged();
}

// Removes the item's entry, then appends it again if the line still holds something, so an item
// never has two entries. With A at 2 and B at 1, raising A to 3 leaves B at 1 followed by A at 3.
// The count shown is the number of entries, here 2, not the 4 units in them.
void CatalogueCard::OnCartCartQuantityChanged() {
    StoreUIManager* store = Store();
    if (!store) return;
    auto& cart = store->orderedBoughtables;
    std::erase_if(cart, [&](const CartEntry& e) { return e.boughtable == boughtable; });
    // Covers the case where the item leaves the cart; when it is appended below, the count is
    // shown again with it included.
    store->UpdateCartQuantityText(static_cast<int>(cart.size()));
    if (store->isDebug) std::erase(store->orderedBoughtables_Products, boughtable);
    CartCard* line = instCartCard.Get();
    if (line && line->quantityInCart > 0) {
        cart.push_back({line->quantityInCart, boughtable});
        store->UpdateCartQuantityText(static_cast<int>(cart.size()));
        auto& mirror = store->orderedBoughtables_Products;
        if (store->isDebug && std::find(mirror.begin(), mirror.end(), boughtable) == mirror.end())
            mirror.push_back(boughtable);
    }
    // Raised after the cart is rewritten, so listeners that read it find the new quantity. It is
    // raised for removals as well as additions.
    RaiseAddedInCart();
    if (store->isDebug) GM_DEBUG("Updated Cart : ", cart.size());
}

// Removes only the visible line and leaves the entry in orderedBoughtables. With the reference
// empty, a later OnCartCartQuantityChanged would find no line and drop that entry.
void CatalogueCard::DestroyCartCard() {
    if (CartCard* line = instCartCard.Get()) engine().Destroy(line->gameObject());
    instCartCard.Reset();
}

// ---- products

void ProductCard::InitUI() {
    quantityAddedInCart = 1;
    SetText(quantityText, "1");
    if (!product) {
        GM_WARN("product card '", name(), "' has no product");
        return;
    }
    SetText(unitPriceText, MoneyText(product->unitPrice, "$ "));
    SetText(totalPriceText, CardPriceText(ItemPrice()));
    if (productImage) productImage->sprite = product->productRender;
    SetText(productNameText, product->productName);
    // indexInLicense counts from 0 and the card from 1, so index 0 shows as "1".
    SetText(productNumberText, std::to_string(product->indexInLicense + 1));
    SetText(boxQuantityText, "x" + std::to_string(product->quantityPerBox));
    if (genderIconImage) {
        switch (product->productGender) {
            case ProductGender::unisex: genderIconImage->sprite = unisexIconSprite; break;
            case ProductGender::female: genderIconImage->sprite = femaleIconSprite; break;
            default: genderIconImage->sprite = maleIconSprite; break;
        }
    }
    AssignRackDisplaySprite();
}

// A product type outside these cases leaves the current rack picture in place.
void ProductCard::AssignRackDisplaySprite() {
    if (!rackImage || !product) return;
    switch (product->productType) {
        case ProductType::clothes: rackImage->sprite = clothesRackSprite; break;
        case ProductType::purseAndPerfume: rackImage->sprite = pursePerfumeRackSprite; break;
        case ProductType::shoes: rackImage->sprite = shoesRackSprite; break;
        case ProductType::capsAndGlasses: rackImage->sprite = glassesCapsRackSprite; break;
        case ProductType::belt: rackImage->sprite = beltsRackSprit; break;
    }
}

// Switches the buttons' tinting by detaching or reattaching their target graphic. The graphics are
// remembered on the first call only: after a SetTint(false) the buttons hold null, and saving
// again would lose what SetTint(true) has to restore.
void ProductCard::SetTint(bool on) {
    eng::ui::Button* buttons[3] = {addToCartBttn, plusQuantityBttn, minusQuantityBttn};
    if (!tintsKept_) {
        for (int i = 0; i < 3; ++i)
            if (buttons[i]) tints_[i] = buttons[i]->targetGraphic;
        tintsKept_ = true;
    }
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        if (on) {
            buttons[i]->targetGraphic = tints_[i];
        } else {
            // The graphic keeps its last tint once the button lets go of it, so it is put back to
            // white first; otherwise a pressed or disabled colour would stay on it.
            if (eng::ui::Graphic* g = buttons[i]->targetGraphic.Get()) g->stateTint = eng::ui::Color::White();
            buttons[i]->targetGraphic = nullptr;
        }
    }
}

void ProductCard::SetInteractable(bool state) {
    SetTint(state);
    for (eng::ui::Button* b : {addToCartBttn, plusQuantityBttn, minusQuantityBttn})
        if (b) b->interactable = state;
    if (disableOverlay) disableOverlay->SetActive(!state);
}

// The selector keeps its value, so with plus and minus off the add button puts in the quantity
// already shown.
void ProductCard::ReadyToPurchase() {
    SetTint(false);
    if (addToCartBttn) addToCartBttn->interactable = true;
    if (plusQuantityBttn) plusQuantityBttn->interactable = false;
    if (minusQuantityBttn) minusQuantityBttn->interactable = false;
    if (disableOverlay) disableOverlay->SetActive(false);
}

float ProductCard::ItemPrice() const { return product ? product->perBoxPrice : 0.f; }
std::string ProductCard::ItemName() const { return product ? product->productName : std::string(); }
std::string ProductCard::CardPriceText(float amount) const { return MoneyText(amount, "$ "); }
// The template belongs to the page above the card in the hierarchy. A card outside such a page
// gets null, and OnAddToCartClicked then warns and adds nothing.
const eng::Prefab* ProductCard::CartCardPrefab() const {
    auto* page = gameObject()->GetComponentInParent<ProductsStoreUI>();
    return page ? &page->cartCardPrefab : nullptr;
}

// ---- furniture

void FurnitureCard::InitUI() {
    quantityAddedInCart = 1;
    SetText(quantityText, "1");
    if (!furniture) {
        GM_WARN("furniture card '", name(), "' has no furniture");
        return;
    }
    SetText(unitPriceText, CardPriceText(furniture->unitPrice));
    SetText(totalPriceText, CardPriceText(furniture->unitPrice));
    if (furnitureImage) furnitureImage->sprite = furniture->furnitureRender;
    SetText(furnitureNameText, furniture->furnitureName);
    AssignDisplayProductImage(static_cast<int>(furniture->storableProductType),
                              static_cast<int>(furniture->furnitureStoringState));
}

// Takes the two enums as plain integers and casts them back. The storing state matters for clothes
// only: railed, packed and both each have a picture, while the other types have one each. A
// combination without a match keeps the current picture.
void FurnitureCard::AssignDisplayProductImage(int productType, int storingState) {
    if (!displayProductImage) return;
    const auto type = static_cast<ProductType>(productType);
    const auto state = static_cast<FurnitureStoringState>(storingState);
    std::string* sprite = nullptr;
    if (type == ProductType::clothes) {
        if (state == FurnitureStoringState::railed) sprite = &railedClothesSprite;
        if (state == FurnitureStoringState::packed) sprite = &foldedClothesSprite;
        if (state == FurnitureStoringState::both) sprite = &foldedRailedClothesSprite;
    } else if (type == ProductType::purseAndPerfume) {
        sprite = &pursePerfumeSprite;
    } else if (type == ProductType::shoes) {
        sprite = &shoesSprite;
    } else if (type == ProductType::capsAndGlasses) {
        sprite = &capsGlassesSprite;
    } else if (type == ProductType::belt) {
        sprite = &beltsSprite;
    }
    if (sprite) displayProductImage->sprite = *sprite;
    // Comes last so that storage furniture shows boxes whatever product type its data names.
    if (furniture && furniture->isStorageFurniture) displayProductImage->sprite = storageBoxesSprite;
}

float FurnitureCard::ItemPrice() const { return furniture ? furniture->unitPrice : 0.f; }
std::string FurnitureCard::ItemName() const { return furniture ? furniture->furnitureName : std::string(); }
std::string FurnitureCard::CardPriceText(float amount) const { return MoneyPlainText(amount, "$ "); }
const eng::Prefab* FurnitureCard::CartCardPrefab() const {
    auto* page = gameObject()->GetComponentInParent<FurnitureStoreUI>();
    return page ? &page->cartCardPrefab : nullptr;
}

// ---- decor

void DecorCard::InitUI() {
    // Set before the item check, so a card without decor still has a valid selector.
    quantityAddedInCart = 1;
    SetText(quantityText, "1");
    if (!decor) {
        GM_WARN("decor card '", name(), "' has no decor");
        return;
    }
    SetText(unitPriceText, CardPriceText(decor->unitPrice));
    SetText(totalPriceText, CardPriceText(decor->unitPrice));
    if (decorImage) decorImage->sprite = decor->decorRender;
    SetText(decorNameText, decor->decorName);
}

float DecorCard::ItemPrice() const { return decor ? decor->unitPrice : 0.f; }
std::string DecorCard::ItemName() const { return decor ? decor->decorName : std::string(); }
std::string DecorCard::CardPriceText(float amount) const { return MoneyPlainText(amount, "$ "); }
const eng::Prefab* DecorCard::CartCardPrefab() const {
    auto* page = gameObject()->GetComponentInParent<DecorStoreUI>();
    return page ? &page->cartCardPrefab : nullptr;
}

// ---- cart lines

CatalogueCard* CartCard::owner() const {
    // Gives null when the pointer for this kind was not set; callers then use a price of 0 and
    // leave the cart alone.
    switch (cartCardType) {
        case CartCardType::product: return productCard;
        case CartCardType::furniture: return furnitureCard;
        case CartCardType::decor: return decorCard;
    }
    return nullptr;
}

void CartCard::Start() {
    if (plusQuantityBttn) {
        // Clears whatever listeners the button came with, so one tap moves the quantity by one
        // step.
        plusQuantityBttn->onClick.RemoveAllListeners();
        plusQuantityBttn->onClick.AddListener([this] { OnPlusQuantityClicked(); });
    }
    if (minusQuantityBttn) {
        minusQuantityBttn->onClick.RemoveAllListeners();
        minusQuantityBttn->onClick.AddListener([this] { OnMinusQuantityClicked(); });
    }
    // Replaces the selector text copied in InitUI with the line's real quantity, which may have
    // grown before Start ran.
    UpdateUI();
}

void CartCard::InitUI(const eng::ui::Text* cardQuantityText, const std::string& itemName) {
    if (cardQuantityText) SetText(numOfUnitsText, cardQuantityText->text());
    SetText(nameText, itemName);
}

void CartCard::UpdateUI() { SetText(numOfUnitsText, std::to_string(quantityInCart)); }

void CartCard::UpdatePriceText() {
    const CatalogueCard* card = owner();
    const float price = card ? card->ItemPrice() : 0.f;
    SetText(priceText, MoneyText(price * static_cast<float>(quantityInCart), "$"));
}

bool CartCard::isTutorial() const {
    return PrefsManager::isSmallStoreActive() == 1 && PrefsManager::tutorialCompleted() == 0 &&
           PrefsManager::tutorialStep() == 14 && GameConstants::isTutorial;
}

void CartCard::OnPlusQuantityClicked() {
    // Checked before the feedback, so a blocked tap gives no sound or vibration either.
    if (isTutorial()) return;
    TapFeedback();
    if (quantityInCart >= Cap()) return;
    ++quantityInCart;
    UpdateUI();
    // The card reads quantityInCart back from this line, so the new value has to be stored first.
    if (CatalogueCard* card = owner()) card->OnCartCartQuantityChanged();
    UpdatePriceText();
}

void CartCard::OnMinusQuantityClicked() {
    if (isTutorial()) return;
    TapFeedback();
    // Keeps a second tap on a line already at 0 and awaiting destruction from taking it to -1.
    if (quantityInCart <= 0) return;
    --quantityInCart;
    UpdateUI();
    if (CatalogueCard* card = owner()) card->OnCartCartQuantityChanged();
    UpdatePriceText();
    // At 0 the card has already dropped the cart entry above; the line's object goes last, after
    // its final use here.
    if (quantityInCart == 0) engine().Destroy(gameObject());
}

}  // namespace garmora
