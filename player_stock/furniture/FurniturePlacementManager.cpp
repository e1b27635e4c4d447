/*
 * Runs placement mode from the moment a piece is taken until it is placed, put back, sold or
 * returned to its box. The entry points store the piece in either furniture or decor and hand it
 * to Take, which measures it, wires the buttons and records the pose a cancel returns to. While a
 * piece is held, the late update moves it and latches the verdict in isValidOnce, which gates the
 * place buttons. The rise, the cancel and the sale run as tweens that finish in callbacks, and
 * canMoveF, rising_ and selling_ keep the frame update and the buttons out of their way. Placing,
 * cancelling and selling all end in ResetOnBoxClosedAndPlaced, which empties both refs and so ends
 * the mode.
 */
#include "player_stock/furniture/FurniturePlacementManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/furniture/PlacementRackComponents.h"
#include "player_stock/furniture/SellFurnitureCanvas.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

namespace tw = eng::tween;

namespace {

constexpr float kNearest = 0.1f;
constexpr float kRiseDepth = 2.f, kRiseSeconds = 0.5f;
constexpr float kTurnSeconds = 0.5f;
// The turn back must end before the move back: the move's completion places the piece, and the
// recorded pose has to be the final one by then.
constexpr float kCancelMoveSeconds = 0.5f, kCancelTurnSeconds = 0.4f;
constexpr float kSellShrinkSeconds = 0.5f;

void Show(eng::ui::Button* b, bool state) {
    if (b) b->gameObject()->SetActive(state);
}

// Treats a transform as an axis-aligned box: its position is the centre and its local scale the
// full size, so a centre of 5 with a scale of 4 spans 3 to 7. Rotation is ignored. Null gives a
// zero-size box at the origin, which still contains the origin itself, so callers that may pass
// null test the pointer too.
void Volume(const eng::Transform* t, eng::Vec3& min, eng::Vec3& max) {
    if (!t) {
        min = max = eng::Vec3{0.f};
        return;
    }
    const eng::Vec3 c = t->position(), half = t->localScale() * 0.5f;
    min = c - half;
    max = c + half;
}

// Matches by address. Place uses it so that a piece picked up and put down again is not added to
// its session list twice.
template <class T>
bool Listed(const std::vector<eng::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const eng::Ref<T>& r) { return r.Get() == item; });
}

}  // namespace

// Worked example with farthest 15: an angle of 330 reads as a pitch of -30, p is -1/3, t is 2/3,
// and the distance is 0.1 + 14.9 * 2/3, about 10.03 m.
float HoldingDistance(float cameraAngleX, float farthest) {
    const float pitch = cameraAngleX > 180.f ? cameraAngleX - 360.f : cameraAngleX;
    const float p = std::clamp(pitch / 90.f, -1.f, 1.f);
    const float t = 0.5f - 0.5f * p;
    return t < 0 ? kNearest : kNearest + (farthest - kNearest) * std::min(t, 1.f);
}

// A yaw read back from a rotation carries float noise (45 reads 45.000004): it is taken to a
// thousandth of a degree first, so a half quarter still snaps to the even one.
float SnapYawToQuarter(float yawDegrees) {
    const double yaw = std::round(static_cast<double>(yawDegrees) * 1000.0) / 1000.0;
    // Under the default rounding mode nearbyint sends ties to the even integer: 45 gives 0.5 and
    // goes to 0, while 135 gives 1.5 and goes to 180.
    return 90.f * static_cast<float>(std::nearbyint(yaw / 90.0));
}

// A right turn from 350 snaps to 360, adds 90 to make 450 and comes out as 90.
float QuarterTurnTarget(float yawDegrees, float step) { return std::fmod(SnapYawToQuarter(yawDegrees) + step, 360.f); }

bool InsideVolume(const eng::Vec3& p, const eng::Vec3& min, const eng::Vec3& max) {
    for (int i = 0; i < 3; ++i)
        if (p[i] < min[i] || p[i] > max[i]) return false;
    return true;
}

