/*
 * Runs the rewarded cashier's hire panel and the popup that offers to re-hire the last cashier.
 * Opening either one goes through its init method, which binds the buttons once and fills in the
 * texts. A hire paid with an ad has two halves: the click only asks for the ad, and
 * OnHireCashierRewardClaimed finishes the hire. The popup stores its result in PrefsManager and
 * then has CashierManager set up the cashiers again. The functions at the end build both panels
 * from canvas files and register them with UICanvases.
 */
#include "store_operation/cashiers/CashierPopUps.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/StorePayment.h"
#include "progression/objectives/ObjectiveController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "engine/core/Math.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierCanvasBuild.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierHireCanvas.h"
#include "store_operation/cashiers/CashierNumbers.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "store_operation/cashiers/RewardedCashierManager.h"

namespace garmora {

namespace {
void SetText(eng::ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
// Closes the canvas first and then lets the objectives slide back in, since their panel may have
// been hidden when this one opened.
void ClosePanel(UICanvas* canvas) {
    if (UICanvases* c = UICanvases::Instance()) c->NewCanvasState(canvas, false, true, false);
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->ObjectiveController) refs->ObjectiveController->ActivateAndSlideInIfWasActive();
}
void Tap(bool sound) {
    if (UICanvases* c = UICanvases::Instance()) c->VibrateAndSoundBttn(sound);
}
// Asks the ad orchestrator for a rewarded ad of the kind; true when one was asked for.
bool AskRewardedAd(RewardedAdType kind) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return false;
    // The kind is a shared static, so it is set before the ad is asked for; a later request
    // overwrites it.
    AdRewardDispatcher::RewardAdType = kind;
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    ads->ShowRewardedAd();
    return true;
}
CashierManager* Manager() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->CashierManager : nullptr;
}
}  // namespace

// ---- the rewarded cashier's panel

void RewardedCashierHireCanvas::Bind() {
    // Init calls this on each opening. Without the flag every opening would add another listener,
    // and one click would ask for several ads.
    if (bound_) return;
    bound_ = true;
    if (HireBtn) HireBtn->onClick.AddListener([this] { OnHiredClicked(); });
    if (CloseBtn) CloseBtn->onClick.AddListener([this] { OnCloseClicked(); });
}

bool RewardedCashierHireCanvas::IsOpen() const { return gameObject()->activeSelf(); }

void RewardedCashierHireCanvas::Init(CashierController* cashier) {
    Bind();
    // Stored before the null test, so a null cashier also clears the one from the last opening.
    currentCashierController = cashier;
    if (!cashier) return;
    SetText(cashierNameText, cashier->currentName);
    cashier->OnPlayerInteracted();
    CashierDesignEvent("Rewarded_Cashier_Panel_Opened");
}

void RewardedCashierHireCanvas::OnHiredClicked() {
    Tap(true);
    ShowRewardedAd();
}

void RewardedCashierHireCanvas::ShowRewardedAd() {
    // In debug mode the reward is claimed at once, with no ad. Otherwise the click ends with the
    // request, and the panel stays open until the reward is claimed or the player closes it.
    if (CashierManager::isDebugActive) {
        OnHireCashierRewardClaimed();
        return;
    }
    AskRewardedAd(RewardedAdType::HireCashier);
}

void RewardedCashierHireCanvas::OnHireCashierRewardClaimed() {
    SetPanels();
    // Time may have passed since the panel opened, so the cashier is looked up again and may be
    // gone; the panel is closed in either case.
    CashierController* c = currentCashierController.Get();
    if (!c) return;
    // With the player at the counter the cashier is not hired: it is made ready to hire again and
    // no hired event is sent.
    if (GameConstants::playerAtCounter) {
        c->SetReadyToHire();
        return;
    }
    c->OnHired();
    CashierDesignEvent("Rewarded_Cashier_Hired");
    CashierDesignEvent("Rewarded_Cashier_Hired_Outside");
}

void RewardedCashierHireCanvas::OnCloseClicked() {
    SetPanels();
    // Undoes the hold that opening put on the cashier through OnPlayerInteracted, so that it can
    // be offered again.
    if (CashierController* c = currentCashierController.Get()) c->SetReadyToHire();
    CashierDesignEvent("Rewarded_Cashier_Panel_Closed");
}

void RewardedCashierHireCanvas::SetPanels() { ClosePanel(uiCanvas); }

// ---- the re-hire popup

void CashierHirePopUpCanvas::Bind() {
    // A second listener on the cost button would charge the player twice for one click.
    if (bound_) return;
    bound_ = true;
    if (HireBtn_OnCost) HireBtn_OnCost->onClick.AddListener([this] { OnHiredClicked(); });
    if (HireBtn_OnRewarded) HireBtn_OnRewarded->onClick.AddListener([this] { OnHiredClickedRewarded(); });
    if (CloseBtn) CloseBtn->onClick.AddListener([this] { OnCloseClicked(); });
}

bool CashierHirePopUpCanvas::IsOpen() const { return gameObject()->activeSelf(); }

