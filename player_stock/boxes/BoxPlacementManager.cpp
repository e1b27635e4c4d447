/*
 * Turns the carried box into a movable ghost and back again. A change of the carried box starts a
 * timer that shows the place button, and its click leads to StartPlacingBox. From then on
 * LateUpdate sets the distance, moves the box and tests for overlaps, leaving the verdict in
 * isValidOnce for PlaceBox to read. Placing, cancelling and losing the box all end in
 * ResetOnBoxClosedAndPlaced. The box reference doubles as the sign that a placement runs, so it is
 * cleared after the steps that still need it. The camera probe at the end works on its own.
 */
#include "player_stock/boxes/BoxPlacementManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxLayoutTable.h"
#include "player_stock/boxes/BoxPlacementCanvas.h"
#include "player_stock/boxes/PlacementBoxComponents.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/GameLayers.h"

namespace garmora {

namespace tw = eng::tween;

namespace {

// Two timer names for the same action: the first is used after a change of the carried box, the
// second after a cancelled placement.
constexpr const char* kTurnOnPlaceBttn = "TurnOnPlaceBttn";
constexpr const char* kTurnOnPlaceBttn_ = "TurnOnPlaceBttn_";
constexpr float kTableMarkerThickness = 0.01f;
const eng::Vec4 kTableMarkerColor{0.85f, 0.9f, 1.f, 0.3f};

// A null button is skipped, so callers can pass a canvas field without checking it first.
void Show(eng::ui::Button* b, bool state) {
    if (b) b->gameObject()->SetActive(state);
}

// Joins the layers into one bit mask. A name that gives no layer (a negative index) is left out, a
// repeated name changes nothing, and an empty list gives a mask of 0.
eng::LayerMask MaskOf(const std::vector<std::string>& names) {
    std::uint32_t bits = 0;
    for (const std::string& n : names)
        if (const int layer = GameLayers::FromName(n); layer >= 0) bits |= GameLayers::Mask(layer).value;
    return eng::LayerMask(bits);
}

}  // namespace

// With a surface at 0.8, an offset of 0.02 and a box 0.4 high, the result is 0.8 - 0.02 + 0.2 =
// 0.98. Half the height is added because the box is built around its centre. Without a hit hitY is
// not used, so the caller may pass whatever the hit record holds.
float BoxGhostHeight(bool hit, float hitY, float groundOffset, float boxHeight, float noGroundY) {
    return hit ? hitY - groundOffset + boxHeight * 0.5f : noGroundY;
}

void BoxPlacementManager::Configure(const BoxPlacementSettings& settings) {
    rayOriginY = settings.rayOriginY;
    raycastDistance = settings.raycastDistance;
    groundLayer = MaskOf(settings.groundLayers);
    overlapMask = MaskOf(settings.overlapLayers);
}

// Without the registry nothing is looked up or bound. A player controller or camera that was set
// beforehand is kept; the registry fills in the missing ones.
void BoxPlacementManager::Start() {
    referenceManager = ReferenceManager::Instance();
    if (!referenceManager) return;
    gameplayCanvas = referenceManager->GameplayCanvas;
    soundManager = referenceManager->SoundManager;
    uiCanvases = referenceManager->UICanvases;
    interactionManager = referenceManager->InteractionManager;
    if (!playerController) playerController = referenceManager->PlayerController;
    if (!playerCamera && playerController && playerController->playerCam)
        playerCamera = playerController->playerCam->transform();
    // The click handlers hold a Ref instead of a plain pointer, so a click that comes after the
    // manager is gone finds null and does nothing.
    eng::Ref<BoxPlacementManager> self(this);
    auto bind = [self](eng::ui::Button* b, void (BoxPlacementManager::*call)()) {
        if (!b) return;
        // Earlier listeners are dropped first, so one click runs one handler even if the button
        // was bound before.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self, call] {
            if (BoxPlacementManager* s = self.Get()) (s->*call)();
        });
    };
    if (gameplayCanvas) bind(gameplayCanvas->placeBoxBttn, &BoxPlacementManager::OnPlaceBoxBttnClicked);
    if (BoxPlacementCanvas* panel = boxPlacementCanvas) {
        // The panel's tints replace the manager's own defaults; without a panel those defaults
        // stay in use.
        validColor = panel->validColor;
        inValidColor = panel->inValidColor;
        bind(panel->placeBttn, &BoxPlacementManager::PlaceBox);
        bind(panel->cancelBttn, &BoxPlacementManager::OnCancelClicked);
        bind(panel->rotateRightBttn, &BoxPlacementManager::RotateRight90);
        bind(panel->rotateLeftBttn, &BoxPlacementManager::RotateLeft90);
    }
}

