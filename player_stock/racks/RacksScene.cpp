/*
 * Builds the shopping controller and the sell, placement and price canvases, then hands the decor
 * and furniture managers the functions that make a piece from a template index. Last it stands the
 * two starter units, both from the same template, at the store's rack slots. The rack table is
 * loaded once and serves both the starter units and the furniture factory.
 */
#include "player_stock/racks/RacksScene.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/DecorPiece.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/furniture/SellFurnitureCanvas.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/racks/RackTable.h"
#include "player_stock/store/StoreLayout.h"
#include "store_operation/customers/ShoppingController.h"

namespace garmora {

namespace {

// The top of the shop floor: the bottom face of the shop-floor volume.
float FloorHeight(const StoreLayout& store) {
    // The volume's position is its centre, so half its height is taken off: centre 1.5 and height
    // 3 give a floor at 0.
    const eng::Transform* area = store.shopFloorArea;
    return area ? area->position().y - area->localScale().y * 0.5f : 0.f;
}

}  // namespace

void BuildRacks(eng::Engine& e, ReferenceManager& refs) {
    refs.ShoppingController = e.CreateObject("ShoppingController")->AddComponent<ShoppingController>();
    BuildSellFurnitureCanvas(e, refs);
    BuildFurniturePlacementManager(e, refs);
    BuildSetPriceCanvas(e, refs);

    RackTableLoad racks = LoadRackTable(eng::AssetsDir());
    for (const std::string& error : racks.errors) GM_ERROR(error);
    FurnitureManager* furniture = refs.FurnitureManager;
    StoreLayout* store = StoreLayout::Find();
    const float floorY = store ? FloorHeight(*store) : 0.f;
    // Set before the early return below, so decor can be made even when there is no rack slot. The
    // index is used unchecked and must lie within allDecorPrefabs.
    if (DecorManager* decor = refs.decorManager)
        decor->makeDecor = [&e, decor, floorY](int index) -> Decor* {
            const Decor* t = decor->allDecorPrefabs[static_cast<std::size_t>(index)];
            return t ? BuildDecorPiece(e, *t, floorY) : nullptr;
        };
    if (!furniture || !store || store->rackSlots.empty()) {
        GM_WARN("racks: no furniture table or no rack slot; no starter rack");
        return;
    }
    // The table is copied into the function because racks is local and gone once BuildRacks
    // returns. A null template and a template without a rack record both give nullptr, so callers
    // must expect it. The index must lie within allFurniturePrefabs.
    furniture->makeFurniture = [&e, table = racks.table, furniture, floorY](int index) -> Furniture* {
        const Furniture* t = furniture->allFurniturePrefabs[static_cast<std::size_t>(index)];
        auto rec = t ? table.furniture.find(t->contentId) : table.furniture.end();
        if (rec == table.furniture.end()) return nullptr;
        return BuildFurniturePiece(e, *t, rec->second, nullptr, nullptr, floorY);
    };
    // The starter units: the first at the first rack slot, the second (in use only when the scene
    // says so) at the next. Their records are taken when they are first seeded or loaded.
    const auto index = static_cast<std::size_t>(FurnitureManager::kFirstFurnitureTemplateIndex);
    // The index is tested here because the catalogue may be shorter than the starter index; that
    // case and a missing record both end in the warning below.
    const Furniture* t = index < furniture->allFurniturePrefabs.size() ? furniture->allFurniturePrefabs[index] : nullptr;
    auto rec = t ? racks.table.furniture.find(t->contentId) : racks.table.furniture.end();
    if (rec == racks.table.furniture.end()) {
        GM_WARN("racks: the furniture table has no starter unit at template ", index);
        return;
    }
    Furniture* first = BuildFurniturePiece(e, *t, rec->second, store->rackSlots.front(), furniture, floorY);
    first->isFirst = true;
    furniture->firstFurniture = first;
    // With a single rack slot both units are built at that slot.
    eng::Transform* secondAt = store->rackSlots.size() > 1 ? store->rackSlots[1] : store->rackSlots.front();
    Furniture* second = BuildFurniturePiece(e, *t, rec->second, secondAt, nullptr, floorY);
    second->isSecond = true;
    // Both units share one contentId, so the suffix keeps their object names apart.
    second->gameObject()->setName(t->contentId + "_2");
    furniture->secondFurniture = second;
}

}  // namespace garmora