void FurniturePlacementManager::Start() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs) return;
    furnitureManager = refs->FurnitureManager;
    gameplayCanvas = refs->GameplayCanvas;
    soundManager = refs->SoundManager;
    uiCanvases = refs->UICanvases;
    interactionManager = refs->InteractionManager;
    boxesManager = refs->BoxesManager;
    decorManager = refs->decorManager;
    sellFurnitureCanvas = refs->sellFurnitureCanvas;
    // A player or camera assigned beforehand is kept. The player has to be settled first because
    // the camera is looked up through it.
    if (!playerController) playerController = refs->PlayerController;
    if (!playerCamera && playerController && playerController->playerCam)
        playerCamera = playerController->playerCam->transform();
    if (!furniturePlaceCanvas && sellFurnitureCanvas) furniturePlaceCanvas = sellFurnitureCanvas->gameObject();
    // The store's navigation was built before the saved pieces took their poses (the managers start
    // before this one); customers walk around them where they stand now.
    RebuildNavigation();
}

// The single source of truth for placement mode. At most one of the two refs is set, since every
// entry point refuses while something is held; null means the mode is off.
eng::Transform* FurniturePlacementManager::Held() const {
    if (Furniture* f = furniture.Get()) return f->transform();
    if (Decor* d = decor.Get()) return d->transform();
    return nullptr;
}

bool FurniturePlacementManager::IsHolding() const { return Held() != nullptr; }

// The distance comes first because Follow reads the forward point it computes, and validity comes
// last so that it judges the new position. Validity is also checked while canMoveF is off, so a
// piece that is rising or returning can still change colour.
void FurniturePlacementManager::LateUpdate() {
    if (!Held()) return;
    UpdateHoldingDistance();
    if (canMoveF) Follow();
    CheckPlacementValidity();
}

void FurniturePlacementManager::UpdateHoldingDistance() {
    const float angle = playerCamera ? playerCamera->eulerAngles().x : 0.f;
    // Euler angles come back as 0 to 360, so 330 becomes -30, looking up. normalizedPitch flips
    // the sign: 1 is straight up and -1 straight down.
    cameraPitch = angle > 180.f ? angle - 360.f : angle;
    normalizedPitch = -std::clamp(cameraPitch / 90.f, -1.f, 1.f);
    radius = HoldingDistance(angle);
    const eng::Transform* root = playerController ? playerController->playerCamRoot : nullptr;
    // Without a camera root the last forward point stays in use.
    if (root) forwardPosition = root->position() + root->forward() * radius;
}

void FurniturePlacementManager::Follow() {
    // Only x and z come from the forward point. The height is fixed when the piece is taken, so
    // tilting the view slides the piece nearer or farther without lifting it off the floor.
    if (eng::Transform* t = Held()) t->setPosition({forwardPosition.x, placementFurnitureYPos, forwardPosition.z});
}

void FurniturePlacementManager::CheckPlacementValidity() {
    eng::Transform* held = Held();
    if (!held || !placementFurnitureBounds) return;
    // Runs on the first check after a take, or after the flag is cleared elsewhere. It caches the
    // two base volumes and the kind of piece, and clears both latches so that this check is sure
    // to paint the piece. Decor counts as a product piece and is tested against the store's
    // volumes.
    if (!isOnceStartCheckingPlacementValidity) {
        Volume(confinedAreaStore, minBoundsStore, maxBoundsStore);
        Volume(confinedAreaStorage, minBoundsStorage, maxBoundsStorage);
        isProductsFurniture = decor.Get() != nullptr || (furniture.Get() && furniture->isProductsFurniture);
        isValid = isValidOnce = isNotValidOnce = false;
        isOnceStartCheckingPlacementValidity = true;
    }
    const eng::Vec3 point = placementFurnitureBounds->transform()->position();
    bool inside = isProductsFurniture ? InsideVolume(point, minBoundsStore, maxBoundsStore)
                                      : InsideVolume(point, minBoundsStorage, maxBoundsStorage);
    // The added areas are not cached, so their boxes are read afresh on each check. Being inside
    // one volume is enough, and only the centre point is tested: a piece may reach over an edge as
    // long as nothing is hit.
    for (const eng::Transform* area : isProductsFurniture ? addedAreasStore : addedAreasStorage) {
        eng::Vec3 min, max;
        Volume(area, min, max);
        inside = inside || (area && InsideVolume(point, min, max));
    }
    bool valid = false;
    if (inside) {
        // The half extents were measured unrotated, so the held rotation is passed in to turn the
        // box with the piece. The piece's own body is switched off while held and does not count
        // as a hit; triggers are ignored. Outside the volumes the query is skipped, since the
        // answer is already no.
        const auto hits = eng::Physics::OverlapBox(point, halfExtents, held->rotation(), overlapMask,
                                                   eng::QueryTriggerInteraction::Ignore);
        valid = hits.empty();
        isValid = valid;
    }
    // Materials and colours are touched only when the verdict changes. After a reset both latches
    // are false, so the first verdict gets through whichever way it falls.
    if (valid && !isValidOnce) ApplyLook(true);
    else if (!valid && !isNotValidOnce) ApplyLook(false);
}

