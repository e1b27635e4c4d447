#include "progression/events/TouristBusInteractable.h"

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "progression/events/BlackFridayManager.h"
#include "services/ads/AdRewardDispatcher.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
bool CarryingBox() {
    ReferenceManager* refs = Refs();
    return refs && refs->PlayerController && refs->PlayerController->isCarryingBox;
}
}  // namespace

void TouristBusInteractable::OnRaycastHit() {
    if (CarryingBox()) return;
    Interactable::OnRaycastHit();
    ReferenceManager* refs = Refs();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        if (hud->actionBttn) {
            eng::Ref<TouristBusInteractable> self(this);
            hud->actionBttn->onClick.AddListener([self] {
                if (TouristBusInteractable* s = self.Get()) s->OnTouristBusInteracted();
            });
        }
    }
    if (UICanvases* c = UICanvases::Current()) c->ShowHint(hintString);
}

void TouristBusInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    ReferenceManager* refs = Refs();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) hud->ResetActionBttn();
}

bool TouristBusInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = Refs();
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this || CarryingBox())
        return false;
    OnTouristBusInteracted();
    return true;
}

void TouristBusInteractable::OnTouristBusInteracted() {
    if (UICanvases* c = UICanvases::Current()) c->HideHintUnscaledTime();
    AdRewardDispatcher::blackFriday3D = true;
    if (blackFridayManager) blackFridayManager->ActivateBlackFridayPopUp();
}

}  // namespace garmora