void BoxPlacementManager::OnEnable() {
    PlayerController::onPlayerBoxUpdated.Subscribe(this, [this] { OnPlayerBoxUpdated(); });
}

void BoxPlacementManager::OnDisable() { PlayerController::onPlayerBoxUpdated.Unsubscribe(this); }

void BoxPlacementManager::ShowPlaceBttn(bool state) {
    if (gameplayCanvas) Show(gameplayCanvas->placeBoxBttn, state);
}

// ---- the place button

void BoxPlacementManager::OnPlayerBoxUpdated() {
    // The tutorial leaves before the reference is updated, so currentBoxInteractableComponent
    // keeps its earlier value there.
    if (GameConstants::isTutorial) return;
    currentBoxInteractableComponent = eng::Ref<BoxInteractable>(playerController ? playerController->carriedBox : nullptr);
    // Drops a timer still running from the previous change. If the box changes again after 0.3 s,
    // the half second starts over instead of the button showing 0.2 s later.
    CancelInvoke();
    if (currentBoxInteractableComponent.Get())
        Invoke(kTurnOnPlaceBttn, kPlaceButtonDelay, [this] { TurnOnPlaceBttn(); });
    else
        ShowPlaceBttn(false);
}

// The conditions are tested when the timer fires, not when it was started: within that half second
// the box may have been put down or its placement begun.
void BoxPlacementManager::TurnOnPlaceBttn() {
    ShowPlaceBttn(playerController && playerController->isCarryingBox && !IsPlacing() && !GameConstants::isTutorial);
}

void BoxPlacementManager::TurnOnPlaceBttn_() { TurnOnPlaceBttn(); }

void BoxPlacementManager::OnPlaceBoxBttnClicked() {
    BoxInteractable* carried = currentBoxInteractableComponent.Get();
    if (!carried || !carried->box_ || IsPlacing()) return;
    // Only the box in the hands, once it has come to rest there.
    if (!carried->isBoxPicked || !carried->pickTweenDone() || !playerController ||
        playerController->carriedBox != carried)
        return;
    StartPlacingBox(carried->box_);
}

// ---- entering placement

