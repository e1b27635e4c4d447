/*
 * Routes the button offered while the bus is aimed at and a direct tap into one handler, so both
 * reach the pop-up in the same way.
 */
#include "progression/events/TouristBusInteractable.h"

#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/UseOffer.h"
#include "progression/events/BlackFridayManager.h"
#include "services/ads/AdRewardDispatcher.h"

namespace garmora {

void TouristBusInteractable::OnRaycastHit() {
    if (PlayerCarriesBox()) return;
    Interactable::OnRaycastHit();
    OfferUse(*this, [this] { OnTouristBusInteracted(); }, hintString);
}

void TouristBusInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    WithdrawUse();
}

bool TouristBusInteractable::OnTouchUp() {
    // The hands are checked again here, because a box may have been picked up since the ray hit.
    if (!Interactable::OnTouchUp() || !IsAimedAtWithEmptyHands(*this)) return false;
    OnTouristBusInteracted();
    return true;
}

void TouristBusInteractable::OnTouristBusInteracted() {
    if (UICanvases* c = UICanvases::Current()) c->HideHintUnscaledTime();
    // Set before the pop-up call, so code run by it already sees the flag.
    AdRewardDispatcher::blackFriday3D = true;
    if (blackFridayManager) blackFridayManager->ActivateBlackFridayPopUp();
}

}  // namespace garmora
