/*
 * Sells extra places in the checkout queue, one card per place, strictly in order. Each card
 * compares its coQueueCount with the saved count of owned places and shows itself as bought, for
 * sale or locked. A purchase pays and saves the new count, then rebuilds the queue's positions, at
 * once or when the queue has stopped advancing. A delayed refresh of all the cards follows the
 * rebuild, which is how the next card in line comes up for sale while the page stays open.
 */
#include "player_stock/store/CounterUpdateCard.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CardLook.h"
#include "player_stock/store/LevelText.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "player_stock/store/ServicesTabTable.h"
#include "player_stock/store/StorePayment.h"
#include "player_stock/store/StoreUIManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/customers/ShoppingController.h"

namespace garmora {

void CounterUpdateCard::Start() {
    OnClick(purchaseBttn, this, &CounterUpdateCard::OnQueueUpdateBuy);
    UpdateAvailableStatus();
}

// The level, or the places owned, may have changed while the card was hidden, so its look is
// worked out again each time it is shown.
void CounterUpdateCard::OnEnable() { UpdateAvailableStatus(); }

// Picks one of four looks. With 2 places owned and the level reached, card 2 shows as bought, card
// 3 is for sale and card 4 asks for the previous upgrade; with the level too low, cards 3 and 4
// both ask for the level.
void CounterUpdateCard::UpdateAvailableStatus() {
    if (queuePriceText) queuePriceText->setText("$" + std::to_string(counterQueuePrice));
    // Starts from the locked icons; only the bought case below swaps them, so a card for sale
    // still shows the locked one.
    SetShown(lockedCounterIcon, true);
    SetShown(unLockedCounterIcon, false);
    auto buyShown = [this](bool on) { SetShown(purchaseBttn, on); };
    const int owned = PrefsManager::coQueueCount();
    if (owned >= coQueueCount) {
        SetShown(lockedInstGO, false);
        buyShown(false);
        SetShown(lockedCounterIcon, false);
        SetShown(unLockedCounterIcon, true);
        SetShown(unLockedInstGO, true);
        return;
    }
    // The level comes first: a card two places ahead whose level is too low shows the level.
    if (PrefsManager::shopLevel() < requiredShopLevel) {
        SetShown(unLockedInstGO, false);
        buyShown(false);
        if (requiredLvlTxt) requiredLvlTxt->setText(TermWithNumber(shopLevelLocalizedStr, std::to_string(requiredShopLevel)));
        SetShown(lockedInstGO, true);
        return;
    }
    if (coQueueCount == owned + 1) {
        SetShown(unLockedInstGO, false);
        SetShown(lockedInstGO, false);
        buyShown(true);
        return;
    }
    // What remains is a card at least two places ahead whose level is reached: the upgrade before
    // it has to be bought first.
    SetShown(unLockedInstGO, false);
    buyShown(false);
    if (requiredLvlTxt) requiredLvlTxt->setText(eng::loc::Text(unlockPreviousLevelLocalizedStr));
    SetShown(lockedInstGO, true);
}

void CounterUpdateCard::OnQueueUpdateBuy() {
    UICanvases* canvases = UICanvases::Instance();
    // Only the next upgrade in line is for sale (a tap that outlived the look is ignored).
    if (PrefsManager::coQueueCount() + 1 != coQueueCount || PrefsManager::shopLevel() < requiredShopLevel) return;
    // Too little cash ends the purchase before anything is paid or saved.
    if (!CashCovers(counterQueuePrice)) {
        if (canvases) {
            canvases->ShowRedHint(kNotEnoughCash);
            canvases->VibrateAndSoundBttn(true);
        }
        return;
    }
    {
        // The cash and the place it bought land in one commit.
        eng::Preferences::Transaction change(eng::Prefs());
        PayCash(counterQueuePrice);
        PrefsManager::setCoQueueCount(coQueueCount);
    }
    // Positions are not rebuilt while the queue is advancing; the coroutine waits for that to end.
    // The place is already paid for and saved by then.
    if (GameConstants::isQueueAdvancing) {
        rebuildPending_ = true;
        StartCoroutine(RebuildWhenQueueStops());
    } else {
        RebuildQueuePositions();
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->ShoppingController) refs->ShoppingController->UpdateMaxInShopCustomers(true);
    UpdateAvailableStatus();
    SetCardHighlighter(false);
    // Read after the new count is saved, so it includes this purchase: if the first run gave 2
    // places, buying the third yields 1.
    const int index = PrefsManager::coQueueCount() - kFirstRunQueuePlaces;
    if (onCOCUpdatePurchased.Count() > 0) onCOCUpdatePurchased.Invoke(index, ProgressionObjectiveType::counterUpdateAvailable);
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->Send_DesignEvent("CoQueueUpdate_Unlocked_" + std::to_string(PrefsManager::coQueueCount()));
    GameEventsAnalytics::Report_CurrencySink("QueueUpdateCost");
    GameEventsAnalytics::Report_Unlock("COQueueUpgrade", "COQueue", std::to_string(coQueueCount),
                                       std::to_string(counterQueuePrice), "Cash", "Upgraded");
    if (canvases) canvases->VibrateAndSoundBttn(true);
}

// Looks at the flag once per frame and rebuilds as soon as it finds it cleared.
eng::Routine CounterUpdateCard::RebuildWhenQueueStops() {
    while (GameConstants::isQueueAdvancing) co_await eng::NextFrame{};
    RebuildQueuePositions();
}

void CounterUpdateCard::RebuildQueuePositions() {
    rebuildPending_ = false;
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->CheckOutQueueController) refs->CheckOutQueueController->UpdateAvailableQueuePositions(true);
    // The purchase itself refreshed only this card; the others follow after this delay.
    Invoke("UpdateAllCOQueueAvailableStatus", 2.f, [this] { UpdateAllCOQueueAvailableStatus(); });
}

// Does nothing when the store canvas or its licences page is absent, and skips empty slots in the
// card list.
void CounterUpdateCard::UpdateAllCOQueueAvailableStatus() {
    ReferenceManager* refs = ReferenceManager::Instance();
    StoreUIManager* store = refs ? refs->StoreUIManager : nullptr;
    if (!store || !store->licenseStoreUI) return;
    for (CounterUpdateCard* card : store->licenseStoreUI->AllCounterUpdateCards)
        if (card) card->UpdateAvailableStatus();
}

void CounterUpdateCard::HighlightCard() {
    SetCardHighlighter(true);
    // Rises on every call, even if the outline is already showing, so repeated highlights can be
    // told apart.
    ++cardAnimPlays;
}

void CounterUpdateCard::SetCardHighlighter(bool on) { SetShown(cardOutline, on); }

// The number of places bought beyond those of the first run, 0 while none has been.
int CounterUpdateCard::GetUpdateIndex() const { return PrefsManager::coQueueCount() - kFirstRunQueuePlaces; }

}  // namespace garmora
