/*
 * Takes a box from the world into the player's hands and back. Aiming at it arms the action
 * button; a press or a tap leads to OnPicked, which asks for an ad, stacks the carried box first,
 * or picks this one up. The box then glides to its carry pose under the camera and, once there,
 * sets up the carry buttons. Placing or throwing gives it a collider and a body again, after which
 * the stack may hand over its next box. Touching ground or furniture starts a timer that removes
 * the body, so the box lies still as an obstacle.
 */
#include "player_stock/boxes/BoxInteractable.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "engine/render/TextMesh.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxLookPanel.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/storage/StorageRack.h"
#include "player_stock/store/GameLayers.h"
#include "progression/tutorial/TutorialController.h"
#include "services/ads/AdRewardDispatcher.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
GameplayCanvas* Hud() { return Refs() ? Refs()->GameplayCanvas : nullptr; }
PlayerController* Player() { return Refs() ? Refs()->PlayerController : nullptr; }
InteractionManager* Targeting() { return Refs() ? Refs()->InteractionManager : nullptr; }
SoundManager* Sounds() { return Refs() ? Refs()->SoundManager : nullptr; }
BoxesManager* Boxes() { return Refs() ? Refs()->BoxesManager : nullptr; }
BoxesStackManager* Stack() { return Refs() ? Refs()->boxesStackManager : nullptr; }
UICanvases* Canvases() { return UICanvases::Current(); }
BoxSpecsCanvas* SpecsPanel() {
    UICanvases* c = Canvases();
    return c && c->boxSpecsCanvas ? c->boxSpecsCanvas->GetComponent<BoxSpecsCanvas>() : nullptr;
}
void Feedback(bool sound) {
    if (UICanvases* c = Canvases()) c->VibrateAndSoundBttn(sound);
}
void ResetTarget() {
    if (InteractionManager* im = Targeting()) im->ResetRaycast();
}
void Show(eng::ui::Button* b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
void RefreshRecord(Box* box) {
    if (BoxesManager* m = Boxes()) m->AssignBoxDataKVPValue(box);
}
}  // namespace

void BoxInteractable::Start() {
    GetBoxComponent();
    if (rb) rb->setIsKinematic(false);
}

// Takes its type from the flags on Box; with neither flag set, wearableBox and isFurnitureBox keep
// what they had. Clothes boxes are told by their component, because only they show their top two
// items when thrown open.
void BoxInteractable::GetBoxComponent() {
    if (!box_) box_ = GetComponent<Box>();
    if (!box_) {
        GM_WARN("box ", gameObject()->name(), ": no Box component");
        return;
    }
    if (box_->isProductsBox) {
        wearableBox = box_->wearableBox;
        isFurnitureBox = false;
    } else if (box_->isFurnitureBox) {
        isFurnitureBox = true;
    }
    box_->ChangeLayerToCOProducts();
    isClothesBox = GetComponent<ClothesBox>() != nullptr;
    isBoxStacked = false;
}

// ---- targeting

void BoxInteractable::OnRaycastHit() { DoOnRaycastHit(); }

void BoxInteractable::DoOnRaycastHit() {
    PlayerController* player = Player();
    // This test is not silent: with full hands it may also put a warning on screen, and then the
    // box gets neither highlight nor button.
    if (player && player->isCarryingBox && IsStackingRestricted()) return;
    if (!isBoxPicked) {
        if (highlightState) highlightState->SetHighlight(true);
        if (UICanvases* c = Canvases()) c->ShowHint("Interact to pick and stock items.");
        if (BoxSpecsCanvas* panel = SpecsPanel()) panel->ShowBoxSpecs(box_);
    }
    GameplayCanvas* hud = Hud();
    if (!hud || !hud->actionBttn) return;
    hud->ResetActionBttn();
    hud->ActivateActionBttn(true, false, false);
    // The tutorial's pick step hears the press before the box is picked.
    if (GameConstants::isTutorial && PrefsManager::tutorialStep() <= 7 && !isBoxPicked)
        if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->TutorialController) {
            TutorialController* tutorial = refs->TutorialController;
            hud->actionBttn->onClick.AddListener([tutorial] { tutorial->OnPickBoxDone(); });
        }
    hud->actionBttn->onClick.AddListener([this] { OnPicked(); });
}

void BoxInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    DoOnRaycastExit();
}

void BoxInteractable::DoOnRaycastExit() {
    if (GameplayCanvas* hud = Hud()) hud->ResetActionBttn();
    if (BoxSpecsCanvas* panel = SpecsPanel()) panel->HideBoxSpecs();
}

// Meant for a player with full hands. Gift boxes and inactive stacking refuse without a message;
// the other refusals show one, and the first match wins: a furniture box aimed at while another is
// carried gives the message for the aimed one.
bool BoxInteractable::IsStackingRestricted() {
    BoxesStackManager* stack = Stack();
    if (isRewardedBox || !stack || !stack->isStackingActive) return true;
    std::string message;
    PlayerController* player = Player();
    BoxInteractable* carried = player ? player->carriedBox : nullptr;
    if (isFurnitureBox)
        message = stack->interactedBox_isFurnitureBox_Inst;
    else if (carried && carried->isFurnitureBox)
        message = stack->carriedBox_isFurnitureBox_Inst;
    else if (stack->IsStackFull())
        message = stack->stack_Full_Inst;
    else
        return false;
    if (UICanvases* c = Canvases()) c->ShowHint(message);
    stack->ShowWarningInst(message);
    return true;
}

bool BoxInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    InteractionManager* im = Targeting();
    if (!im || im->currentHitObject != this) return false;
    PlayerController* player = Player();
    if (player && player->isCarryingBox && IsStackingRestricted()) return false;
    OnPicked();
    return true;
}

// ---- picking

void BoxInteractable::OnPicked() {
    Feedback(false);
    if (isBoxPicked || isBoxStacked) return;
    PlayerController* player = Player();
    if (isRewardedBox) {
        // A gift box is claimed through a rewarded ad; the grant calls OnRewardedBoxClaimPicked.
        if (!(player && player->isCarryingBox)) AdRewardDispatcher::AskFor(RewardedAdType::Box);
        return;
    }
    if (player && player->isCarryingBox) {
        StackInHandBox();
        return;
    }
    // The small store's tutorial waits at step 15 for a box to be picked.
    if (PrefsManager::isSmallStoreActive() == 1 && GameConstants::isTutorial && PrefsManager::tutorialStep() == 15)
        if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->TutorialController)
            refs->TutorialController->OnDeliveredBoxPicked();
    PickUp();
}

// With no body and a trigger collider the box stays where it is set and blocks nobody until it is
// claimed.
void BoxInteractable::MakeRewardedBox() {
    isRewardedBox = true;
    RemoveBody();
    if (boxCollider) boxCollider->setIsTrigger(true);
}

void BoxInteractable::OnRewardedBoxClaimPicked() {
    isRewardedBox = false;
    if (boxCollider) boxCollider->setIsTrigger(false);
    transform()->SetParent(nullptr, true);
    if (PlayerController* player = Player(); player && player->isCarryingBox) {
        // The hands filled while the ad played: the claimed box lies where it waited, as a box.
        AddBody();
        return;
    }
    PickUp();
}

void BoxInteractable::PickUp() {
    // A timer left from the last throw could otherwise take the body off too early if the box is
    // thrown again, and a late item routine could hide what is about to be shown.
    if (itemsRoutine_) StopCoroutine(itemsRoutine_);
    if (bodyRoutine_) StopCoroutine(bodyRoutine_);
    itemsRoutine_ = {};
    bodyRoutine_ = {};
    isOnceThrown = false;
    if (box_ && box_->storageRack) box_->storageRack->OnBoxPicked(box_);
    if (boxCollider) boxCollider->setEnabled(false);
    // A box in the hands must not stay on the list whose boxes the discard card destroys.
    if (BoxesManager* m = Boxes()) m->RemoveEmptyBox(box_);
    TakeIntoHands();
}

