/*
 * Switches a card to its selected look; each object is tested on its own, so a missing one leaves
 * the others working.
 */
#include "player_stock/designlab/DesignCard.h"

#include "engine/core/GameObject.h"

namespace garmora {

void DesignCard::SelectThisCard() {
    if (eng::GameObject* b = CurrencyButton.Get()) b->SetActive(false);
    if (eng::GameObject* b = videoButton.Get()) b->SetActive(false);
    if (eng::GameObject* o = outline.Get()) o->SetActive(true);
    if (eng::GameObject* l = lockedImage.Get()) l->SetActive(false);
}

}  // namespace garmora
