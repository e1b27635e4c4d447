/*
 * Carries out the moves of single items between the carried box and a rack. A request is first
 * checked against box and rack, then the kind's AddItem or RemoveItem picks the item, its
 * destination, look and sound, and a shared move starts the jump and updates both lists at once;
 * the landing callback settles the pose, tag and record. The steps share occupiedTillIndex, the
 * index of the last stored item and -1 when empty, and targetIndex, the box item to take. Items
 * leave both containers from the end, so indexes below stay valid.
 */
#include "player_stock/racks/RackKinds.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/TagboardInteractable.h"
#include "progression/licenses/LicenseData.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {
SoundManager* Sounds() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->SoundManager : nullptr;
}
void RedHint(const std::string& text) {
    if (UICanvases* c = UICanvases::Instance()) c->ShowRedHintRacks(text);
}
// Takes a SoundManager method as a member pointer, so the null check for a missing registry or
// sound manager stands in one place.
template <class Fn>
void Sound(Fn fn) {
    if (SoundManager* s = Sounds()) (s->*fn)();
}
}  // namespace

// ---- the shared sequence

void Rack::AddRequest() {
    WearableBox* box = wearableBox.Get();
    // The last item in the box goes first: with 3 items the index is 2. A missing box gives -1
    // just as an empty one does, and gets the same refusal.
    targetIndex = box ? static_cast<int>(box->instProducts.size()) - 1 : -1;
    if (targetIndex < 0) {
        RedHint("Box is empty.");
        Sound(&SoundManager::PlayEmptyBox);
        return;
    }
    const Product* boxProduct = box->product;
    if (!boxProduct) return;
    // The last index is capacity - 1, so a rack of 4 is full at 3. A full rack facing another
    // product passes this test and gets the mismatch hint below instead.
    if (occupiedTillIndex >= capacity - 1 && storedProductID == boxProduct->productID) {
        RedHint("Rack has reached its capacity.");
        return;
    }
    // The base version, named in full: the kinds override OnItemAdded to call AddRequest, so a
    // virtual call here would recurse without end. storedProductID is compared after it, not
    // before.
    Rack::OnItemAdded();
    if (storedProductID != ProductID::none && storedProductID != boxProduct->productID) {
        RedHint("Products don't match.");
        return;
    }
    if (occupiedTillIndex + 1 >= capacity) return;  // a full rack taken over mid-flight
    // AddItem relies on the checks above: targetIndex is a valid box index and occupiedTillIndex +
    // 1 is below capacity. The kinds that index itemsPositions do so unchecked, so that list needs
    // at least capacity entries.
    AddItem();
    UpdateFilledRacks(true);
}

void Rack::TakeBackRequest(bool cancelLookSwitches) {
    // True for clothes and belts, the two kinds whose adds schedule a look switch. It is cancelled
    // first, as a switch firing 0.75 s after a landing could otherwise change an item already on
    // its way into the box.
    if (cancelLookSwitches) CancelLookSwitches();
    WearableBox* box = wearableBox.Get();
    const Product* boxProduct = box ? box->product : nullptr;
    if (!boxProduct) return;
    // An empty rack skips the product check, whatever ID it still carries, and ends without a hint
    // at the index test further down.
    if (occupiedTillIndex >= 0 && boxProduct->productID != storedProductID) {
        RedHint("Products don't match.");
        return;
    }
    if (box->occupiedTillIndex >= boxProduct->quantityPerBox - 1) {
        RedHint("No space in box.");
        return;
    }
    Rack::OnItemRemoved();
    if (occupiedTillIndex < 0) return;
    // For the last item the report goes out before RemoveItem, while the item is still in
    // storedProducts and the index is still 0.
    if (occupiedTillIndex == 0) UpdateFilledRacks(false);
    RemoveItem();
}

eng::Transform* Rack::BoxSlotFor(Product* item) {
    WearableBox* box = wearableBox.Get();
    if (!box || !box->boxPositions) return nullptr;
    // A box filled up to index 4 offers slot 5. The slot must be asked for before OnProductAdded
    // tells the box about the item.
    return box->boxPositions->SlotFor(item, box->occupiedTillIndex + 1);
}

