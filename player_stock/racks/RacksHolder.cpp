/*
 * Hides a piece's racks when it is picked up, shows them again once placed, and tracks whether its
 * body is being pressed.
 */
#include "player_stock/racks/RacksHolder.h"

#include "engine/core/GameObject.h"

namespace garmora {

void RacksHolder::OnPickedForPlacement() {
    for (eng::GameObject* r : racks)
        if (r) r->SetActive(false);
}

void RacksHolder::OnPlaced() {
    for (eng::GameObject* r : racks)
        if (r) r->SetActive(true);
}

void FurnitureMesh::OnMouseDown(const eng::MouseEvent& e) {
    if (!e.overUI) isMouseDown = true;
}

// Clears the flag even when the release lands over the UI.
void FurnitureMesh::OnMouseUp(const eng::MouseEvent&) { isMouseDown = false; }

}  // namespace garmora
