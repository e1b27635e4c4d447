/*
 * Runs the store canvas: its tabs and pages, the cart total, the purchase and the shortcuts that
 * open it on a given panel. Enabling it empties the cart and selects the store tab; after that the
 * cards' events call UpdateCart, which adds up orderedBoughtables and rebinds the buy button.
 * OnBuyClicked compares cash and total in cents, announces the list, takes the money and closes
 * the store. purchaseAccepted_ stays set from an accepted purchase until the next OnEnable, so one
 * opening makes at most one purchase. The shortcuts open the canvas first and choose their panel
 * afterwards, because OnEnable goes back to the store tab.
 */
#include "player_stock/store/StoreUIManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/localization/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/MoneyText.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"
#include "player_stock/store/CatalogueCards.h"
#include "player_stock/store/LevelText.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/StorePages.h"
#include "progression/boughtable/Boughtable.h"
#include "progression/tutorial/TutorialController.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/day/DayEndManager.h"

namespace garmora {

namespace {

// A null target is ignored, so a scene may leave any of these references unset.
void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
template <class C>
void Show(C* c, bool on) {
    // Switches the component's whole game object, not just the component, so hiding a page also
    // hides its cards.
    if (c) c->gameObject()->SetActive(on);
}
void SetSprite(eng::ui::Image* image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}
void Bind(eng::ui::Button* b, std::function<void()> fn) {
    // Adds to the listeners already there and replaces none; binding the same button twice would
    // run its action twice per tap.
    if (b) b->onClick.AddListener(std::move(fn));
}

// An item's name as analytics reports it: every "-" and then every " " becomes "_".
std::string AnalyticsName(std::string name) {
    // For example, "T-Shirt Rack" becomes "T_Shirt_Rack".
    std::replace(name.begin(), name.end(), '-', '_');
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// The type decides which of the three item pointers is read. A missing line or item gives an empty
// name, and the event sent for it is then just "Bought_".
std::string ItemNameOf(const Boughtable* line) {
    if (!line) return {};
    switch (line->boughtableType) {
        case BoughtableType::wearable: return line->product ? line->product->productName : std::string();
        case BoughtableType::furniture: return line->furniture ? line->furniture->furnitureName : std::string();
        case BoughtableType::decor: return line->decor ? line->decor->decorName : std::string();
    }
    return {};
}

}  // namespace

void StoreUIManager::TapFeedback() const {
    if (UICanvases* c = UICanvases::Instance()) c->VibrateAndSoundBttn(true);
}

// ---- lifecycle

void StoreUIManager::Start() {
    Bind(closeBttn, [this] { CloseStore(); });
    Bind(clearBttn, [this] { OnClearCartClicked(); });
    Bind(storeTabBttn, [this] { OnStoreTabBttnClicked(); });
    Bind(manageBttn, [this] { OnServicesBttnClicked(); });
    Bind(licenseBttn, [this] { OnLicenseBttnClicked(); });
    Bind(productsBttn, [this] { OnProductsBttnClicked(); });
    Bind(furnitureBttn, [this] { OnFurnitureBttnClicked(); });
    Bind(decorBttn, [this] { OnDecorBttnClicked(); });
    // Until the first cart change rebinds it, buy answers too (an empty cart is refused).
    Bind(buyBttn, [this] { OnBuyClicked(orderedBoughtables); });
    GameConstants::maxQtyPerProductInCart = maxQtyPerProductInCart;
}

// The subscriptions are keyed by this, which is how OnDisable finds and removes them.
void StoreUIManager::OnEnable() {
    auto update = [this] { UpdateCart(); };
    ProductCard::onBoughtableAddedInCart.Subscribe(this, update);
    FurnitureCard::onBoughtableAddedInCart.Subscribe(this, update);
    DecorCard::onBoughtableAddedInCart.Subscribe(this, update);
    // Allows a purchase again: an accepted one in the previous opening left the flag set and the
    // buy button disabled.
    purchaseAccepted_ = false;
    if (buyBttn) buyBttn->interactable = true;
    ClearCart();
    // Goes through the tab's tap handler, so opening the store also gives the tap feedback.
    OnStoreTabBttnClicked();
}

void StoreUIManager::OnDisable() {
    ProductCard::onBoughtableAddedInCart.Unsubscribe(this);
    FurnitureCard::onBoughtableAddedInCart.Unsubscribe(this);
    DecorCard::onBoughtableAddedInCart.Unsubscribe(this);
    // Empties the cart without ClearCart, so onCartCleared doesn't fire on closing. The total and
    // its text keep their last values until the next OnEnable resets them.
    orderedBoughtables.clear();
    orderedBoughtables_Products.clear();
    if (productsStoreUI) productsStoreUI->DestroyProductCartCard();
    if (furnitureStoreUI) furnitureStoreUI->DestroyFurnitureCartCard();
    if (decorStoreUI) decorStoreUI->DestroyDecorCartCard();
    Show(productsStoreUI, false);
    Show(furnitureStoreUI, false);
    Show(decorStoreUI, false);
    UpdateLockedBttnText(0);
    ScrollCartRect();
}

// ---- tabs and pages

void StoreUIManager::OnStoreTabBttnClicked() {
    TapFeedback();
    Show(storePanel, true);
    Show(licensesPanel, false);
    Show(servicesPanel, false);
    // The store tab starts on the products page each time; the page that was open before a visit
    // to another tab is not remembered.
    ShowPage(0);
    UpdateSideBttnsUI(true, false, false);
}

void StoreUIManager::OnLicenseBttnClicked() {
    TapFeedback();
    UpdateSideBttnsUI(false, true, false);
    Show(licensesPanel, true);
    Show(storePanel, false);
    Show(servicesPanel, false);
}

void StoreUIManager::OnServicesBttnClicked() {
    TapFeedback();
    UpdateSideBttnsUI(false, false, true);
    Show(servicesPanel, true);
    Show(storePanel, false);
    Show(licensesPanel, false);
}

void StoreUIManager::OnProductsBttnClicked() {
    TapFeedback();
    ShowPage(0);
}
void StoreUIManager::OnFurnitureBttnClicked() {
    TapFeedback();
    ShowPage(1);
}
void StoreUIManager::OnDecorBttnClicked() {
    TapFeedback();
    ShowPage(2);
}

// Pages are 0 products, 1 furniture and 2 decor. Each test stands alone, so showing one page also
// hides the other two and resets their button sprites.
void StoreUIManager::ShowPage(int page) {
    Show(productsStoreUI, page == 0);
    Show(furnitureStoreUI, page == 1);
    Show(decorStoreUI, page == 2);
    SetSprite(productsBttnImage, page == 0 ? productBttnSelectedSprite : productBttnUnSelectedSprite);
    SetSprite(furnitureBttnImage, page == 1 ? furnitureBttnSelectedSprite : furnitureBttnUnSelectedSprite);
    SetSprite(decorBttnImage, page == 2 ? decorBttnSelectedSprite : decorBttnUnSelectedSprite);
}

void StoreUIManager::UpdateSideBttnsUI(bool isShop, bool isLicense, bool isManage) {
    // The first true flag wins, in the order shop, licence, manage. With none set the result is -1
    // and the sprites stay as they are.
    int selected = isShop ? 0 : isLicense ? 1 : isManage ? 2 : -1;
    if (selected < 0) return;
    SetSprite(storeBttnImage, selected == 0 ? storeBttnSelectedSprite : storeBttnUnSelectedSprite);
    SetSprite(licenseBttnImage, selected == 1 ? licenseBttnSelectedSprite : licenseBttnUnSelectedSprite);
    SetSprite(manageBttnImage, selected == 2 ? manageBttnSelectedSprite : manageBttnUnSelectedSprite);
}

// ---- the cart

void StoreUIManager::ClearCart() {
    orderedBoughtables.clear();
    orderedBoughtables_Products.clear();
    if (productsStoreUI) productsStoreUI->OnClearCart();
    if (furnitureStoreUI) furnitureStoreUI->OnClearCart();
    if (decorStoreUI) decorStoreUI->OnClearCart();
    totalPrice = 0;
    if (totalPriceText) totalPriceText->setText("$ 0");
    UpdateLockedBttnText(0);
    ScrollCartRect();
    // OnEnable clears the cart too, so during the tutorial this event fires on opening the store
    // as well as on a tap of the clear button.
    if (GameConstants::isTutorial) onCartCleared.Invoke();
}

void StoreUIManager::OnClearCartClicked() {
    ClearCart();
    TapFeedback();
}

void StoreUIManager::UpdateCart() {
    // Summed afresh from the list at each change, so removed lines need no subtraction. Two boxes
    // at 12.50 and one at 40 give 65; an entry without a boughtable counts as nothing.
    totalPrice = 0;
    for (const CartEntry& e : orderedBoughtables)
        if (e.boughtable) totalPrice += e.boughtable->perBoxPrice * static_cast<float>(e.quantity);
    if (totalPriceText) totalPriceText->setText(MoneyText(totalPrice, "$ "));
    if (buyBttn) {
        // Drops the listener from Start or from the previous change; otherwise each cart change
        // would add another call of OnBuyClicked to a single tap.
        buyBttn->onClick.RemoveAllListeners();
        // The cart is read at the moment of the tap and passed by reference, not copied here.
        buyBttn->onClick.AddListener([this] { OnBuyClicked(orderedBoughtables); });
    }
}

void StoreUIManager::OnBuyClicked(const CartList& list) {
    if (purchaseAccepted_) {
        // The canvas is closing after this opening's purchase: a second tap buys nothing.
        if (isDebug) GM_DEBUG("store: purchase already accepted; buy ignored while the canvas closes");
        return;
    }
    UICanvases* canvases = UICanvases::Instance();
    const float cash = PrefsManager::playerCash();
    // Whole cents on both sides: cash equal to the total buys, one cent less does not.
    const long long cashCents = eng::ToCents(cash);
    const long long totalCents = eng::ToCents(totalPrice);
    // An empty cart has to be refused by its own test: its total is 0, which any cash of 0 or more
    // would cover.
    if (list.empty() || cashCents < totalCents) {
        const char* refusal = list.empty() ? "No items in cart." : "Not enough cash.";
        if (canvases) canvases->ShowRedHint(refusal);
        return;
    }
    // Set before the listeners run, so a buy request raised from inside one of them is already
    // refused.
    purchaseAccepted_ = true;
    if (buyBttn) buyBttn->interactable = false;

    onBuyClicked.Invoke(list);
    if (GameConstants::isTutorial) {
        // Keeps the order's total, in dollars, for the tutorial before its simpler event goes out.
        PrefsManager::setPlayerTutOrderCash(totalPrice);
        onBuyClickedSimple.Invoke();
    }
    // Worked out from the cents read before the listeners ran, so a listener of onBuyClicked must
    // not change the cash itself. Cash of 50.00 and a total of 12.50 leave 5000 - 1250 = 3750
    // cents, stored as 37.50.
    PrefsManager::setPlayerCash(static_cast<float>(static_cast<double>(cashCents - totalCents) / 100.0));
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->dayEndManager) refs->dayEndManager->supplyCash += totalPrice;
    CloseStore();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        for (const CartEntry& e : list) {
            productName = AnalyticsName(ItemNameOf(e.boughtable));
            // One event per box, not per line: a quantity of 3 sends the same event three times.
            for (int i = 0; i < e.quantity; ++i) analytics->Send_DesignEvent("Bought_" + productName);
        }
    }
    // Reported once per purchase, even when there is no analytics manager for the item events.
    GameEventsAnalytics::Report_CurrencySink("ProductsBuyCost");
}

