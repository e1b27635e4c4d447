#pragma once
// The tip jar in the world: looking at it (no box carried) pops in the small panel with the jar's
// content and binds the action button to the claim panel; looking away pops it out; a tap opens
// the claim panel.
#include "player_stock/interaction/Interactable.h"

namespace garmora {

class TipController;

class TipJarInteractable : public Interactable {
public:
    TipController* tipController = nullptr;
    bool hintOpen = false;

    void OnRaycastHit() override;
    void OnRaycastExit() override;
    bool OnTouchUp() override;
    void DoOnRaycastHit();
    void DoOnRaycastExit();
    void ShowTipClaimPanel();
    void HintPanelState(bool open);
    void ShowTipHint();

protected:
    void OnDisable() override;
};

}  // namespace garmora
