#pragma once
// Builds the store computer's canvas into the scene being built from its canvas file
// (assets/ui/store_canvas.json): the side tabs, the store tab's three catalogue pages with their
// card and cart-line templates, the cart with its total and buy button, the licences and
// services panels; the furniture and decor pieces from their tables; the computer's desk on the
// layout's stock table spot; and the start-up step that makes the cards. Sets the registry fields
// it fills (StoreUIManager, FurnitureManager, StorageManager, decorManager, StockTable) and links
// the HUD to the canvas when the HUD is built first.
//
// Element names, from the canvas "StoreCanvas": the panel "StoreCanvas/Panel", the side tabs
// "StoreTabBttn", "LicenseBttn", "ManageBttn", "Close"; in "StorePanel" the page buttons
// "ProductsBttn", "FurnitureBttn", "DecorBttn", the pages "ProductsPage", "FurniturePage",
// "DecorPage" (scroll views; cards under "Viewport/Content", named "ProductCard_" / "FurnitureCard_"
// / "DecorCard_" + the item's content id) and "CartPanel" with "CartQuantity", "CartList" (lines
// named "CartLine"), "TotalPrice", "BuyBttn", "ClearBttn". A card holds "Name", "Picture",
// "UnitPrice", "Minus", "Quantity", "Plus", "TotalPrice", "AddToCart"; a cart line "Name",
// "Price", "Minus", "Units", "Plus".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}
namespace eng::ui {
struct CanvasSpec;
}

namespace garmora {

class ReferenceManager;
class StoreUIManager;

// The canvas file, by its name under assets/ui/.
inline constexpr std::string_view kStoreCanvasFile = "store_canvas";

StoreUIManager* BuildStoreCanvas(eng::Engine& engine, ReferenceManager& refs);
// The canvas alone, from a read file (no registry, no desk, no cards yet).
StoreUIManager* BuildStoreCanvasFrom(eng::Engine& engine, const std::shared_ptr<const eng::ui::CanvasSpec>& spec);
// Every element the builder binds that the file lacks or has of the wrong kind.
std::vector<std::string> StoreCanvasErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora
