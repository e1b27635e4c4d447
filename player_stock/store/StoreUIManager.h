#pragma once
// The store computer's canvas: three side tabs (store, licences, services), the store tab's three
// catalogue pages (products, furniture, decor) and the order cart they share, and buying.
//
// The component sits on the store canvas's own object, so it is enabled while the canvas is open:
//   Start      binds the canvas buttons and publishes the per-line cap (maxQtyPerProductInCart).
//   OnEnable   (the canvas opens) listens to the cards' cart events, empties the cart, shows the
//              store tab with the products page.
//   OnDisable  (the close animation has ended) stops listening, empties the cart and destroys the
//              cart lines, hides the pages.
//
// Buying checks the cart total against the player's cash in whole cents, raises onBuyClicked with
// the live cart while the cash still holds its old value, then takes the cash and closes the
// canvas. One purchase is accepted per opening: taps on buy while the canvas closes do nothing.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/Statics.h"
#include "engine/tween/Tween.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace eng

namespace garmora {

class Boughtable;
class UICanvas;
class ProductsStoreUI;
class FurnitureStoreUI;
class DecorStoreUI;
class LicensesStoreUI;

// One line of the order: a quantity (1 to the per-line cap) of one catalogue item. The cart holds
// at most one entry per Boughtable, in the order their quantities last changed.
struct CartEntry {
    int quantity = 0;
    Boughtable* boughtable = nullptr;
};
using CartList = std::vector<CartEntry>;

class StoreUIManager : public eng::SceneSingleton<StoreUIManager> {
public:
    // ---- static events (subscribe when enabled, unsubscribe when disabled)
    // An accepted purchase, before the cash is taken; the list is the live cart, valid during the call.
    static inline eng::StaticEvent<const CartList&> onBuyClicked;
    // Right after onBuyClicked, only while the tutorial runs.
    static inline eng::StaticEvent<> onBuyClickedSimple;
    // The cart was emptied, only while the tutorial runs.
    static inline eng::StaticEvent<> onCartCleared;
    // The canvas was asked to close (CloseStore, CloseStoreFor3DInteractable).
    static inline eng::StaticEvent<> onStoreCanvasClosed;

    // ---- scene values
    bool isDebug = false;
    std::vector<Boughtable*> orderedBoughtables_Products;  // debug mirror of the cart's items
    UICanvas* uiCanvas = nullptr;
    eng::GameObject* storeUICanvas = nullptr;
    eng::GameObject* storeBG = nullptr;
    eng::GameObject* cartPanel = nullptr;
    eng::ui::Text* cartQuantityText = nullptr;
    eng::ui::Button* closeBttn = nullptr;
    eng::GameObject* cartContentParent = nullptr;
    eng::ui::ScrollRect* cartContentScrollRect = nullptr;
    std::string itemsTextLocalizedStr = "Items";  // localisation term of the word beside the count
    int maxQtyPerProductInCart = 10;
    eng::ui::Text* totalPriceText = nullptr;
    eng::ui::Button* buyBttn = nullptr;
    eng::ui::Button* clearBttn = nullptr;
    eng::ui::Button* storeTabBttn = nullptr;
    eng::ui::Image* storeBttnImage = nullptr;
    std::string storeBttnSelectedSprite, storeBttnUnSelectedSprite;
    eng::ui::Button* productsBttn = nullptr;
    eng::ui::Button* furnitureBttn = nullptr;
    eng::ui::Button* decorBttn = nullptr;
    eng::ui::Image* productsBttnImage = nullptr;
    eng::ui::Image* furnitureBttnImage = nullptr;
    eng::ui::Image* decorBttnImage = nullptr;
    std::string productBttnSelectedSprite, productBttnUnSelectedSprite;
    std::string furnitureBttnSelectedSprite, furnitureBttnUnSelectedSprite;
    std::string decorBttnSelectedSprite, decorBttnUnSelectedSprite;
    eng::ui::Button* licenseBttn = nullptr;
    eng::ui::Image* licenseBttnImage = nullptr;
    std::string licenseBttnSelectedSprite, licenseBttnUnSelectedSprite;
    eng::ui::Button* manageBttn = nullptr;
    eng::ui::Image* manageBttnImage = nullptr;
    std::string manageBttnSelectedSprite, manageBttnUnSelectedSprite;
    eng::GameObject* cashCounterCardOutline = nullptr;
    eng::GameObject* cashierCardOutline = nullptr;
    eng::GameObject* storageCardOutline = nullptr;
    ProductsStoreUI* productsStoreUI = nullptr;
    FurnitureStoreUI* furnitureStoreUI = nullptr;
    DecorStoreUI* decorStoreUI = nullptr;
    LicensesStoreUI* licenseStoreUI = nullptr;  // the licences tab
    eng::GameObject* storePanel = nullptr;
    eng::GameObject* licensesPanel = nullptr;
    eng::GameObject* servicesPanel = nullptr;

    // ---- the cart
    CartList orderedBoughtables;
    float totalPrice = 0;  // dollars
    std::string productName;  // the analytics name of the line being reported
    eng::tween::Tween scrollTween;
    std::string formattedQuantity = "00";
    // Times each services card's highlight animation played (the cards of the services tab).
    int cashCounterCardAnimPlays = 0, cashierCardAnimPlays = 0, storageCardAnimPlays = 0;

    // ---- tabs and pages
    void OnStoreTabBttnClicked();
    void OnLicenseBttnClicked();
    void OnServicesBttnClicked();
    void OnProductsBttnClicked();
    void OnFurnitureBttnClicked();
    void OnDecorBttnClicked();
    void UpdateSideBttnsUI(bool isShop, bool isLicense, bool isManage);

    // ---- cart and buying
    void ClearCart();
    void OnClearCartClicked();
    // Recomputes the total and rebinds the buy button.
    void UpdateCart();
    void OnBuyClicked(const CartList& orderedBoughtables);
    void CloseStore();
    void CloseStoreFor3DInteractable();
    void UpdateCartQuantityText(int quantity);
    void UpdateLockedBttnText(int quantity);
    void ScrollCartRect();
    // The purchase of this opening was accepted; later buys wait for the next opening.
    bool purchaseAccepted() const { return purchaseAccepted_; }

    // ---- shortcuts (the level-up panel, the storage room)
    void OnTakeToLicensesClicked();
    void OnTakeToExpansionsClicked();
    void OnTakeToStorageExpansionsClicked();
    void OnTakeToCounterUpdatesClicked();
    void OnTakeToServicesClicked(bool doHighlight, bool cashCounter, bool cashierLicense, bool storageLicense);
    void Highlight_CashCounterLicenseCard();
    void Highlight_CashierLicenseCard();
    void Highlight_StorageLicenseCard();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TapFeedback() const;
    void ShowPage(int page);  // 0 products, 1 furniture, 2 decor
    // Opens the canvas for a shortcut, without tap feedback, the products page hidden.
    void OpenFromShortcut();
    bool purchaseAccepted_ = false;
};

}  // namespace garmora
