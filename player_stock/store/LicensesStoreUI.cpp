#include "player_stock/store/LicensesStoreUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {
void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(eng::ui::Button* b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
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
    auto bind = [this](eng::ui::Button* b, void (LicensesStoreUI::*fn)()) {
        if (!b) return;
        eng::Ref<LicensesStoreUI> self(this);
        b->onClick.AddListener([self, fn] {
            if (LicensesStoreUI* ui = self.Get()) (ui->*fn)();
        });
    };
    bind(licenseBttn, &LicensesStoreUI::OnLicensesBttnClicked);
    bind(expansionBttn, &LicensesStoreUI::OnExpansionBttnClicked);
    bind(storageBttn, &LicensesStoreUI::OnStorageBttnClicked);
    bind(coQueueBttn, &LicensesStoreUI::OnCOQueueBttnClicked);
}

void LicensesStoreUI::OnEnable() {
    ResetPages();
    ShowPage(0);
    Show(coQueueBttn, false);
    Show(storageBttn, false);
    if (PrefsManager::coQueueUpdateLicense() == 1) Show(coQueueBttn, true);
    if (PrefsManager::storage() == 1) Show(storageBttn, true);
}

void LicensesStoreUI::ResetPages() {
    Show(licensePage, false);
    Show(expansionPage, false);
    Show(storagePage, false);
    Show(coQueuePage, false);
    SetSprite(licenseBttnImage, licenseBttnUnSelectedSprite);
    SetSprite(expansionBttnImage, expansionBttnUnSelectedSprite);
    SetSprite(storageBttnImage, storageBttnUnSelectedSprite);
    SetSprite(coQueueBttnImage, coQueueBttnUnSelectedSprite);
}

void LicensesStoreUI::ShowPage(int page) {
    switch (page) {
        case 0: Show(licensePage, true); SetSprite(licenseBttnImage, licenseBttnSelectedSprite); break;
        case 1: Show(expansionPage, true); SetSprite(expansionBttnImage, expansionBttnSelectedSprite); break;
        case 2: Show(storagePage, true); SetSprite(storageBttnImage, storageBttnSelectedSprite); break;
        case 3: Show(coQueuePage, true); SetSprite(coQueueBttnImage, coQueueBttnSelectedSprite); break;
        default: break;
    }
}

int LicensesStoreUI::ShownPage() const {
    const eng::GameObject* pages[] = {licensePage, expansionPage, storagePage, coQueuePage};
    for (int i = 0; i < 4; ++i)
        if (pages[i] && pages[i]->activeSelf()) return i;
    return -1;
}

void LicensesStoreUI::OnLicensesBttnClicked() {
    TapFeedback();
    ResetPages();
    InnerTabHand(false);
    ShowPage(0);
}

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
