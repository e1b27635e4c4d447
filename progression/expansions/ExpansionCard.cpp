/*
 * Ties one card's look and its purchase to the stored expansion count and shop level. The buy
 * handler lets BuyExpansion decide and commit, then passes the result on in order: the manager
 * opens the store's shape, the spawn positions are refreshed, and listeners and analytics follow.
 * A static flag in ExpansionManager tells a purchase made through the pop-up from one made on the
 * store page.
 */
#include "progression/expansions/ExpansionCard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/store/CardLook.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/alerts/StoreAlertManager.h"
#include "progression/expansions/ExpansionCardLook.h"
#include "progression/expansions/ExpansionInteractable.h"
#include "progression/expansions/ExpansionManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/customers/CustomersPoolManager.h"

namespace garmora {

void ExpansionCard::Start() { OnClick(purchaseBttn, this, &ExpansionCard::OnExpansionBuyClicked); }

void ExpansionCard::OnEnable() { UpdateUI(); }

std::string ExpansionCard::Title() const { return eng::loc::Text(expTitleLocalizedStr); }

void ExpansionCard::UpdateUI() {
    if (expansionPriceText) expansionPriceText->setText("$" + std::to_string(expansionPrice));
    // Worked out anew from the stored values on every call, so the card keeps no state of its own
    // that could fall behind.
    const ExpansionLook look =
        ExpansionLookOf(PrefsManager::currentExpansionNum(), PrefsManager::shopLevel(), myIndex, reqShopLevel);
    ShowExpansionLook(look, purchaseBttn, lockedBttn, ownedBttn, lockedBttnText, shopLevelLocalizedStr,
                      unlockPreviousLevelLocalizedStr, reqShopLevel);
}

void ExpansionCard::UpdateInteractableUI() {
    if (interactable) interactable->UpdateStatus();
}

void ExpansionCard::OnExpansionBuyClicked() {
    // The setter is handed over as a function so that the count is written inside the same commit
    // as the cash. A refusal redraws the card, whose button may be stale.
    if (!BuyExpansion("expansion", PrefsManager::currentExpansionNum(), myIndex, reqShopLevel, expansionPrice,
                      PrefsManager::setCurrentExpansionNum)) {
        UpdateUI();
        return;
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    ExpansionManager* manager = refs ? refs->expansionManager : nullptr;
    // The new count is already stored here, and the manager reads it back through Bought, so this
    // call must not come before a successful purchase.
    if (manager) manager->UnlockExpansion(myIndex);
    if (refs && refs->CustomersPoolManager) refs->CustomersPoolManager->UpdateAvailableSpawnPositionsList();
    SetCardHighlighter(false);
    // Kept in a local because the bought event below can start the pop-up's closing, and the last
    // block must still know where the purchase came from.
    const bool fromPopUp = ExpansionManager::expansionPopUpActive;
    if (fromPopUp && refs && refs->storeAlertManager) refs->storeAlertManager->OnAlertWatched();
    if (onStoreExpansionPurchased.Count() > 0)
        onStoreExpansionPurchased.Invoke(myIndex, ProgressionObjectiveType::storeExpansionAvailable);
    // Read back after the commit, so buying expansion 3 is reported as Expansion_Unlocked_3.
    const std::string count = std::to_string(PrefsManager::currentExpansionNum());
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (analytics) analytics->Send_DesignEvent("Expansion_Unlocked_" + count);
    ExpansionManager::onExpansionBought.Invoke();
    GameEventsAnalytics::Report_CurrencySink("ExpansionCost");
    GameEventsAnalytics::Report_Unlock("Expansions", "Expansion", count, std::to_string(expansionPrice), "Cash",
                                       "Unlocked");
    if (fromPopUp) {
        if (refs && refs->StoreUIManager) refs->StoreUIManager->CloseStoreFor3DInteractable();
        ExpansionManager::expansionPopUpActive = false;
        if (analytics) analytics->Send_DesignEvent("Expansion_Unlocked_PopUp");
    }
}

void ExpansionCard::HighlightCard() {
    SetCardHighlighter(true);
    ++cardAnimPlays;
}

void ExpansionCard::SetCardHighlighter(bool on) { SetShown(cardOutline, on); }

}  // namespace garmora
