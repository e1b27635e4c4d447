/*
 * Assembles one desk object with collider, mesh, interaction component, outline and a child
 * marker, links them to each other and registers the result as refs.StockTable.
 */
#include "player_stock/store/StockTableBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Highlight.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StockTableInteractable.h"
#include "player_stock/store/StoreLayout.h"

namespace garmora {

void BuildStockTable(eng::Engine& e, ReferenceManager& refs) {
    // The computer on its desk, standing on the layout's spot, with the marker that shows it can
    // be used.
    constexpr float kDeskHeight = 1.5f;
    eng::GameObject* desk = e.CreateObject("StockTable");
    if (StoreLayout* layout = StoreLayout::Find(); layout && layout->stockTableSpot) {
        const eng::Transform* spot = layout->stockTableSpot;
        // The spot lies on the floor and the desk is placed by its centre, so it is raised by half
        // its height, 1.5 / 2 = 0.75.
        desk->transform()->SetPositionAndRotation(spot->position() + eng::Vec3(0.f, kDeskHeight / 2, 0.f),
                                                  spot->rotation());
    } else {
        // The build still goes on without a spot, so refs.StockTable is set either way.
        GM_ERROR("store layout: no stock table spot; the store computer stands at the origin");
    }
    desk->setLayer(GameLayers::kInteractable);
    desk->AddComponent<eng::BoxCollider>()->setSize({1.4f, kDeskHeight, 0.8f});
    desk->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.35f, 0.27f, 0.2f, 1.f});
    auto* computer = desk->AddComponent<StockTableInteractable>();
    // Its silhouette lights up while the crosshair is on it.
    auto* outline = desk->AddComponent<eng::Highlight>();
    // Starts dark, and the same outline is handed to HighlightState below, so both refer to one
    // effect.
    outline->SetOn(false);
    computer->highlightState = desk->AddComponent<HighlightState>();
    computer->highlightState->highlightEffect = outline;
    eng::GameObject* indicator = e.CreateObject("Indicator", desk->transform());
    // Measured from the desk's centre, as the marker is its child: 1.1 + 0.75 puts it 1.85 above
    // the floor.
    indicator->transform()->setLocalPosition({0.f, 1.1f, 0.f});
    // Hidden until StockTableInteractable::SetInteractable shows it.
    indicator->SetActive(false);
    computer->indicator = indicator;
    refs.StockTable = computer;
}

}  // namespace garmora
