#include "player_stock/store/StoreCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Highlight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvas.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/store/StoreLayout.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/store/CatalogueCards.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StockTableInteractable.h"
#include "player_stock/store/StoreUIManager.h"

namespace garmora {

namespace ui = eng::ui;
using eng::Vec2;

namespace {

constexpr int kSortOrder = 20;
const Vec2 kCardSize{175.f, 270.f};
const Vec2 kPageSize{740.f, 580.f};
const Vec2 kCartLineSize{320.f, 56.f};
constexpr int kCardColumns = 4;

const ui::Color kBackground{0.13f, 0.15f, 0.19f, 0.96f};
const ui::Color kPanel{0.22f, 0.25f, 0.31f, 1.f};
const ui::Color kCard{0.95f, 0.95f, 0.93f, 1.f};
const ui::Color kBuy{0.35f, 0.75f, 0.38f, 1.f};

ui::Text* Label(eng::Transform* parent, const char* name, const std::string& text, Vec2 size, Vec2 at,
                float fontSize = 18.f) {
    ui::Text* t = ui::CreateText(parent, name, text, size, at, fontSize);
    t->raycastTarget = false;
    return t;
}

ui::Image* Picture(eng::Transform* parent, const char* name, Vec2 size, Vec2 at) {
    ui::Image* i = ui::CreateImage(parent, name, ui::Color::White(), size, at);
    i->raycastTarget = false;
    i->preserveAspect = true;
    return i;
}

// The part every card kind has: the background, name, picture, prices, selector and add button.
template <class Card>
Card* BuildCardBase(eng::GameObject& go, ui::Text*& nameText, ui::Image*& picture) {
    auto* rt = go.AddComponent<ui::RectTransform>();
    rt->SetAnchor({0.5f, 0.5f}, kCardSize);
    go.AddComponent<ui::Image>()->color = kCard;
    eng::Transform* t = go.transform();
    auto* card = go.AddComponent<Card>();
    nameText = Label(t, "Name", "", {165.f, 30.f}, {0.f, 115.f});
    picture = Picture(t, "Picture", {100.f, 80.f}, {0.f, 55.f});
    card->unitPriceText = Label(t, "UnitPrice", "", {165.f, 24.f}, {0.f, -5.f});
    card->minusQuantityBttn = ui::CreateButton(t, "Minus", "-", {40.f, 36.f}, {-55.f, -45.f});
    card->quantityText = Label(t, "Quantity", "1", {50.f, 36.f}, {0.f, -45.f}, 20.f);
    card->plusQuantityBttn = ui::CreateButton(t, "Plus", "+", {40.f, 36.f}, {55.f, -45.f});
    card->totalPriceText = Label(t, "TotalPrice", "", {165.f, 24.f}, {0.f, -82.f});
    ui::Button* add = ui::CreateButton(t, "AddToCart", "Add to Cart", {155.f, 40.f}, {0.f, -115.f});
    add->GetComponent<ui::Image>()->color = kBuy;
    card->addToCartBttn = add;
    return card;
}

eng::Prefab ProductCardTemplate() {
    return {"ProductCard", [](eng::GameObject& go) {
                ui::Text* name = nullptr;
                ui::Image* picture = nullptr;
                auto* card = BuildCardBase<ProductCard>(go, name, picture);
                eng::Transform* t = go.transform();
                card->productNameText = name;
                card->productImage = picture;
                card->productNumberText = Label(t, "Number", "", {30.f, 24.f}, {-70.f, 85.f});
                card->genderIconImage = Picture(t, "GenderIcon", {24.f, 24.f}, {-65.f, 25.f});
                card->boxQuantityText = Label(t, "BoxQuantity", "", {50.f, 24.f}, {60.f, 25.f});
                card->rackImage = Picture(t, "RackImage", {36.f, 36.f}, {62.f, 80.f});
                ui::Image* overlay =
                    ui::CreateImage(t, "DisableOverlay", ui::Color{0.f, 0.f, 0.f, 0.45f}, kCardSize);
                overlay->GetComponent<ui::RectTransform>()->Stretch();
                overlay->gameObject()->SetActive(false);
                card->disableOverlay = overlay->gameObject();
                ui::Image* highlight = ui::CreateImage(t, "BuyHighlighter", ui::Color{1.f, 0.85f, 0.2f, 0.5f},
                                                       {165.f, 48.f}, {0.f, -115.f});
                highlight->raycastTarget = false;
                highlight->gameObject()->SetActive(false);
                card->buyHighlighter = highlight->gameObject();
            }};
}

eng::Prefab FurnitureCardTemplate() {
    return {"FurnitureCard", [](eng::GameObject& go) {
                ui::Text* name = nullptr;
                ui::Image* picture = nullptr;
                auto* card = BuildCardBase<FurnitureCard>(go, name, picture);
                card->furnitureNameText = name;
                card->furnitureImage = picture;
                card->displayProductImage = Picture(go.transform(), "DisplayProduct", {36.f, 36.f}, {62.f, 80.f});
            }};
}

eng::Prefab DecorCardTemplate() {
    return {"DecorCard", [](eng::GameObject& go) {
                ui::Text* name = nullptr;
                ui::Image* picture = nullptr;
                auto* card = BuildCardBase<DecorCard>(go, name, picture);
                card->decorNameText = name;
                card->decorImage = picture;
            }};
}

eng::Prefab CartLineTemplate() {
    return {"CartLine", [](eng::GameObject& go) {
                auto* rt = go.AddComponent<ui::RectTransform>();
                rt->SetAnchor({0.5f, 0.5f}, kCartLineSize);
                go.AddComponent<ui::Image>()->color = kCard;
                eng::Transform* t = go.transform();
                auto* line = go.AddComponent<CartCard>();
                line->nameText = Label(t, "Name", "", {170.f, 24.f}, {-70.f, 12.f}, 16.f);
                line->priceText = Label(t, "Price", "", {170.f, 24.f}, {-70.f, -14.f}, 16.f);
                line->minusQuantityBttn = ui::CreateButton(t, "Minus", "-", {36.f, 36.f}, {45.f, 0.f});
                line->numOfUnitsText = Label(t, "Units", "", {40.f, 36.f}, {90.f, 0.f}, 18.f);
                line->plusQuantityBttn = ui::CreateButton(t, "Plus", "+", {36.f, 36.f}, {135.f, 0.f});
            }};
}

// A scroll view whose content is a grid of cards, with the page component on it.
template <class Page>
Page* BuildPage(eng::Transform* parent, const char* name, eng::Transform*& cardsParent) {
    ui::ScrollRect* scroll = ui::CreateScrollView(parent, name, kPageSize, {-190.f, -30.f});
    ui::RectTransform* content = scroll->content.Get();
    auto* grid = content->GetComponent<ui::LayoutGroup>();
    grid->kind = ui::LayoutGroup::Kind::Grid;
    grid->cellSize = kCardSize;
    grid->constraintCount = kCardColumns;
    grid->spacing = {8.f, 8.f};
    grid->padding = {10.f, 10.f, 10.f, 10.f};
    grid->controlChildWidth = false;
    cardsParent = content->transform();
    auto* page = scroll->gameObject()->AddComponent<Page>();
    scroll->gameObject()->SetActive(false);
    return page;
}

// Makes the catalogue's cards once the scene has woken: products, furniture, then decor.
class StoreCatalogueStart : public eng::Component {
public:
    StoreUIManager* store = nullptr;

protected:
    void Start() override {
        if (!store) return;
        if (store->productsStoreUI) store->productsStoreUI->InstProductCards();
        if (store->furnitureStoreUI) store->furnitureStoreUI->InstFurnitureCards();
        if (store->decorStoreUI) store->decorStoreUI->InstDecorCards();
    }
};

eng::GameObject* TabPanel(eng::Transform* parent, const char* name, const std::string& title) {
    ui::Image* panel = ui::CreateImage(parent, name, kPanel, {1100.f, 700.f}, {60.f, 0.f});
    Label(panel->transform(), "Title", title, {400.f, 40.f}, {0.f, 310.f}, 26.f)->color = ui::Color::White();
    return panel->gameObject();
}

}  // namespace

StoreUIManager* BuildStoreCanvas(eng::Engine& e, ReferenceManager& refs) {
    // The furniture and decor pieces the furniture and decor pages sell.
    FurnitureCatalogueLoad load = LoadFurnitureCatalogue();
    for (const std::string& error : load.errors) GM_ERROR(error);
    FurnitureManagers managers = CreateFurnitureAndDecor(e, load.ok() ? load.catalogue : FurnitureCatalogue{});
    refs.FurnitureManager = managers.furniture;
    refs.StorageManager = managers.storage;
    refs.decorManager = managers.decor;

    eng::GameObject* root = ui::CreateCanvas(e, "StoreCanvas", kSortOrder);
    auto* canvas = root->AddComponent<UICanvas>();
    auto* store = root->AddComponent<StoreUIManager>();
    store->uiCanvas = canvas;
    store->storeUICanvas = root;

    ui::Image* panelImage = ui::CreateImage(root->transform(), "Panel", kBackground, {1280.f, 720.f});
    panelImage->GetComponent<ui::RectTransform>()->Stretch();
    canvas->scalingPanel = panelImage->gameObject();
    store->storeBG = panelImage->gameObject();
    eng::Transform* panel = panelImage->transform();

    // Side tabs and the close button.
    store->storeTabBttn = ui::CreateButton(panel, "StoreTabBttn", "Store", {110.f, 80.f}, {-580.f, 150.f});
    store->licenseBttn = ui::CreateButton(panel, "LicenseBttn", "Licenses", {110.f, 80.f}, {-580.f, 50.f});
    store->manageBttn = ui::CreateButton(panel, "ManageBttn", "Services", {110.f, 80.f}, {-580.f, -50.f});
    store->storeBttnImage = store->storeTabBttn->GetComponent<ui::Image>();
    store->licenseBttnImage = store->licenseBttn->GetComponent<ui::Image>();
    store->manageBttnImage = store->manageBttn->GetComponent<ui::Image>();
    store->storeBttnSelectedSprite = "store/tab-store-on";
    store->storeBttnUnSelectedSprite = "store/tab-store-off";
    store->licenseBttnSelectedSprite = "store/tab-licenses-on";
    store->licenseBttnUnSelectedSprite = "store/tab-licenses-off";
    store->manageBttnSelectedSprite = "store/tab-services-on";
    store->manageBttnUnSelectedSprite = "store/tab-services-off";
    store->closeBttn = ui::CreateButton(panel, "CloseBttn", "Close", {90.f, 50.f}, {585.f, 325.f});

    // The store tab: page buttons, pages and the cart.
    auto* storePanel = ui::CreateRect(panel, "StorePanel", {1100.f, 700.f}, {60.f, 0.f});
    store->storePanel = storePanel->gameObject();
    eng::Transform* sp = storePanel->transform();
    store->productsBttn = ui::CreateButton(sp, "ProductsBttn", "Products", {170.f, 50.f}, {-460.f, 310.f});
    store->furnitureBttn = ui::CreateButton(sp, "FurnitureBttn", "Furniture", {170.f, 50.f}, {-280.f, 310.f});
    store->decorBttn = ui::CreateButton(sp, "DecorBttn", "Decor", {170.f, 50.f}, {-100.f, 310.f});
    store->productsBttnImage = store->productsBttn->GetComponent<ui::Image>();
    store->furnitureBttnImage = store->furnitureBttn->GetComponent<ui::Image>();
    store->decorBttnImage = store->decorBttn->GetComponent<ui::Image>();
    store->productBttnSelectedSprite = "store/page-products-on";
    store->productBttnUnSelectedSprite = "store/page-products-off";
    store->furnitureBttnSelectedSprite = "store/page-furniture-on";
    store->furnitureBttnUnSelectedSprite = "store/page-furniture-off";
    store->decorBttnSelectedSprite = "store/page-decor-on";
    store->decorBttnUnSelectedSprite = "store/page-decor-off";

    eng::Transform* cardsParent = nullptr;
    auto* products = BuildPage<ProductsStoreUI>(sp, "ProductsPage", cardsParent);
    products->productCardPrefab = ProductCardTemplate();
    products->cartCardPrefab = CartLineTemplate();
    products->productCardsParent = cardsParent;
    auto* furniture = BuildPage<FurnitureStoreUI>(sp, "FurniturePage", cardsParent);
    furniture->furnitureCardPrefab = FurnitureCardTemplate();
    furniture->cartCardPrefab = CartLineTemplate();
    furniture->furnitureCardsParent = cardsParent;
    auto* decor = BuildPage<DecorStoreUI>(sp, "DecorPage", cardsParent);
    decor->decorCardPrefab = DecorCardTemplate();
    decor->cartCardPrefab = CartLineTemplate();
    decor->decorCardsParent = cardsParent;
    store->productsStoreUI = products;
    store->furnitureStoreUI = furniture;
    store->decorStoreUI = decor;

    ui::Image* cart = ui::CreateImage(sp, "CartPanel", kPanel, {340.f, 660.f}, {375.f, -15.f});
    store->cartPanel = cart->gameObject();
    eng::Transform* cp = cart->transform();
    Label(cp, "Title", "Cart", {300.f, 36.f}, {0.f, 305.f}, 24.f)->color = ui::Color::White();
    store->cartQuantityText = Label(cp, "CartQuantity", "", {300.f, 30.f}, {0.f, 270.f});
    store->cartQuantityText->color = ui::Color::White();
    ui::ScrollRect* cartList = ui::CreateScrollView(cp, "CartList", {330.f, 420.f}, {0.f, 40.f});
    cartList->content->GetComponent<ui::LayoutGroup>()->spacing = {0.f, 6.f};
    store->cartContentScrollRect = cartList;
    store->cartContentParent = cartList->content->gameObject();
    store->totalPriceText = Label(cp, "TotalPrice", "$ 0", {300.f, 36.f}, {0.f, -205.f}, 24.f);
    store->totalPriceText->color = ui::Color::White();
    store->buyBttn = ui::CreateButton(cp, "BuyBttn", "Buy", {300.f, 60.f}, {0.f, -255.f});
    store->buyBttn->GetComponent<ui::Image>()->color = kBuy;
    store->clearBttn = ui::CreateButton(cp, "ClearBttn", "Clear", {300.f, 40.f}, {0.f, -305.f});

    // The licences and services tabs; their cards are made by their own owners.
    store->licensesPanel = TabPanel(panel, "LicensesPanel", "Licenses");
    store->servicesPanel = TabPanel(panel, "ServicesPanel", "Services");
    store->licensesPanel->SetActive(false);
    store->servicesPanel->SetActive(false);

    root->SetActive(false);
    refs.StoreUIManager = store;
    if (refs.GameplayCanvas) {
        refs.GameplayCanvas->storeCanvas = canvas;
        refs.GameplayCanvas->storePanel = store->storePanel;
    }

    // The computer on its desk, with the marker that shows it can be used.
    eng::GameObject* desk = e.CreateObject("StockTable");
    desk->transform()->setPosition({-3.f, 0.75f, 4.f});
    desk->setLayer(GameLayers::kInteractable);
    desk->AddComponent<eng::BoxCollider>()->size = {1.4f, 1.5f, 0.8f};
    desk->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.35f, 0.27f, 0.2f, 1.f});
    auto* computer = desk->AddComponent<StockTableInteractable>();
    // Its silhouette lights up while the crosshair is on it.
    auto* outline = desk->AddComponent<eng::Highlight>();
    outline->SetOn(false);
    computer->highlightState = desk->AddComponent<HighlightState>();
    computer->highlightState->highlightEffect = outline;
    eng::GameObject* indicator = e.CreateObject("Indicator", desk->transform());
    indicator->transform()->setLocalPosition({0.f, 1.1f, 0.f});
    indicator->SetActive(false);
    computer->indicator = indicator;
    refs.StockTable = computer;

    auto* start = e.CreateObject("StoreCatalogueStart")->AddComponent<StoreCatalogueStart>();
    start->store = store;
    return store;
}

}  // namespace garmora