void Rack::MoveOntoRack(const AddMove& m) {
    WearableBox* box = wearableBox.Get();
    Product* item = m.item;
    if (!item || !m.target || !box) return;
    SetLooksLayer(item, GameConstants::coProductLayerIndex, m.foldedChildren);
    eng::Transform* t = item->transform();
    // Parented before the turn starts, because LocalToZero turns the item to zero in its parent's
    // space: that matches the slot's rotation only once the slot is the parent.
    t->SetParent(m.parent ? m.parent : m.target, true);
    const bool railed = storedProductState == ProductState::railed;
    // Bags, shoes and head items keep the default Hanging and switch look whatever the stored
    // state; clothes and belts do so just on a railed rack.
    if (m.look == Look::Hanging || (m.look == Look::HangingIfRailed && railed)) {
        item->ProductState(true);
        if (m.playClip)
            if (auto* clips = dynamic_cast<eng::anim::ClipPlayer*>(item->railedAnimationComponent.Get())) clips->Play();
    }
    // Ends a tween still running on the item, such as a jump into the box it has not finished,
    // which would pull against the new one.
    eng::tween::Kill(t);
    switch (m.turn) {
        case Turn::LocalToZero: eng::tween::RotateLocal(t, eng::Vec3{0.f}, jumpTime); break;
        case Turn::WorldAtOnce: t->setRotation(m.target->rotation()); break;
        case Turn::LocalToWorldEuler: eng::tween::RotateLocal(t, m.target->eulerAngles(), jumpTime); break;
        case Turn::WorldTween: eng::tween::RotateQuaternion(t, m.target->rotation(), jumpTime); break;
    }
    if (m.scaleAtOnce) t->setLocalScale(m.target->localScale());
    // Rack, item or slot may be gone when the jump ends, so the callback holds references and
    // gives up if one of them is null.
    eng::Ref<Product> itemRef(item);
    eng::Ref<eng::GameObject> targetRef(m.target->gameObject());
    // A copy, because m refers to a local of the kind's AddItem, which has returned long before
    // the landing.
    const AddMove move = m;
    eng::Ref<Rack> self(this);
    eng::tween::Jump(t, m.target->position(), jumpAmplitude, 1, jumpTime).OnComplete([self, itemRef, targetRef, move] {
        Rack* rack = self.Get();
        Product* p = itemRef.Get();
        eng::GameObject* target = targetRef.Get();
        if (!rack || !p || !target) return;
        rack->Landed(p, target->transform(), move);
    });
    // The counts must move at take-off: a held button asks again after 0.18 s, while a jump lasts
    // 0.2 s. The first item goes to slot 0 and raises the index from -1 to 0 at once, so the
    // second aims at slot 1 while the first is still in the air.
    storedProducts.emplace_back(item);
    box->OnProductPlaced(targetIndex);
    occupiedTillIndex += 1;
    // The item counts on the rack from now, as it left the box now: the two records change in the
    // same frame, so no save can find the item in neither or in both.
    RefreshFurnitureRecord();
}

void Rack::Landed(Product* p, eng::Transform* tt, const AddMove& move) {
    // The jump aimed at the slot's position at take-off; this sets the item on the slot's position
    // as it is now.
    p->transform()->setPosition(tt->position());
    if (move.landScale) p->transform()->setLocalScale(tt->localScale());
    if (move.landRotation) p->transform()->setRotation(tt->rotation());
    if (move.lookSwitch) ScheduleLookSwitch(p);
    AfterAddLanded();
    // occupiedTillIndex also counts items in the air. On a rack of 4 with the button held, the
    // fourth starts at about 0.54 s and the third lands at about 0.56 s, so the third landing
    // already finds the rack full. The once flag keeps the later landing from reporting the step
    // again.
    if (move.tutorialHook && occupiedTillIndex >= capacity - 1 && GameConstants::isTutorial && !once &&
        PrefsManager::tutorialStep() == 7) {
        once = true;  // the tutorial's place-items step
        if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->TutorialController)
            refs->TutorialController->OnPlaceClothesDone();
    }
}

void Rack::AfterAddLanded() {
    WearableBox* box = wearableBox.Get();
    // The price is asked for when placing comes to a stop, with the box empty or, below, the rack
    // full, and not after each item.
    if (box && box->occupiedTillIndex < 0) SetPriceCheck();
    if (!isOnceTagboardUpdated && FirstItem()) {
        if (setPriceInteractable) setPriceInteractable->UpdateTagboard(true);
        isOnceTagboardUpdated = true;
    }
    if (occupiedTillIndex >= capacity - 1) SetPriceCheck();
    RefreshFurnitureRecord();
}