void BoxInteractable::TakeIntoHands() {
    // Set ahead of RemoveBody, whose obstacle check would otherwise take a box without body or
    // parent for one lying in the world.
    isBoxPicked = true;
    pickTweenDone_ = false;
    if (SoundManager* s = Sounds()) s->PlayBoxPick();
    PlayerController* player = Player();
    if (player) player->PlayerBoxState(true, this);
    if (box_ && box_->isProductsBox && wearableBox) {
        if (itemCountCanvas) itemCountCanvas->SetActive(true);
        if (box_->itemCountText) box_->itemCountText->text = Box::CountLabel(wearableBox->occupiedTillIndex + 1);
    }
    RemoveBody();
    if (box_) box_->ChangeLayerToBox();
    eng::Transform* cam = player && player->playerCam ? player->playerCam->transform() : nullptr;
    if (!pickPos && player) pickPos = player->pickedBoxPos;
    if (cam) transform()->SetParent(cam, true);
    // Needed although RemoveBody checks too: a box that had settled has no body, so RemoveBody
    // returns at once and its obstacle would stay on.
    UpdateObstacle();
    if (!pickPos) {
        GM_WARN("box ", gameObject()->name(), ": no carry pose");
        pickTweenDone_ = true;
        SetUpBoxUI();
        return;
    }
    eng::tween::Kill(transform());
    // The pose is copied as local values under the camera, so the box lands on pickPos only while
    // pickPos hangs under the same camera.
    eng::tween::MoveLocal(transform(), pickPos->localPosition(), kPickSeconds);
    eng::tween::RotateLocal(transform(), pickPos->localEulerAngles(), kPickSeconds).OnComplete([this] {
        pickTweenDone_ = true;
        SetUpBoxUI();
    });
}

void BoxInteractable::StackInHandBox() {
    PlayerController* player = Player();
    BoxesStackManager* stack = Stack();
    BoxInteractable* carried = player ? player->carriedBox : nullptr;
    // A refused push leaves the carried box in the hands and this one where it is. After a push,
    // PlayerBoxState has to end isCarryingBox before OnPicked runs again, or that call would land
    // here once more.
    if (!stack || !carried || !stack->PushToStack(carried)) return;
    OnStacked(carried);
    player->PlayerBoxState(false, nullptr);
    OnPicked();
}

// Changes the box that went onto the stack, not this one. An open box is closed there, and its
// items stay visible for kItemsAfterCloseSeconds while the lid moves.
void BoxInteractable::OnStacked(BoxInteractable* other) {
    if (!other) return;
    other->isBoxPicked = false;
    if (other->itemCountCanvas) other->itemCountCanvas->SetActive(false);
    other->BoxProductsState(false, true);
    if (other->isBoxOpen) {
        if (other->animation) other->animation->Play(other->closeBoxAnimName);
        other->isBoxOpen = false;
    }
}

// ---- carry controls

void BoxInteractable::SetUpBoxUI() {
    SetUp_Show_ThrowBoxBtn();
    SetUp_Show_PlaceBoxBtn();
    // A box thrown open is still open here, and a clothes box may be showing only its top two
    // items, so all of them are switched on again. A closed box that holds no furniture opens by
    // itself once the tutorial is past step 7.
    if (isBoxOpen) {
        SetUp_Show_CloseBoxBtn();
        BoxProductsState(true, false);
    } else {
        SetUp_Show_OpenBoxBtn();
        if (!isFurnitureBox && PrefsManager::tutorialStep() > 7) OnOpenBoxClicked();
    }
    if (BoxesStackManager* stack = Stack()) stack->UpdateStackCanvas();
}

void BoxInteractable::SetUp_Show_ThrowBoxBtn() {
    GameplayCanvas* hud = Hud();
    if (!hud || !hud->throwBttn) return;
    // One button serves whichever box is carried; a listener left from the last one would throw
    // that box too.
    hud->throwBttn->onClick.RemoveAllListeners();
    hud->throwBttn->onClick.AddListener([this] { OnThrown(); });
    Show(hud->throwBttn, !GameConstants::isTutorial);
}

void BoxInteractable::SetUp_Show_PlaceBoxBtn() {
    PlayerController* player = Player();
    shouldShow = player && player->isCarryingBox && !GameConstants::isTutorial;
    if (GameplayCanvas* hud = Hud()) Show(hud->placeBoxBttn, shouldShow);
}

void BoxInteractable::SetUp_Show_OpenBoxBtn() {
    GameplayCanvas* hud = Hud();
    if (!hud) return;
    Show(hud->closeBoxBttn, false);
    if (!hud->openBoxBttn) return;
    hud->openBoxBttn->onClick.RemoveAllListeners();
    hud->openBoxBttn->onClick.AddListener([this] { OnOpenBoxClicked(); });
    Show(hud->openBoxBttn, !GameConstants::tutCloseOpenBtnLimit);
}

