/*
 * Moves the player between walking and serving by two camera flights, each split into work done at
 * takeoff and a callback run on landing. Entry comes from the action button or a touch; it stops
 * the interaction ray and hides the controls, and its callback wires and shows the Leave button.
 * Leaving closes the till's canvas at once, but gives the controls back in its own callback.
 * GameConstants::playerAtCounter flips at takeoff, so repeating the same call during its flight
 * returns early. When a camera or pose is missing, the callback runs directly and the state still
 * changes.
 */
#include "store_operation/checkout/CashCounterInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CheckOutsAdCaller.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "foundation/state/GameConstants.h"
#include "progression/level/ShopLevelController.h"
#include "progression/tutorial/TutorialController.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/AspectFovFitter.h"
#include "player_stock/player/FPCCanvas.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

namespace {
// Looked up at each use instead of cached. This and the two helpers below give null when a link is
// missing, so callers test the result.
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
GameplayCanvas* Hud() { return Refs() ? Refs()->GameplayCanvas : nullptr; }
PlayerController* Player() { return Refs() ? Refs()->PlayerController : nullptr; }
bool CashierHired() { return PrefsManager::isCashierHired() == 1; }
bool CarryingBox() {
    PlayerController* p = Player();
    return p && p->isCarryingBox;
}
void ShowLeave(bool on) {
    if (GameplayCanvas* hud = Hud(); hud && hud->leaveCashCounterBttn) hud->leaveCashCounterBttn->gameObject()->SetActive(on);
}
// Lets a tween read and write the camera's angle. The lambdas hold the raw pointer, so the
// camera's alive flag goes along with them. The camera must not be null, because AliveFlag is
// called on it right here.
eng::tween::FloatProperty FovOf(eng::Camera* c) {
    return eng::tween::FloatProperty{c, c->AliveFlag(), [c] { return c->fieldOfView; }, [c](float v) { c->fieldOfView = v; }};
}
void ShowJoystick(bool on) {
    UICanvases* ui = UICanvases::Instance();
    if (ui && ui->fpcCanvas) ui->fpcCanvas->gameObject()->SetActive(on);
}
}  // namespace

void CashCounterInteractable::Start() {
    if (cashCounterCam) cashCounterCam->SetActive(false);
    if (checkoutCanvas) checkoutCanvas->SetActive(false);
}

// When no player is found, this counts as not carrying a box.
bool CashCounterInteractable::Usable() const { return !CarryingBox() && !CashierHired(); }

void CashCounterInteractable::OnRaycastHit() {
    if (!Usable()) return;
    Interactable::OnRaycastHit();
    if (GameplayCanvas* hud = Hud(); hud && hud->actionBttn) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        hud->actionBttn->onClick.AddListener([this] { GoToCashCounter(); });
    }
    if (UICanvases* ui = UICanvases::Instance()) ui->ShowHint(kHint);
}

void CashCounterInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    if (GameplayCanvas* hud = Hud()) hud->ResetActionBttn();
}

bool CashCounterInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = Refs();
    // A touch counts just for the object the interaction ray is on at this moment, so releasing it
    // while aiming at something else does nothing here.
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this) return false;
    // The box is tested here because GoToCashCounter itself checks the cashier and the counter
    // flag, not what the player carries.
    if (!Usable()) return false;
    GoToCashCounter();
    return true;
}

void CashCounterInteractable::SetPlayerView(bool atCounter) {
    PlayerController* player = Player();
    if (player && player->playerCam) player->playerCam->setEnabled(!atCounter);
    if (cashCounterCamera) cashCounterCamera->setEnabled(atCounter);
    // The stack's indicator stays off while the player serves at the counter.
    ReferenceManager* refs = Refs();
    // Touched just while stacking is active; otherwise leaving the counter would switch on an
    // indicator that has nothing to show.
    if (BoxesStackManager::isStackingActive && refs && refs->boxesStackManager && refs->boxesStackManager->boxesStackCanvas)
        refs->boxesStackManager->boxesStackCanvas->SetActive(!atCounter);
}

