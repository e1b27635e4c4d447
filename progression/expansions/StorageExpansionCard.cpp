/*
 * Shows one storage expansion's price and buy state, and carries out its purchase. UpdateUI works
 * out the look from the saved expansion count, the shop level and this card's index, and runs
 * whenever the card is enabled. A click goes through BuyExpansion, which receives the setter for
 * the saved count. On success the manager opens the room first, then the purchase event, the
 * outline and the analytics follow.
 */
#include "progression/expansions/StorageExpansionCard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/store/CardLook.h"
#include "progression/expansions/ExpansionCardLook.h"
#include "progression/expansions/StorageExpansionManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

void StorageExpansionCard::Start() { OnClick(purchaseBttn, this, &StorageExpansionCard::OnExpansionBuyClicked); }

void StorageExpansionCard::OnEnable() { UpdateUI(); }

void StorageExpansionCard::UpdateUI() {
    if (expansionPriceText) expansionPriceText->setText("$" + std::to_string(expansionPrice));
    const ExpansionLook look =
        ExpansionLookOf(PrefsManager::currentStorageExpansionNum(), PrefsManager::shopLevel(), myIndex, reqShopLevel);
    ShowExpansionLook(look, purchaseBttn, lockedBttn, ownedBttn, lockedBttnText, shopLevelLocalizedStr,
                      unlockPreviousLevelLocalizedStr, reqShopLevel);
}

void StorageExpansionCard::OnExpansionBuyClicked() {
    // A refused purchase ends in a redraw and nothing else: no walls move, no event fires and no
    // analytics are sent.
    if (!BuyExpansion("storage expansion", PrefsManager::currentStorageExpansionNum(), myIndex, reqShopLevel,
                      expansionPrice, PrefsManager::setCurrentStorageExpansionNum)) {
        UpdateUI();
        return;
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    // UnlockExpansion redraws the cards in the manager's list, and this path makes no UpdateUI
    // call of its own. With no manager registered, the card keeps its old look until it is enabled
    // again.
    if (refs && refs->storageExpansionManager) refs->storageExpansionManager->UnlockExpansion(myIndex);
    if (onStorageExpansionPurchased.Count() > 0)
        onStorageExpansionPurchased.Invoke(myIndex, ProgressionObjectiveType::storageExpansionAvailable);
    SetCardHighlighter(false);
    // Read after the purchase, so the analytics carry the saved count as it now stands.
    const std::string count = std::to_string(PrefsManager::currentStorageExpansionNum());
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("Storage_Expansion_Unlocked_" + count);
    GameEventsAnalytics::Report_CurrencySink("StorageExpansionCost");
    GameEventsAnalytics::Report_Unlock("StorageExpansions", "StorageExpansion", count, std::to_string(expansionPrice),
                                       "Cash", "Upgraded");
}

void StorageExpansionCard::HighlightCard() {
    SetCardHighlighter(true);
    ++cardAnimPlays;
}

void StorageExpansionCard::SetCardHighlighter(bool on) { SetShown(cardOutline, on); }

}  // namespace garmora
