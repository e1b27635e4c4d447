/*
 * Runs a rename from opening to saved name, with tempUserText carrying the candidate between the
 * steps. ShowPopUp seeds it from the stored name, typing replaces it with cleaned text and shows
 * that on both signs, and Claim keeps it until OnRewardedAdWatched saves it. Claim and Close both
 * go through TakeCamBackToPlayer, which undoes FocusCamToPreview and puts the stored name back on
 * the signs. The name is read and written through storeName when there is one, otherwise directly
 * in the preferences.
 */
#include "progression/storename/StoreNamePopupCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/PlayerCamLerp.h"
#include "player_stock/player/PlayerController.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/storename/StoreName.h"
#include "progression/storename/StoreNameInteractable.h"
#include "progression/storename/StoreNameText.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

namespace {
void Design(const char* name) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(name);
}
void Tap(bool sound) {
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(sound);
}
void SetActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// The player's follow camera: the main camera takes its lens every frame.
eng::FollowCamera* PlayerCam() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs && refs->PlayerController ? refs->PlayerController->playerFollowCam : nullptr;
}
PlayerController* Player() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->PlayerController : nullptr;
}
}  // namespace

// Runs its body once, though the scene builder, Start and ShowPopUp all call it. The buttons'
// listeners are cleared first, but the input field's are simply added, so without bound_ a second
// call would handle each edit twice. maxInputLength must be set before the first call, because the
// character limit is taken from it here.
void StoreNamePopupCanvas::Bind() {
    if (bound_) return;
    bound_ = true;
    if (closeBttn) {
        closeBttn->onClick.RemoveAllListeners();
        closeBttn->onClick.AddListener([this] { OnCloseClicked(); });
    }
    if (claimBttn) {
        claimBttn->onClick.RemoveAllListeners();
        claimBttn->onClick.AddListener([this] { OnClaimBttnClicked(); });
    }
    if (nameTextInputField) {
        nameTextInputField->setCharacterLimit(maxInputLength);
        nameTextInputField->onValueChanged.AddListener([this](const std::string& v) { UpdateTempText(v); });
        nameTextInputField->onSubmit.AddListener([this](const std::string& v) { OnSubmitName(v); });
    }
    tempUserText = storeName ? storeName->StoredName() : eng::Prefs().GetString(StoreName::kStoreNamePref);
}

// The signs' own fields share this canvas, so an active canvas alone does not mean the popup is
// open; its root must be active too.
bool StoreNamePopupCanvas::IsOpen() const {
    return uiCanvas && uiCanvas->gameObject()->activeInHierarchy() && (!popupRoot || popupRoot->activeSelf());
}

void StoreNamePopupCanvas::ShowPopUp() {
    Bind();
    referenceManager = ReferenceManager::Instance();
    // Until something is typed, the candidate is the stored name, although the field looks empty.
    // It also replaces whatever an earlier, unfinished rename left behind.
    tempUserText = storeName ? storeName->StoredName() : eng::Prefs().GetString(StoreName::kStoreNamePref);
    if (placeholderText) placeholderText->setText(kPlaceholder);
    // Emptied without the preview hearing it: the signs keep the stored name.
    if (nameTextInputField) nameTextInputField->SetTextWithoutNotify("");
    if (storeName) storeName->CloseFields();
    SetActive(popupRoot, true);
    if (UICanvases* c = UICanvases::Current()) c->NewCanvasState(uiCanvas, true, false, false);
    Tap(true);
    FocusCamToPreview();
    // Comes after the canvas is switched on, because focus is given only to a field that is active
    // in the hierarchy.
    OnInputFieldClicked();
}