void BoxInteractable::SetUp_Show_CloseBoxBtn() {
    GameplayCanvas* hud = Hud();
    if (!hud) return;
    Show(hud->openBoxBttn, false);
    if (!hud->closeBoxBttn) return;
    hud->closeBoxBttn->onClick.RemoveAllListeners();
    hud->closeBoxBttn->onClick.AddListener([this] { OnCloseBoxClicked(); });
    Show(hud->closeBoxBttn, !GameConstants::tutCloseOpenBtnLimit);
}

void BoxInteractable::OnOpenBoxClicked() {
    BoxProductsState(true, false);
    if (animation) animation->Play(openBoxAnimName);
    isBoxOpen = true;
    ResetTarget();
    SetUp_Show_CloseBoxBtn();
    RefreshRecord(box_);
    if (SoundManager* s = Sounds()) s->PlayBoxOpen();
    Feedback(false);
}

void BoxInteractable::OnCloseBoxClicked() {
    // The items go out of sight only after kItemsAfterCloseSeconds, so they do not vanish the
    // moment the lid starts to move.
    BoxProductsState(false, true);
    if (animation) animation->Play(closeBoxAnimName);
    isBoxOpen = false;
    ResetTarget();
    SetUp_Show_OpenBoxBtn();
    RefreshRecord(box_);
    if (SoundManager* s = Sounds()) s->PlayBoxOpen();
    Feedback(false);
}

// Restores the open look alone: no sound, buttons or record. The items follow after their own
// delay.
void BoxInteractable::OpenSavedBox() {
    if (animation) animation->Play(openBoxAnimName);
    isBoxOpen = true;
    if (itemsRoutine_) StopCoroutine(itemsRoutine_);
    itemsRoutine_ = StartCoroutine(ShowItemsAfter(kSavedOpenItemsSeconds));
}

eng::Routine BoxInteractable::ShowItemsAfter(float seconds) {
    co_await eng::WaitSeconds{seconds};
    WearableBox* w = box_ && box_->isProductsBox ? box_->wearableBox : nullptr;
    if (w) w->SetItemsVisible(true);
    itemsRoutine_ = {};
}

void BoxInteractable::CloseBoxOnPlacedInStorage() {
    if (!isBoxOpen) return;
    BoxProductsState(false, true);
    if (animation) animation->Play(closeBoxAnimName);
    isBoxOpen = false;
}

void BoxInteractable::PlayCloseBoxAnimation() {
    if (animation) animation->Play(closeBoxAnimName);
}

void BoxInteractable::BoxProductsState(bool state, bool isClose) {
    // One item routine runs at a time and the latest request wins: reopening within the delay
    // after a close cancels the pending hide, so the items stay in view.
    if (itemsRoutine_) StopCoroutine(itemsRoutine_);
    itemsRoutine_ = StartCoroutine(ItemsRoutine(state, isClose));
}

eng::Routine BoxInteractable::ItemsRoutine(bool state, bool isClose) {
    // GetBoxComponent may not have run yet for a box just made, so one frame is given to it.
    if (!wearableBox && box_ && box_->isProductsBox) co_await eng::NextFrame{};
    if (isClose) co_await eng::WaitSeconds{kItemsAfterCloseSeconds};
    WearableBox* w = box_ && box_->isProductsBox ? box_->wearableBox : nullptr;
    if (w) w->SetItemsVisible(state);
    itemsRoutine_ = {};
}

// ---- throwing and settling

void BoxInteractable::AddBody() {
    if (rb) return;
    rb = gameObject()->AddComponent<eng::Rigidbody>();
    rb->setMass(2.f);
    UpdateObstacle();
}

void BoxInteractable::RemoveBody() {
    if (!rb) return;
    engine().Destroy(rb);
    // Cleared at once, because the other methods read a null rb as a box without a body.
    rb = nullptr;
    UpdateObstacle();
}

// A box lying still on its own (no body, not in the hands, on no rack) is in the customers' way;
// a moving, carried or racked one is not.
void BoxInteractable::UpdateObstacle() {
    if (!obstacle) return;
    const bool lying = !rb && !isBoxPicked && !isBoxStacked && !(box_ && box_->isRackedBox) && !transform()->parent();
    if (obstacle->enabled() != lying) obstacle->setEnabled(lying);
}

