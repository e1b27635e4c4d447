/*
 * Lets the player open and close the store at the sign. The action button and a tap both end in
 * SwitchStoreState, which reads the saved preference and calls OpenStore or CloseStore; each of
 * these writes the preference, updates the faces, then tells the day, objective and customer code.
 * The manager pointers are copies from the registry, taken at Start and again whenever the day
 * controller is found missing.
 */
#include "store_operation/day/OpenCloseSignInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/render/Highlight.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/day/DayController.h"

namespace garmora {

namespace {
// Null when either the registry or the HUD is absent, so callers test the result.
GameplayCanvas* Hud() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->GameplayCanvas : nullptr;
}
}  // namespace

void OpenCloseSignInteractable::Start() {
    TakeReferences();
    ShowFaces(PrefsManager::isStoreOpen() == 1);
}

// Without a registry the old pointers stay as they are.
void OpenCloseSignInteractable::TakeReferences() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs) return;
    shoppingController = refs->ShoppingController;
    customersPoolManager = refs->CustomersPoolManager;
    objectiveController = refs->ObjectiveController;
    dayController = refs->DayController;
}

void OpenCloseSignInteractable::SetInteractable(bool state) {
    Interactable::SetInteractable(state);
    // A sign locked under the crosshair lets go of the action button.
    if (!state) {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (refs && refs->InteractionManager) refs->InteractionManager->ResetRaycastIfInteractableIs(this);
    }
}

void OpenCloseSignInteractable::OnRaycastHit() {
    Interactable::OnRaycastHit();
    GameplayCanvas* hud = Hud();
    if (hud && hud->actionBttn) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        hud->actionBttn->onClick.AddListener([this] { SwitchStoreState(); });
        // The tutorial step is tested when the sign is targeted, not when the button is clicked.
        if (GameConstants::isTutorial && PrefsManager::tutorialStep() == 10) {
            hud->actionBttn->onClick.AddListener([] {
                ReferenceManager* refs = ReferenceManager::Instance();
                if (refs && refs->TutorialController) refs->TutorialController->OnOpenStoreDone();
            });
        }
    }
    // The hint names the action a switch would take, as read at the moment of targeting.
    if (UICanvases* canvases = UICanvases::Instance())
        canvases->ShowHint(PrefsManager::isStoreOpen() == 1 ? kCloseHint : kOpenHint);
}

void OpenCloseSignInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    if (GameplayCanvas* hud = Hud()) hud->ResetActionBttn();
}

bool OpenCloseSignInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = ReferenceManager::Instance();
    // A tap the base class accepts still counts only while this sign is the object under the
    // crosshair.
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this) return false;
    SwitchStoreState();
    return true;
}

void OpenCloseSignInteractable::SwitchStoreState() {
    if (UICanvases* canvases = UICanvases::Instance()) canvases->VibrateAndSoundBttn(false);
    // Decided on the value read once: closing writes 0, which must not reopen the store.
    if (PrefsManager::isStoreOpen() == 1) {
        // During the tutorial an open store stays open; the button feedback above has been given
        // all the same.
        if (!GameConstants::isTutorial) CloseStore(true);
    } else {
        OpenStore(true);
    }
}

// The colour is set even while the outline is off, so it is right when the outline next shows.
void OpenCloseSignInteractable::ShowFaces(bool open) {
    if (highlightState)
        if (eng::Highlight* h = highlightState->highlightEffect.Get()) h->style.color = open ? redColor : greenColor;
    if (openMesh) openMesh->SetActive(open);
    if (closeMesh) closeMesh->SetActive(!open);
}

// After the day has ended this returns before writing the preference, so the saved state and the
// faces remain closed.
void OpenCloseSignInteractable::OpenStore(bool hasPlayerOpened) {
    // Between the closing hour and the next day the store stays closed.
    if (GameConstants::isDayEnded) return;
    if (!dayController) TakeReferences();
    // Saved before StartDay is called, so code that reads the preference from there on already
    // finds the store open.
    PrefsManager::setIsStoreOpen(1);
    ShowFaces(true);
    ReferenceManager* refs = ReferenceManager::Instance();
    if (hasPlayerOpened && refs && refs->SoundManager) refs->SoundManager->PlayShopOpen();
    // Reopening during a running day does not start it again.
    if (!GameConstants::isDayActive && dayController) dayController->StartDay();
    // Until the tutorial is completed, opening stops here: the objective is left alone and no
    // customers are activated.
    if (PrefsManager::tutorialCompleted() != 1) return;
    // The licence tutorial only hides the button and keeps the current objective; customers are
    // still activated below.
    if (GameConstants::isLicenseTutorial) {
        if (dayController) dayController->HideOpenStoreBtn();
    } else {
        if (objectiveController) objectiveController->CompleteAndCloseObjective();
        if (hasPlayerOpened && dayController) dayController->PlayShopOpenBtnAnim();
    }
    if (customersPoolManager && shoppingController)
        customersPoolManager->ActivateCustomers(shoppingController->maxInShopCustomers, false);
}

// With hasPlayerClosed false only the preference and the faces change: no sound, no button change
// and no instruction. In neither case does this end the day or send away customers.
void OpenCloseSignInteractable::CloseStore(bool hasPlayerClosed) {
    if (!dayController) TakeReferences();
    PrefsManager::setIsStoreOpen(0);
    ShowFaces(false);
    if (hasPlayerClosed) {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (refs && refs->SoundManager) refs->SoundManager->PlayShopOpen();
        if (dayController) dayController->HideOpenStoreBtn();
    }
    // The instruction is for a closing the player chose in normal play; both tutorials suppress
    // it.
    if (hasPlayerClosed && PrefsManager::tutorialCompleted() == 1 && !GameConstants::isLicenseTutorial &&
        dayController)
        dayController->Show_OpenStoreUrgentInst(false);
}

}  // namespace garmora