void CashierHirePopUpCanvas::InitializePopUp() {
    Bind();
    // The builder may have had no manager to give, so it is looked up again here and in
    // OnHireDone.
    if (!cashierManager) cashierManager = Manager();
    // The popup is reused, so both hire buttons start hidden and only the one matching the last
    // kind of hire is shown further down.
    if (HireBtn_OnCost) HireBtn_OnCost->gameObject()->SetActive(false);
    if (HireBtn_OnRewarded) HireBtn_OnRewarded->gameObject()->SetActive(false);
    // Cash and energy are kept in members because DeductCost charges these same values, so the
    // player pays what the popup showed.
    cashRequired = PrefsManager::lastCashierCostCash();
    energyRequired = PrefsManager::lastCashierCostEnergy();
    // The price charged is shown with its cents when it has any.
    SetText(lastCostCashTxt, CashierPriceText(cashRequired));
    SetText(lastCostEnergyTxt, std::to_string(energyRequired));
    const std::string name = PrefsManager::hiredCashierName();
    SetText(cashierNameText, name);
    const bool r = PrefsManager::lastCashierHiredOnRewarded() == 1;
    // Without a manager the fallback hours are the ones OnHireDone stores, so the two places must
    // stay in step. The hours are floored for display: 12.001 reads "12 Hours".
    const float hours = cashierManager ? (r ? cashierManager->rewardedCashierWorkHours : cashierManager->cashierWorkHours)
                                       : (r ? 6.001f : 12.001f);
    SetText(workHourText, std::to_string(static_cast<int>(std::floor(hours))) + " Hours");
    // Id 0 picks the female pictures and every other id the male ones.
    const bool female = PrefsManager::cashierHiredId() == 0;
    if (cashierRendImg)
        cashierRendImg->sprite = r ? (female ? rewCashierRendFemale : rewCashierRendMale)
                                   : (female ? cashierRendFemale : cashierRendMale);
    if (eng::ui::Button* shown = r ? HireBtn_OnRewarded : HireBtn_OnCost) shown->gameObject()->SetActive(true);
    SetText(descTxt, "Do you want to re-hire " + name + "!");
    // Cleared as soon as the popup opens, so the request is used up whether the player hires or
    // closes.
    PrefsManager::setShowCashierHirePopUp(0);
    CashierDesignEvent("Cashier_PopUp_Panel_Opened");
    GameEventsAnalytics::Report_CashierHireStatus(PrefsManager::cashierHiredId(), "Started");
}

void CashierHirePopUpCanvas::OnHiredClicked() {
    Tap(true);
    // When the player cannot pay, the popup stays open and nothing about the hire is stored.
    if (!DeductCost()) return;
    OnHireDone(false);
    GameEventsAnalytics::Report_CurrencySink("CashierCost");
}

bool CashierHirePopUpCanvas::DeductCost() {
    const long long cents = eng::RoundToWholeCents(cashRequired);
    // Cash and energy are both tested before either is taken, so a refusal costs nothing. The cash
    // is compared in whole cents, 780.37 as 78037.
    if (!CashCoversCents(cents) || PrefsManager::energy() < energyRequired) {
        if (UICanvases* c = UICanvases::Instance()) c->ShowRedHint(kNotEnough);
        return false;
    }
    PayCashCents(cents);
    PrefsManager::setEnergy(PrefsManager::energy() - energyRequired);
    return true;
}

void CashierHirePopUpCanvas::OnHiredClickedRewarded() {
    Tap(true);
    ShowRewardedAd();
}

void CashierHirePopUpCanvas::ShowRewardedAd() {
    if (CashierManager::isDebugActive) {
        OnHireDone(true);
        return;
    }
    AskRewardedAd(RewardedAdType::HireCashierPopUp);
}

// The ad stands in for the price, so this path never goes through DeductCost.
void CashierHirePopUpCanvas::OnHireCashierRewardClaimed() { OnHireDone(true); }

// Shared end of the paid and the ad hire; onRewarded decides the stored flags, the shift length
// and the events.
void CashierHirePopUpCanvas::OnHireDone(bool onRewarded) {
    if (!cashierManager) cashierManager = Manager();
    // The hire is stored before InitializeCashiers runs, so whatever that reads from PrefsManager
    // is already the new state.
    PrefsManager::setIsCashierHired(1);
    PrefsManager::setSavedCashierInstantiated(0);
    PrefsManager::setIsCashierHiredOnRewarded(onRewarded ? 1 : 0);
    // Kept apart from the flag above: this one picks the button, hours and picture the next time
    // the popup opens.
    PrefsManager::setLastCashierHiredOnRewarded(onRewarded ? 1 : 0);
    const float hours = cashierManager ? (onRewarded ? cashierManager->rewardedCashierWorkHours : cashierManager->cashierWorkHours)
                                       : (onRewarded ? 6.001f : 12.001f);
    PrefsManager::setCashierRemainingTime(hours);
    if (cashierManager) {
        cashierManager->InitializeCashiers();
        // The post is now taken, so the rewarded cashier is deactivated and the job seekers from
        // the pool are sent away.
        if (cashierManager->rewardedCashierManager) cashierManager->rewardedCashierManager->DeactivateRewardedCashier();
        if (cashierManager->cashiersPoolManager) cashierManager->cashiersPoolManager->AllPoolCashiersLeaveSceneNoVacancy();
    }
    SetPanels();
    CashierDesignEvent(onRewarded ? "Rewarded_Cashier_Hired" : "Cashier_Hired");
    CashierDesignEvent(onRewarded ? "Rewarded_Cashier_Hired_PopUp" : "Cashier_Hired_PopUp");
    GameEventsAnalytics::Report_CashierHireStatus(PrefsManager::cashierHiredId(), "Hired");
}

