/*
 * Connects the player's gaze and taps with the tip jar's panels. A raycast hit opens the hint and
 * binds the shared action button, and an exit undoes both. The button and a tap meet in
 * ShowTipClaimPanel, which hands over to the TipController; the only state kept here is whether
 * the hint is open.
 */
#include "store_operation/tipjar/TipJarInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/PopPanel.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "store_operation/tipjar/TipController.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
bool CarryingBox() {
    ReferenceManager* refs = Refs();
    return refs && refs->PlayerController && refs->PlayerController->isCarryingBox;
}
GameplayCanvas* Hud() {
    ReferenceManager* refs = Refs();
    return refs ? refs->GameplayCanvas : nullptr;
}
}  // namespace

void TipJarInteractable::OnRaycastHit() {
    if (CarryingBox()) return;
    DoOnRaycastHit();
}

void TipJarInteractable::DoOnRaycastHit() {
    Interactable::OnRaycastHit();
    if (GameplayCanvas* hud = Hud(); hud && hud->actionBttn) {
        // The action button belongs to the HUD and serves other objects too, so it is reset before
        // the jar adds its own listener.
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        hud->actionBttn->onClick.AddListener([this] { ShowTipClaimPanel(); });
    }
    HintPanelState(true);
    ShowTipHint();
}

void TipJarInteractable::OnRaycastExit() { DoOnRaycastExit(); }

void TipJarInteractable::DoOnRaycastExit() {
    Interactable::OnRaycastExit();
    if (GameplayCanvas* hud = Hud()) hud->ResetActionBttn();
    // An exit can come without a hint, for example when a carried box blocked the hit, and then
    // there is nothing to pop out.
    if (hintOpen) HintPanelState(false);
}

bool TipJarInteractable::OnTouchUp() {
    if (CarryingBox()) return false;
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = Refs();
    // The tap counts only while this jar is the object the player is looking at.
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this) return false;
    ShowTipClaimPanel();
    return true;
}

void TipJarInteractable::ShowTipClaimPanel() {
    // Both the tap and the action button arrive here; an open panel is not opened a second time.
    if (tipController && !tipController->claimPanelOpen()) tipController->ShowTipClaimPanel();
}

void TipJarInteractable::ShowTipHint() {
    if (tipController && tipController->hintTipAmountText) tipController->hintTipAmountText->setText(TipController::ContentText());
}

void TipJarInteractable::HintPanelState(bool open) {
    hintOpen = open;
    eng::GameObject* panel = tipController ? tipController->hintPanel : nullptr;
    PopPanelRealTime(open, panel, panel);
}

void TipJarInteractable::OnDisable() {
    // A jar switched off while being looked at must not remain the current target.
    ReferenceManager* refs = Refs();
    if (refs && refs->InteractionManager) refs->InteractionManager->ResetRaycastIfInteractableIs(this);
}

}  // namespace garmora