void CashCounterInteractable::GoToCashCounter() {
    if (CashierHired() || GameConstants::playerAtCounter) return;
    UICanvases* ui = UICanvases::Instance();
    if (ui) {
        ui->HideHint();
        ui->VibrateAndSoundBttn(false);
    }
    // Stays false until the flight back has landed, as do the stopped ray and the disabled
    // collider, so the counter cannot be picked again while it is in use.
    canInteract = false;
    ReferenceManager* refs = Refs();
    if (refs && refs->InteractionManager) refs->InteractionManager->ResetRaycast();
    if (refs && refs->InteractionManager) refs->InteractionManager->castRay = false;
    if (highlightState) highlightState->SetHighlight(false);
    ShowJoystick(false);
    GameplayCanvas* hud = Hud();
    if (hud && hud->interiorDesignBtnOffObj) hud->interiorDesignBtnOffObj->SetActive(true);
    if (hud && hud->interactionBttnsParent) hud->interactionBttnsParent->SetActive(false);
    if (hud && hud->crosshair) hud->crosshair->SetActive(false);

    PlayerController* player = Player();
    eng::Transform* cam = cashCounterCam ? cashCounterCam->transform() : nullptr;
    // The flight starts from the player's eyes. Their pose has to be copied before TakePlayerTo
    // below moves the player, or the camera could start from the place where the hidden player is
    // put.
    if (cam && player && player->playerCamRoot)
        cam->SetPositionAndRotation(player->playerCamRoot->position(), player->playerCamRoot->rotation());
    if (player) {
        player->LockCamRotation();
        if (cashCounterPlayerPos) player->TakePlayerTo(cashCounterPlayerPos);
    }
    if (cashCounterCam) cashCounterCam->SetActive(true);
    SetPlayerView(true);
    if (myCollider) myCollider->setEnabled(false);
    if (checkoutCanvas) checkoutCanvas->SetActive(true);
    // Set before the flight ends, and the counter items' Tappable reads it, so landed items can
    // already be tapped while the camera is still moving.
    GameConstants::playerAtCounter = true;

    flying_ = true;
    // The flight may outlast this object. The callbacks hold a Ref instead of this and do nothing
    // once Get returns null.
    eng::Ref<CashCounterInteractable> self(this);
    auto arrived = [self] {
        CashCounterInteractable* c = self.Get();
        if (!c) return;
        c->flying_ = false;
        GameplayCanvas* h = Hud();
        if (h && h->leaveCashCounterBttn) {
            // Each arrival adds a listener, so the earlier ones are removed first; otherwise they
            // would pile up visit after visit.
            h->leaveCashCounterBttn->onClick.RemoveAllListeners();
            h->leaveCashCounterBttn->onClick.AddListener([self] {
                if (CashCounterInteractable* counter = self.Get()) counter->OnLeaveCashCounter();
            });
        }
        // Shown on landing and not before, so the button cannot start the flight back while the
        // camera is still coming in.
        ShowLeave(true);
        // The tutorial's go-to-the-counter step ends on arrival (again after a resume at 12).
        const int step = PrefsManager::tutorialStep();
        if (GameConstants::isTutorial && (step == 11 || step == 12))
            if (TutorialController* tutorial = Refs() ? Refs()->TutorialController : nullptr)
                tutorial->OnEnteringCheckOutTableDone();
        if (AdsManager* ads = AdsManager::Instance(); ads && ads->checkOutsAdCaller) ads->checkOutsAdCaller->ResetCheckOuts();
    };
    if (cam && cashCounterCamPos && cashCounterCamera) {
        // The view is framed for one screen: the fit gives this screen's angle, which the camera
        // then opens to from the player's own.
        if (cashCounterFovFitter) {
            cashCounterFovFitter->UpdateCamera();
            // Stored at once, because the fitted angle would be lost when the starting angle is
            // written to the same field below.
            counterCamFOV = cashCounterCamera->fieldOfView;
        }
        cashCounterCamera->fieldOfView = playerCamFOV;
        // With the default values and no fitter, the angle goes from 60 to 55 in 0.8 s, so it
        // settles before the 1 s move ends.
        eng::tween::Float(FovOf(cashCounterCamera),
                          counterCamFOV, 0.8f * flyInTime)
            .SetEase(eng::tween::Ease::InOutSine);
        eng::tween::Rotate(cam, cashCounterCamPos->eulerAngles(), flyInTime);
        // The callback hangs on the move alone and so runs once per flight; the turn has the same
        // length and the angle change is shorter.
        eng::tween::Move(cam, cashCounterCamPos->position(), flyInTime).OnComplete(arrived);
    } else {
        arrived();
    }
}

