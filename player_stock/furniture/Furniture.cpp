/*
 * Passes a switch, for targeting or for shopping, on to the racks under the piece's rack holder; a
 * piece without a holder, or a null rack, is passed over.
 */
#include "player_stock/furniture/Furniture.h"

#include "player_stock/interaction/Interactable.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"

namespace garmora {

void Furniture::SetInteractable(bool state) {
    if (!racksHolder) return;
    for (Rack* rack : racksHolder->racksComponents)
        if (rack && rack->rackInteractableComponent) rack->rackInteractableComponent->SetInteractable(state);
}

void Furniture::UpdateShoppingRacks(bool state) {
    if (!racksHolder) return;
    for (Rack* rack : racksHolder->racksComponents)
        if (rack) rack->UpdateFilledRacks(state);
}

}  // namespace garmora
