/*
 * Leads the player from the closed storage door to the services panel. Looking at the door shows
 * the action button and the hint, and looking away resets the button. The button and a direct tap
 * both end in OpenServicesPanel, which also marks the store alert as watched.
 */
#include "player_stock/storage/StorageDoorInteractable.h"

#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/storage/StorageManager.h"
#include "progression/alerts/StoreAlertManager.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
UICanvases* Canvases() { return UICanvases::Current(); }
}  // namespace

void StorageDoorInteractable::OnRaycastHit() {
    Interactable::OnRaycastHit();
    if (!canInteract) return;  // the raised shutter of the open room offers nothing
    ReferenceManager* refs = Refs();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) {
        hud->ActivateActionBttn(true, false, false);
        if (hud->actionBttn) {
            // The button belongs to the HUD and can outlive this door, so the listener holds a Ref
            // and does nothing once the door is gone.
            eng::Ref<StorageDoorInteractable> self(this);
            hud->actionBttn->onClick.AddListener([self] {
                if (StorageDoorInteractable* d = self.Get()) d->OpenServicesPanel();
            });
        }
    }
    if (UICanvases* c = Canvases()) c->ShowHint(kHint);
}

void StorageDoorInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    ReferenceManager* refs = Refs();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) hud->ResetActionBttn();
}

bool StorageDoorInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = Refs();
    // A tap counts only while this door is the object currently looked at; otherwise false is
    // returned and no panel opens.
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this) return false;
    OpenServicesPanel();
    return true;
}

void StorageDoorInteractable::OpenServicesPanel() {
    if (UICanvases* c = Canvases()) c->VibrateAndSoundBttn(true);
    ReferenceManager* refs = Refs();
    if (refs && refs->StorageManager) refs->StorageManager->OpenServicesPanel();
    // The alert was followed, whether or not the store canvas opened.
    if (refs && refs->storeAlertManager) refs->storeAlertManager->OnAlertWatched();
}

}  // namespace garmora