// Serves both the close button and an accepted purchase, which gets its tap feedback from here.
// The closed event goes out last, after the canvas state change has been requested.
void StoreUIManager::CloseStore() {
    TapFeedback();
    if (UICanvases* canvases = UICanvases::Instance()) canvases->NewCanvasState(uiCanvas, false, true, true);
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->TutorialController) refs->TutorialController->TriggerLicensePurchaseTutorial();
    onStoreCanvasClosed.Invoke();
}

// Only tells the listeners that the store closed; the canvas state is left as it is and no
// feedback is given.
void StoreUIManager::CloseStoreFor3DInteractable() { onStoreCanvasClosed.Invoke(); }

void StoreUIManager::UpdateCartQuantityText(int quantity) {
    UpdateLockedBttnText(quantity);
    ScrollCartRect();
}

void StoreUIManager::UpdateLockedBttnText(int quantity) {
    // Pads to two digits: 0 gives "00", 7 gives "07" and 12 stays "12".
    formattedQuantity = (quantity <= 9 ? "0" : "") + std::to_string(quantity);
    if (cartQuantityText) cartQuantityText->setText(TermWithNumber(itemsTextLocalizedStr, formattedQuantity));
}

void StoreUIManager::ScrollCartRect() {
    // Stops the previous run first, or two tweens would write the scroll position at the same time
    // after quick cart changes.
    if (scrollTween.IsActive()) scrollTween.Kill();
    eng::ui::ScrollRect* scroll = cartContentScrollRect;
    if (!scroll) return;
    // The getter and setter hold the raw scroll pointer, so the scroll rect has to stay alive
    // while the tween runs.
    scrollTween = eng::tween::Float(
                      eng::tween::PropertyOf(
                          scroll, [scroll] { return scroll->verticalNormalizedPosition(); },
                          [scroll](float y) { scroll->setVerticalNormalizedPosition(y); }),
                      0.f, 1.f)
                      .SetEase(eng::tween::Ease::OutCubic);
}

