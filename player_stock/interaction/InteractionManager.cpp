#include "player_stock/interaction/InteractionManager.h"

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
    currentHitObject = nullptr;
    currentHitInteractable = nullptr;
}

void InteractionManager::FixedUpdate() {
    if (castRay) CastRay();
}

void InteractionManager::Forget() {
    // A target destroyed since the last step is dropped without being told.
    if (currentHitObject && !currentRef_) {
        currentHitObject = nullptr;
        hasHitObject = false;
    }
    if (currentHitInteractable && !currentHitInteractableRef_) currentHitInteractable = nullptr;
    if (hitObject && !hitObjectRef_) hitObject = nullptr;
}

void InteractionManager::CastRay() {
    Forget();
    eng::Camera* cam = mainCamera ? mainCamera : eng::Camera::Main();
    if (!cam) return;
    ray = cam->ViewportPointToRay({raycastDirection.x, raycastDirection.y});
    eng::RaycastHit h;
    if (eng::Physics::Raycast(ray, &h, rayLength, allInteractable)) {
        hit = h;
        raycastHit = h;
        hitObject = h.gameObject();
        hitObjectRef_ = hitObject;
        const int layer = hitObject ? hitObject->layer() : -1;
        Interactable* found = hitObject ? hitObject->GetComponent<Interactable>() : nullptr;
        const bool onLayer = layer >= 0 && (layer == interactableLayerMask || layer == wallInteractableLayerMask);
        if (found && onLayer) {
            currentHitInteractable = found;
            currentHitInteractableRef_ = found;
            if (!found->canInteract || !isInRange(found->raycastDetectionLength, h.distance)) {
                ResetRaycast();
                return;
            }
            if (found != currentHitObject) {
                if (currentHitObject && hasHitObject) currentHitObject->OnRaycastExit();
                // The exit may have reset targeting or destroyed things; the entry still follows.
                currentHitObject = found;
                currentRef_ = found;
                hasHitObject = true;
                found->OnRaycastHit();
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
    if (currentHitObject && hasHitObject) {
        Interactable* old = currentHitObject;
        hasHitObject = false;
        currentHitObject = nullptr;
        currentRef_.Reset();
        currentHitInteractable = nullptr;
        currentHitInteractableRef_.Reset();
        old->OnRaycastExit();
        HideThrowBttnRed();
    }
}

void InteractionManager::ResetRaycast() {
    Forget();
    castRay = false;
    hasHitObject = false;
    if (Interactable* old = currentHitObject) {
        currentHitObject = nullptr;
        currentRef_.Reset();
        old->OnRaycastExit();
    }
    hitObject = nullptr;
    hitObjectRef_.Reset();
    currentHitObject = nullptr;
    currentRef_.Reset();
    currentHitInteractable = nullptr;
    currentHitInteractableRef_.Reset();
    castRay = true;
    HideThrowBttnRed();
}

void InteractionManager::ResetAndOffRaycast() {
    ResetRaycast();
    castRay = false;
}

void InteractionManager::ResetRaycastIfInteractableIs(Interactable* thisInteractable) {
    Forget();
    if (!thisInteractable || currentHitObject != thisInteractable) return;
    castRay = false;
    hasHitObject = false;
    currentHitObject = nullptr;
    currentRef_.Reset();
    thisInteractable->OnRaycastExit();
    hitObject = nullptr;
    hitObjectRef_.Reset();
    castRay = true;
}

void InteractionManager::TurnOnThrowBttnRed() {
    if (PrefsManager::tutorialCompleted() == 0) return;
    if (PrefsManager::isSmallStoreActive() == 1 && PrefsManager::isNewLicensesActive() == 0 &&
        PrefsManager::tutorialStep() < 16)
        return;
    if (!throwBttnRed) return;
    const bool carrying = playerController && playerController->isCarryingBox;
    if (carrying && currentHitInteractable)
        throwBttnRed->SetActive(raycastHit.distance <= kThrowIndicatorRange);
    else
        throwBttnRed->SetActive(false);
}

void InteractionManager::HideThrowBttnRed() {
    if (throwBttnRed && throwBttnRed->activeSelf()) throwBttnRed->SetActive(false);
}

}  // namespace garmora
