/*
 * Keeps the shop's name in the preferences and shows it on two signs, with an input field for
 * each. In direct mode, typing goes through SetStoreName to both signs without being stored, and
 * submitting goes through OnSubmitName, which saves, reloads the signs from the preferences and
 * closes the fields. In rewarded mode Start wires no field listeners, and renaming runs through
 * the popup canvas. Start must run before the fields react to typing.
 */
#include "progression/storename/StoreName.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/InputField.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/Interactable.h"
#include "progression/storename/StoreNamePopupCanvas.h"
#include "progression/storename/StoreNameText.h"
#include "progression/tutorial/TutorialController.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

namespace {
void RedHint(const char* text) {
    if (UICanvases* c = UICanvases::Current()) c->ShowRedHint(text);
}
void ShowOn(eng::TextMesh* sign, const std::string& text) {
    if (sign) sign->text = text;
}
// Compares the object's own flag, not its state in the hierarchy, so a field under a hidden canvas
// is still switched off. SetActive is skipped when nothing would change.
void SetVisible(eng::ui::InputField* f, bool on) {
    if (f && f->gameObject()->activeSelf() != on) f->gameObject()->SetActive(on);
}
}  // namespace

// The fallback is returned as it stands, neither cleaned nor cut to maxLength.
std::string SignText(const std::string& name, const std::string& fallback, int maxLength) {
    std::string shown = TrimStoreName(CleanStoreName(name, maxLength).text);
    return shown.empty() ? fallback : shown;
}

bool StoreName::RewardedMode() { return PrefsManager::isStoreNameOnRewarded() == 1; }

std::string StoreName::StoredName() const {
    return SignText(eng::Prefs().GetString(kStoreNamePref, defaultStoreName), defaultStoreName, maxInputLength);
}

// The subscription is keyed by this object, and OnDisable removes it by the same key, so the
// captured pointer is not called while the component is disabled.
void StoreName::OnEnable() {
    TutorialController::onTutorialComplete.Subscribe(this, [this] { TurnOnVidIcon(); });
}

void StoreName::OnDisable() { TutorialController::onTutorialComplete.Unsubscribe(this); }

void StoreName::Start() {
    for (eng::ui::InputField* f : {InputFieldStoreName1, InputFieldStoreName2})
        if (f) f->setCharacterLimit(maxInputLength);
    // Seeds the key on a first run, before LoadStoreName reads it. An existing name is left alone.
    if (!eng::Prefs().HasKey(kStoreNamePref)) eng::Prefs().SetString(kStoreNamePref, defaultStoreName);
    LoadStoreName();
    StoreNamePopupCanvas* popup = storeNamePopUpCanvas;
    if (!RewardedMode()) {
        for (eng::ui::InputField* f : {InputFieldStoreName1, InputFieldStoreName2}) {
            if (!f) continue;
            f->onValueChanged.AddListener([this](const std::string& v) { SetStoreName(v); });
            f->onSubmit.AddListener([this](const std::string& v) { OnSubmitName(v); });
            // Leaving a field without submitting puts it away; the signs keep what was typed.
            f->onEndEdit.AddListener([this](const std::string&) { CloseFields(); });
        }
        if (popup) {
            if (popup->vidIcon1) popup->vidIcon1->SetActive(false);
            if (popup->vidIcon2) popup->vidIcon2->SetActive(false);
        }
    }
    // Covers rewarded mode, where the block above is skipped: the icons stay hidden until the
    // tutorial's completion event calls TurnOnVidIcon.
    if (PrefsManager::tutorialCompleted() == 0 && popup) {
        if (popup->vidIcon1) popup->vidIcon1->SetActive(false);
        if (popup->vidIcon2) popup->vidIcon2->SetActive(false);
    }
}

void StoreName::LoadStoreName() {
    const std::string name = StoredName();
    ShowOn(storeName1, name);
    ShowOn(storeName2, name);
}

