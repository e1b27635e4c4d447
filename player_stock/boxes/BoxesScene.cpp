/*
 * Loads the box layout table once and wires the scene's box objects from it, from the carry pose
 * and templates to the stack, look-at panel and placement. Table errors are logged and building
 * goes on with what was read. The registry is made early because order processing and the discard
 * card are handed its templates or the registry itself.
 */
#include "player_stock/boxes/BoxesScene.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/BoxLayoutTable.h"
#include "player_stock/boxes/BoxLookPanel.h"
#include "player_stock/boxes/BoxPlacementManager.h"
#include "player_stock/boxes/BoxTemplates.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/DiscardEmptyBoxesCard.h"

namespace garmora {

void BuildBoxes(eng::Engine& e, ReferenceManager& refs) {
    BoxLayoutLoad layouts = LoadBoxLayouts(eng::AssetsDir());
    for (const std::string& error : layouts.errors) GM_ERROR(error);
    if (refs.PlayerController) ApplyCarryPose(layouts.table, refs.PlayerController->pickedBoxPos);
    auto* boxes = e.CreateObject("BoxesManager")->AddComponent<BoxesManager>();
    boxes->allBoxPrefabs = MakeBoxTemplates(layouts.table);
    refs.BoxesManager = boxes;
    // The stack hangs its positions under the player's camera, so refs.PlayerController must be
    // set by now.
    BuildBoxesStack(e, refs);
    if (refs.purchaseManager) refs.purchaseManager->SetBoxTemplates(boxes->allBoxPrefabs);
    if (refs.UICanvases) BuildBoxSpecsCanvas(*refs.UICanvases);
    BuildBoxPlacement(e, refs, layouts.table.placement);
    BindDiscardEmptyBoxesCard(refs.StoreUIManager, boxes);
}

}  // namespace garmora
