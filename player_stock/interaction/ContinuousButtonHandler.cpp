/*
 * Tracks whether an interface button is being held, from pointer events, and can attach an armed
 * tracker to a button.
 */
#include "player_stock/interaction/ContinuousButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace garmora {

void ContinuousButtonHandler::OnPointerDown(eng::ui::PointerEventData&) {
    if (isOn) isPointerDown = true;
}

void ContinuousButtonHandler::OnPointerUp(eng::ui::PointerEventData&) { isPointerDown = false; }

// Sliding back onto the button does not resume the hold; only a new press sets the flag again.
void ContinuousButtonHandler::OnPointerExit(eng::ui::PointerEventData&) { isPointerDown = false; }

ContinuousButtonHandler* MakeHoldButton(eng::ui::Button* button) {
    if (!button) return nullptr;
    auto* h = button->gameObject()->AddComponent<ContinuousButtonHandler>();
    h->isOn = true;
    return h;
}

}  // namespace garmora
