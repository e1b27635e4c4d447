/*
 * Leads the player from a level-up or an alert to the store card to buy. An OpenShop method closes
 * the level-up panel, opens the tab and, after a short delay, runs the matching ScrollToCurrent
 * method, which finds the card and sets the scroll values. ScrollToTarget then moves the list from
 * the top and, when the tween ends, HighlightCurrent lights the card chosen by currentCardType.
 * Services have no list to scroll and are marked through three flags instead, and the
 * ScrollTo...Index methods scroll without lighting a card.
 */
#include "progression/store/TakeToShopController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CounterUpdateCard.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/alerts/StoreAlertManager.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/expansions/StorageExpansionCard.h"
#include "progression/expansions/StorageExpansionManager.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/licenses/LicenseCard.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {

constexpr float kScrollDelay = 0.25f;

// The value at k of the table, 1 (the top) outside it.
template <std::size_t N>
float At(const std::array<float, N>& table, int k) {
    return k >= 0 && k < static_cast<int>(N) ? table[static_cast<std::size_t>(k)] : 1.f;
}
// Vertical scroll positions, 1 at the top and 0 at the bottom; neighbouring numbers share a
// position in groups of three, apart from the shorter last group here.
constexpr std::array<float, 11> kNewLicenses{0.77f, 0.77f, 0.77f, 0.5f, 0.5f, 0.5f, 0.23f, 0.23f, 0.23f, 0.f, 0.f};
constexpr std::array<float, 9> kOldLicenses{0.7f, 0.7f, 0.7f, 0.3f, 0.3f, 0.3f, 0.f, 0.f, 0.f};
constexpr std::array<float, 6> kExpansions{0.5f, 0.5f, 0.5f, 0.f, 0.f, 0.f};

ReferenceManager* Refs() { return ReferenceManager::Instance(); }
// The store alert pointing at this purchase has been followed.
void AlertWatched() {
    // Does nothing when the scene has no alert manager.
    if (ReferenceManager* refs = Refs(); refs && refs->storeAlertManager) refs->storeAlertManager->OnAlertWatched();
}
StoreUIManager* Store() {
    UICanvases* ui = UICanvases::Instance();
    return ui ? ui->storeUICanvas : nullptr;
}
LicensesStoreUI* Licences() {
    StoreUIManager* store = Store();
    return store ? store->licenseStoreUI : nullptr;
}
eng::ui::ScrollRect* ViewOf(eng::GameObject* page) { return page ? page->GetComponent<eng::ui::ScrollRect>() : nullptr; }

// The entry at number n - 1 of a list, or null for a number outside it.
template <class T>
T* Numbered(const std::vector<T*>& list, int n) {
    // Numbers start at 1, so the 0 that callers use when there is no level-up canvas gives null
    // and they stop there.
    return n >= 1 && n <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n - 1)] : nullptr;
}

}  // namespace

// The input is the licence index plus one, and the table starts at input 4. Index 3 gives input 4
// and 0.7, index 6 gives input 7 and 0.3, index 9 gives input 10 and 0; inputs below 4 or above 12
// stay at the top.
float TakeToShopController::RemapOldLicenseIndexToRectValueNoPromo(int input) { return At(kOldLicenses, input - 4); }
float TakeToShopController::RemapNewLicenseIndexToRectValueNoPromo(int input) { return At(kNewLicenses, input - 4); }
float TakeToShopController::RemapExpansionIndexToRectValueNoPromo(int input) { return At(kExpansions, input - 4); }
float TakeToShopController::RemapStorageExpansionIndexToRectValueNoPromo(int input) { return At(kExpansions, input - 4); }
// Unlike the other four, this one takes the number itself and not the number plus one; updates 4
// and 5 lie at the bottom.
float TakeToShopController::RemapCounterUpdatesIndexToRectValueNoPromo(int input) {
    return input == 4 || input == 5 ? 0.f : 1.f;
}

void TakeToShopController::Start() {
    currentCardType = 0;
    duration = scrollTime;
}

void TakeToShopController::ClosePanel() {
    if (levelUpCanvas) levelUpCanvas->OnKeepPlayingClicked();
}

