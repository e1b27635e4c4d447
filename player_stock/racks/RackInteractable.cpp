/*
 * Turns looking at a product rack and holding the HUD buttons into requests that the rack answers.
 * Gaining the target enables the rack, so that it listens to the two static events, and sets the
 * HUD up for either a fitting open box or empty hands; losing the target undoes both setups. Each
 * frame the hold-to-move ring comes first, then the place and take-back requests, which share one
 * clock. The ring, the furniture offer and the pick-up are free functions, so a caller other than
 * a rack can use them.
 */
#include "player_stock/racks/RackInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/FPCCanvas.h"
#include "player_stock/player/MoveJoystick.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"

namespace garmora {

namespace {
UICanvases* Canvases() { return UICanvases::Current(); }
}  // namespace

void RackInteractable::Start() {
    // Set before the registry check, so 0.18 s replaces the constructor's 0.25 s even without a
    // registry. While interactionManager is null, IsTarget answers false and Update sends no
    // requests.
    delay = kRequestDelay;
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs) return;
    playerController = refs->PlayerController;
    interactionManager = refs->InteractionManager;
    gameplayCanvas = refs->GameplayCanvas;
}

bool RackInteractable::IsTarget() const { return interactionManager && interactionManager->currentHitObject == this; }

void RackInteractable::OnRaycastHit() {
    // Done before the carry checks, so the rack listens whatever the player holds. The request
    // events are static and name no rack: the enabled rack is the one that answers.
    if (rackComponent) rackComponent->setEnabled(true);
    GameplayCanvas* hud = gameplayCanvas;
    if (playerController && playerController->isCarryingBox) {
        BoxInteractable* carried = playerController->carriedBox;
        Box* box = carried ? carried->box_ : nullptr;
        // A carried box that is closed, is not a product box or is of another category gets no
        // highlight, and the return also skips the furniture offer meant for empty hands.
        if (!carried || !carried->isBoxOpen || !box || !box->isProductsBox || !box->wearableBox || !rackComponent ||
            box->wearableBox->storedProductType != rackComponent->storableProductType)
            return;
        if (highlightState) highlightState->SetHighlight(true);
        if (hud) {
            hud->ActivateActionBttn(false, false, true);
            if (!GameConstants::isTutorial && hud->takeProductFromRackBttn)
                hud->takeProductFromRackBttn->gameObject()->SetActive(true);
        }
        if (highlightBox) highlightBox->SetActive(true);
        if (UICanvases* c = Canvases()) c->ShowHint("Interact to place items on rack.");
        return;
    }
    if (GameConstants::isTutorial) return;
    OfferFurnitureToMove(hud, racksHolder, rackComponent ? rackComponent->furniture : nullptr);
}

void OfferFurnitureToMove(GameplayCanvas* hud, RacksHolder* racksHolder, Furniture* furniture) {
    if (racksHolder && racksHolder->highlightState) racksHolder->highlightState->SetHighlight(true);
    if (hud) hud->ActivateActionBttn(false, true, false);
    if (racksHolder && racksHolder->rackMesh && racksHolder->rackMesh->myCollider)
        racksHolder->rackMesh->myCollider->setEnabled(true);
    if (UICanvases* c = Canvases()) c->ShowHintFurniturePick("Tap and hold to move furniture.", furniture);
}

// Clears the setups for a carried box and for empty hands alike, since what the player holds may
// have changed since the hit. crosshairImage is left alone: HoldToMove goes on draining it.
void RackInteractable::OnRaycastExit() {
    if (UICanvases* c = Canvases()) c->HideHintFurniturePick();
    if (rackComponent) rackComponent->setEnabled(false);
    if (racksHolder && racksHolder->highlightState) racksHolder->highlightState->SetHighlight(false);
    if (highlightState) highlightState->SetHighlight(false);
    if (GameplayCanvas* hud = gameplayCanvas) {
        hud->ResetActionBttn();
        if (hud->takeProductFromRackBttn) {
            hud->takeProductFromRackBttn->ResetIt();
            hud->takeProductFromRackBttn->gameObject()->SetActive(false);
        }
        hud->ResetActionBttn();
    }
    if (highlightBox) highlightBox->SetActive(false);
}

