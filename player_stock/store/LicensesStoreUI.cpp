/*
 * Runs the inner tabs of the licences page group. Each switch goes through ResetPages, which hides
 * the four pages and gives their buttons the unselected sprite, and then ShowPage, which turns one
 * pair back on. No page number is stored: ShownPage reads it back from the pages' active state.
 */
#include "player_stock/store/LicensesStoreUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CardLook.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {
void SetSprite(eng::ui::Image* image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}
void InnerTabHand(bool on) {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->TutorialController) refs->TutorialController->SetLicenseInnerTabHandActive(on);
}
void TapFeedback() {
    if (UICanvases* c = UICanvases::Instance()) c->VibrateAndSoundBttn(true);
}
}  // namespace

void LicensesStoreUI::Start() {
    OnClick(licenseBttn, this, &LicensesStoreUI::OnLicensesBttnClicked);
    OnClick(expansionBttn, this, &LicensesStoreUI::OnExpansionBttnClicked);
    OnClick(storageBttn, this, &LicensesStoreUI::OnStorageBttnClicked);
    OnClick(coQueueBttn, this, &LicensesStoreUI::OnCOQueueBttnClicked);
}

// Reopening the tab lands on the licences page, whichever page was open before. The two
// conditional buttons are hidden first and shown again only if their preference is exactly 1, so a
// purchase made meanwhile appears at the next opening.
void LicensesStoreUI::OnEnable() {
    ResetPages();
    ShowPage(0);
    SetShown(coQueueBttn, false);
    SetShown(storageBttn, false);
    if (PrefsManager::coQueueUpdateLicense() == 1) SetShown(coQueueBttn, true);
    if (PrefsManager::storage() == 1) SetShown(storageBttn, true);
}

void LicensesStoreUI::ResetPages() {
    SetShown(licensePage, false);
    SetShown(expansionPage, false);
    SetShown(storagePage, false);
    SetShown(coQueuePage, false);
    SetSprite(licenseBttnImage, licenseBttnUnSelectedSprite);
    SetSprite(expansionBttnImage, expansionBttnUnSelectedSprite);
    SetSprite(storageBttnImage, storageBttnUnSelectedSprite);
    SetSprite(coQueueBttnImage, coQueueBttnUnSelectedSprite);
}

// Only turns things on, so ResetPages has to run first or two pages would show together. A number
// outside 0 to 3 changes nothing, which after a reset leaves no page shown.
void LicensesStoreUI::ShowPage(int page) {
    switch (page) {
        case 0: SetShown(licensePage, true); SetSprite(licenseBttnImage, licenseBttnSelectedSprite); break;
        case 1: SetShown(expansionPage, true); SetSprite(expansionBttnImage, expansionBttnSelectedSprite); break;
        case 2: SetShown(storagePage, true); SetSprite(storageBttnImage, storageBttnSelectedSprite); break;
        case 3: SetShown(coQueuePage, true); SetSprite(coQueueBttnImage, coQueueBttnSelectedSprite); break;
        default: break;
    }
}

// The array order must match the page numbers in ShowPage. Unset pages are skipped, and if several
// were active the lowest number would win.
int LicensesStoreUI::ShownPage() const {
    const eng::GameObject* pages[] = {licensePage, expansionPage, storagePage, coQueuePage};
    for (int i = 0; i < 4; ++i)
        if (pages[i] && pages[i]->activeSelf()) return i;
    return -1;
}

// Unlike the other three handlers, this one leaves the tutorial hand off after the switch.
void LicensesStoreUI::OnLicensesBttnClicked() {
    TapFeedback();
    ResetPages();
    InnerTabHand(false);
    ShowPage(0);
}

// The hand is turned off before the page changes and requested again only once the new page is
// showing; the storage and checkout-queue handlers keep the same order.
void LicensesStoreUI::OnExpansionBttnClicked() {
    TapFeedback();
    ResetPages();
    InnerTabHand(false);
    ShowPage(1);
    InnerTabHand(true);
}

void LicensesStoreUI::OnStorageBttnClicked() {
    TapFeedback();
    ResetPages();
    InnerTabHand(false);
    ShowPage(2);
    InnerTabHand(true);
}

void LicensesStoreUI::OnCOQueueBttnClicked() {
    TapFeedback();
    ResetPages();
    InnerTabHand(false);
    ShowPage(3);
    InnerTabHand(true);
}

}  // namespace garmora