void Rack::SetPriceCheck() {
    // The first item may have left with a customer while this one flew: check only what is held.
    Product* first = FirstItem();
    if (!first || GameConstants::isTutorial || !setPriceInteractable) return;
    ProductLicense* entry = first->LicenseEntry();
    if (entry && !entry->hasUserSetPrice) setPriceInteractable->OnSetPriceClicked();
}

void Rack::MoveIntoBox(const BackMove& m) {
    WearableBox* box = wearableBox.Get();
    Product* item = m.item;
    if (!item || !m.target || !box) return;
    eng::Transform* t = item->transform();
    eng::tween::Kill(t);
    t->setRotation(m.target->rotation());
    eng::Ref<Product> itemRef(item);
    eng::Ref<eng::GameObject> targetRef(m.target->gameObject());
    const bool landRotation = m.landRotation;
    eng::Ref<Rack> self(this);
    eng::tween::Jump(t, m.target->position(), jumpAmplitude, 1, jumpTime).OnComplete([self, itemRef, targetRef, landRotation] {
        Rack* rack = self.Get();
        if (!rack) return;
        Product* p = itemRef.Get();
        eng::GameObject* target = targetRef.Get();
        // Unlike a landing on the rack, a lost item or slot skips just the pose: the rack's own
        // state must still be brought up to date.
        if (p && target) {
            p->transform()->setPosition(target->transform()->position());
            p->transform()->setLocalScale(target->transform()->localScale());
            if (landRotation) p->transform()->setRotation(target->transform()->rotation());
        }
        // The index is read at landing, not at take-off. If another item was put on the rack
        // during the jump, the index is 0 or more again and the rack is not emptied under it.
        if (rack->occupiedTillIndex < 0) rack->ClaimEmpty();
        rack->RefreshFurnitureRecord();
    });
    box->OnProductAdded(item);
    // Erase comes before the decrement: with 3 items, element 2 goes and the index becomes 1. This
    // needs storedProducts to hold exactly occupiedTillIndex + 1 entries and the item to be the
    // last one, as the kinds pick it.
    storedProducts.erase(storedProducts.begin() + occupiedTillIndex);
    occupiedTillIndex -= 1;
    RefreshFurnitureRecord();  // in the box's record from now: the rack's goes with it
}

// ---- ClothesRack

void ClothesRack::OnItemAdded() { AddRequest(); }
void ClothesRack::OnItemRemoved() { TakeBackRequest(true); }

void ClothesRack::AddItem() {
    WearableBox* box = wearableBox.Get();
    Product* item = box->instProducts[static_cast<std::size_t>(targetIndex)].Get();
    eng::Transform* slot = itemsPositions[static_cast<std::size_t>(occupiedTillIndex + 1)];
    const bool railed = storedProductState == ProductState::railed;
    if (railed) {
        const std::size_t i = static_cast<std::size_t>(occupiedTillIndex + 1);
        // Hangers share the slot's index, but their list may be shorter or have gaps. Stop before
        // Play restarts a swing that is still running.
        if (i < hangersAnimationComponents.size() && hangersAnimationComponents[i]) {
            hangersAnimationComponents[i]->Stop();
            hangersAnimationComponents[i]->Play();
        }
        Sound(&SoundManager::PlayClothPlaceHanger);
    } else {
        Sound(&SoundManager::PlayClothPlaceTable);
    }
    product = item;
    targetTransform = slot;
    AddMove m;
    m.item = item;
    m.target = slot;
    m.look = Look::HangingIfRailed;
    m.playClip = true;
    m.turn = Turn::LocalToZero;
    m.lookSwitch = true;
    m.tutorialHook = true;
    MoveOntoRack(m);
}

void ClothesRack::RemoveItem() {
    targetRemoveIndex = occupiedTillIndex;
    Product* item = storedProducts[static_cast<std::size_t>(targetRemoveIndex)].Get();
    eng::Transform* target = BoxSlotFor(item);
    // Returning here leaves the item where it is: parent, layer and lists have not been touched
    // yet.
    if (!item || !target) {
        GM_WARN("rack ", gameObject()->name(), ": no slot in the box for the item");
        return;
    }
    SetLooksLayer(item, GameConstants::boxLayerIndex, false);
    item->transform()->SetParent(wearableBox->boxPositions->transform(), true);
    if (storedProductState == ProductState::railed) {
        if (item->railedNoAnim) item->railedNoAnim->SetActive(false);
        if (item->railedGO) item->railedGO->SetActive(true);
        if (auto* clips = dynamic_cast<eng::anim::ClipPlayer*>(item->railedAnimationComponent.Get()))
            clips->Play(foldAnimName);
        const std::size_t i = static_cast<std::size_t>(targetRemoveIndex);
        if (i < hangersAnimationComponents.size() && hangersAnimationComponents[i]) {
            hangersAnimationComponents[i]->Stop();
            hangersAnimationComponents[i]->Play();
        }
        Sound(&SoundManager::PlayClothPlaceHanger);
    } else {
        Sound(&SoundManager::PlayClothPlaceTable);
    }
    product = item;
    targetTransform = target;
    if (storedProductState == ProductState::railed) item->ProductState(false);
    MoveIntoBox({item, target, false, false});
}

