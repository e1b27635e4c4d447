/*
 * Keeps a sign in step with its card, the stored count and the shop level, and passes its use on
 * to the manager's pop-up. UpdateStatus begins from hidden and turns on only what the present
 * state allows; the manager runs it again when the tutorial completes and after a purchase. The
 * button and the tap both end in OnInteracted.
 */
#include "progression/expansions/ExpansionInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/interaction/UseOffer.h"
#include "player_stock/player/PlayerController.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionManager.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void ExpansionInteractable::Start() {
    if (!expansionCard) return;
    // The hint names the expansion after its sentence, with a space between.
    hintString += " " + expansionCard->Title();
    // The shown number is one above the card's index, so card 1 reads EXPANSION 2; the
    // availability test in UpdateStatus uses myIndex itself.
    expansionNo = expansionCard->myIndex + 1;
    if (titleText) titleText->text = "EXPANSION " + std::to_string(expansionNo);
    UpdateStatus();
}

void ExpansionInteractable::UpdateStatus() {
    // A hidden sign takes no aim: its collider goes with it.
    auto hide = [this] {
        Show(expInteractableGO, false);
        canInteract = false;
        if (interactableCollider) interactableCollider->setEnabled(false);
    };
    // Beginning from hidden means the return just below leaves the sign off with no further work.
    hide();
    if (!expansionCard || PrefsManager::tutorialCompleted() == 0) return;
    Show(expInteractableGO, true);
    Show(notAvailableGO, false);
    Show(availableGO, false);
    const int bought = PrefsManager::currentExpansionNum(), index = expansionCard->myIndex;
    // Only the card right after the bought count passes. With 2 bought, index 2 is owned and index
    // 4 is too far ahead, while index 3 stays. The sign was switched on above, so it has to be
    // hidden again.
    if (bought >= index || bought < index - 1) {
        hide();
        return;
    }
    const bool levelReached = PrefsManager::shopLevel() >= expansionCard->reqShopLevel;
    if (levelReached) {
        if (priceText) priceText->text = "$" + std::to_string(expansionCard->expansionPrice);
        Show(availableGO, true);
    } else {
        if (instText) instText->text = "Reach Shop Level " + std::to_string(expansionCard->reqShopLevel);
        Show(notAvailableGO, true);
    }
    canInteract = levelReached;
    // The collider was switched off by hide and comes back only when the level is reached; a sign
    // still waiting for its level is visible but takes no aim.
    if (interactableCollider) interactableCollider->setEnabled(levelReached);
}

void ExpansionInteractable::OnRaycastHit() {
    if (PlayerCarriesBox()) return;
    Interactable::OnRaycastHit();
    OfferUse(*this, [this] { OnInteracted(); }, hintString);
}

void ExpansionInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    WithdrawUse();
}

bool ExpansionInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp() || !IsAimedAtWithEmptyHands(*this)) return false;
    OnInteracted();
    return true;
}

void ExpansionInteractable::OnInteracted() {
    ReferenceManager* refs = Refs();
    if (refs && refs->expansionManager && expansionCard) refs->expansionManager->ActivateUnlockExpansionPopUp(expansionCard);
    // Remembered for ActivateUnlockedInst, which bursts this sign's walls after the purchase. The
    // Ref lets it find out if the sign has been destroyed by then.
    ExpansionManager::currentExpInteractable = eng::Ref<ExpansionInteractable>(this);
}

}  // namespace garmora
