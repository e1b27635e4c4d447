#include "player_stock/boxes/BoxesStackRewInteractable.h"

#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "services/ads/AdRewardDispatcher.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
GameplayCanvas* Hud() { return Refs() ? Refs()->GameplayCanvas : nullptr; }
}  // namespace

bool BoxesStackRewInteractable::CarryingBox() const {
    ReferenceManager* refs = Refs();
    return refs && refs->PlayerController && refs->PlayerController->isCarryingBox;
}

void BoxesStackRewInteractable::OnRaycastHit() {
    if (CarryingBox()) return;
    if (highlightState) highlightState->SetHighlight(true);
    GameplayCanvas* hud = Hud();
    if (hud && hud->actionBttn) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        hud->actionBttn->onClick.AddListener([this] { OnInteracted(); });
    }
    if (UICanvases* c = UICanvases::Current()) c->ShowHint(hintString);
}

void BoxesStackRewInteractable::OnRaycastExit() {
    if (highlightState) highlightState->SetHighlight(false);
    if (GameplayCanvas* hud = Hud()) hud->ResetActionBttn();
}

bool BoxesStackRewInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = Refs();
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this) return false;
    if (CarryingBox()) return false;
    OnInteracted();
    return true;
}

void BoxesStackRewInteractable::OnInteracted() {
    if (UICanvases* canvases = UICanvases::Current()) canvases->HideHintUnscaledTime();
    // The reward comes through the dispatcher: BoxesStackManager::AwardBoxesStackingReward(true).
    AdRewardDispatcher::AskFor(RewardedAdType::BoxesStack);
}

}  // namespace garmora