// ---- shortcuts

void StoreUIManager::OpenFromShortcut() {
    ReferenceManager* refs = ReferenceManager::Instance();
    // The gameplay canvas does the opening when there is one, and nothing below runs then.
    if (refs && refs->GameplayCanvas) {
        refs->GameplayCanvas->OpenStoreFromShortcut();
        return;
    }
    // Without a HUD (a scene of its own): the same opening.
    if (GameConstants::isTutorial) return;
    if (UICanvases* canvases = UICanvases::Instance()) canvases->NewCanvasState(uiCanvas, true, true, true);
    // Hides the panel that opening selects, since the shortcuts go on to show another one.
    Show(storePanel, false);
}

void StoreUIManager::OnTakeToLicensesClicked() {
    // Only the main tutorial blocks this shortcut. The others below also refuse during the licence
    // tutorial.
    if (GameConstants::isTutorial) return;
    OpenFromShortcut();
    OnLicenseBttnClicked();
}

void StoreUIManager::OnTakeToExpansionsClicked() {
    if (GameConstants::isTutorial || GameConstants::isLicenseTutorial) return;
    OpenFromShortcut();
    // The licence tab has to be selected before the call below picks a section inside it.
    OnLicenseBttnClicked();
    if (licenseStoreUI) licenseStoreUI->OnExpansionBttnClicked();
}