void FurniturePlacementManager::ApplyLook(bool valid) {
    // The latches are set before any visual is looked up, so placing stays correctly gated even
    // for a piece without a grid or ghost meshes.
    isValidOnce = valid;
    isNotValidOnce = !valid;
    if (placementRackGrid && placementRackGrid->groundGridMeshRend) {
        const auto& mat = valid ? validMat : inValidMat;
        if (mat) placementRackGrid->groundGridMeshRend->setSharedMaterial(mat);
    }
    PlacementRackComponents* parts = furniture.Get() ? furniture->placementRackComponents
                                     : decor.Get()   ? decor->placementRackComponents
                                                     : nullptr;
    if (!parts) return;
    for (eng::MeshRenderer* r : parts->furnitureMeshrenderers)
        if (r) r->setColorOverride(valid ? validColor : inValidColor);
}

// The overlap box: the bounds of the unrotated piece.
void FurniturePlacementManager::Measure(eng::Transform* root) {
    const eng::Quat saved = root->rotation();
    // World bounds are axis-aligned and grow when a piece is turned: a 2 by 1 footprint at 45
    // degrees would measure about 2.12 each way. Measuring at identity gives the true size, and
    // the saved rotation is put back before anyone else reads it.
    root->setRotation(eng::kIdentityQuat);
    bounds = eng::Bounds{};
    if (placementFurnitureBounds) bounds = placementFurnitureBounds->worldBounds();
    halfExtents = bounds.size() * 0.5f;
    root->setRotation(saved);
}

// The piece's own body stops blocking the player and the overlap test while it is held.
void FurniturePlacementManager::SetBodySolid(bool solid) {
    // Finds the body through the held refs, so it has to run before those are cleared. A piece
    // with no collider is left as it is.
    eng::Collider* body = nullptr;
    if (Furniture* f = furniture.Get(); f && f->racksHolder && f->racksHolder->rackMesh)
        body = f->racksHolder->rackMesh->myCollider;
    else if (Decor* d = decor.Get(); d && d->decorInteractable)
        body = d->decorInteractable->GetComponent<eng::Collider>();
    if (body) body->setEnabled(solid);
}

