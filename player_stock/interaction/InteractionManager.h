#pragma once
// Screen-centre targeting. Every physics step while castRay is on, a ray from the gameplay camera
// through the centre of the screen (at most rayLength long, against the layers allInteractable)
// decides which Interactable is targeted. A hit counts when the object hit is on the
// interactable or the furniture layer and carries an Interactable itself, that interactable can
// interact, and the hit is within its raycastDetectionLength. A new target gets OnRaycastHit
// after the old one got OnRaycastExit, in the same step; no valid hit exits the current target.
//
//   Start  resolves the two layer names to layer numbers, takes the player and the red throw
//          indicator from the registry, and switches targeting on 1 s (game time) later.
//   Enable / disable  listen to the canvas layer's HUD group: targeting stops (ResetAndOffRaycast)
//          before the group goes off and restarts (ResetRaycast) once it is back on.
//
// Red throw indicator: once the tutorial is completed, it shows while a box is carried and the
// target is at most 2.5 units away, and hides otherwise.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace eng {
class GameObject;
}

namespace garmora {

class Interactable;
class PlayerController;

class InteractionManager : public eng::Component {
public:
    // Scene values.
    eng::LayerMask allInteractable = eng::kAllLayers;  // layers the ray can hit
    std::string interactableLayerName = "Interactable";
    std::string furnitureLayerMaskName = "Furniture";
    bool castRay = true;
    float rayLength = 100.f;
    eng::Camera* mainCamera = nullptr;

    // State.
    Interactable* currentHitObject = nullptr;
    eng::GameObject* hitObject = nullptr;
    bool hasHitObject = false;
    eng::Vec3 raycastDirection{0.5f, 0.5f, 0.f};  // the viewport point the ray goes through
    eng::CameraRay ray;
    eng::RaycastHit hit;
    int interactableLayerMask = -1;      // layer number of interactableLayerName
    int wallInteractableLayerMask = -1;  // layer number of furnitureLayerMaskName
    eng::RaycastHit raycastHit;          // the last hit; its distance drives the red throw indicator
    Interactable* currentHitInteractable = nullptr;
    PlayerController* playerController = nullptr;
    eng::GameObject* throwBttnRed = nullptr;

    // Forgets the current target (calling its exit) and keeps targeting on, whatever castRay was:
    // the next step enters the target again and binds its action anew.
    void ResetRaycast();
    // ResetRaycast(), then targeting stays off until castRay is set or ResetRaycast() is called.
    void ResetAndOffRaycast();
    // Forgets the target only when it is thisInteractable (keeps currentHitInteractable).
    void ResetRaycastIfInteractableIs(Interactable* thisInteractable);
    static bool isInRange(float interactableRange, float hitDistance) { return interactableRange >= hitDistance; }

    // One targeting step (run by FixedUpdate while castRay is on).
    void CastRay();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void CancelRayCast();
    void TurnOnThrowBttnRed();
    void HideThrowBttnRed();
    // Drops references to objects destroyed since they were taken.
    void Forget();

    eng::Ref<Interactable> currentRef_;
    eng::Ref<Interactable> currentHitInteractableRef_;
    eng::Ref<eng::GameObject> hitObjectRef_;
};

}  // namespace garmora