void BoxInteractable::HideCarryButtons() {
    if (GameplayCanvas* hud = Hud()) {
        Show(hud->closeBoxBttn, false);
        Show(hud->openBoxBttn, false);
        Show(hud->placeBoxBttn, false);
        hud->ResetActionBttn();
        Show(hud->throwBttn, false);
    }
}

// The carried box passes through walls and furniture (it has no collider in the hands): before
// it is let go it is drawn back along the line from the eye to where it is held, to the farthest
// point where it overlaps no wall, furniture or floor, so the throw starts outside them and the
// box's sweep keeps it outside. With no such point (the player pressed into a corner) it stays.
void BoxInteractable::LeaveHandsClearOfSolids(const eng::Vec3& eye) {
    if (!boxCollider) return;
    const eng::LayerMask solids = eng::LayerMask::Of(GameLayers::kFurniture) | eng::LayerMask::Of(GameLayers::kGround);
    eng::Transform* t = transform();
    const eng::Vec3 held = t->position();
    // Half extents in world units: a collider side of 1 at scale 0.4 gives 0.2. The offset is kept
    // because the collider's centre need not be the box's origin, and it holds at each tested
    // point as the rotation does not change.
    const eng::Vec3 half = boxCollider->size() * t->lossyScale() * 0.5f;
    const eng::Vec3 offset = t->TransformPoint(boxCollider->center()) - held;
    constexpr int kSteps = 12;
    // Step 12 is the held position and step 0 the eye. With the box held 1.2 units away the points
    // lie 0.1 apart, and if steps 12 to 10 overlap and 9 is free, the box moves to 0.9 units from
    // the eye.
    for (int i = kSteps; i >= 0; --i) {
        const eng::Vec3 at = eye + (held - eye) * (static_cast<float>(i) / kSteps);
        if (eng::Physics::CheckBox(at + offset, half, t->rotation(), solids, eng::QueryTriggerInteraction::Ignore))
            continue;
        if (i != kSteps) t->setPosition(at);
        return;
    }
}

// Out of the hands into the world: collider on, world layer, unparented, with a physics body.
void BoxInteractable::Release() {
    // The glide into the hands may still be running and would go on pulling the box towards the
    // carry pose.
    eng::tween::Kill(transform());
    if (boxCollider) boxCollider->setEnabled(true);
    if (box_) box_->ChangeLayerToCOProducts();
    isThrown = true;
    transform()->SetParent(nullptr, true);
    if (!rb) AddBody();
}

void BoxInteractable::OnPlaced() {
    Release();
    isBoxPicked = false;
    PlayerController* player = Player();
    if (player) player->PlayerBoxState(false, nullptr);
    if (box_ && box_->isProductsBox) {
        if (itemCountCanvas) itemCountCanvas->SetActive(false);
        TurnOnTopTwoClothesOnBoxThrown();
    }
    HideCarryButtons();
    RefreshRecord(box_);  // the box stands where it was placed
    if (SoundManager* s = Sounds()) s->PlayBoxThrowOnGround();
    // Cleared before the stack hands over its next box, so that a new carriedBox is not wiped out.
    if (player) player->carriedBox = nullptr;
    if (BoxesStackManager* stack = Stack()) stack->PopFromStackToHand();
}

// Turns the collider off again and repeats the whole way into the hands, carry buttons included,
// without going through the rack and empty-list steps of PickUp.
void BoxInteractable::OnPlaceCancelled() {
    Feedback(false);
    isOnceThrown = false;
    if (boxCollider) boxCollider->setEnabled(false);
    TakeIntoHands();
}

