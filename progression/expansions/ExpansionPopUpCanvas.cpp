/*
 * Closes the expansion pop-up and tells whether it is open. The No button and outside callers go
 * through SetPanels, which drops the static expansionPopUpActive flag; the close after a purchase
 * skips that step and leaves the flag as it is. Both end in Close, which pops the panel, turns the
 * economy canvases on and unlocks the camera.
 */
#include "progression/expansions/ExpansionPopUpCanvas.h"

#include "engine/core/GameObject.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/PlayerController.h"
#include "progression/expansions/ExpansionManager.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

void ExpansionPopUpCanvas::OnEnable() {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("Expansion_PopUp_Opened");
}

void ExpansionPopUpCanvas::OnDisable() { ExpansionManager::onExpansionBought.Unsubscribe(expansionManager); }

// False as soon as SetPanels has dropped the flag, even if the object is still active.
bool ExpansionPopUpCanvas::IsOpen() const { return gameObject()->activeSelf() && ExpansionManager::expansionPopUpActive; }

void ExpansionPopUpCanvas::Close() {
    if (expansionManager && uiCanvas && uiCanvas->scalingPanel)
        expansionManager->PopPanel(false, uiCanvas->scalingPanel, gameObject());
    if (UICanvases* c = UICanvases::Current()) c->SetEconomyCanvases(true);
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->PlayerController) refs->PlayerController->UnlockCamRotation();
}

void ExpansionPopUpCanvas::SetPanels() {
    // Closed unbought (No, the level-up pop-up, the day end): the next card purchase is not a
    // pop-up purchase.
    ExpansionManager::expansionPopUpActive = false;
    Close();
}

void ExpansionPopUpCanvas::CloseAfterPurchase() { Close(); }

void ExpansionPopUpCanvas::OnCloseClicked() {
    // Ignores a second tap, which would pop the panel and send the closed event again.
    if (answered) return;
    answered = true;
    if (UICanvases* c = UICanvases::Current()) c->SetCanvases(true, {});
    SetPanels();
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("Expansion_PopUp_Closed");
}

}  // namespace garmora
