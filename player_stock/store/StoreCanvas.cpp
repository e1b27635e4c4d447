/*
 * Builds the store computer's user interface from a canvas file and joins it to the rest of the
 * game. Binding tables pair component fields with element paths; StoreCanvasErrors checks a file
 * against the same tables that the build relies on, so the two agree on what a file must hold.
 * BuildStoreCanvasFrom adds the components, pages and card templates and applies the bindings.
 * BuildStoreCanvas wraps it: it creates the furniture managers first, then the canvas, fills the
 * registry and builds the stock table. The cards themselves are left to a small component that
 * makes them at scene start.
 */
#include "player_stock/store/StoreCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/CanvasFile.h"
#include "engine/core/Assets.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/store/CatalogueCards.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StockTableBuilder.h"
#include "player_stock/store/StoreUIManager.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

// Lets a binding reach through the store to a field of its products page. It reads the pointer at
// the time of binding, so the page must be attached to the store before the table is applied.
ProductsStoreUI* ProductsPage(StoreUIManager& s) { return s.productsStoreUI; }

// Made once, on the first call, and shared by the check and the build. Some elements fill two
// fields: Panel/StoreTabBttn gives both the tab's button and its image. A path changed here must
// change in the canvas file too.
const ui::BindingTable<StoreUIManager>& StoreBindings() {
    static const ui::BindingTable<StoreUIManager> table = {
        Bind("StoreUIManager.storeBG", &StoreUIManager::storeBG, "Panel"),
        Bind("StoreUIManager.storeTabBttn", &StoreUIManager::storeTabBttn, "Panel/StoreTabBttn"),
        Bind("StoreUIManager.storeBttnImage", &StoreUIManager::storeBttnImage, "Panel/StoreTabBttn"),
        Bind("StoreUIManager.licenseBttn", &StoreUIManager::licenseBttn, "Panel/LicenseBttn"),
        Bind("StoreUIManager.licenseBttnImage", &StoreUIManager::licenseBttnImage, "Panel/LicenseBttn"),
        Bind("StoreUIManager.manageBttn", &StoreUIManager::manageBttn, "Panel/ManageBttn"),
        Bind("StoreUIManager.manageBttnImage", &StoreUIManager::manageBttnImage, "Panel/ManageBttn"),
        Bind("StoreUIManager.closeBttn", &StoreUIManager::closeBttn, "Panel/Close"),
        Bind("StoreUIManager.storePanel", &StoreUIManager::storePanel, "Panel/StorePanel"),
        Bind("StoreUIManager.productsBttn", &StoreUIManager::productsBttn, "Panel/StorePanel/ProductsBttn"),
        Bind("StoreUIManager.productsBttnImage", &StoreUIManager::productsBttnImage, "Panel/StorePanel/ProductsBttn"),
        Bind("StoreUIManager.furnitureBttn", &StoreUIManager::furnitureBttn, "Panel/StorePanel/FurnitureBttn"),
        Bind("StoreUIManager.furnitureBttnImage", &StoreUIManager::furnitureBttnImage,
             "Panel/StorePanel/FurnitureBttn"),
        Bind("StoreUIManager.decorBttn", &StoreUIManager::decorBttn, "Panel/StorePanel/DecorBttn"),
        Bind("StoreUIManager.decorBttnImage", &StoreUIManager::decorBttnImage, "Panel/StorePanel/DecorBttn"),
        Bind("StoreUIManager.cartPanel", &StoreUIManager::cartPanel, "Panel/StorePanel/CartPanel"),
        Bind("StoreUIManager.cartQuantityText", &StoreUIManager::cartQuantityText,
             "Panel/StorePanel/CartPanel/CartQuantity"),
        Bind("StoreUIManager.cartContentScrollRect", &StoreUIManager::cartContentScrollRect,
             "Panel/StorePanel/CartPanel/CartList"),
        Bind("StoreUIManager.cartContentParent", &StoreUIManager::cartContentParent,
             "Panel/StorePanel/CartPanel/CartList/Viewport/Content"),
        Bind("StoreUIManager.totalPriceText", &StoreUIManager::totalPriceText, "Panel/StorePanel/CartPanel/TotalPrice"),
        Bind("StoreUIManager.buyBttn", &StoreUIManager::buyBttn, "Panel/StorePanel/CartPanel/BuyBttn"),
        Bind("StoreUIManager.clearBttn", &StoreUIManager::clearBttn, "Panel/StorePanel/CartPanel/ClearBttn"),
        Bind("StoreUIManager.licensesPanel", &StoreUIManager::licensesPanel, "Panel/LicensesPanel"),
        Bind("StoreUIManager.servicesPanel", &StoreUIManager::servicesPanel, "Panel/ServicesPanel"),
        ui::BindVia("ProductsStoreUI.productCardsParent", &ProductsPage, &ProductsStoreUI::productCardsParent,
                    "Panel/StorePanel/ProductsPage/Viewport/Content"),
    };
    return table;
}

