/*
 * Offers one action, OnInteracted, through two routes: the HUD's action button, bound while the
 * object is targeted, and a direct tap. Both routes look at whether a box is carried, the button
 * when the aim begins and the tap at its release. A subclass supplies OnInteracted and hintString.
 */
#include "player_stock/interaction/RewardedOfferInteractable.h"

#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
GameplayCanvas* Hud() { return Refs() ? Refs()->GameplayCanvas : nullptr; }
}  // namespace

bool RewardedOfferInteractable::CarryingBox() const {
    ReferenceManager* refs = Refs();
    return refs && refs->PlayerController && refs->PlayerController->isCarryingBox;
}

void RewardedOfferInteractable::HideHint() const {
    if (UICanvases* canvases = UICanvases::Current()) canvases->HideHintUnscaledTime();
}

void RewardedOfferInteractable::OnRaycastHit() {
    if (CarryingBox()) return;
    if (highlightState) highlightState->SetHighlight(true);
    GameplayCanvas* hud = Hud();
    // Without a HUD or button the binding is skipped, but the highlight and the hint still appear.
    if (hud && hud->actionBttn) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        // The listener holds a plain this, so it must not outlive the object. OnRaycastExit resets
        // the button, and a target destroyed outside scene teardown gets that exit from
        // Interactable::OnDestroy.
        hud->actionBttn->onClick.AddListener([this] { OnInteracted(); });
    }
    if (UICanvases* c = UICanvases::Current()) c->ShowHint(hintString);
}

void RewardedOfferInteractable::OnRaycastExit() {
    if (highlightState) highlightState->SetHighlight(false);
    if (GameplayCanvas* hud = Hud()) hud->ResetActionBttn();
}

bool RewardedOfferInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = Refs();
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this) return false;
    // Tested again because the player may have picked up a box since the aim began.
    if (CarryingBox()) return false;
    OnInteracted();
    return true;
}

}  // namespace garmora
