/*
 * Keeps one Interactable as the current target and tells it when aiming begins and ends. CastRay
 * does the work of each step, and the reset methods let other code end the aim early. The target
 * is held in currentHitObject and hasHitObject, while currentHitInteractable and raycastHit feed
 * the red throw indicator. Whenever a target is dropped, the references to it are cleared before
 * its exit runs, so an exit that calls back into a reset does not exit the same target twice.
 */
#include "player_stock/interaction/InteractionManager.h"

#include "foundation/state/GameConstants.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

namespace {
constexpr float kThrowIndicatorRange = 2.5f;
}

void InteractionManager::Start() {
    interactableLayerMask = eng::LayerMask::NameToLayer(interactableLayerName);
    wallInteractableLayerMask = eng::LayerMask::NameToLayer(furnitureLayerMaskName);
    // A name that is not found leaves -1, and CastRay then matches no object against that layer.
    if (interactableLayerMask < 0) GM_WARN("targeting: no layer named '", interactableLayerName, "'");
    if (wallInteractableLayerMask < 0) GM_WARN("targeting: no layer named '", furnitureLayerMaskName, "'");
    raycastDirection = {0.5f, 0.5f, 0.f};
    if (ReferenceManager* refs = ReferenceManager::Instance()) {
        playerController = refs->PlayerController;
        if (refs->GameplayCanvas) throwBttnRed = refs->GameplayCanvas->throwBttnRedGO;
    }
    Invoke("TurnOnCastRay", 1.f, [this] { castRay = true; });
}

void InteractionManager::OnEnable() {
    UICanvases::onHudGroupTurningOff.Subscribe(this, [this] { ResetAndOffRaycast(); });
    UICanvases::onHudGroupTurnedOn.Subscribe(this, [this] { ResetRaycast(); });
}

void InteractionManager::OnDisable() {
    UICanvases::onHudGroupTurningOff.Unsubscribe(this);
    UICanvases::onHudGroupTurnedOn.Unsubscribe(this);
}

void InteractionManager::OnDestroy() {
    currentHitObject.Reset();
    currentHitInteractable.Reset();
    hitObject.Reset();
}

void InteractionManager::FixedUpdate() {
    // Nothing is aimed at while the view flies over the store to design it.
    if (castRay && !GameConstants::playerAtInteriorDesign) CastRay();
}

// A destroyed target reads as empty while hasHitObject is still set; this brings the two back in
// line.
void InteractionManager::ForgetDestroyedTarget() {
    if (hasHitObject && !currentHitObject) hasHitObject = false;
}

void InteractionManager::CastRay() {
    ForgetDestroyedTarget();
    eng::Camera* cam = mainCamera ? mainCamera : eng::Camera::Main();
    // Without a camera the step ends here and the current target stays as it is.
    if (!cam) return;
    ray = cam->ViewportPointToRay({raycastDirection.x, raycastDirection.y});
    eng::RaycastHit h;
    if (eng::Physics::Raycast(ray, &h, rayLength, allInteractable)) {
        hit = h;
        raycastHit = h;
        eng::GameObject* struck = h.gameObject();
        hitObject = struck;
        const int layer = struck ? struck->layer() : -1;
        Interactable* found = struck ? struck->GetComponent<Interactable>() : nullptr;
        // A hit without a game object gives layer -1, which would equal a layer Start could not
        // resolve; the >= 0 test rules that out.
        const bool onLayer = layer >= 0 && (layer == interactableLayerMask || layer == wallInteractableLayerMask);
        if (found && onLayer) {
            currentHitInteractable = found;
            // The range limit is inclusive: with a detection length of 7, a hit at 7.0 is accepted
            // and one at 7.5 resets the target. The return skips the indicator update because
            // ResetRaycast has just hidden it.
            if (!found->canInteract || !isInRange(found->raycastDetectionLength, h.distance)) {
                ResetRaycast();
                return;
            }
            if (currentHitObject != found) {
                // The old target exits before the new one enters. Exits such as
                // RewardedOfferInteractable's reset the action button, so running one afterwards
                // would undo what the new target has just bound.
                if (Interactable* old = currentHitObject.Get(); old && hasHitObject) old->OnRaycastExit();
                // The exit may have reset targeting or destroyed things; the entry still follows.
                eng::Ref<Interactable> entering = found;
                // Set before OnRaycastHit, so entry code that asks for the current target already
                // finds the new one.
                currentHitObject = entering;
                hasHitObject = true;
                if (entering) entering->OnRaycastHit();
            }
        } else {
            CancelRayCast();
        }
    } else {
        CancelRayCast();
    }
    TurnOnThrowBttnRed();
}

void InteractionManager::CancelRayCast() {
    if (Interactable* old = currentHitObject.Get(); old && hasHitObject) {
        hasHitObject = false;
        currentHitObject.Reset();
        currentHitInteractable.Reset();
        old->OnRaycastExit();
        HideThrowBttnRed();
    }
}

// Unlike CancelRayCast it does not depend on hasHitObject: a target still held gets its exit even
// if that flag was false.
void InteractionManager::ResetRaycast() {
    ForgetDestroyedTarget();
    castRay = false;
    hasHitObject = false;
    if (Interactable* old = currentHitObject.Get()) {
        currentHitObject.Reset();
        old->OnRaycastExit();
    }
    hitObject.Reset();
    currentHitObject.Reset();
    currentHitInteractable.Reset();
    castRay = true;
    HideThrowBttnRed();
}

void InteractionManager::ResetAndOffRaycast() {
    ResetRaycast();
    // Must follow ResetRaycast, which ends by switching castRay on.
    castRay = false;
}

void InteractionManager::ResetRaycastIfInteractableIs(Interactable* thisInteractable) {
    ForgetDestroyedTarget();
    // Any other target is left alone. Interactable::OnDestroy comes through here so that the exit
    // runs while the object can still handle it.
    if (!thisInteractable || currentHitObject != thisInteractable) return;
    castRay = false;
    hasHitObject = false;
    currentHitObject.Reset();
    thisInteractable->OnRaycastExit();
    hitObject.Reset();
    castRay = true;
}

// Hides the indicator as well as showing it. The early returns leave it in its present state.
void InteractionManager::TurnOnThrowBttnRed() {
    if (PrefsManager::tutorialCompleted() == 0) return;
    if (PrefsManager::isSmallStoreActive() == 1 && PrefsManager::isNewLicensesActive() == 0 &&
        PrefsManager::tutorialStep() < 16)
        return;
    if (!throwBttnRed) return;
    const bool carrying = playerController && playerController->isCarryingBox;
    // The distance is that of the last hit: 2.5 still shows the indicator, 2.6 hides it.
    if (carrying && currentHitInteractable)
        throwBttnRed->SetActive(raycastHit.distance <= kThrowIndicatorRange);
    else
        throwBttnRed->SetActive(false);
}

void InteractionManager::HideThrowBttnRed() {
    if (throwBttnRed && throwBttnRed->activeSelf()) throwBttnRed->SetActive(false);
}

}  // namespace garmora