// Declining changes none of the stored hire values.
void CashierHirePopUpCanvas::OnCloseClicked() {
    SetPanels();
    CashierDesignEvent("Cashier_PopUp_Panel_Closed");
    GameEventsAnalytics::Report_CashierHireStatus(PrefsManager::cashierHiredId(), "Closed");
}

void CashierHirePopUpCanvas::SetPanels() { ClosePanel(uiCanvas); }

// ---- the panels

namespace {
const eng::ui::BindingTable<RewardedCashierHireCanvas>& RewardedBindings() {
    namespace ui = eng::ui;
    using C = RewardedCashierHireCanvas;
    // Built once, on the first call. The error check and the builder share this table, so the
    // paths that are checked are the ones the panel is bound with.
    static const ui::BindingTable<C> table = {
        ui::Bind("RewardedCashierHireCanvas.HireBtn", &C::HireBtn, "Panel/HireBtn"),
        ui::Bind("RewardedCashierHireCanvas.CloseBtn", &C::CloseBtn, "Panel/CloseBtn"),
        ui::Bind("RewardedCashierHireCanvas.cashierNameText", &C::cashierNameText, "Panel/cashierNameText")};
    return table;
}
const eng::ui::BindingTable<CashierHirePopUpCanvas>& PopUpBindings() {
    namespace ui = eng::ui;
    using C = CashierHirePopUpCanvas;
    // A widget added to the popup needs an entry here as well as its member.
    static const ui::BindingTable<C> table = {
        ui::Bind("CashierHirePopUpCanvas.lastCostCashTxt", &C::lastCostCashTxt, "Panel/lastCostCashTxt"),
        ui::Bind("CashierHirePopUpCanvas.lastCostEnergyTxt", &C::lastCostEnergyTxt, "Panel/lastCostEnergyTxt"),
        ui::Bind("CashierHirePopUpCanvas.descTxt", &C::descTxt, "Panel/descTxt"),
        ui::Bind("CashierHirePopUpCanvas.cashierNameText", &C::cashierNameText, "Panel/cashierNameText"),
        ui::Bind("CashierHirePopUpCanvas.workHourText", &C::workHourText, "Panel/workHourText"),
        ui::Bind("CashierHirePopUpCanvas.cashierRendImg", &C::cashierRendImg, "Panel/cashierRendImg"),
        ui::Bind("CashierHirePopUpCanvas.HireBtn_OnCost", &C::HireBtn_OnCost, "Panel/HireBtn_OnCost"),
        ui::Bind("CashierHirePopUpCanvas.HireBtn_OnRewarded", &C::HireBtn_OnRewarded, "Panel/HireBtn_OnRewarded"),
        ui::Bind("CashierHirePopUpCanvas.CloseBtn", &C::CloseBtn, "Panel/CloseBtn")};
    return table;
}

}  // namespace

std::vector<std::string> RewardedCashierHireCanvasErrors(const eng::ui::CanvasSpec& spec) {
    return CashierPanelErrors(spec, RewardedBindings());
}

std::vector<std::string> CashierPopUpCanvasErrors(const eng::ui::CanvasSpec& spec) {
    return CashierPanelErrors(spec, PopUpBindings());
}

RewardedCashierHireCanvas* BuildRewardedCashierHireCanvas(eng::Engine& e, ReferenceManager& refs) {
    auto* canvas = BuildCashierPanel(e, kRewardedCashierHireCanvasFile, RewardedBindings(), [](auto&, auto*) {});
    // OnHireCashierClicked finds the panel through this pointer and opens nothing while it is
    // null.
    if (canvas && refs.UICanvases) refs.UICanvases->rewardedCashierHireCanvas = canvas;
    return canvas;
}

CashierHirePopUpCanvas* BuildCashierHirePopUpCanvas(eng::Engine& e, ReferenceManager& refs) {
    auto* canvas = BuildCashierPanel(e, kCashierPopUpCanvasFile, PopUpBindings(), [](auto&, auto*) {});
    // This may be null at build time; InitializePopUp then looks the manager up again.
    if (canvas) canvas->cashierManager = refs.CashierManager;
    if (canvas && refs.UICanvases) refs.UICanvases->cashierHirePopUpCanvas = canvas;
    return canvas;
}

}  // namespace garmora
