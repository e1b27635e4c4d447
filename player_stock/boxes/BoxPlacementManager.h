#pragma once
// Free placement of the carried box. The HUD's place button (shown 0.5 s after each change of the
// carried box, never in the tutorial) turns the box into a ghost that floats in front of the
// player, nearer as the player looks down (0.1 m straight down, 5.05 m level, 10 m straight up),
// stands on the surface found under it, turns by quarter turns and is tinted green while it
// overlaps nothing and red while it does. Place (only while green) releases the box there;
// Cancel takes it back into the hands, open.
//
//   start        the registry's objects; binds the HUD's place button and the panel's four.
//   enable       subscribed to the carried-box event (unsubscribed at disable).
//   late update  while a box is placed: holding distance, one downward box cast, one overlap
//                test, in that order, after the player has moved and turned.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

namespace eng {
class Camera;
class Engine;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace eng

namespace garmora {

class Box;
class BoxInteractable;
class BoxPlacementCanvas;
class GameplayCanvas;
class InteractionManager;
class PlayerController;
class ReferenceManager;
class SoundManager;
class UICanvases;
struct BoxPlacementSettings;

inline constexpr float kBoxFarthest = 10.f;

// The ghost's centre height: on a surface hit at hitY, sunk by groundOffset, half the box's
// height above it; with no surface, noGroundY.
float BoxGhostHeight(bool hit, float hitY, float groundOffset, float boxHeight, float noGroundY);

class BoxPlacementManager : public eng::Component {
public:
    static constexpr float kPlaceButtonDelay = 0.5f;
    static constexpr float kTurnSeconds = 0.5f;

    eng::Ref<BoxInteractable> currentBoxInteractableComponent;
    eng::MeshRenderer* placementBoxBounds = nullptr;
    eng::Ref<Box> box;  // set only while a box is being placed
    BoxPlacementCanvas* boxPlacementCanvas = nullptr;
    PlayerController* playerController = nullptr;
    eng::Transform* playerCamera = nullptr;
    eng::GameObject* tablesMeshes = nullptr;
    float radius = 2.f;
    eng::LayerMask overlapMask;
    eng::Vec4 validColor{0.2f, 0.85f, 0.35f, 0.55f};
    eng::Vec4 inValidColor{0.95f, 0.2f, 0.2f, 0.55f};
    float raycastDistance = 2.f;
    eng::LayerMask groundLayer;
    eng::Vec3 rayOrigin{0.f};
    float rayOriginY = 1.f;
    bool isValid = false;
    GameplayCanvas* gameplayCanvas = nullptr;
    SoundManager* soundManager = nullptr;
    UICanvases* uiCanvases = nullptr;
    InteractionManager* interactionManager = nullptr;
    ReferenceManager* referenceManager = nullptr;
    float placementBoxYPos = 0;
    eng::Vec3 forwardPosition{0.f};
    bool canMoveBox = false;
    eng::Vec3 pickedBoxTempPos{0.f};
    eng::Quat pickedBoxTempRot = eng::kIdentityQuat;
    float cameraPitch = 0, normalizedPitch = 0;
    bool isValidOnce = false, isNotValidOnce = false;
    bool isOnceStartCheckingPlacementValidity = false;
    eng::Vec3 rayDirection{0.f};
    eng::Quat boxOrientation = eng::kIdentityQuat;
    float groundY = 0;
    eng::RaycastHit hit;
    float groundOffset = 0;
    float boxHeight = 0;
    eng::Vec3 halfExtents{0.f};
    eng::Bounds bounds;
    eng::Quat tempRotBox = eng::kIdentityQuat;
    float currentY = 0, targetY = 0;
    eng::Vec3 targetRot{0.f};
    int tintWrites = 0;  // times the ghost's tint was written (only when validity flips)

    void OnPlayerBoxUpdated();
    void TurnOnPlaceBttn();
    void OnPlaceBoxBttnClicked();
    void StartPlacingBox(Box* box);
    // Nothing unless a box is being placed and its ghost shows valid.
    void PlaceBox();
    void OnCancelClicked();
    void RotateLeft90() { Rotate(-90.f); }
    void RotateRight90() { Rotate(90.f); }
    void OnPlaced();
    void PlaceBoxCancel();
    void ResetOnBoxClosedAndPlaced();
    void TurnOnPlacementCanvas(bool state);
    void TurnOnPlaceBttn_();
    void ResetBools();
    // Tints the ghost for an overlap test's result, only when it differs from the tint shown.
    void ApplyValidity(bool free);

    bool IsPlacing() const { return box.Get() != nullptr; }
    // Applies the content's placement settings (layers by name, heights, distances).
    void Configure(const BoxPlacementSettings& settings);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SetDistanceFromLookAngle();
    void MoveBox();
    void CheckPlacementValidity();
    void Rotate(float step);
    void ShowPlaceBttn(bool state);
    void EndLostPlacement();

    bool placing_ = false;  // a placement began and has not ended
};

// Small probe: every physics step while castRay is on, a ray from the camera through the screen
// centre against the furniture layer sets canPlaceBox (true when it hits nothing). Nothing in the
// game reads it.
class BoxPlacementRaycast : public eng::Component {
public:
    std::string furnitureLayerMaskName = "Furniture";
    bool castRay = true;
    bool drawRaycast = false;
    float rayLength = 10.f;
    eng::Camera* mainCamera = nullptr;
    eng::Ref<eng::GameObject> hitObject;
    eng::Vec3 raycastDirection{0.5f, 0.5f, 0.f};
    eng::RaycastHit hit;
    int furnitureLayerMask = 0;
    eng::RaycastHit raycastHit;
    int furnitureLayerMaskLayerNum = 6;
    static inline bool canPlaceBox = false;

protected:
    void Start() override;
    void FixedUpdate() override;
};

// Creates the placement manager, its panel, the table surfaces and the probe.
BoxPlacementManager* BuildBoxPlacement(eng::Engine& engine, ReferenceManager& refs, const BoxPlacementSettings& settings);

}  // namespace garmora
