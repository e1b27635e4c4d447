/*
 * Lets the player pick up a placed decor piece by looking at it and holding. Start caches the
 * shared objects from the registry. The raycast calls switch the highlight, hint and action button
 * on and off, while the check run from Update fills or drains the ring. Once the ring is full, the
 * piece is handed to the placement manager.
 */
#include "player_stock/furniture/DecorInteractable.h"

#include "engine/core/GameObject.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/racks/RackInteractable.h"

namespace garmora {

void DecorInteractable::Start() {
    ReferenceManager* refs = ReferenceManager::Instance();
    // Without a registry the pointers stay null, which the methods below test before calling
    // through them.
    if (!refs) return;
    playerController = refs->PlayerController;
    interactionManager = refs->InteractionManager;
    gameplayCanvas = refs->GameplayCanvas;
    furniturePlacementManager = refs->furniturePlacementManager;
}

void DecorInteractable::OnRaycastHit() {
    // With a box in hand or during the tutorial the piece gives no sign that it can be moved.
    if ((playerController && playerController->isCarryingBox) || GameConstants::isTutorial) return;
    if (highlightState) highlightState->SetHighlight(true);
    if (gameplayCanvas) gameplayCanvas->ActivateActionBttn(false, true, false);
    if (UICanvases* c = UICanvases::Current()) c->ShowHint("Tap and hold to move furniture.");
}

// Runs without the checks made on a hit, so the highlight and hint are cleared even if a box was
// picked up or the tutorial began in between.
void DecorInteractable::OnRaycastExit() {
    if (UICanvases* c = UICanvases::Current()) c->HideHintFurniturePick();
    if (highlightState) highlightState->SetHighlight(false);
    if (GameplayCanvas* hud = gameplayCanvas) {
        hud->ResetActionBttn();
        if (hud->takeProductFromRackBttn) hud->takeProductFromRackBttn->gameObject()->SetActive(false);
        hud->ResetActionBttn();
    }
}

bool DecorInteractable::IsJoystickInputZero() const { return MoveJoystickIdle(); }

void DecorInteractable::OnPickForPlacementPointerDown() {
    const bool isTarget = interactionManager && interactionManager->currentHitObject == this;
    // A piece no longer targeted still goes on while crosshairImage is set, so that a ring it had
    // begun to fill can drain.
    if (!isTarget && !crosshairImage) return;  // only the targeted piece fills the ring
    // True means the hold is complete, and only then is the piece picked up.
    if (FillHoldToMoveRing(gameplayCanvas, furnitureMesh, playerController, isTarget, IsJoystickInputZero(), true,
                           crosshairImage))
        OnPickedForPlacement();
}

void DecorInteractable::OnPickedForPlacement() {
    if (furniturePlacementManager && decor) furniturePlacementManager->PickUpForMoving(nullptr, decor);
}

}  // namespace garmora