void BoxPlacementManager::StartPlacingBox(Box* b) {
    // A second call during a placement is ignored, so the box, sizes and offsets of the running
    // one are not overwritten.
    if (!b || IsPlacing()) return;
    auto* parts = b->GetComponent<PlacementBoxComponents>();
    // The ghost's parts are checked before anything is changed, so a box without them stays in the
    // hands as it was.
    if (!parts || !parts->placementBoxBounds || !b->placementBox) {
        GM_WARN("box ", b->gameObject()->name(), ": no placement ghost");
        return;
    }
    // From here on IsPlacing() is true. The box and the bounds must be set before the first
    // validity check below, which returns early without them.
    box = eng::Ref<Box>(b);
    placementBoxBounds = parts->placementBoxBounds;
    groundOffset = parts->groundOffset;
    placementBoxYPos = parts->placementBoxYPos;
    boxHeight = parts->boxHeight;
    if (gameplayCanvas) {
        ShowPlaceBttn(false);
        if (gameplayCanvas->throwBttnRedGO) gameplayCanvas->throwBttnRedGO->SetActive(false);
    }
    if (tablesMeshes) tablesMeshes->SetActive(true);
    eng::Transform* t = b->transform();
    rayDirection = eng::Vec3{0.f, -1.f, 0.f};
    boxOrientation = tempRotBox = t->rotation();
    // The ghost's size is that of the unrotated box.
    t->setRotation(eng::kIdentityQuat);
    b->placementBox->SetActive(true);
    // World bounds are aligned to the axes and grow when the box is turned: a 0.6 by 0.4 footprint
    // at 45 degrees would measure about 0.71 by 0.71. That is why the rotation is taken off for
    // this moment and put back right after.
    bounds = placementBoxBounds->worldBounds();
    halfExtents = bounds.size() * 0.5f;
    t->setRotation(tempRotBox);
    if (b->realBox) b->realBox->SetActive(false);
    if (soundManager) soundManager->PlayFurniturePlace();
    // A first verdict at the pose in the hands, so the ghost has a tint before the first late
    // update moves it.
    CheckPlacementValidity();
    pickedBoxTempPos = t->position();
    pickedBoxTempRot = t->rotation();
    // A tween still running on the box would go on writing its transform and work against MoveBox,
    // so it is ended before the box leaves its parent.
    tw::Kill(t);
    t->SetParent(nullptr, true);
    t->setRotation(eng::kIdentityQuat);  // every placement starts axis-aligned
    BoxInteractable* bi = b->boxInteractable;
    // The products are switched by their own call, separately from the real box hidden above;
    // PlaceBox makes the matching call with true.
    if (b->isProductsBox && bi) bi->BoxProductsState(false, false);
    if (gameplayCanvas) {
        Show(gameplayCanvas->throwBttn, false);
        Show(gameplayCanvas->openBoxBttn, false);
        Show(gameplayCanvas->closeBoxBttn, false);
        if (gameplayCanvas->takeProductFromRackBttn) gameplayCanvas->takeProductFromRackBttn->gameObject()->SetActive(false);
    }
    if (interactionManager) {
        interactionManager->ResetRaycast();
        interactionManager->castRay = false;
    }
    canMoveBox = true;
    // The box reference turns null by itself when the box is destroyed, but this flag does not.
    // LateUpdate recognises a lost placement by the flag being set while the reference is empty.
    placing_ = true;
    TurnOnPlacementCanvas(true);
}

// The box went while it was being placed (sold with a storage unit, discarded): the panel, the
// table surfaces and targeting are given back.
void BoxPlacementManager::EndLostPlacement() {
    // Clears placing_ as well, so this clean-up runs once and not again on the next late frame.
    // The steps here do not touch the box, which no longer exists.
    ResetOnBoxClosedAndPlaced();
    TurnOnPlacementCanvas(false);
    if (tablesMeshes) tablesMeshes->SetActive(false);
    if (interactionManager) interactionManager->ResetRaycast();
}

void BoxPlacementManager::TurnOnPlacementCanvas(bool state) {
    if (boxPlacementCanvas) boxPlacementCanvas->gameObject()->SetActive(state);
    // The panel's place button stands where the action button does: one shows at a time.
    if (gameplayCanvas) Show(gameplayCanvas->actionBttn, !state);
}

// ---- every late frame while placing

void BoxPlacementManager::LateUpdate() {
    if (!IsPlacing()) {
        if (placing_) EndLostPlacement();
        return;
    }
    // The order matters: the distance feeds the move, and the overlap test must see the new
    // position, or the tint and the verdict PlaceBox relies on would be one frame behind.
    SetDistanceFromLookAngle();
    if (canMoveBox) MoveBox();
    CheckPlacementValidity();
}

void BoxPlacementManager::SetDistanceFromLookAngle() {
    const float angle = playerCamera ? playerCamera->eulerAngles().x : 0.f;
    // Brings an angle of 0 to 360 into -180 to 180. A reading of 330 becomes -30, and
    // normalizedPitch is then 0.33. The distance is worked out from the raw angle.
    cameraPitch = angle > 180.f ? angle - 360.f : angle;
    normalizedPitch = -std::clamp(cameraPitch / 90.f, -1.f, 1.f);
    radius = HoldingDistance(angle, kBoxFarthest);
}