// Runs on each change of a field. The text is cleaned but not trimmed, so a space typed between
// two words survives until the next letter arrives.
void StoreName::SetStoreName(const std::string& inputValue) {
    const CleanedStoreName clean = CleanStoreName(inputValue, maxInputLength);
    if (clean.droppedUnshowable) RedHint(kUnshowableCharacterHint);
    // The field keeps only what the signs can show.
    for (eng::ui::InputField* f : {InputFieldStoreName1, InputFieldStoreName2})
        if (f && f->isFocused() && f->text() != clean.text) f->SetTextWithoutNotify(clean.text);
    ShowOn(storeName1, clean.text);
    ShowOn(storeName2, clean.text);
}

bool StoreName::SaveStoreName(const std::string& storename) {
    const std::string name = TrimStoreName(CleanStoreName(storename, maxInputLength).text);
    // Returns before the preferences are touched, so a refused name leaves the stored one in
    // place.
    if (name.empty()) return false;
    eng::Prefs().SetString(kStoreNamePref, name);
    eng::Prefs().Save();
    return true;
}

void StoreName::OnSubmitName(const std::string& inputValue) {
    if (!SaveStoreName(inputValue)) RedHint(kEmptyStoreNameHint);
    // Needed after a refusal too, because typing has already changed the signs. With "Corner"
    // stored and the field emptied, the signs are blank; this brings "Corner" back.
    LoadStoreName();
    CloseFields();
}

void StoreName::ActiveInputField(const std::string& store) {
    eng::ui::InputField* field = store == "1" ? InputFieldStoreName1 : store == "2" ? InputFieldStoreName2 : nullptr;
    if (!field) return;
    eng::ui::InputField* other = field == InputFieldStoreName1 ? InputFieldStoreName2 : InputFieldStoreName1;
    // A sign tapped while the rename popup is open is ignored, before any object is switched.
    if (storeNamePopUpCanvas && storeNamePopUpCanvas->IsOpen()) return;
    if (fieldsCanvas) fieldsCanvas->SetActive(true);
    if (storeNamePopUpCanvas && storeNamePopUpCanvas->popupRoot) storeNamePopUpCanvas->popupRoot->SetActive(false);
    SetVisible(other, false);
    SetVisible(field, true);
    // Starts the edit from the stored name, without notifying, so that filling the field does not
    // count as typing.
    field->SetTextWithoutNotify(StoredName());
    field->Focus();
}

void StoreName::CloseFields() {
    // Read before the loop, since OpenField finds nothing once the fields are hidden. A repeated
    // call therefore leaves fieldsCanvas alone.
    const bool wasOpen = OpenField() != nullptr;
    for (eng::ui::InputField* f : {InputFieldStoreName1, InputFieldStoreName2}) SetVisible(f, false);
    if (wasOpen && fieldsCanvas) fieldsCanvas->SetActive(false);
}

eng::ui::InputField* StoreName::OpenField() const {
    for (eng::ui::InputField* f : {InputFieldStoreName1, InputFieldStoreName2})
        if (f && f->gameObject()->activeInHierarchy()) return f;
    return nullptr;
}

void StoreName::TurnOnVidIcon() {
    if (!RewardedMode() || !storeNamePopUpCanvas) return;
    if (storeNamePopUpCanvas->vidIcon1) storeNamePopUpCanvas->vidIcon1->SetActive(true);
    if (storeNamePopUpCanvas->vidIcon2) storeNamePopUpCanvas->vidIcon2->SetActive(true);
}

void StoreName::SetInteractable(bool state) {
    for (Interactable* i : allInteractables)
        if (i) i->canInteract = state;
}

void StoreName::ShowPopUp() {
    if (!storeNamePopUpCanvas) return;
    storeNamePopUpCanvas->ShowPopUp();
    // Set after ShowPopUp, so it overrides whatever value that call may leave in this static flag.
    StoreNamePopupCanvas::isClaimedFromUserOpenedPopup = true;
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("StoreName_Popup_Shown_UserOpened");
}

void StoreName::OnChangeStoreNameClaimed() {
    if (storeNamePopUpCanvas) storeNamePopUpCanvas->OnRewardedAdWatched();
}

}  // namespace garmora
