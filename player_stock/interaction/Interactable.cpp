/*
 * Turns presses and releases into a tap test, and the crosshair's arrival and departure into
 * highlight changes. OnMouseDown and OnMouseUp lend their event to event_ while the touch methods
 * run, so PointerPosition and PointerOverUI answer from that event; a direct call to a touch
 * method reads the live input instead. A release is measured from mouseDownPosition, so
 * OnTouchDown has to come first.
 */
#include "player_stock/interaction/Interactable.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"

namespace garmora {

namespace {
InteractionManager* Targeting() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->InteractionManager : nullptr;
}
UICanvases* Canvases() { return UICanvases::Current(); }
}  // namespace

void Interactable::SetInteractable(bool state) { canInteract = state; }

void Interactable::OnTouchDown() {
    const eng::Vec2 p = PointerPosition();
    mouseDownPosition = eng::Vec3(p, 0.f);
    isMouseDown = true;
}

bool Interactable::OnTouchUp() {
    isMouseDown = false;
    // With the default limit of 5, a press at (100, 100) released at (103, 104) has moved exactly
    // 5 pixels and still counts as a tap.
    distance = glm::length(eng::Vec3(PointerPosition(), 0.f) - mouseDownPosition);
    if (PointerOverUI()) return false;
    if (distance > maxMovementForMouseInput) return false;
    InteractionManager* im = Targeting();
    if (!im || im->currentHitObject != this) return false;
    if (!canInteract) return false;
    return !GameConstants::isTutorial;
}

void Interactable::OnDestroy() {
    if (engine().tearingDown()) return;
    if (InteractionManager* im = Targeting(); im && im->currentHitObject == this) im->ResetRaycastIfInteractableIs(this);
}

void Interactable::OnRaycastHit() {
    if (highlightState) highlightState->SetHighlight(true);
}

void Interactable::OnRaycastExit() {
    if (highlightState) highlightState->SetHighlight(false);
    if (UICanvases* c = Canvases()) c->HideHint();
}

void Interactable::OnMouseDown(const eng::MouseEvent& e) {
    event_ = &e;
    OnTouchDown();
    event_ = nullptr;
}

void Interactable::OnMouseUp(const eng::MouseEvent& e) {
    event_ = &e;
    OnTouchUp();
    // The event belongs to the caller, so the pointer is dropped before returning.
    event_ = nullptr;
}

eng::Vec2 Interactable::PointerPosition() const {
    if (event_) return event_->position;
    return eng::Input::mousePosition();
}

bool Interactable::PointerOverUI() const {
    if (event_) return event_->overUI;
    // Without a game object or a UI module the pointer counts as not over the interface.
    if (!gameObject()) return false;
    auto* ui = engine().GetModule<eng::ui::UiSystem>();
    return ui && ui->IsPointerOverUI();
}

}  // namespace garmora