// Exactly one of furniture and decor must already be set: when furniture is empty, decor is
// dereferenced without a test.
void FurniturePlacementManager::Take(eng::Transform* root, bool fromBox) {
    PlacementRackComponents* parts = furniture.Get() ? furniture->placementRackComponents : decor->placementRackComponents;
    placementFurnitureBounds = parts ? parts->placementFurnitureBounds : nullptr;
    placementRackGrid = parts ? parts->placementRackGrid : nullptr;
    if (!fromBox && parts) parts->gameObject()->SetActive(true);
    Measure(root);
    if (fromBox && parts) parts->gameObject()->SetActive(true);
    if (Furniture* f = furniture.Get(); f && f->racksHolder) f->racksHolder->OnPickedForPlacement();
    if (Decor* d = decor.Get(); d && d->decorInteractable) d->decorInteractable->SetActive(false);
    // The body goes off before the first validity check below, otherwise the piece would collide
    // with itself and read as invalid.
    SetBodySolid(false);
    isOnceStartCheckingPlacementValidity = false;
    isValidOnce = isNotValidOnce = false;
    ShowPlacementButtons(true);
    if (sellFurnitureCanvas) {
        // The callbacks hold a Ref instead of a raw pointer, and each checks it first, so a click
        // or a finished tween after this component is gone does nothing.
        eng::Ref<FurniturePlacementManager> self(this);
        if (eng::ui::Button* sell = sellFurnitureCanvas->sellBttn) {
            // The same button serves every hold. Without clearing it, each take would add another
            // listener and one click would fire them all.
            sell->onClick.RemoveAllListeners();
            sell->onClick.AddListener([self] {
                if (auto* s = self.Get()) s->ShowSellingPanel();
            });
            sell->gameObject()->SetActive(true);
        }
        Show(sellFurnitureCanvas->cancelBttn, true);
        // The box handler binds cancel to closing the box when the piece came out of one.
        if (eng::ui::Button* cancel = sellFurnitureCanvas->cancelBttn; cancel && !fromBox) {
            cancel->onClick.RemoveAllListeners();
            cancel->onClick.AddListener([self] {
                if (auto* s = self.Get()) s->OnCancelClicked();
            });
        }
    }
    if (fromBox) {
        // The late update skips this work while nothing is held, so the forward point may be stale
        // and is refreshed before the piece is put there.
        UpdateHoldingDistance();
        const eng::Transform* camRoot = playerController ? playerController->playerCamRoot : nullptr;
        playerYRotation = camRoot ? camRoot->eulerAngles().y : 0.f;
        // An unpacked piece starts square to the room: a camera yaw of 100 gives 90.
        snappedYRotation = SnapYawToQuarter(playerYRotation);
        // The resting height is read before the next statement sinks the piece, because the
        // fallback uses its current position.
        const float restY = parts ? parts->placementRackYPos : root->position().y;
        root->SetPositionAndRotation({forwardPosition.x, root->position().y - kRiseDepth, forwardPosition.z},
                                     eng::Euler({0.f, snappedYRotation, 0.f}));
        if (soundManager) soundManager->PlayFurniturePlace();
        rising_ = true;
        // Follow would overwrite the tween's position every frame, so it stays off until the rise
        // is done. The x and z of the target are fixed now; looking around during the rise has no
        // effect until Follow takes over.
        canMoveF = false;
        eng::Ref<FurniturePlacementManager> self(this);
        tw::Move(root, {forwardPosition.x, restY, forwardPosition.z}, kRiseSeconds).OnComplete([self, restY] {
            FurniturePlacementManager* s = self.Get();
            if (!s) return;
            s->rising_ = false;
            eng::Transform* held = s->Held();
            if (!held) return;  // closed back into its box meanwhile
            s->placementFurnitureYPos = restY;
            s->GroundGridsState(true);
            s->CheckPlacementValidity();
            // The return pose is taken after the rise, so it holds the piece at floor height and
            // not at the sunken start.
            s->pickedFTempPos = held->position();
            s->pickedFTempRot = held->rotation();
            s->canMoveF = true;
        });
        return;
    }
    placementFurnitureYPos = parts ? parts->placementRackYPos : root->position().y;
    if (soundManager) soundManager->PlayFurniturePlace();
    GroundGridsState(true);
    CheckPlacementValidity();
    // The piece has not moved yet, as Measure restored its rotation. The pose must be stored
    // before canMoveF is set, because from the next late update on Follow carries it away.
    pickedFTempPos = root->position();
    pickedFTempRot = root->rotation();
    canMoveF = true;
}

void FurniturePlacementManager::StartPlacingFurniture(Furniture* f) {
    // A second take while a piece is held is ignored, so the current piece and its return pose
    // cannot be overwritten.
    if (!f || IsHolding()) return;
    furniture = eng::Ref<Furniture>(f);
    Take(f->transform(), false);
}

void FurniturePlacementManager::StartPlacingDecor(Decor* d) {
    if (!d || IsHolding()) return;
    decor = eng::Ref<Decor>(d);
    isDecor = true;
    Take(d->transform(), false);
}

void FurniturePlacementManager::StartPlacingFurnitureBoxOpen(Furniture* f) {
    if (!f || IsHolding()) return;
    furniture = eng::Ref<Furniture>(f);
    Take(f->transform(), true);
}

void FurniturePlacementManager::StartPlacingDecorBoxOpen(Decor* d) {
    if (!d || IsHolding()) return;
    decor = eng::Ref<Decor>(d);
    isDecor = true;
    Take(d->transform(), true);
}

void FurniturePlacementManager::BindPlacementButtons(bool decor) {
    GameplayCanvas* hud = gameplayCanvas;
    // Falls back to the reference manager so that the buttons can be bound before Start has stored
    // the canvas.
    if (!hud && ReferenceManager::Instance()) hud = ReferenceManager::Instance()->GameplayCanvas;
    if (!hud) return;
    eng::Ref<FurniturePlacementManager> self(this);
    auto bind = [self](eng::ui::Button* b, void (FurniturePlacementManager::*fn)()) {
        if (!b) return;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self, fn] {
            if (FurniturePlacementManager* s = self.Get()) (s->*fn)();
        });
        b->gameObject()->SetActive(true);
    };
    // Here decor is the parameter, which hides the member of the same name. The choice is made at
    // binding time, so the buttons must be bound again for each kind of piece.
    bind(hud->placeFurnitureBttn, decor ? &FurniturePlacementManager::PlaceDecor : &FurniturePlacementManager::PlaceFurniture);
    bind(hud->rotateLeftBttn, &FurniturePlacementManager::RotateLeft90);
    bind(hud->rotateRightBttn, &FurniturePlacementManager::RotateRight90);
    Show(hud->placeBoxBttn, false);
}