void StoreUIManager::OnTakeToStorageExpansionsClicked() {
    if (GameConstants::isTutorial || GameConstants::isLicenseTutorial) return;
    OpenFromShortcut();
    OnLicenseBttnClicked();
    if (licenseStoreUI) licenseStoreUI->OnStorageBttnClicked();
}

void StoreUIManager::OnTakeToCounterUpdatesClicked() {
    if (GameConstants::isTutorial || GameConstants::isLicenseTutorial) return;
    OpenFromShortcut();
    OnLicenseBttnClicked();
    if (licenseStoreUI) licenseStoreUI->OnCOQueueBttnClicked();
}

void StoreUIManager::OnTakeToServicesClicked(bool doHighlight, bool cashCounter, bool cashierLicense,
                                             bool storageLicense) {
    // Returns before the canvas is opened, so a refused shortcut changes nothing on screen.
    if (GameConstants::isTutorial || GameConstants::isLicenseTutorial) return;
    if (UICanvases* canvases = UICanvases::Instance()) canvases->NewCanvasState(uiCanvas, true, true, true);
    Show(storePanel, false);
    Show(servicesPanel, true);
    UpdateSideBttnsUI(false, false, true);
    // The three card flags count only when highlighting is asked for. They are tested separately,
    // so one call can highlight several cards.
    if (!doHighlight) return;
    if (cashCounter) Highlight_CashCounterLicenseCard();
    if (cashierLicense) Highlight_CashierLicenseCard();
    if (storageLicense) Highlight_StorageLicenseCard();
}

void StoreUIManager::Highlight_CashCounterLicenseCard() {
    Show(cashCounterCardOutline, true);
    // The outline shows at once, while the play count goes up half a second later. Counting up
    // instead of setting a flag makes each repeated request visible as a new value.
    Invoke("PlayAnim_CashCounterCard", 0.5f, [this] { ++cashCounterCardAnimPlays; });
}
void StoreUIManager::Highlight_CashierLicenseCard() {
    Show(cashierCardOutline, true);
    Invoke("PlayAnim_CashierCard", 0.5f, [this] { ++cashierCardAnimPlays; });
}
void StoreUIManager::Highlight_StorageLicenseCard() {
    Show(storageCardOutline, true);
    Invoke("PlayAnim_StorageCard", 0.5f, [this] { ++storageCardAnimPlays; });
}

}  // namespace garmora