void TakeToShopController::OpenShop_Licenses() {
    ClosePanel();
    if (StoreUIManager* store = Store()) store->OnTakeToLicensesClicked();
    // The card is looked up when the delay has passed, so the licence index that counts is the one
    // the level-up canvas holds then.
    Invoke("ScrollToCurrent_License", kScrollDelay, [this] { ScrollToCurrent_License(); });
}

void TakeToShopController::OpenShop_Expansions() {
    ClosePanel();
    if (StoreUIManager* store = Store()) store->OnTakeToExpansionsClicked();
    Invoke("ScrollToCurrent_Expansions", kScrollDelay, [this] { ScrollToCurrent_Expansions(); });
}

void TakeToShopController::OpenShop_StorageExpansions() {
    ClosePanel();
    // Storage expansions cannot be led to without the storage room, so the services tab opens with
    // the storage licence marked. The false keeps the panel, closed above, from being closed
    // twice.
    if (PrefsManager::storage() != 1) {
        SetServicesHighlighter(false, false, true);
        OpenShop_Services(false);
        return;
    }
    if (StoreUIManager* store = Store()) store->OnTakeToStorageExpansionsClicked();
    Invoke("ScrollToCurrent_StorageExpansions", kScrollDelay, [this] { ScrollToCurrent_StorageExpansions(); });
}

void TakeToShopController::OpenShop_CounterUpdates() {
    ClosePanel();
    // The same detour for counter updates: without the counter licence the services tab opens with
    // that licence marked.
    if (PrefsManager::coQueueUpdateLicense() != 1) {
        SetServicesHighlighter(true, false, false);
        OpenShop_Services(false);
        return;
    }
    if (StoreUIManager* store = Store()) store->OnTakeToCounterUpdatesClicked();
    Invoke("ScrollToCurrent_CounterUpdates", kScrollDelay, [this] { ScrollToCurrent_CounterUpdates(); });
}

// Reads the three service flags as they stand, so SetServicesHighlighter has to run first; flags
// from an earlier call would otherwise be used again.
void TakeToShopController::OpenShop_Services(bool callKeepPlaying) {
    if (callKeepPlaying) ClosePanel();
    if (StoreUIManager* store = Store()) store->OnTakeToServicesClicked(true, cashCounter, cashierLicense, storageLicense);
    if (UICanvases* ui = UICanvases::Instance()) ui->VibrateAndSoundBttn(false);
    AlertWatched();
    // Type 0 and a null view end an earlier scroll without killing its tween: its steps no longer
    // move a list, and its end lights no card.
    currentCardType = 0;
    scrolled_ = nullptr;
    highlightedKind_ = "service";
    // The first flag set wins: 1 for the counter, 2 for the cashier, 3 for storage, and 0 when
    // none is set.
    highlightedIndex_ = cashCounter ? 1 : cashierLicense ? 2 : storageLicense ? 3 : 0;
}

void TakeToShopController::OpenShop_Services_CashCounter(bool callKeepPlaying) {
    SetServicesHighlighter(true, false, false);
    OpenShop_Services(callKeepPlaying);
}
void TakeToShopController::OpenShop_Services_CashierLicense(bool callKeepPlaying) {
    SetServicesHighlighter(false, true, false);
    OpenShop_Services(callKeepPlaying);
}
void TakeToShopController::OpenShop_Services_StorageLicense(bool callKeepPlaying) {
    SetServicesHighlighter(false, false, true);
    OpenShop_Services(callKeepPlaying);
}

// Writes all three flags, so a mark from an earlier call does not linger.
void TakeToShopController::SetServicesHighlighter(bool cc, bool cl, bool sl) {
    cashCounter = cc;
    cashierLicense = cl;
    storageLicense = sl;
}