void FurniturePlacementManager::PickUpForMoving(Furniture* f, Decor* d) {
    BindPlacementButtons(d != nullptr);
    if (interactionManager) {
        interactionManager->ResetRaycast();
        // Cleared after the reset, so targeting is off for the hold whatever the reset leaves it
        // at.
        interactionManager->castRay = false;
    }
    if (d) StartPlacingDecor(d);
    else StartPlacingFurniture(f);
}

// Covers the store grid and the grids of recorded pieces from three sources. Storage racks are
// reached through the storage room's callback, which may be unset. A piece fresh from its box is
// in none of the lists until Place records it.
void FurniturePlacementManager::GroundGridsState(bool state) {
    if (storeTablesGrid) storeTablesGrid->SetActive(state);
    auto grid = [state](eng::GameObject* g) {
        if (g) g->SetActive(state);
    };
    if (furnitureManager)
        for (const auto& f : furnitureManager->sessionFurnitureList)
            if (f) grid(f->groundGrid);
    if (storage.present)
        for (Furniture* f : storage.present())
            if (f) grid(f->groundGrid);
    if (decorManager)
        for (const auto& d : decorManager->sessionDecorList)
            if (d) grid(d->groundGrid);
}

void FurniturePlacementManager::PlaceFurniture() {
    // isValidOnce is the verdict of the latest check. It can already be true during the rise, so
    // rising_ has to be tested as well.
    if (!furniture.Get() || !isValidOnce || rising_ || selling_) return;
    Place(true);
}

void FurniturePlacementManager::PlaceDecor() {
    if (!decor.Get() || !isValidOnce || rising_ || selling_) return;
    Place(true);
}

// The cancel variants skip the validity gate because the piece is back at the pose it was taken
// from. They test the ref again because they run at the end of a tween, when the piece may no
// longer be held.
void FurniturePlacementManager::PlaceFurnitureCancel() {
    if (furniture.Get()) Place(false);
}

void FurniturePlacementManager::PlaceDecorCancel() {
    if (decor.Get()) Place(false);
}

// The shared ending for placing and cancelling. A cancelled piece is therefore recorded again too,
// at its old pose. The refs are needed by nearly every step here and are cleared last.
void FurniturePlacementManager::Place(bool /*checkValid*/) {
    if (interactionManager) interactionManager->ResetRaycast();
    if (gameplayCanvas) {
        Show(gameplayCanvas->placeFurnitureBttn, false);
        Show(gameplayCanvas->rotateLeftBttn, false);
        Show(gameplayCanvas->rotateRightBttn, false);
    }
    SetBodySolid(true);
    if (Furniture* f = furniture.Get()) {
        if (f->racksHolder) f->racksHolder->OnPlaced();
        if (f->placementRackComponents) f->placementRackComponents->gameObject()->SetActive(false);
        // Storage racks are recorded only through the storage room's callback and never enter the
        // furniture manager's list.
        if (f->isStorageFurniture) {
            if (storage.placed) storage.placed(f);
        } else if (furnitureManager) {
            furnitureManager->AssignFurnitureDataKVPValue(f);
            if (!Listed(furnitureManager->sessionFurnitureList, f)) furnitureManager->sessionFurnitureList.emplace_back(f);
        }
    } else if (Decor* d = decor.Get()) {
        if (d->decorInteractable) d->decorInteractable->SetActive(true);
        if (d->placementRackComponents) d->placementRackComponents->gameObject()->SetActive(false);
        if (decorManager) {
            decorManager->AssignDecorDataKVPValue(d);
            if (!Listed(decorManager->sessionDecorList, d)) decorManager->sessionDecorList.emplace_back(d);
        }
    }
    if (soundManager) soundManager->PlayFurniturePlace();
    if (uiCanvases) uiCanvases->VibrateAndSoundBttn(false);
    // Runs after the piece has joined its list, so its own floor grid is switched off with the
    // others.
    GroundGridsState(false);
    if (interactionManager) interactionManager->ResetRaycast();
    isOnceStartCheckingPlacementValidity = false;
    // Comes before the place-box button is decided, because it clears carriedBox: once an unpacked
    // piece stands, its box is gone and the button stays hidden.
    RemoveCarriedFurnitureBox();
    // A box shows its place button only while it is carried.
    if (gameplayCanvas && playerController)
        Show(gameplayCanvas->placeBoxBttn, playerController->isCarryingBox && playerController->carriedBox);
    RebuildNavigation();
    ResetOnBoxClosedAndPlaced();
}