bool MoveJoystickIdle() {
    UICanvases* c = Canvases();
    FPCCanvas* fpc = c ? c->fpcCanvas : nullptr;
    return !fpc || !fpc->joystick || !fpc->joystick->isJoystickDown();
}

bool RackInteractable::IsJoystickInputZero() const { return MoveJoystickIdle(); }

bool FillHoldToMoveRing(GameplayCanvas* hud, FurnitureMesh* mesh, PlayerController* player, bool isTarget,
                        bool joystickIdle, bool mayHold, eng::ui::Image*& crosshairImage) {
    if (GameConstants::isTutorial || !hud) return false;
    ContinuousButtonHandler* hold = hud->actionBttnContinuous;
    bool holding = false;
    if (mayHold && hold && hold->isPickForPlacement) {
        const bool pressed = hold->isPointerDown && isTarget;
        const bool resting = joystickIdle && mesh && mesh->isMouseDown && isTarget && player &&
                             glm::dot(player->delta, player->delta) < 1e-10f;
        holding = pressed || resting;
    }
    const float dt = eng::Time::deltaTime();
    bool fired = false;
    if (holding) {
        crosshairImage = hud->crosshairFillImage;
        if (crosshairImage) {
            crosshairImage->setFillAmount(crosshairImage->fillAmount() + RackInteractable::kFillRate * dt);
            if (crosshairImage->fillAmount() >= RackInteractable::kFillToPick) {
                // The finger flag is cleared and the button reset, so the hold that fired does not
                // go on filling. The zero amount makes the check at the end drop the claim on this
                // same frame.
                if (mesh) mesh->isMouseDown = false;
                hud->ResetActionBttn();
                crosshairImage->setFillAmount(0.f);
                fired = true;
            }
        }
    } else if (crosshairImage) {
        crosshairImage->setFillAmount(crosshairImage->fillAmount() - RackInteractable::kDrainRate * dt);
    }
    if (crosshairImage && crosshairImage->fillAmount() <= 0.f) crosshairImage = nullptr;
    return fired;
}

void RackInteractable::HoldToMove() {
    // Only the rack in the crosshair fills the ring, and only one that filled it drains it.
    if (!IsTarget() && !crosshairImage) return;
    FurnitureMesh* mesh = racksHolder ? racksHolder->rackMesh : nullptr;
    if (FillHoldToMoveRing(gameplayCanvas, mesh, playerController, IsTarget(), IsJoystickInputZero(), true, crosshairImage))
        OnPickedForPlacement();
}

void RackInteractable::Update() {
    HoldToMove();
    if (!gameplayCanvas || !IsTarget()) return;
    const float now = eng::Time::time();
    ContinuousButtonHandler* hold = gameplayCanvas->actionBttnContinuous;
    // Storing now, not lastClickTime + delay, rounds the pace up to whole frames: at 60 frames a
    // second 0.18 s is 10.8 frames, so a held button asks on each 11th.
    if (hold && hold->isPointerDown && hold->isPlaceInRack && now - lastClickTime >= delay) {
        lastClickTime = now;
        if (onPlaceProductInRackClicked.Count() > 0) onPlaceProductInRackClicked.Invoke();
    }
    ContinuousButtonHandler* back = gameplayCanvas->takeProductFromRackBttn;
    // After a place request on this frame the difference is 0, so both requests cannot go out
    // together. The target is checked again because the place listeners ran in between.
    if (IsTarget() && back && back->isPointerDown && now - lastClickTime >= delay) {
        lastClickTime = now;
        if (onPickProductFromRackClicked.Count() > 0) onPickProductFromRackClicked.Invoke();
    }
}

void PickFurnitureForPlacement(Furniture* furniture) {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (FurniturePlacementManager* placement = refs ? refs->furniturePlacementManager : nullptr)
        placement->PickUpForMoving(furniture, nullptr);
}

void RackInteractable::OnPickedForPlacement() {
    PickFurnitureForPlacement(rackComponent ? rackComponent->furniture : nullptr);
}

}  // namespace garmora
