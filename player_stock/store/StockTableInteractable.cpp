/*
 * Offers two routes to OpenStoreUI: aiming at the computer binds the HUD's action button to it,
 * and tapping it calls it directly. Both routes first refuse a player who carries a box. The HUD
 * and the player are looked up through the registry on each call, so they may be absent or
 * replaced between calls.
 */
#include "player_stock/store/StockTableInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

namespace {
GameplayCanvas* Hud() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->GameplayCanvas : nullptr;
}
}  // namespace

void StockTableInteractable::Start() {
    // Before the tutorial is completed, canInteract is left as it was.
    if (PrefsManager::tutorialCompleted() == 1) SetInteractable(true);
}

void StockTableInteractable::SetInteractable(bool state) {
    canInteract = state;
    // The flag above changes at once, but the marker follows only after the tutorial, so during it
    // the computer can be usable with no marker.
    if (PrefsManager::tutorialCompleted() == 1 && indicator) indicator->SetActive(state);
}

bool StockTableInteractable::CarryingBox() const {
    ReferenceManager* refs = ReferenceManager::Instance();
    // With no registry or player the answer is no, so the computer stays usable.
    return refs && refs->PlayerController && refs->PlayerController->isCarryingBox;
}

void StockTableInteractable::OnRaycastHit() {
    // Comes before the base call, so a carried box keeps the base class from treating this as a
    // hit.
    if (CarryingBox()) return;
    Interactable::OnRaycastHit();
    GameplayCanvas* hud = Hud();
    if (!hud || !hud->actionBttn) {
        GM_WARN("store computer: no HUD action button to bind");
        return;
    }
    hud->ActivateActionBttn(true, false, false);
    // The listener captures this, so it must not outlive the computer.
    hud->actionBttn->onClick.AddListener([this] { OpenStoreUI(); });
    if (UICanvases* canvases = UICanvases::Instance()) canvases->ShowHint(hintString);
}

void StockTableInteractable::OnRaycastExit() {
    // There is no box check here, so a box picked up while aiming does not block the reset.
    Interactable::OnRaycastExit();
    if (GameplayCanvas* hud = Hud()) hud->ResetActionBttn();
}

bool StockTableInteractable::OnTouchUp() {
    if (CarryingBox()) return false;
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = ReferenceManager::Instance();
    // The tap counts only while this computer is the current target; false tells the caller that
    // nothing was opened.
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this) return false;
    OpenStoreUI();
    return true;
}

void StockTableInteractable::OpenStoreUI() {
    if (UICanvases* canvases = UICanvases::Instance()) canvases->VibrateAndSoundBttn(false);
    if (GameplayCanvas* hud = Hud())
        hud->OnStoreBttnClicked();
    else
        GM_WARN("store computer: no HUD to open the store canvas");
}

}  // namespace garmora