// The box an unpacked piece came out of leaves the box registry for good.
void FurniturePlacementManager::RemoveCarriedFurnitureBox() {
    BoxInteractable* carried = playerController ? playerController->carriedBox : nullptr;
    // Does nothing when a standing piece was merely moved, or when the carried box is not a
    // furniture box, so it can be called at every ending.
    if (!carried || !carried->isFurnitureBox || !carried->box_) return;
    Box* box = carried->box_;
    if (boxesManager) {
        boxesManager->DestroyBoxFromList(box, box->boxDataKVP);
        if (boxesManager->boxesDataListForSaving.empty()) PrefsManager::setNumOfInstBoxes(0);
    }
    // The player's pointer is dropped before the box is destroyed, so nothing reads it afterwards.
    playerController->carriedBox = nullptr;
    engine().Destroy(box->gameObject());
}

void FurniturePlacementManager::Rotate(float step) {
    eng::Transform* t = Held();
    if (!t || selling_) return;
    currentY = SnapYawToQuarter(t->eulerAngles().y);
    // The target is worked out from the yaw at this instant, even in the middle of a turn. In a
    // right turn from 0, a second tap at 30 snaps to 0 and aims at 90 again, while one at 60 snaps
    // to 90 and aims at 180.
    targetY = QuarterTurnTarget(t->eulerAngles().y, step);
    tw::Rotate(t, {0.f, targetY, 0.f}, kTurnSeconds, tw::RotateMode::Fast);
    if (soundManager) soundManager->PlayFurniturePlace();
    if (uiCanvases) uiCanvases->VibrateAndSoundBttn(false);
}

void FurniturePlacementManager::OnCancelClicked() {
    eng::Transform* t = Held();
    if (!t || rising_ || selling_) return;
    if (uiCanvases) uiCanvases->VibrateAndSoundBttn(true);
    // Follow has to stop, or it would pull the piece back in front of the player on every frame of
    // the return.
    canMoveF = false;
    if (gameplayCanvas) Show(gameplayCanvas->placeFurnitureBttn, false);
    // Ends a quarter turn still in progress, which would otherwise compete with the rotation back.
    tw::Kill(t);
    eng::Ref<FurniturePlacementManager> self(this);
    const bool wasDecor = decor.Get() != nullptr;
    tw::Move(t, pickedFTempPos, kCancelMoveSeconds).OnComplete([self, wasDecor] {
        FurniturePlacementManager* s = self.Get();
        if (!s) return;
        if (wasDecor) s->PlaceDecorCancel();
        else s->PlaceFurnitureCancel();
    });
    tw::RotateQuaternion(t, pickedFTempRot, kCancelTurnSeconds);
}

void FurniturePlacementManager::ShowSellingPanel() {
    Boughtable* line = furniture.Get() ? furniture->boughtable : decor.Get() ? decor->boughtable : nullptr;
    if (!line) return;
    if (sellFurnitureCanvas) sellFurnitureCanvas->ShowSellingPanel(line);
    // Kept until OnSold pays it out, so the panel has to be shown before a sale is confirmed. The
    // reset at the end of each hold sets it back to 0.
    sellingPrice = FurnitureSellingPrice(line->perBoxPrice);
}