void BoxPlacementManager::MoveBox() {
    Box* b = box.Get();
    // Without a player or a camera root the ghost stays where it is, and the validity test still
    // runs there.
    const eng::Transform* root = playerController ? playerController->playerCamRoot : nullptr;
    if (!b || !root) return;
    forwardPosition = root->position() + root->forward() * radius;
    // The cast starts at the fixed height rayOriginY above the point ahead, whatever height the
    // camera looks at. It goes down by at most raycastDistance, so surfaces outside that span are
    // not found.
    rayOrigin = {forwardPosition.x, rayOriginY, forwardPosition.z};
    eng::Transform* t = b->transform();
    boxOrientation = t->rotation();
    // Sweeps the whole footprint, turned like the box, instead of a thin ray, so the ghost rises
    // onto a table edge as soon as a part of the box is over it.
    const bool found = eng::Physics::BoxCast(rayOrigin, halfExtents, rayDirection, &hit, boxOrientation,
                                             raycastDistance, groundLayer, eng::QueryTriggerInteraction::Ignore);
    groundY = BoxGhostHeight(found, hit.point.y, groundOffset, boxHeight, placementBoxYPos);
    t->setPosition({forwardPosition.x, groundY, forwardPosition.z});
}

void BoxPlacementManager::CheckPlacementValidity() {
    Box* b = box.Get();
    if (!b || !placementBoxBounds) return;
    // The first check of a placement clears both flags, which makes ApplyValidity write a tint
    // whichever way the test turns out.
    if (!isOnceStartCheckingPlacementValidity) {
        ResetBools();
        isOnceStartCheckingPlacementValidity = true;
    }
    const auto hits = eng::Physics::OverlapBox(placementBoxBounds->transform()->position(), halfExtents,
                                               b->transform()->rotation(), overlapMask,
                                               eng::QueryTriggerInteraction::Ignore);
    // One overlapping collider on the masked layers is enough to make the spot invalid; triggers
    // are ignored.
    ApplyValidity(hits.empty());
}

// Two flags are needed because there are three states: no tint yet (both false), valid shown and
// invalid shown. After a reset, free = false equals isValidOnce but also equals isNotValidOnce, so
// the early return is not taken and the first red is written.
void BoxPlacementManager::ApplyValidity(bool free) {
    isValid = free;
    if (free == isValidOnce && free != isNotValidOnce) return;  // this tint already shows
    isValidOnce = free;
    isNotValidOnce = !free;
    ++tintWrites;
    Box* b = box.Get();
    auto* parts = b ? b->GetComponent<PlacementBoxComponents>() : nullptr;
    if (!parts) return;
    for (eng::MeshRenderer* r : parts->boxMeshrenderers)
        if (r) r->setColorOverride(free ? validColor : inValidColor);
}

// ---- turning

void BoxPlacementManager::Rotate(float step) {
    Box* b = box.Get();
    if (!b) return;
    eng::Transform* t = b->transform();
    currentY = SnapYawToQuarter(t->eulerAngles().y);
    // The target is worked out from the yaw at the moment of the press, which may lie in the
    // middle of an earlier turn. The other two angles of the target are 0, so the box stays
    // upright.
    targetY = QuarterTurnTarget(t->eulerAngles().y, step);
    targetRot = {0.f, targetY, 0.f};
    tw::Rotate(t, targetRot, kTurnSeconds, tw::RotateMode::Fast);
    if (soundManager) soundManager->PlayFurniturePlace();
    if (uiCanvases) uiCanvases->VibrateAndSoundBttn(false);
}

// ---- placing

