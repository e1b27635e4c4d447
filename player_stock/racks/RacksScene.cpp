#include "player_stock/racks/RacksScene.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/racks/RackTable.h"
#include "player_stock/store/StoreLayout.h"
#include "store_operation/customers/ShoppingController.h"

namespace garmora {

void BuildRacks(eng::Engine& e, ReferenceManager& refs) {
    refs.ShoppingController = e.CreateObject("ShoppingController")->AddComponent<ShoppingController>();
    refs.furniturePlacementManager =
        e.CreateObject("FurniturePlacementManager")->AddComponent<FurniturePlacementManager>();
    BuildSetPriceCanvas(e, refs);

    RackTableLoad racks = LoadRackTable(eng::AssetsDir());
    for (const std::string& error : racks.errors) GM_ERROR(error);
    FurnitureManager* furniture = refs.FurnitureManager;
    StoreLayout* store = StoreLayout::Find();
    if (!furniture || !store || store->rackSlots.empty()) {
        GM_WARN("racks: no furniture table or no rack slot; no starter rack");
        return;
    }
    furniture->makeFurniture = [&e, table = racks.table, furniture](int index) -> Furniture* {
        const Furniture* t = furniture->allFurniturePrefabs[static_cast<std::size_t>(index)];
        auto rec = t ? table.furniture.find(t->contentId) : table.furniture.end();
        if (rec == table.furniture.end()) return nullptr;
        return BuildFurniturePiece(e, *t, rec->second, nullptr, nullptr);
    };
    for (Furniture* t : furniture->allFurniturePrefabs) {
        if (!t || t->storableProductType != ProductType::clothes || t->furnitureStoringState != FurnitureStoringState::railed)
            continue;
        auto rec = racks.table.furniture.find(t->contentId);
        if (rec == racks.table.furniture.end()) continue;
        // Its record is taken when it is first seeded or loaded, at the scene's start.
        furniture->firstFurniture = BuildFurniturePiece(e, *t, rec->second, store->rackSlots.front(), furniture);
        return;
    }
    GM_WARN("racks: the furniture table has no railed clothes rack for the start");
}

}  // namespace garmora