void TakeToShopController::ScrollToCurrent_License() {
    currentCardType = 1;
    const int index = levelUpCanvas ? levelUpCanvas->currentLicenseIndex : 0;
    LicensesStoreUI* licences = Licences();
    currentLicenseCard = nullptr;
    // Licence cards are read at the index itself, and index 0 counts as no card. Index 3 picks
    // allLicenseCards[3], whereas expansion number 3 picks expansionCards[2] through Numbered.
    if (licences && index >= 1 && index < static_cast<int>(licences->allLicenseCards.size()))
        currentLicenseCard = licences->allLicenseCards[static_cast<std::size_t>(index)];
    // Stands before the early return, so the tutorial hand goes off even when no card is found.
    if (GameConstants::isLicenseTutorial)
        if (ReferenceManager* refs = Refs(); refs && refs->TutorialController) refs->TutorialController->Turn_LicenseTabHandOff();
    if (!currentLicenseCard) return;  // the tab is open; nothing to lead to
    const bool newSet = PrefsManager::isNewLicensesActive() == 1;
    // View and position table must come from the same licence set, because the two tables place
    // the same index differently: index 3 lies at 0.77 in the new one and at 0.7 in the old one.
    licensesScrollRect = newSet ? licensesNEWScrollRect : licensesOLDScrollRect;
    currentValue = 1.f;
    targetValue = newSet ? RemapNewLicenseIndexToRectValueNoPromo(index + 1) : RemapOldLicenseIndexToRectValueNoPromo(index + 1);
    highlightedKind_ = "licence";
    highlightedIndex_ = index;
    ScrollToTarget(licensesScrollRect);
    AlertWatched();
}

void TakeToShopController::ScrollToCurrent_Expansions() {
    currentCardType = 2;
    const int n = levelUpCanvas ? levelUpCanvas->currentExpansionIndex : 0;
    ReferenceManager* refs = Refs();
    currentExpansionCard = refs && refs->expansionManager ? Numbered(refs->expansionManager->expansionCards, n) : nullptr;
    // Without a card there is no scroll, and the alert is not reported as watched.
    if (!currentExpansionCard) return;
    currentValue = 1.f;
    targetValue = RemapExpansionIndexToRectValueNoPromo(n + 1);
    highlightedKind_ = "expansion";
    highlightedIndex_ = n;
    ScrollToTarget(expansionsScrollRect);
    AlertWatched();
}

void TakeToShopController::ScrollToCurrent_StorageExpansions() {
    currentCardType = 3;
    const int n = levelUpCanvas ? levelUpCanvas->currentStorageExpIndex : 0;
    ReferenceManager* refs = Refs();
    currentStorageExpansionCard =
        refs && refs->storageExpansionManager ? Numbered(refs->storageExpansionManager->expansionCards, n) : nullptr;
    if (!currentStorageExpansionCard) return;
    currentValue = 1.f;
    // Number 3 gives input 4 and the middle position 0.5, number 6 gives input 7 and the bottom.
    targetValue = RemapStorageExpansionIndexToRectValueNoPromo(n + 1);
    highlightedKind_ = "storageExpansion";
    highlightedIndex_ = n;
    ScrollToTarget(storageExpScrollRect);
    AlertWatched();
}

void TakeToShopController::ScrollToCurrent_CounterUpdates() {
    currentCardType = 4;
    const int n = levelUpCanvas ? levelUpCanvas->currentCounterUpdateIndex : 0;
    LicensesStoreUI* licences = Licences();
    currentCounterUpdateCard = licences ? Numbered(licences->AllCounterUpdateCards, n) : nullptr;
    // The card has to be known before ScrollToTarget, since the end of the tween reads it together
    // with currentCardType.
    if (!currentCounterUpdateCard) return;
    currentValue = 1.f;
    targetValue = RemapCounterUpdatesIndexToRectValueNoPromo(n);
    highlightedKind_ = "counterUpdate";
    highlightedIndex_ = n;
    ScrollToTarget(counterUpdatesScrollRect);
    AlertWatched();
}

