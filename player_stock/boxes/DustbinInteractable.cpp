/*
 * Lets the player throw the carried box into the dustbin. Looking at the bin rebinds the HUD
 * buttons to binning, and looking away gives the throw button back its ordinary throw. Binning
 * stops the highlight and targeting, then flies the box through two tweened legs, above the bin
 * and down into it, while it shrinks. Only when the second leg ends is the box taken out of the
 * box records and destroyed, the hands emptied and the next stacked box called up. The carried box
 * on the player controller is the state these steps share.
 */
#include "player_stock/boxes/DustbinInteractable.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Highlight.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
UICanvases* Canvases() { return UICanvases::Current(); }
void Show(eng::ui::Button* b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
}  // namespace

void DustbinInteractable::Start() {
    ReferenceManager* refs = Refs();
    if (!refs) return;
    playerController = refs->PlayerController;
    gameplayCanvas = refs->GameplayCanvas;
}

void DustbinInteractable::OnRaycastHit() {
    Interactable::OnRaycastHit();
    DoOnRaycastHit();
}

void DustbinInteractable::DoOnRaycastHit() {
    if (UICanvases* c = Canvases()) c->ShowHint(kHint);
    // The hint appears even with empty hands, but the buttons are touched only while a box is
    // carried.
    if (!playerController || !playerController->isCarryingBox) return;
    GameplayCanvas* hud = gameplayCanvas;
    if (!hud) return;
    // The throw button may still hold the ordinary throw of the carried box; left in place, one
    // press would both throw the box and bin it.
    if (hud->throwBttn) hud->throwBttn->onClick.RemoveAllListeners();
    // The listener can outlive the bin, so it holds a Ref and checks it on each press.
    eng::Ref<DustbinInteractable> self(this);
    auto bin = [self] {
        if (DustbinInteractable* d = self.Get()) d->OnReceiveTrash();
    };
    ReferenceManager* refs = Refs();
    TutorialController* tutorial = refs ? refs->TutorialController : nullptr;
    // True only during the tutorial and before the step kLastStepBeforeDump. The action button
    // then also reports the dump to the tutorial, and the throw button is neither bound nor shown
    // here.
    const bool dumpStep = GameConstants::isTutorial && PrefsManager::tutorialStep() < kLastStepBeforeDump;
    hud->ActivateActionBttn(true, false, false);
    if (dumpStep) {
        if (hud->actionBttn && tutorial)
            hud->actionBttn->onClick.AddListener([tutorial] { tutorial->OnDumpBoxDone(); });
    } else if (hud->throwBttn) {
        hud->throwBttn->onClick.AddListener(bin);
        Show(hud->throwBttn, true);
    }
    // The small store's tutorial: a box brought to the dustbin at step 15 ends its last step; the
    // direct ad follows.
    if (tutorial && PrefsManager::isSmallStoreActive() == 1 && GameConstants::isTutorial &&
        PrefsManager::tutorialStep() == 15) {
        tutorial->OnPlaceOnNewRackTutDone();
        tutorial->ShowAfterTutorialDirectAd();
    }
    // Added in both cases, so during the dump step one press of the action button runs the
    // tutorial callback and the binning.
    if (hud->actionBttn) hud->actionBttn->onClick.AddListener(bin);
}

void DustbinInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    GameplayCanvas* hud = gameplayCanvas;
    if (!hud) return;
    if (hud->throwBttn) {
        hud->throwBttn->onClick.RemoveAllListeners();
        // The hit handler took the ordinary throw off this button, so it is bound again for the
        // box still in the hands. The Ref covers a box destroyed before the press.
        if (playerController && playerController->isCarryingBox && playerController->carriedBox) {
            eng::Ref<BoxInteractable> carried(playerController->carriedBox);
            hud->throwBttn->onClick.AddListener([carried] {
                if (BoxInteractable* b = carried.Get()) b->OnThrown();
            });
        }
    }
    hud->ResetActionBttn();
}

