/*
 * Switches the HUD's action button between its idle, click and hold states and opens the store and
 * settings screens. ActivateActionBttn and ResetActionBttn work on the click part, the hold part
 * and the highlighter together, each of which may be null. Both store entry points go through
 * OpenStoreCanvas, but only the button click gives tap feedback and reports to the tutorial.
 */
#include "player_stock/interaction/GameplayCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {
UICanvases* Canvases() { return UICanvases::Current(); }
}  // namespace

void GameplayCanvas::Start() {
    if (settingsBttn) settingsBttn->onClick.AddListener([this] { OnSettingsBttnClicked(); });
}

void GameplayCanvas::ActivateActionBttn(bool isUseAsBttn, bool isPickForPlacement, bool isPlaceProductInRack) {
    if (isUseAsBttn) {
        if (actionBttnContinuous) actionBttnContinuous->isOn = false;
        if (actionBttn) actionBttn->setEnabled(true);
        if (actionBttnHighlighter) actionBttnHighlighter->SetActive(true);
        return;
    }
    if (actionBttnHighlighter) actionBttnHighlighter->SetActive(true);
    // Click listeners stay attached in hold mode, so the click part is disabled to keep the end of
    // a hold from firing them.
    if (actionBttn) actionBttn->setEnabled(false);
    if (!actionBttnContinuous) return;
    actionBttnContinuous->isOn = true;
    // Setting one mode also clears the other, because ResetActionBttn leaves the flags of the
    // previous target in place and both could otherwise be true.
    if (isPickForPlacement) {
        actionBttnContinuous->isPickForPlacement = true;
        actionBttnContinuous->isPlaceInRack = false;
    } else if (isPlaceProductInRack) {
        actionBttnContinuous->isPickForPlacement = false;
        actionBttnContinuous->isPlaceInRack = true;
    }
}

void GameplayCanvas::ResetActionBttn() {
    if (actionBttn) {
        actionBttn->onClick.RemoveAllListeners();
        actionBttn->setEnabled(false);
    }
    if (actionBttnContinuous) {
        // Disarming alone would not end a hold in progress, since isOn is checked only when a
        // press begins.
        actionBttnContinuous->isPointerDown = false;
        actionBttnContinuous->isOn = false;
    }
    if (actionBttnHighlighter) actionBttnHighlighter->SetActive(false);
}

void GameplayCanvas::OpenStoreCanvas() {
    UICanvases* canvases = Canvases();
    if (!canvases || !storeCanvas) {
        GM_WARN("HUD: no store canvas to open");
        return;
    }
    canvases->NewCanvasState(storeCanvas, true, true, true);
}

void GameplayCanvas::OnStoreBttnClicked() {
    if (UICanvases* c = Canvases()) c->VibrateAndSoundBttn(true);
    OpenStoreCanvas();
    // The flag limits the tutorial call to the first click made during the tutorial; clicks
    // outside it leave the flag unset.
    if (GameConstants::isTutorial && !once) {
        once = true;
        if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->TutorialController)
            refs->TutorialController->OnOpenStockStore();
    }
}

void GameplayCanvas::OnTakeToBankClicked() { OnStoreBttnClicked(); }

void GameplayCanvas::OpenStoreFromShortcut() {
    if (GameConstants::isTutorial) return;
    OpenStoreCanvas();
    if (storePanel) storePanel->SetActive(false);
}

void GameplayCanvas::OnSettingsBttnClicked() {
    if (UICanvases* c = Canvases()) c->VibrateAndSoundBttn(true);
    if (settingsCanvas)
        settingsCanvas->SetActive(true);
    else
        GM_WARN("HUD: no settings panel to show");
}

}  // namespace garmora