// Type 0 makes the end of the tween light nothing, so this only moves the list, and the alert is
// left alone. The other index methods below work the same way.
void TakeToShopController::ScrollToLicenseIndex(int index) {
    currentCardType = 0;
    currentValue = 1.f;
    const bool newSet = PrefsManager::isNewLicensesActive() == 1;
    targetValue = newSet ? RemapNewLicenseIndexToRectValueNoPromo(index + 1) : RemapOldLicenseIndexToRectValueNoPromo(index + 1);
    licensesScrollRect = newSet ? licensesNEWScrollRect : licensesOLDScrollRect;
    ScrollToTarget(licensesScrollRect);
}
void TakeToShopController::ScrollToExpansionIndex(int index) {
    currentCardType = 0;
    currentValue = 1.f;
    targetValue = RemapExpansionIndexToRectValueNoPromo(index + 1);
    ScrollToTarget(expansionsScrollRect);
}
void TakeToShopController::ScrollToStorageExpansionIndex(int index) {
    currentCardType = 0;
    currentValue = 1.f;
    targetValue = RemapStorageExpansionIndexToRectValueNoPromo(index + 1);
    ScrollToTarget(storageExpScrollRect);
}
void TakeToShopController::ScrollToCounterUpdatesIndex(int index) {
    currentCardType = 0;
    currentValue = 1.f;
    targetValue = RemapCounterUpdatesIndexToRectValueNoPromo(index);
    ScrollToTarget(counterUpdatesScrollRect);
}
// Takes the scroll position directly, 1 for the top and 0 for the bottom, without a table in
// between.
void TakeToShopController::ScrollToRectValue(float target) {
    currentCardType = 0;
    currentValue = 1.f;
    targetValue = target;
    ScrollToTarget(demoScrollRect);
}

void TakeToShopController::ScrollToTarget(eng::ui::ScrollRect* view) {
    // A target at the top is where the list starts anyway, so the wait is cut to 0.1; the tween
    // still runs because its end triggers the highlight.
    duration = targetValue >= 1.f ? 0.1f : scrollTime;
    // The old tween goes first, otherwise two of them would write currentValue and the scroll
    // position in turn.
    tween_.Kill();
    scrolled_ = view;
    // A null view is allowed: the value still runs to its target and the card is lit at the end.
    if (view) view->setVerticalNormalizedPosition(currentValue);
    // The callbacks hold their own copy of the token and test it before touching a member, because
    // the tween may outlive this controller.
    const eng::AliveToken alive = AliveFlag();
    tween_ = eng::tween::Value(currentValue, targetValue, duration, [this, alive](float v) {
                 if (!*alive) return;
                 currentValue = v;
                 // Uses the member and not the captured view, so clearing scrolled_ stops the
                 // movement at the next step.
                 if (scrolled_) scrolled_->setVerticalNormalizedPosition(v);
             }).OnComplete([this, alive] {
        if (*alive) HighlightCurrent();
    });
}

void TakeToShopController::HighlightCurrent() {
    switch (currentCardType) {
        case 1: if (currentLicenseCard) currentLicenseCard->HighlightCard(); break;
        case 2: if (currentExpansionCard) currentExpansionCard->HighlightCard(); break;
        case 3: if (currentStorageExpansionCard) currentStorageExpansionCard->HighlightCard(); break;
        case 4: if (currentCounterUpdateCard) currentCounterUpdateCard->HighlightCard(); break;
        default: break;
    }
}

std::string TakeToShopController::highlightedKind() const { return highlightedKind_; }

// Gives null for type 0, that is after the services tab or a plain scroll, and also when the card
// for the type was not found.
eng::ui::RectTransform* TakeToShopController::HighlightedRect() const {
    eng::Component* card = nullptr;
    switch (currentCardType) {
        case 1: card = currentLicenseCard; break;
        case 2: card = currentExpansionCard; break;
        case 3: card = currentStorageExpansionCard; break;
        case 4: card = currentCounterUpdateCard; break;
        default: break;
    }
    return card ? card->gameObject()->GetComponent<eng::ui::RectTransform>() : nullptr;
}

bool TakeToShopController::HighlightedInView() const {
    eng::ui::RectTransform* rect = HighlightedRect();
    // A card on a tab that is closed has a rect but is not active, so it does not count as in
    // view.
    if (!rect || !scrolled_ || !rect->gameObject()->activeInHierarchy()) return false;
    // A scroll view without its own viewport is measured by its own rect.
    eng::ui::RectTransform* view = scrolled_->viewport.Get();
    if (!view) view = scrolled_->gameObject()->GetComponent<eng::ui::RectTransform>();
    if (!view) return false;
    const eng::ui::Rect& c = rect->screenRect();
    const eng::ui::Rect& v = view->screenRect();
    constexpr float kSlack = 1.f;  // a pixel of rounding
    // Checks the vertical extent only, and the whole card has to fit. With a view from 100 to 500,
    // a card from 99.5 to 300 passes and one from 98 to 300 does not.
    return c.min.y >= v.min.y - kSlack && c.max().y <= v.max().y + kSlack;
}

}  // namespace garmora
