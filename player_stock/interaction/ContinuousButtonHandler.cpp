#include "player_stock/interaction/ContinuousButtonHandler.h"

namespace garmora {

void ContinuousButtonHandler::OnPointerDown(eng::ui::PointerEventData&) {
    if (isOn) isPointerDown = true;
}

void ContinuousButtonHandler::OnPointerUp(eng::ui::PointerEventData&) { isPointerDown = false; }

void ContinuousButtonHandler::OnPointerExit(eng::ui::PointerEventData&) { isPointerDown = false; }

}  // namespace garmora