// ---- BagsRack

void BagsRack::OnItemAdded() { AddRequest(); }
void BagsRack::OnItemRemoved() { TakeBackRequest(false); }

void BagsRack::AddItem() {
    Sound(&SoundManager::PlayHardProductPlaceOnRack);
    Product* item = wearableBox->instProducts[static_cast<std::size_t>(targetIndex)].Get();
    eng::Transform* slot = itemsPositions[static_cast<std::size_t>(occupiedTillIndex + 1)];
    product = item;
    targetTransform = slot;
    AddMove m;
    m.item = item;
    m.target = slot;
    m.turn = Turn::WorldAtOnce;
    m.landRotation = true;
    MoveOntoRack(m);
    // The small store's tutorial at step 15: a full rack leaves the direct ad to the next price
    // confirmation; a single placement shows it at once.
    if (GameConstants::tutAdLimit && PrefsManager::isSmallStoreActive() == 1 && PrefsManager::tutorialStep() == 15)
        if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->TutorialController) {
            TutorialController* tutorial = refs->TutorialController;
            tutorial->OnPlaceOnNewRackTutDone();
            // MoveOntoRack has already counted the new item, so this sees the rack as full on the
            // placement that fills it. Otherwise the ad is shown just when the action button is
            // up; while it is held, further placements are likely and the ad would cut into them.
            if (occupiedTillIndex >= capacity - 1) tutorial->AddDirectAdShowOnPriceSetOk();
            else if (GameplayCanvas* hud = refs->GameplayCanvas;
                     !hud || !hud->actionBttnContinuous || !hud->actionBttnContinuous->isPointerDown)
                tutorial->ShowAfterTutorialDirectAd();
        }
}

void BagsRack::RemoveItem() {
    Sound(&SoundManager::PlayHardProductPlaceOnRack);
    Product* item = storedProducts[static_cast<std::size_t>(occupiedTillIndex)].Get();
    eng::Transform* target = BoxSlotFor(item);
    if (!item || !target) return;
    item->ProductState(false);
    SetLooksLayer(item, GameConstants::boxLayerIndex, false);
    item->transform()->SetParent(wearableBox->boxPositions->transform(), true);
    product = item;
    targetTransform = target;
    MoveIntoBox({item, target, false, false});
}

// ---- BeltsRack

void BeltsRack::OnItemAdded() { AddRequest(); }
void BeltsRack::OnItemRemoved() { TakeBackRequest(true); }

void BeltsRack::AddItem() {
    Sound(&SoundManager::PlayBeltPlace);
    Product* item = wearableBox->instProducts[static_cast<std::size_t>(targetIndex)].Get();
    eng::Transform* slot = itemsPositions[static_cast<std::size_t>(occupiedTillIndex + 1)];
    product = item;
    targetTransform = slot;
    AddMove m;
    m.item = item;
    m.target = slot;
    m.look = Look::HangingIfRailed;
    // The belt's clip goes with the hanging look, so both depend on the railed state.
    m.playClip = storedProductState == ProductState::railed;
    m.turn = Turn::LocalToWorldEuler;
    m.lookSwitch = true;
    MoveOntoRack(m);
}

void BeltsRack::RemoveItem() {
    Product* item = storedProducts[static_cast<std::size_t>(occupiedTillIndex)].Get();
    eng::Transform* target = BoxSlotFor(item);
    if (!item || !target) return;
    item->ProductState(false);
    SetLooksLayer(item, GameConstants::boxLayerIndex, false);
    item->transform()->SetParent(wearableBox->boxPositions->transform(), true);
    Sound(&SoundManager::PlayBeltPlace);
    product = item;
    targetTransform = target;
    // The last argument makes the landing take the slot's rotation again, since the carried box
    // can turn during the 0.2 s of the jump.
    MoveIntoBox({item, target, false, true});
}