void FurniturePlacementManager::OnSold() {
    eng::Transform* t = Held();
    if (!t || rising_ || selling_) return;  // a second tap on confirm sells nothing more
    // Raised before anything else, so placing, turning, cancelling and a second sale are all
    // refused during the shrink.
    selling_ = true;
    if (sellFurnitureCanvas) sellFurnitureCanvas->CloseSellingPanel();
    canMoveF = false;
    // The canvas stays while the panel closes; the piece's end hides it.
    if (sellFurnitureCanvas) {
        Show(sellFurnitureCanvas->sellBttn, false);
        Show(sellFurnitureCanvas->cancelBttn, false);
    }
    if (gameplayCanvas) {
        Show(gameplayCanvas->rotateLeftBttn, false);
        Show(gameplayCanvas->rotateRightBttn, false);
    }
    tw::Kill(t);
    // An unpacked piece can be sold without ever being placed, so its box is removed here too.
    // That also clears carriedBox for the button test at the end of the sale.
    RemoveCarriedFurnitureBox();
    GameEventsAnalytics::Report_CurrencySource("InGameSales", "InGameFurnitureSale", "InGameFurnitureSale",
                                               "InGameFurnitureSale");
    eng::Ref<FurniturePlacementManager> self(this);
    // Records, payment and destruction wait until the shrink ends. The refs still hold the piece
    // until then, which is how the callback knows what was sold.
    tw::Scale(t, 0.f, kSellShrinkSeconds).OnComplete([self] {
        FurniturePlacementManager* s = self.Get();
        if (!s) return;
        std::string designEvent;
        eng::GameObject* sold = nullptr;
        Furniture* f = s->furniture.Get();
        if (Decor* d = s->decor.Get()) {
            if (DecorManager* dm = s->decorManager) {
                // The list entry and the saved record go first, while the piece still exists to be
                // compared and identified; its object is destroyed further down.
                std::erase_if(dm->sessionDecorList, [d](const eng::Ref<Decor>& r) { return r.Get() == d; });
                dm->DeleteDecorFromSaveData(d);
                dm->SaveDecorDataInstanly();
            }
            designEvent = "Decor_Sold_Index_" + std::to_string(d->myIndexInDecorManager);
            sold = d->gameObject();
        } else if (f && f->isStorageFurniture) {
            if (s->storage.sold) s->storage.sold(f);
            designEvent = "StorageFurniture_Sold_Index_" + std::to_string(f->myIndexInStorageFurnitureManager);
            sold = f->gameObject();
        } else if (f) {
            if (FurnitureManager* fm = s->furnitureManager) {
                std::erase_if(fm->sessionFurnitureList, [f](const eng::Ref<Furniture>& r) { return r.Get() == f; });
                fm->DeleteFurnitureFromSaveData(f);
                fm->SaveFurnitureDataInstantly();
            }
            designEvent = "Furniture_Sold_Index_" + std::to_string(f->myIndexInFurnitureManager);
            sold = f->gameObject();
        }
        if (s->gameplayCanvas) Show(s->gameplayCanvas->placeFurnitureBttn, false);
        // Paid in cents: what the panel showed.
        const long long cents = eng::ToCents(PrefsManager::playerCash()) + eng::RoundToWholeCents(s->sellingPrice);
        PrefsManager::setPlayerCash(static_cast<float>(static_cast<double>(cents) / 100.0));
        if (s->interactionManager) s->interactionManager->ResetRaycast();
        s->GroundGridsState(false);
        s->isOnceStartCheckingPlacementValidity = false;
        if (s->soundManager) s->soundManager->PlayFurniturePlace();
        // For a decor sale f is null, so this block concerns shop-floor furniture alone. It must
        // run before the object is destroyed.
        if (f && !f->isStorageFurniture) {
            f->UpdateShoppingRacks(false);
            if (f->isFirst) PrefsManager::setFirstFurnitureSold(1);
            if (f->isSecond) PrefsManager::setSecondFurnitureSold(1);
        }
        if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(designEvent);
        if (s->gameplayCanvas && s->playerController)
            Show(s->gameplayCanvas->placeBoxBttn, s->playerController->isCarryingBox && s->playerController->carriedBox);
        if (sold) s->engine().Destroy(sold);
        s->RebuildNavigation();
        s->ResetOnBoxClosedAndPlaced();
    });
}

// Only visibility changes: the refs stay set, so the piece still counts as held and the hold
// resumes where it was. With nothing held the canvas is left alone.
void FurniturePlacementManager::SetPlacingFurnitureState(bool state) {
    if (Furniture* f = furniture.Get()) f->gameObject()->SetActive(state);
    else if (Decor* d = decor.Get()) d->gameObject()->SetActive(state);
    else return;
    if (furniturePlaceCanvas) furniturePlaceCanvas->SetActive(state);
}

void FurniturePlacementManager::ShowPlacementButtons(bool state) {
    if (furniturePlaceCanvas) furniturePlaceCanvas->SetActive(state);
    // The place button stands where the action button does: one shows at a time.
    if (gameplayCanvas) Show(gameplayCanvas->actionBttn, !state);
}

