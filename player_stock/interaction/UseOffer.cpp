/*
 * Gives objects the action button and hint through free functions, for those that do not derive
 * from RewardedOfferInteractable. An object calls OfferUse when the aim begins and WithdrawUse
 * when it ends, and tests its taps with IsAimedAtWithEmptyHands. OfferUse does not look at
 * carrying itself, so the caller tests PlayerCarriesBox first.
 */
#include "player_stock/interaction/UseOffer.h"

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

bool PlayerCarriesBox() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs && refs->PlayerController && refs->PlayerController->isCarryingBox;
}

void OfferUse(Interactable& target, std::function<void()> use, const std::string& hint) {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        if (hud->actionBttn) {
            // The button may still hold this listener after target is destroyed; the Ref then
            // reads empty and the click does nothing.
            eng::Ref<Interactable> self(&target);
            hud->actionBttn->onClick.AddListener([self, use = std::move(use)] {
                if (self.Get()) use();
            });
        }
    }
    if (UICanvases* c = UICanvases::Current()) c->ShowHint(hint);
}

void WithdrawUse() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) hud->ResetActionBttn();
}

bool IsAimedAtWithEmptyHands(const Interactable& target) {
    ReferenceManager* refs = ReferenceManager::Instance();
    // A missing registry or targeting manager gives false, so the tap is refused.
    return refs && refs->InteractionManager && refs->InteractionManager->currentHitObject == &target && !PlayerCarriesBox();
}

}  // namespace garmora