void BoxPlacementManager::PlaceBox() {
    Box* b = box.Get();
    // Uses the verdict of the last overlap test and makes no new one. After a reset the flag is
    // false, so nothing can be placed before a check has run.
    if (!b || !isValidOnce) return;
    BoxInteractable* bi = b->boxInteractable;
    tw::Kill(b->transform());  // a quarter turn still running ends where the ghost stands now
    if (b->isProductsBox && bi) bi->BoxProductsState(true, false);
    if (gameplayCanvas) Show(gameplayCanvas->placeFurnitureBttn, false);
    if (b->realBox) b->realBox->SetActive(true);
    if (b->placementBox) b->placementBox->SetActive(false);
    if (soundManager) soundManager->PlayFurniturePlace();
    if (uiCanvases) uiCanvases->VibrateAndSoundBttn(false);
    isOnceStartCheckingPlacementValidity = false;
    TurnOnPlacementCanvas(false);
    // Must run while the box reference is still set, since OnPlaced finds the interactable through
    // it.
    OnPlaced();
    if (interactionManager) interactionManager->ResetRaycast();
    if (bi && !bi->isBoxOpen && !bi->isFurnitureBox) {
        bi->OnCloseBoxClicked();
        // The open button belongs to the box in the hands, not to one left on the floor.
        if (gameplayCanvas && !(playerController && playerController->carriedBox == bi)) {
            Show(gameplayCanvas->openBoxBttn, false);
            Show(gameplayCanvas->closeBoxBttn, false);
        }
    }
    // Comes after OnPlaced and the button changes. It also drops pending timers, so an earlier
    // request to show the place button does not outlive the placement.
    ResetOnBoxClosedAndPlaced();
    if (tablesMeshes) tablesMeshes->SetActive(false);
}

void BoxPlacementManager::OnPlaced() {
    if (Box* b = box.Get(); b && b->boxInteractable) b->boxInteractable->OnPlaced();
}

// ---- cancelling

void BoxPlacementManager::OnCancelClicked() {
    Box* b = box.Get();
    if (!b) return;
    if (uiCanvases) uiCanvases->VibrateAndSoundBttn(true);
    // Stops the ghost from following the view, and the next line ends a turn in progress, so
    // neither moves the box once its interactable has been told of the cancel.
    canMoveBox = false;
    tw::Kill(b->transform());
    if (b->boxInteractable) b->boxInteractable->OnPlaceCancelled();
    PlaceBoxCancel();
}

void BoxPlacementManager::PlaceBoxCancel() {
    Box* b = box.Get();
    if (!b) return;
    if (interactionManager) interactionManager->ResetRaycast();
    if (b->realBox) b->realBox->SetActive(true);
    if (b->placementBox) b->placementBox->SetActive(false);
    if (soundManager) soundManager->PlayFurniturePlace();
    if (uiCanvases) uiCanvases->VibrateAndSoundBttn(false);
    if (interactionManager) interactionManager->ResetRaycast();
    isOnceStartCheckingPlacementValidity = false;
    // Boxes of furniture are skipped here; other boxes go back to the hands through the same call
    // as the open button.
    if (BoxInteractable* bi = b->boxInteractable; bi && !bi->isFurnitureBox) bi->OnOpenBoxClicked();
    ResetOnBoxClosedAndPlaced();
    TurnOnPlacementCanvas(false);
    if (tablesMeshes) tablesMeshes->SetActive(false);
    CancelInvoke();
    // Started after the reset, because the reset cancels timers and would drop this one too. By
    // the time it fires the box reference is empty, so TurnOnPlaceBttn no longer sees a running
    // placement.
    Invoke(kTurnOnPlaceBttn_, kPlaceButtonDelay, [this] { TurnOnPlaceBttn_(); });
}

// Shared end of a placement, whether placed, cancelled or lost. It resets the manager's own state;
// the panel, the table surfaces and the box's looks are left to the callers.
void BoxPlacementManager::ResetOnBoxClosedAndPlaced() {
    CancelInvoke();
    box = {};
    placing_ = false;
    ResetBools();
    isOnceStartCheckingPlacementValidity = false;
    canMoveBox = false;
    placementBoxBounds = nullptr;
    pickedBoxTempPos = eng::Vec3{0.f};
    pickedBoxTempRot = eng::kIdentityQuat;
}