void CashCounterInteractable::OnLeaveCashCounter() {
    if (!GameConstants::playerAtCounter) return;
    if (UICanvases* ui = UICanvases::Instance()) ui->VibrateAndSoundBttn(false);
    ShowLeave(false);
    GameConstants::playerAtCounter = false;
    if (checkoutCanvas) checkoutCanvas->SetActive(false);
    PlayerController* player = Player();
    eng::Transform* cam = cashCounterCam ? cashCounterCam->transform() : nullptr;
    flying_ = true;
    eng::Ref<CashCounterInteractable> self(this);
    auto back = [self] {
        CashCounterInteractable* c = self.Get();
        if (!c) return;
        c->flying_ = false;
        c->canInteract = true;
        // The counter camera stays on until this point because it is the one that flies; the
        // player's camera takes over once both views coincide.
        if (c->cashCounterCam) c->cashCounterCam->SetActive(false);
        c->SetPlayerView(false);
        ReferenceManager* refs = Refs();
        GameplayCanvas* hud = Hud();
        if (hud && hud->crosshair) hud->crosshair->SetActive(true);
        ShowJoystick(true);
        // During the tutorial this object stays active, as it was set on entry.
        if (!GameConstants::isTutorial && hud && hud->interiorDesignBtnOffObj) hud->interiorDesignBtnOffObj->SetActive(false);
        if (hud && hud->interactionBttnsParent) hud->interactionBttnsParent->SetActive(true);
        if (c->myCollider) c->myCollider->setEnabled(true);
        if (refs && refs->InteractionManager) {
            refs->InteractionManager->castRay = true;
            refs->InteractionManager->ResetRaycast();
        }
        if (PlayerController* p = Player()) p->UnlockCamRotation();
        // The tutorial's leave step ends once, when every tutorial checkout was made.
        TutorialController* tutorial = refs ? refs->TutorialController : nullptr;
        // With tutorialCheckOuts at 3, leaving after 2 served customers changes nothing; leaving
        // after 3 ends the step and sets once, so a later leave at the same count is ignored.
        if (GameConstants::isTutorial && tutorial && !c->once &&
            ShopLevelController::tutorialCustomersServed == tutorial->tutorialCheckOuts) {
            c->once = true;
            tutorial->OnLeaveCheckOutCounterDone();
        }
        if (AdsManager* ads = AdsManager::Instance(); ads && ads->checkOutsAdCaller) ads->checkOutsAdCaller->ResetCheckOuts();
    };
    if (cam && player && player->playerCamRoot && cashCounterCamera) {
        eng::tween::Float(FovOf(cashCounterCamera),
                          playerCamFOV, flyOutTime)
            .SetEase(eng::tween::Ease::InOutSine);
        // The fixed 0.2 s is shorter than the default flyOutTime of 0.25 s, so the turn is done
        // before the move's end runs the callback. A flyOutTime below 0.2 would switch the camera
        // off in mid-turn.
        eng::tween::Rotate(cam, player->playerCamRoot->eulerAngles(), 0.2f);
        eng::tween::Move(cam, player->playerCamRoot->position(), flyOutTime).OnComplete(back);
    } else {
        back();
    }
}

void CashCounterInteractable::OnCashierHired() {
    // The aim is ended first, which resets the action button and with it the offer to go to the
    // counter, before the counter is made unusable.
    OnRaycastExit();
    SetInteractable(false);
}

void CashCounterInteractable::OnCashierShiftOver() {
    SetInteractable(true);
    // The counter may already be the ray's target when the shift ends. The reset is limited to
    // that case, so an aim at another object is left alone.
    if (ReferenceManager* refs = Refs(); refs && refs->InteractionManager)
        refs->InteractionManager->ResetRaycastIfInteractableIs(this);
}

}  // namespace garmora