// The tab and page buttons' pictures, named in the file's values.
const std::vector<std::pair<std::string, std::string StoreUIManager::*>>& SpriteFields() {
    // Each name is a key in the canvas file's values, paired with the string field that receives
    // it. The check reads the names and the build writes the fields, so a new picture needs just
    // one entry here.
    static const std::vector<std::pair<std::string, std::string StoreUIManager::*>> fields = {
        {"storeBttnSelectedSprite", &StoreUIManager::storeBttnSelectedSprite},
        {"storeBttnUnSelectedSprite", &StoreUIManager::storeBttnUnSelectedSprite},
        {"licenseBttnSelectedSprite", &StoreUIManager::licenseBttnSelectedSprite},
        {"licenseBttnUnSelectedSprite", &StoreUIManager::licenseBttnUnSelectedSprite},
        {"manageBttnSelectedSprite", &StoreUIManager::manageBttnSelectedSprite},
        {"manageBttnUnSelectedSprite", &StoreUIManager::manageBttnUnSelectedSprite},
        {"productBttnSelectedSprite", &StoreUIManager::productBttnSelectedSprite},
        {"productBttnUnSelectedSprite", &StoreUIManager::productBttnUnSelectedSprite},
        {"furnitureBttnSelectedSprite", &StoreUIManager::furnitureBttnSelectedSprite},
        {"furnitureBttnUnSelectedSprite", &StoreUIManager::furnitureBttnUnSelectedSprite},
        {"decorBttnSelectedSprite", &StoreUIManager::decorBttnSelectedSprite},
        {"decorBttnUnSelectedSprite", &StoreUIManager::decorBttnUnSelectedSprite},
    };
    return fields;
}

// The page objects that carry the page components, and their cards' parents.
constexpr const char* kProductsPage = "Panel/StorePanel/ProductsPage";
// These paths serve both the check and the build, which finds the page objects by them.
constexpr const char* kFurniturePage = "Panel/StorePanel/FurniturePage";
constexpr const char* kDecorPage = "Panel/StorePanel/DecorPage";
// Appended to a page's path to reach its cards' parent: the decor page gives
// Panel/StorePanel/DecorPage/Viewport/Content.
constexpr const char* kCards = "/Viewport/Content";

// Used for checking alone, which is why the last member is null: BuildStoreCanvasFrom adds the
// page components and sets the furniture and decor parents by hand. The products page's parent is
// missing here because StoreBindings covers it.
const ui::BindingTable<eng::GameObject>& PageBindings() {
    static const ui::BindingTable<eng::GameObject> table = {
        {"ProductsStoreUI", kProductsPage, ui::NeedOf<ui::ScrollRect>(), nullptr},
        {"FurnitureStoreUI", kFurniturePage, ui::NeedOf<ui::ScrollRect>(), nullptr},
        {"DecorStoreUI", kDecorPage, ui::NeedOf<ui::ScrollRect>(), nullptr},
        {"FurnitureStoreUI.furnitureCardsParent", std::string(kFurniturePage) + kCards, ui::NeedOf<eng::Transform>(),
         nullptr},
        {"DecorStoreUI.decorCardsParent", std::string(kDecorPage) + kCards, ui::NeedOf<eng::Transform>(), nullptr},
    };
    return table;
}