void BoxInteractable::OnThrown() {
    PlayerController* player = Player();
    // Has to come before Release turns the collider on, or the box could start out inside a wall.
    if (player && player->playerCam) LeaveHandsClearOfSolids(player->playerCam->transform()->position());
    Release();
    ResetTarget();
    // Release has made sure of a body. Old speed is dropped so the throw depends on throwForce
    // alone; at the mass of 2 set in AddBody, a force of 10 starts the box at 5 units per second.
    // Without a camera it just drops.
    rb->setVelocity(eng::Vec3{0.f});
    if (player && player->playerCam)
        rb->AddForce(player->playerCam->transform()->forward() * throwForce, eng::ForceMode::Impulse);
    Feedback(false);
    isBoxPicked = false;
    if (player) player->PlayerBoxState(false, nullptr);
    if (box_ && box_->isProductsBox && itemCountCanvas) itemCountCanvas->SetActive(false);
    HideCarryButtons();
    RefreshRecord(box_);
    if (SoundManager* s = Sounds()) s->PlayBoxThrowOnGround();
    if (player) player->carriedBox = nullptr;
    ResetTarget();
    PopulateEmptyBoxesList();
    TurnOnTopTwoClothesOnBoxThrown();
    // Comes last, since the next box brings its own carry buttons, which HideCarryButtons would
    // take away again.
    if (BoxesStackManager* stack = Stack()) stack->PopFromStackToHand();
}

void BoxInteractable::PopulateEmptyBoxesList() {
    if (!box_ || !box_->isProductsBox) return;
    wearableBox = box_->wearableBox;
    BoxesManager* m = Boxes();
    if (!m || !wearableBox) return;
    // An index of -1 means no items are left. A box that got items back is taken off the list.
    if (wearableBox->occupiedTillIndex < 0)
        m->AddEmptyBox(box_);  // once: the discard card charges and destroys each listed box
    else
        m->RemoveEmptyBox(box_);
}

void BoxInteractable::TurnOnTopTwoClothesOnBoxThrown() {
    if (!isClothesBox || !isBoxOpen || !wearableBox) return;
    // The items are hidden first, then the last two shown: of 5 items, 0 to 4 are switched off and
    // 4 and 3 come back.
    for (int i = 0; i <= wearableBox->occupiedTillIndex && i < static_cast<int>(wearableBox->instProducts.size()); ++i)
        if (Product* p = wearableBox->instProducts[static_cast<std::size_t>(i)].Get()) p->gameObject()->SetActive(false);
    BoxTopTwoProductsOn();
}

void BoxInteractable::BoxTopTwoProductsOn() {
    if (!wearableBox) return;
    auto& items = wearableBox->instProducts;
    const int n = static_cast<int>(items.size());
    auto show = [&](int i) {
        if (Product* p = items[static_cast<std::size_t>(i)].Get()) p->gameObject()->SetActive(true);
    };
    if (n > 1) {
        show(n - 1);
        show(n - 2);
    } else if (n == 1) {
        show(0);
    }
}

void BoxInteractable::OnCollisionEnter(const eng::Collision& c) {
    eng::GameObject* other = c.gameObject;
    if (!other) return;
    if (isRewardedBox) return;  // a waiting gift box is no box of the store yet
    if (other->CompareTag(groundTag)) DestroyRB();
    const bool racked = box_ && box_->isRackedBox;
    if (!other->CompareTag(playerTag) && !racked) RefreshRecord(box_);
    // A settled box has no body, so the player walking into it gives it one again and it can be
    // pushed; touching the ground then starts a new countdown.
    if (other->CompareTag(playerTag) && !isRewardedBox && !racked && !rb && !isBoxPicked) AddBody();
    // A box that meets furniture keeps its body until it has settled on it or fallen off it, as
    // on the floor: taking the body at the first touch froze it in the air against a shelf's
    // face, or sunk into it.
    if (other->CompareTag(furnitureTag)) DestroyRB();
}

void BoxInteractable::DestroyRB() {
    // isOnceThrown lets the first contact alone start the timer; further bounces within
    // waitToDestroyRB do not restart it.
    if (!rb || isOnceThrown) return;
    isOnceThrown = true;
    if (bodyRoutine_) StopCoroutine(bodyRoutine_);
    bodyRoutine_ = StartCoroutine(DestroyRBRoutine());
}

// Clearing isOnceThrown lets the next landing start a new countdown, and the record is refreshed
// last, when no body can move the box any more.
eng::Routine BoxInteractable::DestroyRBRoutine() {
    co_await eng::WaitSeconds{waitToDestroyRB};
    RemoveBody();
    isOnceThrown = false;
    bodyRoutine_ = {};
    RefreshRecord(box_);
}

}  // namespace garmora
