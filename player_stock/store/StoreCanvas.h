#pragma once
// Builds the store computer's canvas into the scene being built: the side tabs, the store tab's
// three catalogue pages with their card and cart-line templates, the cart with its total and buy
// button, the licences and services panels; the furniture and decor pieces from their tables;
// and the start-up step that makes the cards. Sets the registry fields it fills (StoreUIManager,
// FurnitureManager, StorageManager, decorManager) and links the HUD to the canvas when the HUD
// is built first.
//
// Element names, from the canvas "StoreCanvas": the panel "StoreCanvas/Panel", the side tabs
// "StoreTabBttn", "LicenseBttn", "ManageBttn", "CloseBttn"; in "StorePanel" the page buttons
// "ProductsBttn", "FurnitureBttn", "DecorBttn", the pages "ProductsPage", "FurniturePage",
// "DecorPage" (scroll views; cards under "Viewport/Content", named "ProductCard_" / "FurnitureCard_"
// / "DecorCard_" + the item's content id) and "CartPanel" with "CartQuantity", "CartList" (lines
// named "CartLine"), "TotalPrice", "BuyBttn", "ClearBttn". A card holds "Name", "Picture",
// "UnitPrice", "Minus", "Quantity", "Plus", "TotalPrice", "AddToCart"; a cart line "Name",
// "Price", "Minus", "Units", "Plus".
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
class StoreUIManager;

StoreUIManager* BuildStoreCanvas(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
