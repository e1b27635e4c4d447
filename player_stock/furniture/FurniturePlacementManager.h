#pragma once
// Placement mode for furniture (shop floor and storage room) and decor. A held piece floats in
// front of the player at its own height and at a distance set by how far the player looks up or
// down (0.1 m straight down, 7.55 m level, 15 m straight up); it is valid while its bounds centre
// lies in its volume (the shop floor, or the storage room for storage racks) and its unrotated
// bounds, turned with it, overlap nothing solid. Its ghost and own grid turn green or red when
// validity changes, and every placed piece shows its floor grid. Placing records the piece (the
// file follows at the next pause), a cancel puts it back where it was taken, a sale removes it and
// pays 40 % of its price. The customers' navigation mesh is rebuilt once the piece stands again.
//
//   start       the references; the furniture and decor managers have rebuilt the saved pieces.
//   late update while a piece is held: holding distance, follow, validity, in that order.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/render/Mesh.h"

namespace eng {
class Engine;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace eng

namespace garmora {

class BoxesManager;
class Decor;
class DecorManager;
class Furniture;
class FurnitureManager;
class GameplayCanvas;
class InteractionManager;
class PlacementGrid;
class PlayerController;
class ReferenceManager;
class SellFurnitureCanvas;
class SoundManager;
class UICanvases;

// The holding distance for a camera angle about its horizontal axis (degrees, 0..360, positive
// looking down; above 180 read as negative): 0.1 looking straight down, farthest looking straight
// up, halfway between looking level.
inline constexpr float kFurnitureFarthest = 15.f;
float HoldingDistance(float cameraAngleX, float farthest = kFurnitureFarthest);
// A yaw snapped to the nearest quarter turn, halves to the even quarter.
float SnapYawToQuarter(float yawDegrees);
// The yaw a quarter turn (step +90 or -90) from yaw aims at: the snapped yaw plus step, as the
// remainder of a division by 360 keeping its sign (a left turn from 0 aims at -90).
float QuarterTurnTarget(float yawDegrees, float step);
// p lies in the box from min to max, faces included.
bool InsideVolume(const eng::Vec3& p, const eng::Vec3& min, const eng::Vec3& max);

class FurniturePlacementManager : public eng::Component {
public:
    // What the storage room does for its racks: record a placed one, drop a sold one's record and
    // write its file, and list those standing (for the ground grids). Set by the storage room.
    struct StorageFurnitureCalls {
        std::function<void(Furniture*)> placed;
        std::function<void(Furniture*)> sold;
        std::function<std::vector<Furniture*>()> present;
    };

    // Scene values.
    PlayerController* playerController = nullptr;
    eng::Transform* playerCamera = nullptr;
    eng::GameObject* furniturePlaceCanvas = nullptr;
    eng::GameObject* storeTablesGrid = nullptr;
    eng::LayerMask overlapMask;
    eng::Transform* confinedAreaStore = nullptr;
    eng::Transform* confinedAreaStorage = nullptr;
    // Volumes bought on top of those two (the store's and the storage room's expansions).
    std::vector<eng::Transform*> addedAreasStore, addedAreasStorage;
    std::shared_ptr<eng::Material> validMat, inValidMat;
    eng::Vec4 validColor{0.2f, 0.85f, 0.35f, 0.55f};
    eng::Vec4 inValidColor{0.95f, 0.2f, 0.2f, 0.55f};
    StorageFurnitureCalls storage;

    // References taken at start.
    FurnitureManager* furnitureManager = nullptr;
    GameplayCanvas* gameplayCanvas = nullptr;
    SoundManager* soundManager = nullptr;
    UICanvases* uiCanvases = nullptr;
    InteractionManager* interactionManager = nullptr;
    BoxesManager* boxesManager = nullptr;
    DecorManager* decorManager = nullptr;
    SellFurnitureCanvas* sellFurnitureCanvas = nullptr;

