/*
 * Shows a licence as owned, locked or buyable and carries out its purchase. The look is worked out
 * anew by UpdateUI from the licence's preference key and the shop level, so the card keeps no
 * state of its own that could go stale. A purchase passes its checks first, then writes the file
 * and the preferences, and only after that refreshes the manager, the catalogue, the tutorial and
 * the listeners, which thus see the licence as owned.
 */
#include "progression/licenses/LicenseCard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CardLook.h"
#include "player_stock/store/CounterUpdateCard.h"
#include "player_stock/store/LevelText.h"
#include "player_stock/store/StorePages.h"
#include "player_stock/store/StorePayment.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/licenses/LicenseFile.h"
#include "progression/licenses/LicenseManager.h"
#include "progression/tutorial/TutorialController.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

void LicenseCard::Start() { OnClick(purchaseBttn, this, &LicenseCard::OnLicenseBuyClicked); }

void LicenseCard::OnEnable() { UpdateUI(); }

// Reads the key and not isUnLocked, which the purchase sets before the cash is taken. A card
// without a record counts as not owned.
bool LicenseCard::Owned() const { return licenseData && PrefsManager::GetLicenseAt(licenseData->myLicenseNum) == 1; }

void LicenseCard::UpdateUI() {
    if (!licenseData) return;
    if (licensePriceText) licensePriceText->setText("$" + std::to_string(licenseData->licensePrice));
    if (Owned()) {
        SetShown(purchaseBttn, false);
        SetShown(lockedBttn, false);
        SetShown(ownedBttn, true);
        return;
    }
    // Reaching the required level is enough: with reqShopLevel 5, level 4 shows the locked button
    // and level 5 the buy button.
    const bool locked = PrefsManager::shopLevel() < licenseData->reqShopLevel;
    if (locked && lockedBttnText)
        lockedBttnText->setText(TermWithNumber(shopLevelLocalizedStr, std::to_string(licenseData->reqShopLevel)));
    SetShown(ownedBttn, false);
    SetShown(lockedBttn, locked);
    SetShown(purchaseBttn, !locked);
}

void LicenseCard::OnLicenseBuyClicked() {
    UICanvases* canvases = UICanvases::Instance();
    if (canvases) canvases->VibrateAndSoundBttn(true);
    if (!licenseData) return;
    const int n = licenseData->myLicenseNum;
    licenseIndex = n;
    // An owned licence is never sold again, whatever its file says; nor one above the level.
    if (Owned() || PrefsManager::shopLevel() < licenseData->reqShopLevel) {
        GM_WARN("licence ", n, ": not for sale (", Owned() ? "owned" : "level too low", "); nothing bought");
        UpdateUI();
        return;
    }
    // Checked before anything is written, so a refusal leaves the file, the cash and the keys as
    // they were.
    if (!CashCovers(licenseData->licensePrice)) {
        if (canvases) canvases->ShowRedHint(CounterUpdateCard::kNotEnoughCash);
        return;
    }
    // The file first: a crash before the commit leaves the licence unbought and unpaid.
    licenseData->isUnLocked = true;
    SaveLicenseFile(engine().data(), *licenseData);
    {
        // The count, the cash and the key land in one commit: a paid licence is never lost.
        eng::Preferences::Transaction change(eng::Prefs());
        PrefsManager::setNumOfPurchasedLicenses(PrefsManager::numOfPurchasedLicenses() + 1);
        PayCash(licenseData->licensePrice);
        PrefsManager::SetLicenseAt(n, 1);
    }
    // Has to follow the commit, since Owned reads the key set there; earlier, the card would still
    // offer the licence for sale.
    UpdateUI();
    ReferenceManager* refs = ReferenceManager::Instance();
    LicenseManager* manager = refs && refs->LicenseManager ? refs->LicenseManager : LicenseManager::Instance();
    // InitLicenses reads the key and the licence file again, so it must run after both are
    // written. It puts the new licence into the owned lists.
    if (manager) manager->InitLicenses();
    StoreUIManager* store = refs ? refs->StoreUIManager : nullptr;
    if (store && store->productsStoreUI) store->productsStoreUI->InstProductCardsNewLicense(n);
    SetCardHighlighter(false);
    // The licence tutorial is told only when the main tutorial is completed, its own key is still
    // 0 and it is the one running; an ordinary purchase skips this.
    if (PrefsManager::tutorialCompleted() == 1 && PrefsManager::licenseTut() == 0 && GameConstants::isLicenseTutorial &&
        refs && refs->TutorialController)
        refs->TutorialController->OnUnlockLicenseDone();
    if (onLicensePurchased.Count() > 0) onLicensePurchased.Invoke(n, ProgressionObjectiveType::licenseAvailable);
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("License_Bought_" + std::to_string(n));
    GameEventsAnalytics::Report_CurrencySink("LicenseCost");
    // The count already includes this purchase: with none bought before, the report carries 1.
    GameEventsAnalytics::Report_Unlock("Licenses", "License", std::to_string(PrefsManager::numOfPurchasedLicenses()),
                                       std::to_string(licenseData->licensePrice), "Cash", "Unlocked");
}

void LicenseCard::HighlightCard() {
    SetCardHighlighter(true);
    ++cardAnimPlays;
}

void LicenseCard::SetCardHighlighter(bool on) { SetShown(cardOutline, on); }

}  // namespace garmora