// The three card kinds share their base part.
template <class Card>
ui::BindingTable<Card> CardBaseBindings(const std::string& kind) {
    // Returned by value, so each card kind can append its own fields. Card is named explicitly
    // because the address of an inherited member has the base class's type, from which Card could
    // not be deduced. The kind starts each binding's name, as in DecorCard.unitPriceText.
    return {
        Bind<Card>(kind + ".unitPriceText", &Card::unitPriceText, "UnitPrice"),
        Bind<Card>(kind + ".minusQuantityBttn", &Card::minusQuantityBttn, "Minus"),
        Bind<Card>(kind + ".quantityText", &Card::quantityText, "Quantity"),
        Bind<Card>(kind + ".plusQuantityBttn", &Card::plusQuantityBttn, "Plus"),
        Bind<Card>(kind + ".totalPriceText", &Card::totalPriceText, "TotalPrice"),
        Bind<Card>(kind + ".addToCartBttn", &Card::addToCartBttn, "AddToCart"),
    };
}

const ui::BindingTable<ProductCard>& ProductCardBindings() {
    // The lambda runs once, when the static is first needed: it takes the shared part and adds the
    // product card's own fields. Paths are relative to the card template, not to the canvas.
    static const ui::BindingTable<ProductCard> table = [] {
        auto t = CardBaseBindings<ProductCard>("ProductCard");
        t.push_back(Bind("ProductCard.productNameText", &ProductCard::productNameText, "Name"));
        t.push_back(Bind("ProductCard.productImage", &ProductCard::productImage, "Picture"));
        t.push_back(Bind("ProductCard.productNumberText", &ProductCard::productNumberText, "Number"));
        t.push_back(Bind("ProductCard.genderIconImage", &ProductCard::genderIconImage, "GenderIcon"));
        t.push_back(Bind("ProductCard.boxQuantityText", &ProductCard::boxQuantityText, "BoxQuantity"));
        t.push_back(Bind("ProductCard.rackImage", &ProductCard::rackImage, "RackImage"));
        t.push_back(Bind("ProductCard.disableOverlay", &ProductCard::disableOverlay, "DisableOverlay"));
        t.push_back(Bind("ProductCard.buyHighlighter", &ProductCard::buyHighlighter, "BuyHighlighter"));
        return t;
    }();
    return table;
}

// Same pattern as the product card: shared fields first, then the furniture's name, picture and
// displayed product.
const ui::BindingTable<FurnitureCard>& FurnitureCardBindings() {
    static const ui::BindingTable<FurnitureCard> table = [] {
        auto t = CardBaseBindings<FurnitureCard>("FurnitureCard");
        t.push_back(Bind("FurnitureCard.furnitureNameText", &FurnitureCard::furnitureNameText, "Name"));
        t.push_back(Bind("FurnitureCard.furnitureImage", &FurnitureCard::furnitureImage, "Picture"));
        t.push_back(Bind("FurnitureCard.displayProductImage", &FurnitureCard::displayProductImage, "DisplayProduct"));
        return t;
    }();
    return table;
}

// The smallest of the three card tables: a decor card adds just its name and picture to the shared
// part.
const ui::BindingTable<DecorCard>& DecorCardBindings() {
    static const ui::BindingTable<DecorCard> table = [] {
        auto t = CardBaseBindings<DecorCard>("DecorCard");
        t.push_back(Bind("DecorCard.decorNameText", &DecorCard::decorNameText, "Name"));
        t.push_back(Bind("DecorCard.decorImage", &DecorCard::decorImage, "Picture"));
        return t;
    }();
    return table;
}