// Filters each edit and previews the result. With a limit of 20, "Bob\tShop" becomes "BobShop" in
// the field, in tempUserText and on both signs. The field is rewritten only when cleaning changed
// the text, and without notification, so that this handler is not called again by its own write.
// Blanks at the ends stay for now: trimming here would remove the space between two words as soon
// as it is typed.
void StoreNamePopupCanvas::UpdateTempText(const std::string& inputValue) {
    const CleanedStoreName clean = CleanStoreName(inputValue, maxInputLength);
    if (clean.droppedUnshowable)
        if (UICanvases* c = UICanvases::Current()) c->ShowRedHint(kUnshowableCharacterHint);
    if (nameTextInputField && nameTextInputField->text() != clean.text) nameTextInputField->SetTextWithoutNotify(clean.text);
    tempUserText = clean.text;
    SetStoreName(clean.text);
}

// Submitting only refreshes the candidate; nothing is stored until the ad has been watched.
void StoreNamePopupCanvas::OnSubmitName(const std::string& inputValue) {
    tempUserText = CleanStoreName(inputValue, maxInputLength).text;
}

void StoreNamePopupCanvas::OnInputFieldClicked() {
    if (nameTextInputField && nameTextInputField->gameObject()->activeInHierarchy()) nameTextInputField->Focus();
}

void StoreNamePopupCanvas::OnClaimBttnClicked() {
    // Trimmed for the test only, so a name of three spaces is refused like an empty one while
    // tempUserText keeps its blanks.
    if (TrimStoreName(tempUserText).empty()) {
        // Nothing to name the store with: no ad is asked for and the offer stays.
        if (UICanvases* c = UICanvases::Current()) c->ShowRedHint(kEmptyStoreNameHint);
        OnInputFieldClicked();
        return;
    }
    AdRewardDispatcher::AskFor(RewardedAdType::storeName);
    // Set when the ad is asked for, not when it is watched. The day-start offer looks for this key
    // and is not made once it exists.
    eng::Prefs().SetInt(GameConstants::isStoreNameChangedOncePref, 1);
    if (UICanvases* c = UICanvases::Current()) c->NewCanvasState(uiCanvas, false, false, false);
    // Reloads the stored name onto the signs, so the typed one leaves them until the reward
    // arrives. tempUserText is left alone because OnRewardedAdWatched still needs it.
    TakeCamBackToPlayer();
}

// Saves before loading, so that the signs are refreshed from what was really stored, after
// cleaning and trimming, rather than from the raw candidate.
void StoreNamePopupCanvas::OnRewardedAdWatched() {
    SaveStoreName(tempUserText);
    LoadStoreName();
    tempUserText.clear();
    isClaimedFromUserOpenedPopup = false;
}

void StoreNamePopupCanvas::OnCloseClicked() {
    if (UICanvases* c = UICanvases::Current()) c->NewCanvasState(uiCanvas, false, false, false);
    Tap(true);
    TakeCamBackToPlayer();
    LoadStoreName();
    Design("StoreName_Popup_Closed");
    isClaimedFromUserOpenedPopup = false;
}

void StoreNamePopupCanvas::FocusCamToPreview() {
    if (eng::FollowCamera* cam = PlayerCam()) {
        // Recorded only when a preview begins. If the popup is shown again during a preview, the
        // lens already holds previewFov; with a view of 60 and a preview of 76, recording again
        // would make the camera return to 76.
        if (!previewing_) returnFov_ = cam->lens.fieldOfView;
        cam->lens.fieldOfView = previewFov;
    }
    previewing_ = true;
    // The preview looks straight at the signs: they are not targets meanwhile.
    if (storeName) storeName->SetInteractable(false);
    if (PlayerController* p = Player()) p->LockCamRotation();
    if (playerCamLerp && previewCamPos) playerCamLerp->LerpToPos(previewCamPos, true, false);
    if (PlayerController* p = Player()) p->HideCarriedBox();
    for (eng::GameObject* go : canvasesToTurnOffOn) SetActive(go, false);
    // The objective line slides back in on the return if it was showing.
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->ObjectiveController) SetActive(refs->ObjectiveController->ObjectivePanel, false);
    SetActive(vidIcon1, false);
    SetActive(vidIcon2, false);
}

