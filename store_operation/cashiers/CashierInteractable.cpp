/*
 * Lets the player aim at a cashier and open the panel that hires it. A touch on the cashier and a
 * click on the HUD action button both end in OnHireCashierClicked, which tests the cashier's step
 * itself and picks the panel by rewardedCashier. The raycast methods bind and release that button,
 * so a hit has to be followed by an exit or a disable.
 */
#include "store_operation/cashiers/CashierInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "progression/objectives/ObjectiveController.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierHireCanvas.h"
#include "store_operation/cashiers/CashierPopUps.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
bool CarryingBox() {
    ReferenceManager* refs = Refs();
    return refs && refs->PlayerController && refs->PlayerController->isCarryingBox;
}
}  // namespace

void CashierInteractable::OnRaycastHit() {
    // Returns before the base call too, so with a box in hand neither the button nor the hint is
    // set up.
    if (CarryingBox()) return;
    Interactable::OnRaycastHit();
    ReferenceManager* refs = Refs();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr; hud && hud->actionBttn) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        // The listener captures this, so it must not outlive the object: OnRaycastExit resets the
        // button, and OnDisable makes the crosshair let go.
        hud->actionBttn->onClick.AddListener([this] { OnHireCashierClicked(); });
    }
    if (UICanvases* ui = UICanvases::Instance(); ui && cashierController)
        ui->ShowHint(cashierController->rewardedCashier ? "Interact to speak with " + cashierController->currentName + "!"
                                                        : std::string(kHireHint));
}

void CashierInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    ReferenceManager* refs = Refs();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) hud->ResetActionBttn();
}

void CashierInteractable::OnDisable() {
    // Switched off while targeted (the panel opened, the cashier was hired or sent away): the
    // crosshair lets go of it, and the action button with it.
    ReferenceManager* refs = Refs();
    if (refs && refs->InteractionManager) refs->InteractionManager->ResetRaycastIfInteractableIs(this);
}

bool CashierInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = Refs();
    // The release counts only while this object is still the current target.
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this) return false;
    if (CarryingBox()) return false;
    OnHireCashierClicked();
    return true;
}

void CashierInteractable::OnHireCashierClicked() {
    UICanvases* ui = UICanvases::Instance();
    // Only a cashier waiting to be hired opens a panel (an action button left bound does not).
    if (!ui || !cashierController || cashierController->step != CashierController::Step::Ready) return;
    UICanvas* canvas = nullptr;
    if (cashierController->rewardedCashier) {
        RewardedCashierHireCanvas* panel = ui->rewardedCashierHireCanvas;
        // An open panel is left alone, so Init and the event it sends are not repeated for one
        // opening.
        if (!panel || panel->IsOpen()) return;
        panel->Init(cashierController);
        canvas = panel->uiCanvas;
    } else {
        CashierHireCanvas* panel = ui->cashierHireCanvas;
        if (!panel || panel->IsOpen()) return;
        panel->Init(cashierController);
        canvas = panel->uiCanvas;
    }
    ui->NewCanvasState(canvas, true, true, false);
    ReferenceManager* refs = Refs();
    // The objectives make room for the panel; closing it through ClosePanel in CashierPopUps.cpp
    // lets them slide back in.
    if (refs && refs->ObjectiveController && refs->ObjectiveController->ObjectivePanel)
        refs->ObjectiveController->ObjectivePanel->SetActive(false);
    ui->VibrateAndSoundBttn(false);
}

}  // namespace garmora
