/*
 * Lets a store-name sign be renamed by one of two routes, chosen from StoreName::RewardedMode() at
 * the moment of use. In rewarded mode the raycast handlers set up and reset the shared action
 * button, and both that button and a tap on the targeted sign lead to the popup. Otherwise a tap
 * opens the sign's own input field. InteractableState applies the mode to targeting and to the
 * icon, at start and again when remote values arrive.
 */
#include "progression/storename/StoreNameInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "progression/storename/StoreName.h"

namespace garmora {

void StoreNameInteractable::OnEnable() {
    Interactable::OnEnable();
    BackendCall::onRemoteValuedFetched.Subscribe(this, [this] { InteractableState(); });
}

// The subscription's callback captures this, so it is dropped here, under the same key OnEnable
// used.
void StoreNameInteractable::OnDisable() {
    BackendCall::onRemoteValuedFetched.Unsubscribe(this);
    Interactable::OnDisable();
}

void StoreNameInteractable::InteractableState() {
    const bool rewarded = StoreName::RewardedMode();
    SetInteractable(rewarded);
    if (vidIcon1) vidIcon1->SetActive(rewarded);
}

void StoreNameInteractable::OnRaycastHit() {
    if (!StoreName::RewardedMode()) return;
    Interactable::OnRaycastHit();
    DoOnRaycastHit();
}

void StoreNameInteractable::DoOnRaycastHit() {
    ReferenceManager* refs = ReferenceManager::Instance();
    GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr;
    if (hud && hud->actionBttn) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        hud->actionBttn->onClick.AddListener([this] {
            // The mode is read again on the press, since remote values may have changed it after
            // the button was set up. Before :: the name StoreName means the class; alone it means
            // the member pointer.
            if (StoreName && StoreName::RewardedMode()) StoreName->ShowPopUp();
        });
    }
    if (UICanvases* c = UICanvases::Current()) c->ShowHint(kHint);
}

void StoreNameInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    ReferenceManager* refs = ReferenceManager::Instance();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) hud->ResetActionBttn();
}

bool StoreNameInteractable::OnTouchUp() {
    if (!StoreName::RewardedMode()) {
        // Direct mode: the sign is not targeted; a tap on it opens its field.
        if (PointerOverUI()) return false;
        OpenInputField();
        return true;
    }
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = ReferenceManager::Instance();
    // A tap counts only for the sign the interaction manager currently targets.
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject.Get() != this) return false;
    if (StoreName) StoreName->ShowPopUp();
    return true;
}

void StoreNameInteractable::OpenInputField() {
    // interactableName, "1" or "2" as the scene builder sets it, tells the owner which field to
    // open.
    if (StoreName) StoreName->ActiveInputField(interactableName);
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(false);
}

}  // namespace garmora