// ---- ShoesRack

void ShoesRack::OnItemAdded() { AddRequest(); }
void ShoesRack::OnItemRemoved() { TakeBackRequest(false); }

void ShoesRack::AddItem() {
    Sound(&SoundManager::PlayHardProductPlaceOnRack);
    Product* item = wearableBox->instProducts[static_cast<std::size_t>(targetIndex)].Get();
    eng::Transform* slot = itemsPositions[static_cast<std::size_t>(occupiedTillIndex + 1)];
    product = item;
    targetTransform = slot;
    AddMove m;
    m.item = item;
    m.target = slot;
    m.turn = Turn::WorldTween;
    // The folded look's parts change layer with the shoe. RemoveItem passes true as well; if one
    // side left it out, those parts would stay on the other container's layer.
    m.foldedChildren = true;
    MoveOntoRack(m);
}

void ShoesRack::RemoveItem() {
    Sound(&SoundManager::PlayHardProductPlaceOnRack);
    Product* item = storedProducts[static_cast<std::size_t>(occupiedTillIndex)].Get();
    eng::Transform* target = BoxSlotFor(item);
    if (!item || !target) return;
    item->ProductState(false);
    SetLooksLayer(item, GameConstants::boxLayerIndex, true);
    item->transform()->SetParent(wearableBox->boxPositions->transform(), true);
    product = item;
    targetTransform = target;
    MoveIntoBox({item, target, true, false});
}

// ---- HeadMannequinRack

void HeadMannequinRack::OnItemAdded() { AddRequest(); }
void HeadMannequinRack::OnItemRemoved() { TakeBackRequest(false); }

void HeadMannequinRack::AddItem() {
    // The kind of the item in this move, from this box: never one left from an earlier box.
    const Product* boxProduct = wearableBox->product;
    isCap = boxProduct->productEnum == ProductEnum::cap;
    isGlasses = boxProduct->productEnum == ProductEnum::glasses;
    const std::size_t head = static_cast<std::size_t>(occupiedTillIndex + 1);
    MannequinHead* h = head < mannequinHeads.size() ? mannequinHeads[head] : nullptr;
    // Whatever is not a cap goes to the glasses place. A missing head gives no target, so h is not
    // null past the next check.
    eng::Transform* target = h ? (isCap ? h->capPos : h->glassesPos) : nullptr;
    if (!target) {
        GM_WARN("rack ", gameObject()->name(), ": head ", head, " has no place for the item");
        return;
    }
    Product* item = wearableBox->instProducts[static_cast<std::size_t>(targetIndex)].Get();
    product = item;
    targetTransform = target;
    AddMove m;
    m.item = item;
    m.target = target;
    // The item hangs under the head itself, not under the place it flies to, so the pose comes
    // from target and the parent from h.
    m.parent = h->transform();
    m.turn = Turn::WorldTween;
    // The scale is taken at take-off and landScale is off, so the landing leaves it alone.
    m.scaleAtOnce = true;
    m.landScale = false;
    MoveOntoRack(m);
    if (isCap)
        Sound(&SoundManager::PlaySoftProductPlaceOnRack);
    else
        Sound(&SoundManager::PlayGlassesPlace);
}

void HeadMannequinRack::RemoveItem() {
    const Product* boxProduct = wearableBox->product;
    // The box tells the kind here too: TakeBackRequest has already refused a box whose product
    // differs from the one on a rack that holds items.
    isCap = boxProduct->productEnum == ProductEnum::cap;
    isGlasses = boxProduct->productEnum == ProductEnum::glasses;
    // The head filled last is cleared first, which leaves the filled heads in an unbroken run from
    // 0 for the next add.
    Product* item = storedProducts[static_cast<std::size_t>(occupiedTillIndex)].Get();
    eng::Transform* target = BoxSlotFor(item);
    if (!item || !target) return;
    item->ProductState(false);
    SetLooksLayer(item, GameConstants::boxLayerIndex, false);
    item->transform()->SetParent(wearableBox->boxPositions->transform(), true);
    if (isCap)
        Sound(&SoundManager::PlaySoftProductPlaceOnRack);
    else
        Sound(&SoundManager::PlayGlassesPlace);
    product = item;
    targetTransform = target;
    MoveIntoBox({item, target, false, false});
}

}  // namespace garmora