// Reverses FocusCamToPreview. When no preview is running the field of view is left as it is, so a
// stale returnFov_ is not applied.
void StoreNamePopupCanvas::TakeCamBackToPlayer() {
    // Back to the view the preview began from.
    if (eng::FollowCamera* cam = PlayerCam(); cam && previewing_) cam->lens.fieldOfView = returnFov_;
    previewing_ = false;
    if (playerCamLerp && playerCamLerp->playerCamRootDefaultPos)
        playerCamLerp->LerpToPos(playerCamLerp->playerCamRootDefaultPos, false, true);
    if (PlayerController* p = Player()) {
        p->UnlockCamRotation();
        p->ShowCarriedBox();
    }
    for (eng::GameObject* go : canvasesToTurnOffOn) SetActive(go, true);
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->ObjectiveController) refs->ObjectiveController->ActivateAndSlideInIfWasActive();
    // Both icons are switched on first, then each sign's InteractableState hides its icon again
    // outside rewarded mode and restores whether it can be targeted. In the other order the icons
    // would stay on in direct mode.
    SetActive(vidIcon1, true);
    SetActive(vidIcon2, true);
    if (storeName)
        for (Interactable* i : storeName->allInteractables)
            if (auto* sign = dynamic_cast<StoreNameInteractable*>(i)) sign->InteractableState();
    LoadStoreName();
}

void StoreNamePopupCanvas::SaveStoreName(const std::string& name) {
    if (storeName) {
        storeName->SaveStoreName(name);
        return;
    }
    // Cut to length first and trimmed after, since the cut can expose a blank: with a limit of 3,
    // "My Store" becomes "My " and then "My". An empty result leaves the stored name untouched.
    const std::string clean = TrimStoreName(CleanStoreName(name, maxInputLength).text);
    if (clean.empty()) return;
    eng::Prefs().SetString(StoreName::kStoreNamePref, clean);
    eng::Prefs().Save();
}

void StoreNamePopupCanvas::LoadStoreName() {
    const std::string name = storeName ? storeName->StoredName() : eng::Prefs().GetString(StoreName::kStoreNamePref);
    SetStoreName(name);
}

void StoreNamePopupCanvas::SetStoreName(const std::string& name) {
    if (storeName1) storeName1->text = name;
    if (storeName2) storeName2->text = name;
}

void StoreNamePopupCanvas::ShowNameChangePopupOnDayStart() {
    // The conditions for the offer are checked when the second has passed, not when the day
    // starts.
    Invoke("ShowNameChangePopupOnDayStartNoDelay", 1.f, [this] { ShowNameChangePopupOnDayStartNoDelay(); });
}

bool StoreNamePopupCanvas::ShowNameChangePopupOnDayStartNoDelay() {
    // The key's presence is what counts; its value is not read.
    if (PrefsManager::HasKey(GameConstants::isStoreNameChangedOncePref) || PrefsManager::isStoreNameOnRewarded() != 1)
        return false;
    if (!uiCanvas || IsOpen()) return false;
    ShowPopUp();
    Design("StoreName_Popup_Shown_DayStart");
    isClaimedFromUserOpenedPopup = false;
    return true;
}

namespace {
const eng::ui::BindingTable<StoreNamePopupCanvas>& Bindings() {
    namespace ui = eng::ui;
    using C = StoreNamePopupCanvas;
    static const ui::BindingTable<C> table = {
        ui::Bind("StoreNamePopupCanvas.nameTextInputField", &C::nameTextInputField, "Popup/Panel/NameInputField"),
        ui::Bind("StoreNamePopupCanvas.placeholderText", &C::placeholderText, "Popup/Panel/NameInputField/Placeholder"),
        ui::Bind("StoreNamePopupCanvas.claimBttn", &C::claimBttn, "Popup/Panel/ClaimBttn"),
        ui::Bind("StoreNamePopupCanvas.closeBttn", &C::closeBttn, "Popup/Panel/CloseBttn")};
    return table;
}
}  // namespace

// Gives the scene builder access to the table, for both checking the canvas file and filling the
// popup's fields.
const eng::ui::BindingTable<StoreNamePopupCanvas>& StoreNamePopupBindings() { return Bindings(); }

}  // namespace garmora