// The component is CartCard, but the template in the file is called CartLine. A cart line has
// units and a price in place of a card's quantity and totals, so it does not use the shared card
// table.
const ui::BindingTable<CartCard>& CartLineBindings() {
    static const ui::BindingTable<CartCard> table = {
        Bind("CartCard.nameText", &CartCard::nameText, "Name"),
        Bind("CartCard.priceText", &CartCard::priceText, "Price"),
        Bind("CartCard.minusQuantityBttn", &CartCard::minusQuantityBttn, "Minus"),
        Bind("CartCard.numOfUnitsText", &CartCard::numOfUnitsText, "Units"),
        Bind("CartCard.plusQuantityBttn", &CartCard::plusQuantityBttn, "Plus"),
    };
    return table;
}

// A template whose copies carry the component C with its fields bound.
template <class C>
eng::Prefab BoundTemplate(const std::shared_ptr<const ui::CanvasSpec>& spec, const char* name,
                          const ui::BindingTable<C>& table) {
    // The callback adds the component to a copy and binds its fields to that copy's own elements.
    // It holds the table by reference, so a caller must pass one that outlives the prefab; the
    // tables above are static for that reason and must not become temporaries.
    return ui::TemplatePrefab(spec, name, [&table](eng::GameObject& go) {
        auto* c = go.AddComponent<C>();
        ui::ApplyBindings(*c, &go, table);
    });
}

// Makes the catalogue's cards once the scene has woken: products, furniture, then decor.
class StoreCatalogueStart : public eng::Component {
public:
    // Set by BuildStoreCanvas right after the component is added, and read in Start.
    StoreUIManager* store = nullptr;

protected:
    // Making the cards is put off to Start, after the builders have linked the managers and pages.
    // A page that was not found in the canvas is null and is skipped, while the others still get
    // their cards.
    void Start() override {
        if (!store) return;
        if (store->productsStoreUI) store->productsStoreUI->InstProductCards();
        if (store->furnitureStoreUI) store->furnitureStoreUI->InstFurnitureCards();
        if (store->decorStoreUI) store->decorStoreUI->InstDecorCards();
    }
};

// Gives null when the canvas lacks the element, so the page's parent field is then null as well.
eng::Transform* CardsParent(const ui::BuiltCanvas& built, const char* page) {
    eng::GameObject* go = built.Find(std::string(page) + kCards);
    return go ? go->transform() : nullptr;
}

}  // namespace

// Collects the faults of the whole file rather than stopping at the first. Card and cart-line
// tables are checked inside the template named by the last argument; the first two tables are
// checked against the canvas itself. An empty result means that the bound elements and the picture
// names are there.
std::vector<std::string> StoreCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, StoreBindings(), errors);
    ui::CheckBindings(spec, PageBindings(), errors);
    ui::CheckBindings(spec, ProductCardBindings(), errors, "ProductCard");
    ui::CheckBindings(spec, FurnitureCardBindings(), errors, "FurnitureCard");
    ui::CheckBindings(spec, DecorCardBindings(), errors, "DecorCard");
    ui::CheckBindings(spec, CartLineBindings(), errors, "CartLine");
    // The tab and page pictures are values, not elements, so they are checked apart: each name
    // must be present as text.
    std::vector<ui::ValueNeed> sprites;
    for (const auto& [name, field] : SpriteFields()) sprites.push_back({name, ui::ValueKind::Text});
    ui::CheckValues(spec, sprites, errors);
    return errors;
}