    // Run-time state.
    eng::MeshRenderer* placementFurnitureBounds = nullptr;
    eng::Ref<Furniture> furniture;
    eng::Ref<Decor> decor;
    float radius = 2.f;
    bool isValid = false;
    PlacementGrid* placementRackGrid = nullptr;
    eng::Vec3 halfExtents{0.f};
    eng::Bounds bounds;
    float playerYRotation = 0, snappedYRotation = 0;
    float cameraPitch = 0, normalizedPitch = 0;
    float placementFurnitureYPos = 0;
    eng::Vec3 forwardPosition{0.f};
    bool canMoveF = false;
    eng::Vec3 pickedFTempPos{0.f};
    eng::Quat pickedFTempRot = eng::kIdentityQuat;
    bool isValidOnce = false, isNotValidOnce = false;
    bool isOnceStartCheckingPlacementValidity = false;
    eng::Vec3 minBoundsStore{0.f}, maxBoundsStore{0.f}, minBoundsStorage{0.f}, maxBoundsStorage{0.f};
    bool isProductsFurniture = false;
    bool isDecor = false;

    // Where product pieces (store) or storage pieces may be placed from now on: the shop floor or
    // the storage room, plus the volumes given (a piece being held is checked against them at once).
    void SetAddedAreas(bool store, std::vector<eng::Transform*> areas);
    // The volumes a product piece (store) or a storage piece may stand in now.
    std::vector<eng::Transform*> PlacementAreas(bool store) const;
    float currentY = 0, targetY = 0;
    float sellingPrice = 0;

    // Taking a placed piece (its caller has bound and shown the place and rotate buttons).
    void StartPlacingFurniture(Furniture* furniture);
    void StartPlacingDecor(Decor* decor);
    // Taking a piece just unpacked from its box: it rises from 2 m below for 0.5 s.
    void StartPlacingFurnitureBoxOpen(Furniture* furniture);
    void StartPlacingDecorBoxOpen(Decor* decor);
    // Binds the HUD's place button (to PlaceDecor or PlaceFurniture) and the two turn buttons and
    // shows them; the place-box button goes.
    void BindPlacementButtons(bool decor);
    // A placed piece picked up to be moved (the decor when given, else the furniture): the
    // placement buttons bound, targeting reset and stopped, then its placement starts.
    void PickUpForMoving(Furniture* furniture, Decor* decor);
    // Nothing unless the piece is held and valid.
    void PlaceFurniture();
    void PlaceDecor();
    void RotateLeft90() { Rotate(-90.f); }
    void RotateRight90() { Rotate(90.f); }
    // Back to where it was taken (0.5 s), then placed there.
    void OnCancelClicked();
    void PlaceFurnitureCancel();
    void PlaceDecorCancel();
    void ShowSellingPanel();
    void OnSold();
    // Hides or shows the held piece and the placement buttons while another view takes over.
    void SetPlacingFurnitureState(bool state);
    void GroundGridsState(bool state);
    void ResetOnBoxClosedAndPlaced();
    void ResetBools();

    // A piece is held (moving, rising, cancelling or selling).
    bool IsHolding() const;
    // The held piece is rising out of its box.
    bool IsRising() const { return rising_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    eng::Transform* Held() const;
    void UpdateHoldingDistance();
    void Follow();
    void CheckPlacementValidity();
    void ApplyLook(bool valid);
    void Measure(eng::Transform* root);
    void Take(eng::Transform* root, bool fromBox);
    void Rotate(float step);
    void SetBodySolid(bool solid);
    void Place(bool checkValid);
    void RemoveCarriedFurnitureBox();
    void ShowPlacementButtons(bool state);
    void RebuildNavigation();

    bool rising_ = false;
    bool selling_ = false;  // the sold piece is shrinking away
};

// Creates the scene's placement manager with its scene values (volumes, store grid, looks).
FurniturePlacementManager* BuildFurniturePlacementManager(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
