/*
 * Reacts to the player's aim entering and leaving a storage rack and offers one of two actions,
 * chosen by what the hands hold. OnRaycastHit enables the rack component, then either arms the
 * action button for placing a box or passes on to the move offer; OnRaycastExit takes back the
 * enabling, highlights, hint and button. A click on the button only raises a static event, while
 * Update drives the hold ring that ends in OnPickedForPlacement. Start has to fill the player,
 * targeting and HUD pointers first.
 */
#include "player_stock/storage/StorageRackInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/racks/RackInteractable.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/storage/StorageRack.h"

namespace garmora {

namespace {
UICanvases* Canvases() { return UICanvases::Current(); }
}  // namespace

void StorageRackInteractable::Start() {
    ReferenceManager* refs = ReferenceManager::Instance();
    // Without the registry the pointers stay null; IsTarget() is then false, so place clicks are
    // ignored.
    if (!refs) return;
    playerController = refs->PlayerController;
    interactionManager = refs->InteractionManager;
    gameplayCanvas = refs->GameplayCanvas;
}

bool StorageRackInteractable::IsTarget() const {
    return interactionManager && interactionManager->currentHitObject == this;
}

void StorageRackInteractable::OnRaycastHit() {
    // Enabled before the early returns below, so a full rack or a furniture box in the hands still
    // switches it on; OnRaycastExit switches it off again.
    if (storageRackComponent) storageRackComponent->setEnabled(true);
    GameplayCanvas* hud = gameplayCanvas;
    if (playerController && playerController->isCarryingBox) {
        BoxInteractable* carried = playerController->carriedBox;
        if (!carried || carried->isFurnitureBox) return;
        // With capacity 4, three occupied slots leave room and four end here. The return also
        // keeps a full rack from offering the move while a box is carried.
        if (!storageRackComponent ||
            static_cast<int>(storageRackComponent->occupiedIndices.size()) >= storageRackComponent->capacity)
            return;
        if (highlightState) highlightState->SetHighlight(true);
        if (hud) {
            hud->ActivateActionBttn(true, false, true);
            if (hud->actionBttn) {
                // The button can outlive the unit, so the listener holds a checked reference and
                // does nothing once the unit is gone.
                eng::Ref<StorageRackInteractable> self(this);
                hud->actionBttn->onClick.AddListener([self] {
                    if (StorageRackInteractable* s = self.Get()) s->OnPlaceBoxInRackClicked();
                });
            }
        }
        if (highlightBox) highlightBox->SetActive(true);
        if (UICanvases* c = Canvases()) c->ShowHint("Interact to place box on rack.");
        return;
    }
    if (GameConstants::isTutorial) return;
    OfferFurnitureToMove(hud, racksHolder, storageRackComponent ? storageRackComponent->furniture : nullptr);
}

void StorageRackInteractable::OnRaycastExit() {
    if (highlightBox) highlightBox->SetActive(false);
    if (UICanvases* c = Canvases()) c->HideHintFurniturePick();
    if (storageRackComponent) storageRackComponent->setEnabled(false);
    if (racksHolder && racksHolder->highlightState) racksHolder->highlightState->SetHighlight(false);
    if (highlightState) highlightState->SetHighlight(false);
    if (gameplayCanvas) gameplayCanvas->ResetActionBttn();
}

void StorageRackInteractable::OnPlaceBoxInRackClicked() {
    if (!IsTarget() || !playerController || !playerController->carriedBox) return;
    // The event is static and shared by all racks, so the target test above lets just the aimed-at
    // unit raise it.
    if (onPlaceBoxInRackClicked.Count() > 0) onPlaceBoxInRackClicked.Invoke();
}

bool StorageRackInteractable::IsJoystickInputZero() const { return MoveJoystickIdle(); }

void StorageRackInteractable::Update() {
    if (!IsTarget() && !crosshairImage) return;  // the hold ring is the targeted unit's
    const bool emptyHands = playerController && !playerController->carriedBox;
    FurnitureMesh* mesh = racksHolder ? racksHolder->rackMesh : nullptr;
    if (FillHoldToMoveRing(gameplayCanvas, mesh, playerController, IsTarget(), IsJoystickInputZero(), emptyHands,
                           crosshairImage))
        OnPickedForPlacement();
}

void StorageRackInteractable::OnPickedForPlacement() {
    PickFurnitureForPlacement(storageRackComponent ? storageRackComponent->furniture : nullptr);
}

}  // namespace garmora