StoreUIManager* BuildStoreCanvasFrom(eng::Engine& e, const std::shared_ptr<const ui::CanvasSpec>& spec) {
    // The order below matters: the store component comes first, then the pages are created and
    // linked to it, and the bindings are applied last.
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    auto* canvas = root->AddComponent<UICanvas>();
    auto* store = root->AddComponent<StoreUIManager>();
    store->uiCanvas = canvas;
    store->storeUICanvas = root;
    canvas->scalingPanel = built.Find("Panel");

    // Copies each picture name from the file into its field through the member pointer.
    for (const auto& [name, field] : SpriteFields()) store->*field = spec->TextValue(name);

    // One cart-line prefab is handed to all three pages, so products, furniture and decor look
    // alike in the cart.
    const eng::Prefab cartLine = BoundTemplate(spec, "CartLine", CartLineBindings());
    // A page missing from the file leaves its pointer in the store null and does not stop the
    // build.
    if (eng::GameObject* go = built.Find(kProductsPage)) {
        auto* page = go->AddComponent<ProductsStoreUI>();
        // The cards' parent is not set here as it is for the other two pages: the binding
        // ProductsStoreUI.productCardsParent fills it at the end.
        page->productCardPrefab = BoundTemplate(spec, "ProductCard", ProductCardBindings());
        page->cartCardPrefab = cartLine;
        store->productsStoreUI = page;
    }
    if (eng::GameObject* go = built.Find(kFurniturePage)) {
        auto* page = go->AddComponent<FurnitureStoreUI>();
        page->furnitureCardPrefab = BoundTemplate(spec, "FurnitureCard", FurnitureCardBindings());
        page->cartCardPrefab = cartLine;
        // Looked up by path because StoreBindings has no entry for this field.
        page->furnitureCardsParent = CardsParent(built, kFurniturePage);
        store->furnitureStoreUI = page;
    }
    if (eng::GameObject* go = built.Find(kDecorPage)) {
        auto* page = go->AddComponent<DecorStoreUI>();
        page->decorCardPrefab = BoundTemplate(spec, "DecorCard", DecorCardBindings());
        page->cartCardPrefab = cartLine;
        page->decorCardsParent = CardsParent(built, kDecorPage);
        store->decorStoreUI = page;
    }
    // Has to follow the page blocks, since the products page's binding goes through
    // store->productsStoreUI. Applied earlier, it would find that pointer null.
    ui::ApplyBindings(*store, root, StoreBindings());
    return store;
}

StoreUIManager* BuildStoreCanvas(eng::Engine& e, ReferenceManager& refs) {
    // The furniture and decor pieces the furniture and decor pages sell.
    FurnitureCatalogueLoad load = LoadFurnitureCatalogue();
    // Errors are logged and an empty catalogue takes the place of a bad one, so the managers are
    // still created and the registry fields below are still set.
    for (const std::string& error : load.errors) GM_ERROR(error);
    FurnitureManagers managers = CreateFurnitureAndDecor(e, load.ok() ? load.catalogue : FurnitureCatalogue{});
    refs.FurnitureManager = managers.furniture;
    refs.StorageManager = managers.storage;
    refs.decorManager = managers.decor;

    // The furniture managers are in the registry by now, so a failure here leaves them set but
    // adds no canvas, stock table or card start. Logged errors alone do not end the build; a
    // missing spec does.
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(eng::AssetsDir(), kStoreCanvasFile);
    for (const std::string& error : file.errors) GM_ERROR(error);
    if (!file.spec) return nullptr;  // the content check refuses such a start
    StoreUIManager* store = BuildStoreCanvasFrom(e, file.spec);

    refs.StoreUIManager = store;
    // Links go to the canvases already in the registry. If the gameplay canvas is not there yet,
    // this function does not link it later.
    if (refs.UICanvases) refs.UICanvases->storeUICanvas = store;
    if (refs.GameplayCanvas) {
        refs.GameplayCanvas->storeCanvas = store->uiCanvas;
        refs.GameplayCanvas->storePanel = store->storePanel;
    }

    // Comes after the registry fields above are filled, so the stock table's builder can read them
    // from refs.
    BuildStockTable(e, refs);

    // A separate object carries the start step. Its store pointer is set here, before Start runs;
    // left null, Start would return without making a card.
    auto* start = e.CreateObject("StoreCatalogueStart")->AddComponent<StoreCatalogueStart>();
    start->store = store;
    return store;
}

}  // namespace garmora