void BoxPlacementManager::ResetBools() { isValid = isValidOnce = isNotValidOnce = false; }

// ---- the probe

void BoxPlacementRaycast::Start() {
    // An unknown name gives a negative index, and FixedUpdate then returns at once, leaving
    // canPlaceBox as it was.
    furnitureLayerMask = GameLayers::FromName(furnitureLayerMaskName);
    if (furnitureLayerMask < 0) GM_WARN("box placement probe: no layer \"", furnitureLayerMaskName, "\"");
}

void BoxPlacementRaycast::FixedUpdate() {
    if (!castRay || !mainCamera || furnitureLayerMask < 0) return;
    const eng::CameraRay ray = mainCamera->ViewportPointToRay({raycastDirection.x, raycastDirection.y});
    if (!eng::Physics::Raycast(ray, &hit, rayLength, GameLayers::Mask(furnitureLayerMask))) {
        // A miss changes this flag but leaves hitObject and raycastHit alone, so they still
        // describe the last hit.
        canPlaceBox = true;
        return;
    }
    canPlaceBox = false;
    hitObject = eng::Ref<eng::GameObject>(hit.gameObject());
    raycastHit = hit;
}

// ---- building

namespace {

// A thin surface on each named layout object's top, on the first ground layer, switched on only
// while a box is being placed.
eng::GameObject* BuildTablesMeshes(eng::Engine& e, const BoxPlacementSettings& settings) {
    eng::GameObject* holder = e.CreateObject("TablesMeshes");
    // The first listed layer is used, or the built-in ground layer when the list is empty. Being
    // on a ground layer is what lets the ghost's downward cast land on a table top.
    const int layer = settings.groundLayers.empty() ? GameLayers::kGround : GameLayers::FromName(settings.groundLayers.front());
    for (const std::string& name : settings.tablesMeshes) {
        eng::GameObject* table = e.Find(name);
        auto* look = table ? table->GetComponent<eng::MeshRenderer>() : nullptr;
        if (!look) {
            // A missing table is reported and skipped; the remaining ones still get their surface.
            GM_ERROR("box placement: no layout object \"", name, "\" with a mesh for a table surface");
            continue;
        }
        const eng::Bounds b = look->worldBounds();
        eng::GameObject* top = e.CreateObject(name + "Surface", holder->transform());
        top->setLayer(layer);
        const eng::Vec3 c = b.center(), size = b.size();
        // Half the thickness is taken off so the marker's upper face is level with the table. For
        // a table centred at 0.5 and 1 high, the marker is centred at 0.995 and its top is at 1.
        top->transform()->setPosition({c.x, c.y + size.y * 0.5f - kTableMarkerThickness * 0.5f, c.z});
        top->transform()->setLocalScale({size.x, kTableMarkerThickness, size.z});
        top->AddComponent<eng::BoxCollider>();
        auto* r = top->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), kTableMarkerColor);
        r->material().unlit = true;
    }
    holder->SetActive(false);
    return holder;
}

}  // namespace

BoxPlacementManager* BuildBoxPlacement(eng::Engine& e, ReferenceManager& refs, const BoxPlacementSettings& settings) {
    auto* m = e.CreateObject("BoxPlacementManager")->AddComponent<BoxPlacementManager>();
    // Settings and panel are assigned here because Start binds the panel's buttons and copies its
    // tints.
    m->Configure(settings);
    m->boxPlacementCanvas = BuildBoxPlacementCanvas(e);
    if (m->boxPlacementCanvas) m->boxPlacementCanvas->gameObject()->SetActive(false);
    m->tablesMeshes = BuildTablesMeshes(e, settings);
    auto* probe = e.CreateObject("BoxPlacementRaycast")->AddComponent<BoxPlacementRaycast>();
    // The probe gets its camera here and not later, so the player must already be registered;
    // without a camera its physics step returns early. The manager itself looks the player up in
    // Start.
    if (refs.PlayerController) probe->mainCamera = refs.PlayerController->playerCam;
    refs.boxPlacementManager = m;
    return m;
}

}  // namespace garmora
