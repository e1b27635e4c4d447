/*
 * Unpacks a carried box into a piece being placed, and packs it back on Cancel. OnOpenBoxClicked
 * picks the furniture or decor path by the box's isDecorBox flag; both build the piece, take the
 * next number of its kind from the saved counters, and meet in Unpack, which starts placement,
 * binds Cancel and hides the box. Cancel runs the matching close method, which destroys the piece,
 * lowers the counter and ends in BackIntoHands. The instFurniture and instDecor pointers hold the
 * state: while one is set its piece is out, so a second open does nothing, and a close without a
 * piece returns at once.
 */
#include "player_stock/boxes/FurnitureBoxInteractable.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/furniture/SellFurnitureCanvas.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/storage/StorageManager.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
GameplayCanvas* Hud() { return Refs() ? Refs()->GameplayCanvas : nullptr; }
PlayerController* Player() { return Refs() ? Refs()->PlayerController : nullptr; }
FurniturePlacementManager* Placement() { return Refs() ? Refs()->furniturePlacementManager : nullptr; }
void Show(eng::ui::Button* b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
void SoundAndHaptic() {
    if (Refs() && Refs()->SoundManager) Refs()->SoundManager->PlayBoxOpen();
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(false);
}
void BindCancel(std::function<void()> fn) {
    SellFurnitureCanvas* sell = Refs() ? Refs()->sellFurnitureCanvas : nullptr;
    if (!sell || !sell->cancelBttn) return;
    // The old listeners go first, so one press of Cancel runs only the handler of the latest
    // opening and not those of earlier boxes as well.
    sell->cancelBttn->onClick.RemoveAllListeners();
    sell->cancelBttn->onClick.AddListener(std::move(fn));
}

// The packed piece built as a saved one is, from its template's index.
Furniture* MakeFurniture(const Furniture& t) {
    ReferenceManager* refs = Refs();
    if (!refs) return nullptr;
    // Storage pieces and other furniture are numbered in separate managers, so the flag decides
    // which index means anything. A missing manager or an unset maker gives null, which
    // OpenBoxFurniture treats as a piece that cannot be built.
    if (t.isStorageFurniture) {
        StorageManager* m = refs->StorageManager;
        return m && m->makeStorageFurniture ? m->makeStorageFurniture(t.myIndexInStorageFurnitureManager) : nullptr;
    }
    FurnitureManager* m = refs->FurnitureManager;
    return m && m->makeFurniture ? m->makeFurniture(t.myIndexInFurnitureManager) : nullptr;
}

Decor* MakeDecor(const Decor& t) {
    DecorManager* m = Refs() ? Refs()->decorManager : nullptr;
    return m && m->makeDecor ? m->makeDecor(t.myIndexInDecorManager) : nullptr;
}
}  // namespace

void FurnitureBoxInteractable::OnOpenBoxClicked() {
    const FurnitureAndDecorBox* packed = box_ ? box_->furnitureAndDecorBox : nullptr;
    if (!packed) return;
    if (packed->isDecorBox) OpenBoxDecor();
    else OpenBoxFurniture();
}

// Nothing happens to a box whose piece cannot be built (its template left the content).
void FurnitureBoxInteractable::OpenBoxFurniture() {
    const FurnitureAndDecorBox* packed = box_ ? box_->furnitureAndDecorBox : nullptr;
    // A piece that is already out blocks a second build, which would take another key and
    // overwrite the only pointers to the first piece.
    if (!packed || !packed->furniture || instFurniture) return;
    Furniture* piece = MakeFurniture(*packed->furniture);
    // The refusal comes before the counters are touched, so a failed build uses up no key.
    if (!piece) return RefuseToOpen();
    instFurniture = piece;
    instFurnitureGO = piece->gameObject();
    if (piece->isProductsFurniture) {
        // The counter is raised first and its new value is the key: with 4 racks counted, this
        // piece gets key 5. Product racks and storage racks count separately, so both kinds can
        // hold the same number.
        PrefsManager::setNumOfInstRacks(PrefsManager::numOfInstRacks() + 1);
        piece->furnitureDataKVP.first = PrefsManager::numOfInstRacks();
    } else {
        PrefsManager::setNumOfInstStorageRacks(PrefsManager::numOfInstStorageRacks() + 1);
        piece->furnitureDataKVP.first = PrefsManager::numOfInstStorageRacks();
    }
    // The key is held twice, beside the record and inside it, and the two are set to the same
    // number here.
    piece->furnitureDataKVP.second.myKey = piece->furnitureDataKVP.first;
    Unpack(true);
}

void FurnitureBoxInteractable::OpenBoxDecor() {
    const FurnitureAndDecorBox* packed = box_ ? box_->furnitureAndDecorBox : nullptr;
    if (!packed || !packed->decor || instDecor) return;
    Decor* piece = MakeDecor(*packed->decor);
    if (!piece) return RefuseToOpen();
    instDecor = piece;
    instDecorGO = piece->gameObject();
    PrefsManager::setNumOfInstDecor(PrefsManager::numOfInstDecor() + 1);
    piece->decorData.myKey = PrefsManager::numOfInstDecor();
    Unpack(false);
}

