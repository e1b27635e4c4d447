/*
 * Runs a rack's price tag. The look-at hooks light the board and arm the HUD's action button; that
 * button and a tap both end in OnSetPriceClicked, which opens the price panel, while
 * UpdateTagboard redraws the board from the rack's first item. Managers and canvases are looked up
 * at each use and may be null, so each step is skipped when its target is absent.
 */
#include "player_stock/products/TagboardInteractable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HighlightState.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/products/ShelfPrice.h"
#include "player_stock/racks/Rack.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
bool CarryingBox() { return Refs() && Refs()->PlayerController && Refs()->PlayerController->isCarryingBox; }
UICanvases* Canvases() { return UICanvases::Current(); }
}  // namespace

void TagboardInteractable::OnRaycastHit() {
    if (CarryingBox()) return;
    UICanvases* canvases = Canvases();
    // occupiedTillIndex is the index of the last item, so 0 means one item and a value below 0
    // means an empty rack.
    if (!rack || rack->occupiedTillIndex < 0) {
        if (canvases) canvases->ShowHint("No item in rack");
        return;
    }
    if (highlightState) highlightState->SetHighlight(true);
    GameplayCanvas* hud = Refs() ? Refs()->GameplayCanvas : nullptr;
    if (hud && hud->actionBttn) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        if (GameConstants::isTutorial)
            if (TutorialController* tutorial = Refs() ? Refs()->TutorialController : nullptr)
                hud->actionBttn->onClick.AddListener([tutorial] { tutorial->OnSetPricePanelOpen(); });
        hud->actionBttn->onClick.AddListener([this] { OnSetPriceClicked(); });
    }
    if (canvases) canvases->ShowHint("Interact to change price.");
}

void TagboardInteractable::OnRaycastExit() {
    if (!rack || rack->occupiedTillIndex < 0) return;
    if (highlightState) highlightState->SetHighlight(false);
    if (GameplayCanvas* hud = Refs() ? Refs()->GameplayCanvas : nullptr) hud->ResetActionBttn();
}

bool TagboardInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    InteractionManager* im = Refs() ? Refs()->InteractionManager : nullptr;
    // A tap counts only while this board is still the current hit object, which keeps a touch that
    // ends elsewhere from opening the panel.
    if (!im || im->currentHitObject != this || CarryingBox()) return false;
    OnSetPriceClicked();
    return true;
}

void TagboardInteractable::OnSetPriceClicked() {
    UICanvases* canvases = Canvases();
    SetPriceCanvas* panel = canvases ? canvases->setPriceCanvas : nullptr;
    // Leaving an open panel alone keeps a second click from running Init again over it.
    if (!panel || panel->IsOpen()) return;
    Product* first = rack ? rack->FirstItem() : nullptr;
    if (!first) return;
    product = first;
    // The panel gets its product and this board before it is shown.
    panel->Init(first, this);
    canvases->NewCanvasState(panel->uiCanvas, true, true, false);
    canvases->VibrateAndSoundBttn(false);
}

void TagboardInteractable::UpdateTagboard(bool isRackFilled) {
    Product* first = rack ? rack->FirstItem() : nullptr;
    // The caller's flag is not enough: without a live first item the empty board shows, and
    // ShelfPrice below has an item to read.
    const bool filled = isRackFilled && first;
    if (tagBoardEmptyGO) tagBoardEmptyGO->SetActive(!filled);
    if (tagBoardWithProductGO) tagBoardWithProductGO->SetActive(filled);
    if (!filled) return;
    product = first;
    // The text is a copy made now. With a unitPrice of 10 and a player's price of 12 in the
    // licence entry, it is made from 12.
    if (productPriceText) productPriceText->text = SetPriceCanvas::Dollars(ShelfPrice(*first));
}

std::string TagboardInteractable::TagText() const {
    // Emptying the board hides the filled half but leaves its old text, so the active flag decides
    // and not the text.
    if (!tagBoardWithProductGO || !tagBoardWithProductGO->activeSelf() || !productPriceText) return {};
    return productPriceText->text;
}

}  // namespace garmora