// Safe to call with nothing held. Emptying the refs is what stops the late update and allows the
// next take; the rest clears per-hold state so that no pose, price or flag leaks into the next
// piece. Hiding the placement canvas also brings the action button back.
void FurniturePlacementManager::ResetOnBoxClosedAndPlaced() {
    ResetBools();
    isDecor = false;
    isOnceStartCheckingPlacementValidity = false;
    decor = {};
    furniture = {};
    canMoveF = false;
    rising_ = false;
    selling_ = false;
    sellingPrice = 0;
    pickedFTempPos = eng::Vec3{0.f};
    pickedFTempRot = eng::kIdentityQuat;
    placementFurnitureBounds = nullptr;
    placementRackGrid = nullptr;
    ShowPlacementButtons(false);
}

void FurniturePlacementManager::SetAddedAreas(bool store, std::vector<eng::Transform*> areas) {
    (store ? addedAreasStore : addedAreasStorage) = std::move(areas);
    // The given list replaces the old one. Clearing the flag makes a held piece's next check start
    // over and repaint it.
    isOnceStartCheckingPlacementValidity = false;
}

std::vector<eng::Transform*> FurniturePlacementManager::PlacementAreas(bool store) const {
    std::vector<eng::Transform*> out{store ? confinedAreaStore : confinedAreaStorage};
    for (eng::Transform* t : store ? addedAreasStore : addedAreasStorage) out.push_back(t);
    // The base area comes first and may be null, as may any added one. Nulls are dropped here, so
    // the result can be empty but its entries need no test.
    std::erase(out, nullptr);
    return out;
}

void FurniturePlacementManager::ResetBools() { isValid = isValidOnce = isNotValidOnce = false; }

void FurniturePlacementManager::RebuildNavigation() {
    if (StoreLayout* store = StoreLayout::Find()) store->RebuildNavMesh();
}

FurniturePlacementManager* BuildFurniturePlacementManager(eng::Engine& e, ReferenceManager& refs) {
    auto* m = e.CreateObject("FurniturePlacementManager")->AddComponent<FurniturePlacementManager>();
    // The layers that block placement. An object on any other layer can be overlapped freely.
    m->overlapMask = eng::LayerMask(GameLayers::Mask(GameLayers::kDefault) | GameLayers::Mask(GameLayers::kFurniture) |
                                    GameLayers::Mask(GameLayers::kInteractable) | GameLayers::Mask(GameLayers::kBox));
    // The colours are read before the materials below copy them. A colour missing from the canvas
    // file keeps the default set in the class.
    if (const auto spec = ReadGameCanvas(kSellFurnitureCanvasFile)) {
        m->validColor = spec->ColorValue("validColor", eng::ui::Color::FromVec4(m->validColor)).ToVec4();
        m->inValidColor = spec->ColorValue("inValidColor", eng::ui::Color::FromVec4(m->inValidColor)).ToVec4();
    }
    m->validMat = std::make_shared<eng::Material>();
    m->validMat->name = "PlacementValid";
    m->validMat->color = m->validColor;
    m->validMat->unlit = true;
    m->inValidMat = std::make_shared<eng::Material>();
    m->inValidMat->name = "PlacementInvalid";
    m->inValidMat->color = m->inValidColor;
    m->inValidMat->unlit = true;
    if (StoreLayout* store = StoreLayout::Find()) {
        m->confinedAreaStore = store->shopFloorArea;
        m->confinedAreaStorage = store->storageArea;
        if (eng::Transform* area = store->shopFloorArea) {
            // The store's floor grid, on the shop floor under the held piece.
            eng::GameObject* grid = e.CreateObject("StoreTablesGrid");
            const eng::Vec3 size = area->localScale();
            // The floor is the area's centre less half its height. For a centre at 1.5 and a
            // height of 3 the grid sits at 0.005; being 0.002 thick it spans 0.004 to 0.006, clear
            // of the floor surface so that the two do not flicker.
            grid->transform()->setPosition({area->position().x, area->position().y - size.y * 0.5f + 0.005f,
                                            area->position().z});
            grid->transform()->setLocalScale({size.x, 0.002f, size.z});
            auto* r = grid->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.7f, 0.8f, 1.f, 0.18f});
            r->material().unlit = true;
            // Hidden until a piece is taken; GroundGridsState switches it from then on.
            grid->SetActive(false);
            m->storeTablesGrid = grid;
        }
    }
    refs.furniturePlacementManager = m;
    return m;
}

}  // namespace garmora
