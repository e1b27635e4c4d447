/*
 * Updates isMouseDown before calling the hook, so an override sees the new state; canInteract is
 * left to the subclasses.
 */
#include "player_stock/interaction/mIntractable.h"

namespace garmora {

void mIntractable::OnMouseDown(const eng::MouseEvent&) {
    isMouseDown = true;
    onMouseDown();
}

void mIntractable::OnMouseUp(const eng::MouseEvent&) {
    isMouseDown = false;
    onMouseUp();
}

}  // namespace garmora