void FurnitureBoxInteractable::RefuseToOpen() {
    GM_WARN("box ", gameObject()->name(), ": its piece cannot be built; it stays packed");
}

// The open clip, targeting stopped, the piece into placement with Cancel bound to packing it
// back, and the box out of the hands.
void FurnitureBoxInteractable::Unpack(bool isFurniture) {
    if (animation) animation->Play(openBoxAnimName);
    if (InteractionManager* im = Refs() ? Refs()->InteractionManager : nullptr) {
        im->ResetRaycast();
        im->castRay = false;
    }
    OpenRackFromBox(isFurniture);
    // Placing or selling the piece can remove the box while Cancel is still bound, so the handler
    // holds a reference it can test instead of a bare this. The copied flag makes Cancel close the
    // same kind that was opened.
    eng::Ref<FurnitureBoxInteractable> self(this);
    BindCancel([self, isFurniture] {
        FurnitureBoxInteractable* s = self.Get();
        if (!s) return;
        if (isFurniture) s->OnCloseFurnitureBoxClicked();
        else s->OnCloseDecorBoxClicked();
    });
    LeaveHands();
}

void FurnitureBoxInteractable::OpenRackFromBox(bool isFurniture) {
    FurniturePlacementManager* placement = Placement();
    if (!placement) return;
    // The flag is inverted here: BindPlacementButtons gets true for decor, while the methods of
    // this class pass true for furniture.
    placement->BindPlacementButtons(!isFurniture);
    if (isFurniture) placement->StartPlacingFurnitureBoxOpen(instFurniture);
    else placement->StartPlacingDecorBoxOpen(instDecor);
}

// The box leaves the hands without being dropped: hidden, still the carried box.
void FurnitureBoxInteractable::LeaveHands() {
    if (GameplayCanvas* hud = Hud()) {
        Show(hud->throwBttn, false);
        Show(hud->closeBoxBttn, false);
        Show(hud->openBoxBttn, false);
        Show(hud->placeBoxBttn, false);
        hud->ResetActionBttn();
    }
    // This flag and the player's isCarryingBox are cleared together here and set together in
    // BackIntoHands; a change to one side needs the same change on the other.
    isBoxPicked = false;
    if (PlayerController* player = Player()) player->isCarryingBox = false;
    gameObject()->SetActive(false);
    SoundAndHaptic();
}

void FurnitureBoxInteractable::OnCloseFurnitureBoxClicked() {
    if (!instFurniture) return;
    // Read before the piece is destroyed, because it decides which counter is lowered afterwards.
    const bool store = instFurniture->isProductsFurniture;
    // Movement still running on the piece is stopped before the object goes, so no tween is left
    // driving its transform.
    eng::tween::Kill(instFurniture->transform());
    engine().Destroy(instFurnitureGO);
    instFurniture = nullptr;
    instFurnitureGO = nullptr;
    // Gives the key back: 5 counted racks become 4, and the next opening gets 5 again. That frees
    // this piece's own key only while it is the newest of its kind.
    if (store) PrefsManager::setNumOfInstRacks(PrefsManager::numOfInstRacks() - 1);
    else PrefsManager::setNumOfInstStorageRacks(PrefsManager::numOfInstStorageRacks() - 1);
    BackIntoHands();
}

void FurnitureBoxInteractable::OnCloseDecorBoxClicked() {
    if (!instDecor) return;
    eng::tween::Kill(instDecor->transform());
    engine().Destroy(instDecorGO);
    // Clearing both pointers is what lets the same box be opened again.
    instDecor = nullptr;
    instDecorGO = nullptr;
    PrefsManager::setNumOfInstDecor(PrefsManager::numOfInstDecor() - 1);
    BackIntoHands();
}

void FurnitureBoxInteractable::BackIntoHands() {
    isBoxPicked = true;
    PlayerController* player = Player();
    if (player) player->isCarryingBox = true;
    // The box is moved to its starting point while still hidden, so it is not seen jumping there
    // before it glides to pickPos.
    transform()->setLocalPosition(returnFrom);
    gameObject()->SetActive(true);
    if (pickPos) eng::tween::MoveLocal(transform(), pickPos->localPosition(), returnSeconds);
    if (GameplayCanvas* hud = Hud()) {
        Show(hud->rotateLeftBttn, false);
        Show(hud->rotateRightBttn, false);
        Show(hud->placeFurnitureBttn, false);
        if (hud->closeBoxBttn) hud->closeBoxBttn->onClick.RemoveAllListeners();
        SetUp_Show_OpenBoxBtn();
        // In the tutorial the throw and place buttons stay as LeaveHands left them, hidden.
        if (!GameConstants::isTutorial) {
            if (hud->throwBttn) {
                // Without this, each round of opening and cancelling would add a listener, and one
                // press would call OnThrown several times.
                hud->throwBttn->onClick.RemoveAllListeners();
                hud->throwBttn->onClick.AddListener([this] { OnThrown(); });
                Show(hud->throwBttn, true);
            }
            Show(hud->placeBoxBttn, true);
        }
    }
    SoundAndHaptic();
    if (FurniturePlacementManager* placement = Placement()) {
        placement->GroundGridsState(false);
        placement->ResetOnBoxClosedAndPlaced();
    }
}

}  // namespace garmora