void DustbinInteractable::OnReceiveTrash() {
    if (UICanvases* c = Canvases()) c->VibrateAndSoundBttn(false);
    if (highlightState) {
        // Raised before the highlight is switched off, and lowered again in Swallowed, or just
        // below when there is nothing to bin.
        highlightState->stopHighlight = true;
        if (eng::Highlight* h = highlightState->highlightEffect.Get()) h->SetOn(false);
    }
    ReferenceManager* refs = Refs();
    InteractionManager* targeting = refs ? refs->InteractionManager : nullptr;
    if (targeting) {
        targeting->ResetRaycast();
        targeting->castRay = false;
    }
    if (GameplayCanvas* hud = gameplayCanvas) {
        Show(hud->throwBttn, false);
        hud->ResetActionBttn();
        Show(hud->closeBoxBttn, false);
        Show(hud->openBoxBttn, false);
        Show(hud->placeBoxBttn, false);
        hud->ResetActionBttn();
    }
    if (binAnimation) binAnimation->Play(lidOpenAnimName);
    // Both the carried interactable and its box are needed: the flight moves the first, while the
    // layer change and the record removal use the second.
    BoxInteractable* carried = playerController ? playerController->carriedBox : nullptr;
    if (!carried || !carried->box_) {
        // Nothing to bin: the bin is ready again.
        if (highlightState) highlightState->stopHighlight = false;
        if (targeting) targeting->ResetRaycast();
        return;
    }
    carried->box_->ChangeLayerToCOProducts();
    // Only the box's own flag is cleared here. The player's isCarryingBox and carriedBox stay set
    // until Swallowed, so the hands count as full for the whole flight.
    carried->isBoxPicked = false;
    eng::Transform* t = carried->transform();
    t->SetParent(nullptr, true);  // out of the hands: the flight is in the world
    eng::Ref<BoxInteractable> box(carried);
    eng::Ref<DustbinInteractable> self(this);
    // First leg: the box shrinks to half size while it moves to boxPosUp, or to the bin's own
    // position when no such point is set. The second leg takes it from 0.5 to 0, so the flight
    // lasts twice kStepSeconds.
    eng::tween::Scale(t, 0.5f, kStepSeconds);
    eng::tween::Move(t, boxPosUp ? boxPosUp->position() : transform()->position(), kStepSeconds).OnComplete([box, self] {
        // Either object may be destroyed during the first leg; the chain then ends here and
        // Swallowed is not called.
        BoxInteractable* b = box.Get();
        DustbinInteractable* d = self.Get();
        if (!b || !d) return;
        eng::tween::Scale(b->transform(), 0.f, kStepSeconds);
        eng::tween::Move(b->transform(), d->boxPosDown ? d->boxPosDown->position() : d->transform()->position(), kStepSeconds)
            .OnComplete([box, self] {
                // The box is looked up again and may be null by now. Swallowed accepts that, so
                // the hands are still freed.
                if (DustbinInteractable* bin = self.Get()) bin->Swallowed(box.Get());
            });
    });
    // Drops a sound still waiting from an earlier throw. The new one is timed to the end of the
    // first leg, when the box starts to drop into the bin.
    CancelInvoke();
    Invoke("PlayBoxThrowInDustbinSound", kStepSeconds, [this] { PlayBoxThrowInDustbinSound(); });
}

// Ends the flight. With a null box the record removal is skipped, but the lid, the highlight, the
// hands and the stack are still dealt with.
void DustbinInteractable::Swallowed(BoxInteractable* carried) {
    if (binAnimation) binAnimation->Play(lidCloseAnimName);
    if (highlightState) highlightState->stopHighlight = false;
    ReferenceManager* refs = Refs();
    if (playerController) playerController->isCarryingBox = false;
    if (carried && carried->box_) {
        Box* box = carried->box_;
        if (BoxesManager* boxes = refs ? refs->BoxesManager : nullptr) {
            // The records are cleared before the game object is destroyed, because both calls need
            // the box and the first also reads its boxDataKVP.
            boxes->DestroyBoxFromList(box, box->boxDataKVP);
            boxes->RemoveEmptyBox(box);
            // Once the last saved box is gone, the stored box count goes back to 0 too.
            if (boxes->boxesDataListForSaving.empty()) PrefsManager::setNumOfInstBoxes(0);
        }
        engine().Destroy(carried->gameObject());
    }
    // The hands must be empty before the stack is popped: clearing carriedBox after
    // PopFromStackToHand would wipe out the box that had just arrived.
    if (playerController) playerController->carriedBox = nullptr;
    if (refs && refs->boxesStackManager) refs->boxesStackManager->PopFromStackToHand();
    // Comes last, so targeting starts afresh with the hands already in their new state.
    if (refs && refs->InteractionManager) refs->InteractionManager->ResetRaycast();
}

void DustbinInteractable::PlayBoxThrowInDustbinSound() {
    ReferenceManager* refs = Refs();
    if (refs && refs->SoundManager) refs->SoundManager->PlayBoxThrowInDustbin();
}

}  // namespace garmora
