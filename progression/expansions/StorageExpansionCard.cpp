#include "progression/expansions/StorageExpansionCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CardLook.h"
#include "player_stock/store/CounterUpdateCard.h"
#include "player_stock/store/StorePayment.h"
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
    UICanvases* canvases = UICanvases::Current();
    if (canvases) canvases->VibrateAndSoundBttn(true);
    if (ExpansionLookOf(PrefsManager::currentStorageExpansionNum(), PrefsManager::shopLevel(), myIndex, reqShopLevel) !=
        ExpansionLook::buy) {
        GM_WARN("storage expansion ", myIndex, ": not for sale with ", PrefsManager::currentStorageExpansionNum(),
                " bought at shop level ", PrefsManager::shopLevel(), "; nothing bought");
        UpdateUI();
        return;
    }
    if (!CashCovers(expansionPrice)) {
        if (canvases) canvases->ShowRedHint(CounterUpdateCard::kNotEnoughCash);
        return;
    }
    {
        eng::Preferences::Transaction change(eng::Prefs());
        PayCash(expansionPrice);
        PrefsManager::setCurrentStorageExpansionNum(myIndex);
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->storageExpansionManager) refs->storageExpansionManager->UnlockExpansion(myIndex);
    if (onStorageExpansionPurchased.Count() > 0)
        onStorageExpansionPurchased.Invoke(myIndex, ProgressionObjectiveType::storageExpansionAvailable);
    SetCardHighlighter(false);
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
